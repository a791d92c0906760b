#include "MbmFile.h"

#include "Rle.h"

namespace bmconv {

namespace {

using Cause = StoreFault::Cause;

StoreFault truncated(Part part, std::size_t fileSize, std::uint64_t at)
{
    StoreFault fault = StoreFault::of(Cause::Truncated, Error::BadSource);
    fault.part = part;
    fault.fileSize = fileSize;
    fault.at = at;
    return fault;
}

StoreFault bitmapFault(StoreFault fault, std::uint32_t index)
{
    fault.bitmap = index;
    return fault;
}

// A file that is no file store of bitmaps: what it is instead, as far as its first bytes tell.
StoreFault identityFault(ByteView bytes)
{
    if (bytes.empty())
        return StoreFault::of(Cause::EmptyFile, Error::BadSource);
    const Content content = identifyContent(bytes);
    const std::uint32_t uid1 = bytes.size() >= 4 ? readU32(bytes, 0) : 0;
    if (content != Content::Unknown && content != Content::Text) {
        StoreFault fault = StoreFault::of(Cause::NotMultiBitmap, Error::BadSource);
        fault.content = content;
        return fault;
    }
    if (uid1 == kDirectFileStoreUid && bytes.size() < 20)
        return truncated(Part::FileHeader, bytes.size(), 0);
    if (bytes.size() >= 16) {
        const std::uint32_t uid2 = readU32(bytes, 4), uid3 = readU32(bytes, 8), checksum = readU32(bytes, 12);
        const bool symbianFile = checksum == uidChecksum(uid1, uid2, uid3);
        if (uid1 == kDirectFileStoreUid || symbianFile) {
            StoreFault fault = StoreFault::of(Cause::WrongUid, Error::BadSource);
            fault.uidWord = uid1 != kDirectFileStoreUid ? 1 : 2;
            fault.found = uid1 != kDirectFileStoreUid ? uid1 : uid2;
            if (fault.uidWord == 2 && (uid2 == kMultiBitmapUid || uid2 == kExportedMultiBitmapUid) && !symbianFile) {
                fault.cause = Cause::BadUidChecksum;
                fault.found = checksum;
                fault.expected = uidChecksum(uid1, uid2, uid3);
            }
            return fault;
        }
    }
    StoreFault fault = StoreFault::of(Cause::NotMultiBitmap, Error::BadSource);
    fault.content = content;
    return fault;
}

} // namespace

StoreResult<MbmReader> MbmReader::open(ByteView bytes)
{
    MbmReader reader;
    reader.m_bytes = bytes;
    if (bytes.size() >= 4 && readU32(bytes, 0) == kRomImageUid) {
        if (bytes.size() < 8)
            return truncated(Part::FileHeader, bytes.size(), 0);
        reader.m_kind = StoreKind::RomImage;
        reader.m_count = readU32(bytes, 4);
        reader.m_table = 8;
        return reader;
    }
    if (bytes.size() < 20)
        return identityFault(bytes);
    const std::uint32_t uid1 = readU32(bytes, 0), uid2 = readU32(bytes, 4), uid3 = readU32(bytes, 8);
    const bool multiBitmap = uid2 == kMultiBitmapUid || uid2 == kExportedMultiBitmapUid;
    if (uid1 != kDirectFileStoreUid || !multiBitmap || readU32(bytes, 12) != uidChecksum(uid1, uid2, uid3))
        return identityFault(bytes);
    const std::uint32_t trailer = readU32(bytes, 16);
    if (!inside(bytes.size(), trailer, 4))
        return truncated(Part::Trailer, bytes.size(), trailer);
    reader.m_kind = uid2 == kMultiBitmapUid ? StoreKind::FileStore : StoreKind::ExportedFileStore;
    reader.m_count = readU32(bytes, trailer);
    reader.m_table = std::size_t(trailer) + 4;
    return reader;
}

StoreResult<std::uint32_t> MbmReader::offset(std::uint32_t index) const
{
    if (index >= m_count)
        return StoreFault::of(Cause::None, Error::BadArgument);
    const std::uint64_t slot = m_table + std::uint64_t{index} * 4;
    if (!inside(m_bytes.size(), slot, 4)) {
        StoreFault fault = bitmapFault(truncated(Part::OffsetTable, m_bytes.size(), m_table), index);
        fault.count = m_count;
        fault.present = m_bytes.size() > m_table ? (m_bytes.size() - m_table) / 4 : 0;
        return fault;
    }
    return readU32(m_bytes, std::size_t(slot));
}

StoreResult<StoredBitmap> MbmReader::record(std::uint32_t index) const
{
    const auto slot = offset(index);
    if (!slot.ok())
        return slot.fault;
    const std::uint64_t at = slot.value;
    if (at >= m_bytes.size()) {
        StoreFault fault = bitmapFault(StoreFault::of(Cause::OffsetOutside, Error::BadSource), index);
        fault.at = at;
        fault.fileSize = m_bytes.size();
        return fault;
    }
    const bool rom = m_kind == StoreKind::RomImage;
    // A ROM record: uid, display mode, two zero words, byte width, then the header, then the
    // data offset.
    const std::uint64_t headerAt = rom ? at + 20 : at;
    if (!inside(m_bytes.size(), at, rom ? 68 : kHeaderSize))
        return bitmapFault(truncated(Part::BitmapHeader, m_bytes.size(), at), index);
    if (rom) {
        const std::uint32_t uid = readU32(m_bytes, std::size_t(at)),
                            dataOffset = readU32(m_bytes, std::size_t(at + 64));
        if (uid != kRomBitmapUid || dataOffset != 68) {
            StoreFault fault = bitmapFault(StoreFault::of(Cause::BadHeaderField, Error::BadSource), index);
            fault.field = uid != kRomBitmapUid ? HeaderField::RecordUid : HeaderField::DataOffset;
            fault.found = uid != kRomBitmapUid ? uid : dataOffset;
            fault.expected = uid != kRomBitmapUid ? kRomBitmapUid : 68;
            return fault;
        }
    }
    StoredBitmap stored;
    stored.header = readHeader(m_bytes, std::size_t(headerAt));
    if (StoreFault fault = headerFault(stored.header))
        return bitmapFault(fault, index);
    const std::uint64_t dataAt = rom ? at + 68 : at + kHeaderSize;
    const std::uint64_t length = stored.header.bitmapSize - kHeaderSize;
    if (!inside(m_bytes.size(), dataAt, length)) {
        // Records lie before the trailer: one that runs past the end of the file from there
        // has a wrong size, the file was not cut.
        const bool beforeTrailer = !rom && at < m_table;
        StoreFault fault = bitmapFault(truncated(Part::BitmapData, m_bytes.size(), dataAt), index);
        fault.expected = length;
        if (beforeTrailer) {
            fault.cause = Cause::BadHeaderField;
            fault.field = HeaderField::BitmapSize;
            fault.found = stored.header.bitmapSize;
            fault.expected = 0;
        }
        return fault;
    }
    stored.stored = m_bytes.subspan(std::size_t(dataAt), std::size_t(length));
    stored.at = at;
    stored.end = dataAt + length;
    return stored;
}

namespace {

StoreFault notExpanding(std::uint32_t index, std::uint32_t size)
{
    StoreFault fault = bitmapFault(StoreFault::of(Cause::DataDoesNotExpand, Error::DecompressionError), index);
    fault.expected = size;
    return fault;
}

} // namespace

StoreFault verifyStored(const StoredBitmap &stored, std::uint32_t index)
{
    if (StoreFault fault = headerFault(stored.header))
        return bitmapFault(fault, index);
    const std::uint32_t size = *dataSize(stored.header);
    if (!formats::rle::decodesTo(static_cast<Compression>(stored.header.compression), stored.stored, size))
        return notExpanding(index, size);
    return {};
}

StoreFault expandStored(const StoredBitmap &stored, std::uint32_t index, Bitmap &bitmap)
{
    if (StoreFault fault = headerFault(stored.header))
        return bitmapFault(fault, index);
    const std::uint32_t size = *dataSize(stored.header);
    const auto scheme = static_cast<Compression>(stored.header.compression);
    // The 128-fold bound first: a forged size allocates nothing.
    if (scheme != Compression::None && size / 128 > stored.stored.size())
        return notExpanding(index, size);
    bitmap.header = stored.header;
    bitmap.data.resize(size);
    if (!formats::rle::decodeInto(scheme, stored.stored, bitmap.data))
        return notExpanding(index, size);
    return {};
}

StoreResult<Bitmap> expandStored(const StoredBitmap &stored, std::uint32_t index)
{
    Bitmap bitmap;
    if (StoreFault fault = expandStored(stored, index, bitmap))
        return fault;
    return bitmap;
}

StoreResult<Bitmap> MbmReader::load(std::uint32_t index) const
{
    const auto stored = record(index);
    if (!stored.ok())
        return stored.fault;
    return expandStored(stored.value, index);
}

StoredBitmap encodeForStore(const Bitmap &bitmap, bool compress, Bytes &storage)
{
    StoredBitmap out;
    out.header = bitmap.header;
    out.header.headerSize = kHeaderSize;
    out.header.compression = 0;
    out.stored = bitmap.data;
    if (compress) {
        if (const auto scheme = compressionFor(bitmap.header.bpp, bitmap.header.colour)) {
            if (auto packed = rle::encode(*scheme, bitmap.data)) {
                storage = std::move(*packed);
                out.stored = storage;
                out.header.compression = static_cast<std::uint32_t>(*scheme);
            }
        }
    }
    out.header.bitmapSize = static_cast<std::uint32_t>(kHeaderSize + out.stored.size());
    return out;
}

PackedBitmap packForStore(Bitmap bitmap, bool compress)
{
    Bytes storage;
    const StoredBitmap stored = encodeForStore(bitmap, compress, storage);
    PackedBitmap packed;
    packed.header = stored.header;
    packed.stored = stored.header.compression != 0 ? std::move(storage) : std::move(bitmap.data);
    return packed;
}

namespace {

std::vector<PackedBitmap> packAll(const std::vector<Bitmap> &bitmaps, bool compress)
{
    std::vector<PackedBitmap> packed;
    packed.reserve(bitmaps.size());
    for (const Bitmap &bitmap : bitmaps)
        packed.push_back(packForStore(bitmap, compress));
    return packed;
}

} // namespace

Bytes writeFileStore(const std::vector<PackedBitmap> &bitmaps)
{
    std::size_t total = 20 + 4 + 4 * bitmaps.size();
    for (const PackedBitmap &bitmap : bitmaps)
        total += kHeaderSize + bitmap.stored.size();
    Bytes out;
    out.reserve(total); // laid out in one buffer of its final size
    putU32(out, kDirectFileStoreUid);
    putU32(out, kMultiBitmapUid);
    putU32(out, 0);
    putU32(out, uidChecksum(kDirectFileStoreUid, kMultiBitmapUid, 0));
    putU32(out, 0); // trailer offset, set below
    std::vector<std::uint32_t> offsets;
    for (const PackedBitmap &bitmap : bitmaps) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        putHeader(out, bitmap.header);
        out.insert(out.end(), bitmap.stored.begin(), bitmap.stored.end());
    }
    setU32(out, 16, static_cast<std::uint32_t>(out.size()));
    putU32(out, static_cast<std::uint32_t>(bitmaps.size()));
    for (std::uint32_t offset : offsets)
        putU32(out, offset);
    return out;
}

Result<Bytes> writeRomImage(const std::vector<PackedBitmap> &bitmaps)
{
    Bytes out;
    putU32(out, kRomImageUid);
    putU32(out, static_cast<std::uint32_t>(bitmaps.size()));
    const std::size_t table = out.size();
    out.resize(out.size() + 4 * bitmaps.size(), 0);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const PackedBitmap &bitmap = bitmaps[i];
        if (bitmap.header.paletteEntries != 0)
            return Error::PalettesNotSupported;
        setU32(out, table + 4 * i, static_cast<std::uint32_t>(out.size()));
        putU32(out, kRomBitmapUid);
        putU32(out, displayMode(bitmap.header.bpp, bitmap.header.colour));
        putU32(out, 0);
        putU32(out, 0);
        putU32(out, byteWidth(bitmap.header.width, bitmap.header.bpp).value_or(0));
        putHeader(out, bitmap.header);
        putU32(out, 0xFFFFFFFF);
        putU32(out, 68);
        out.insert(out.end(), bitmap.stored.begin(), bitmap.stored.end());
        while (out.size() % 4 != 0)
            out.push_back(0xFF);
    }
    return out;
}

Bytes writeFileStore(const std::vector<Bitmap> &bitmaps, bool compress)
{
    return writeFileStore(packAll(bitmaps, compress));
}

Result<Bytes> writeRomImage(const std::vector<Bitmap> &bitmaps, bool compress)
{
    // A bitmap with palette entries is refused before anything is compressed.
    for (const Bitmap &bitmap : bitmaps)
        if (bitmap.header.paletteEntries != 0)
            return Error::PalettesNotSupported;
    return writeRomImage(packAll(bitmaps, compress));
}

} // namespace bmconv
