#include "StoreWriter.h"

#include "MbmFile.h"
#include "formats/Rle.h"

#include <cstring>

namespace bmconv {

namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;
constexpr std::size_t kRomPrefix = 20; // uid, display mode, two zero words, byte width
constexpr std::size_t kRomDataAt = 68; // the prefix, the header, 0xFFFFFFFF and this offset

void storeWord(std::uint8_t *to, std::uint32_t value)
{
    to[0] = static_cast<std::uint8_t>(value);
    to[1] = static_cast<std::uint8_t>(value >> 8);
    to[2] = static_cast<std::uint8_t>(value >> 16);
    to[3] = static_cast<std::uint8_t>(value >> 24);
}

// The bitmap's data compressed at `to` when asked and when it pays, else as it is; the header
// says which, and how long it came out.
BitmapHeader storeData(const Bitmap &bitmap, bool compress, std::uint8_t *to)
{
    BitmapHeader header = bitmap.header;
    header.headerSize = kHeaderSize;
    header.compression = 0;
    std::size_t stored = bitmap.data.size();
    const auto scheme = compress ? compressionFor(header.bpp, header.colour) : std::nullopt;
    const auto packed = scheme ? formats::rle::encodeTo(*scheme, bitmap.data, to) : std::nullopt;
    if (packed) {
        stored = *packed;
        header.compression = static_cast<std::uint32_t>(*scheme);
    } else if (!bitmap.data.empty()) {
        std::memcpy(to, bitmap.data.data(), stored);
    }
    header.bitmapSize = static_cast<std::uint32_t>(kHeaderSize + stored);
    return header;
}

} // namespace

StoreWriter::StoreWriter(std::filesystem::path destination, StoreLayout layout, bool compress, std::uint32_t slots)
    : m_destination(std::move(destination))
    , m_layout(layout)
    , m_compress(compress)
    , m_slots(slots)
    , m_buffer(std::make_unique_for_overwrite<std::uint8_t[]>(kChunk))
    , m_capacity(kChunk)
{
    if (m_layout == StoreLayout::FileStore) {
        std::uint8_t *head = room(20);
        storeWord(head, kDirectFileStoreUid);
        storeWord(head + 4, kMultiBitmapUid);
        storeWord(head + 8, 0);
        storeWord(head + 12, uidChecksum(kDirectFileStoreUid, kMultiBitmapUid, 0));
        storeWord(head + 16, 0); // the trailer offset, known at the end
        m_used += 20;
    } else {
        // The offsets follow the count; they are known at the end.
        const std::size_t length = 8 + 4 * std::size_t{slots};
        std::uint8_t *head = room(length);
        storeWord(head, kRomImageUid);
        storeWord(head + 4, slots);
        std::memset(head + 8, 0, length - 8);
        m_used += length;
    }
}

std::uint8_t *StoreWriter::room(std::size_t bytes)
{
    if (m_used + bytes > m_capacity) {
        flush();
        if (bytes > m_capacity) {
            m_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
            m_capacity = bytes;
        }
    }
    return m_buffer.get() + m_used;
}

void StoreWriter::flush()
{
    if (m_used == 0)
        return;
    if (!m_file && !m_failed) {
        m_file.emplace(m_destination);
        m_failed = !m_file->written();
    }
    if (!m_failed)
        m_failed = !m_file->append(formats::ByteSpan(m_buffer.get(), m_used));
    m_written += m_used;
    m_used = 0;
}

Error StoreWriter::add(const Bitmap &bitmap)
{
    const bool rom = m_layout == StoreLayout::RomImage;
    if (rom && bitmap.header.paletteEntries != 0)
        return Error::PalettesNotSupported;
    const auto offset = static_cast<std::uint32_t>(m_written + m_used);
    const std::size_t dataAt = rom ? kRomDataAt : kHeaderSize;
    std::uint8_t *record = room(dataAt + formats::rle::encodeCapacity(bitmap.data.size()) + 3);
    const BitmapHeader header = storeData(bitmap, m_compress, record + dataAt);
    Bytes words;
    if (rom) {
        putU32(words, kRomBitmapUid);
        putU32(words, displayMode(header.bpp, header.colour));
        putU32(words, 0);
        putU32(words, 0);
        putU32(words, byteWidth(header.width, header.bpp).value_or(0));
    }
    putHeader(words, header);
    if (rom) {
        putU32(words, 0xFFFFFFFF);
        putU32(words, kRomDataAt);
    }
    std::memcpy(record, words.data(), words.size());
    std::size_t length = dataAt + header.bitmapSize - kHeaderSize;
    // ROM records are 4-byte aligned, padded with 0xFF.
    while (rom && length % 4 != 0)
        record[length++] = 0xFF;
    m_used += length;
    m_recordOffsets.push_back(offset);
    m_slotOffsets.push_back(offset);
    return Error::None;
}

void StoreWriter::repeat(std::size_t record)
{
    m_slotOffsets.push_back(m_recordOffsets.at(record));
}

bool StoreWriter::finish()
{
    Bytes table;
    if (m_layout == StoreLayout::FileStore)
        putU32(table, static_cast<std::uint32_t>(m_slotOffsets.size()));
    for (std::uint32_t offset : m_slotOffsets)
        putU32(table, offset);
    Bytes patch;
    std::uint64_t patchAt = 8;
    if (m_layout == StoreLayout::FileStore) {
        putU32(patch, static_cast<std::uint32_t>(m_written + m_used)); // where the trailer starts
        patchAt = 16;
        std::memcpy(room(table.size()), table.data(), table.size());
        m_used += table.size();
    } else {
        patch = std::move(table);
    }
    // A store that never left the buffer gets its offsets there, and goes out in one write.
    const bool inBuffer = m_written == 0;
    if (inBuffer)
        std::memcpy(m_buffer.get() + patchAt, patch.data(), patch.size());
    flush();
    if (!inBuffer && !m_failed)
        m_failed = !m_file->writeAt(patchAt, patch);
    return !m_failed;
}

bool StoreWriter::commit()
{
    return !m_failed && m_file && m_file->commit();
}

} // namespace bmconv
