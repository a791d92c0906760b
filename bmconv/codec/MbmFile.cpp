#include "MbmFile.h"

#include "Rle.h"

namespace mbm {

Result<MbmReader> MbmReader::open(ByteView bytes)
{
    MbmReader reader;
    reader.m_bytes = bytes;
    if (bytes.size() >= 8 && readU32(bytes, 0) == kRomImageUid) {
        reader.m_kind = StoreKind::RomImage;
        reader.m_count = readU32(bytes, 4);
        reader.m_table = 8;
        return reader;
    }
    if (bytes.size() < 20)
        return Error::BadSource;
    const std::uint32_t uid1 = readU32(bytes, 0), uid2 = readU32(bytes, 4), uid3 = readU32(bytes, 8);
    if (uid1 != kDirectFileStoreUid || uid2 != kMultiBitmapUid || readU32(bytes, 12) != uidChecksum(uid1, uid2, uid3))
        return Error::BadSource;
    const std::uint32_t trailer = readU32(bytes, 16);
    if (!inside(bytes.size(), trailer, 4))
        return Error::BadSource;
    reader.m_kind = StoreKind::FileStore;
    reader.m_count = readU32(bytes, trailer);
    reader.m_table = std::size_t(trailer) + 4;
    return reader;
}

Result<StoredBitmap> MbmReader::record(std::uint32_t index) const
{
    if (index >= m_count)
        return Error::BadArgument;
    const std::uint64_t slot = m_table + std::uint64_t{index} * 4;
    if (!inside(m_bytes.size(), slot, 4))
        return Error::BadSource;
    const std::uint64_t at = readU32(m_bytes, std::size_t(slot));
    std::uint64_t headerAt = at;
    if (m_kind == StoreKind::RomImage) {
        // uid, display mode, two zero words, byte width, then the header, then the data offset.
        if (!inside(m_bytes.size(), at, 68) || readU32(m_bytes, std::size_t(at)) != kRomBitmapUid)
            return Error::BadSource;
        headerAt = at + 20;
        if (readU32(m_bytes, std::size_t(at + 64)) != 68)
            return Error::BadSource;
    } else if (!inside(m_bytes.size(), at, kHeaderSize)) {
        return Error::BadSource;
    }
    StoredBitmap stored;
    stored.header = readHeader(m_bytes, std::size_t(headerAt));
    if (const Error e = checkHeader(stored.header); e != Error::None)
        return e;
    const std::uint64_t dataAt = m_kind == StoreKind::RomImage ? at + 68 : at + kHeaderSize;
    const std::uint64_t length = stored.header.bitmapSize - kHeaderSize;
    if (!inside(m_bytes.size(), dataAt, length))
        return Error::BadSource;
    stored.stored = m_bytes.subspan(std::size_t(dataAt), std::size_t(length));
    return stored;
}

Result<Bitmap> expandStored(const StoredBitmap &stored)
{
    if (const Error e = checkHeader(stored.header); e != Error::None)
        return e;
    Bitmap bitmap;
    bitmap.header = stored.header;
    auto data =
        rle::decode(static_cast<Compression>(stored.header.compression), stored.stored, *dataSize(stored.header));
    if (!data.ok())
        return data.error;
    bitmap.data = std::move(data.value);
    return bitmap;
}

Result<Bitmap> MbmReader::load(std::uint32_t index) const
{
    const auto stored = record(index);
    if (!stored.ok())
        return stored.error;
    return expandStored(stored.value);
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

} // namespace mbm
