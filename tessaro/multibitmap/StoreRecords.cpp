#include "StoreRecords.h"

#include "../common/FileStore.h"
#include "MultiBitmap.h"

#include <algorithm>
#include <string>

namespace tessaro {

namespace {

// A ROM image record: its identifier, display mode, two zero words and the byte width, then the
// bitmap header, a word of 1-bits, the offset of the pixel data from the record's start, and
// the data, padded to a multiple of 4.
constexpr std::uint32_t kRomRecordUid = 0x10000040;
constexpr std::size_t kRomHeaderAt = 20;
constexpr std::size_t kRomDataOffsetAt = 64;
constexpr std::uint32_t kRomDataOffset = 68;

Bytes readRomRecord(ByteSpan file, std::size_t offset, const Field &what)
{
    if (!fits(offset, kRomDataOffset, file.size()))
        fail(ErrorCode::Truncated, what / Term::Header, offset);
    if (readU32(file, offset) != kRomRecordUid)
        fail(ErrorCode::BadUid, what / Term::Identifier, offset);
    if (readU32(file, offset + kRomDataOffsetAt) != kRomDataOffset)
        fail(ErrorCode::BadBitmapHeader, what / Term::DataOffset, offset + kRomDataOffsetAt);
    const std::size_t header = offset + kRomHeaderAt;
    const std::uint32_t size = readU32(file, header);
    if (size < kBitmapHeaderSize)
        fail(ErrorCode::BadBitmapHeader, what / Term::BitmapSize, header);
    const std::size_t data = offset + kRomDataOffset;
    if (!fits(data, size - kBitmapHeaderSize, file.size()))
        fail(ErrorCode::Truncated, what / Term::Data, data);

    Bytes record(file.begin() + static_cast<std::ptrdiff_t>(header),
                 file.begin() + static_cast<std::ptrdiff_t>(header + kBitmapHeaderSize));
    record.insert(record.end(), file.begin() + static_cast<std::ptrdiff_t>(data),
                  file.begin() + static_cast<std::ptrdiff_t>(data + (size - kBitmapHeaderSize)));
    try {
        readBitmapRecord(record, 0, what);
    } catch (Failure &failure) {
        // Name the place in the ROM image, not in the rebuilt record.
        const std::size_t at = failure.error.offset;
        failure.error.offset = at < kBitmapHeaderSize ? header + at : data + (at - kBitmapHeaderSize);
        throw;
    }
    return record;
}

// Identifier, count, the records' offsets, then the records.
std::vector<Bytes> readRomImage(ByteSpan file)
{
    Cursor cursor(file, 4, file.size());
    const std::uint32_t count = cursor.u32(Term::BitmapCount);
    cursor.need(std::uint64_t{count} * 4, Term::BitmapList);
    const std::size_t firstRecord = cursor.pos() + std::size_t{count} * 4;

    const std::vector<RecordOffset> entries = readOffsetTable(cursor, count, firstRecord, file.size());
    std::vector<Bytes> records(count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Field what(Term::Bitmap, entries[i].index + 1);
        const bool last = i + 1 == entries.size();
        const std::size_t limit = last ? file.size() : entries[i + 1].offset;
        try {
            records[entries[i].index] = readRomRecord(file.first(limit), entries[i].offset, what);
        } catch (const Failure &failure) {
            if (!last && failure.error.code == ErrorCode::Truncated)
                fail(ErrorCode::Overlap, what, failure.error.offset);
            throw;
        }
    }
    return records;
}

std::vector<Bytes> readFileStore(ByteSpan file)
{
    const auto store = readMultiBitmapFile(file);
    if (!store)
        throw Failure{store.error()};
    std::vector<Bytes> records;
    records.reserve(store.value().records.size());
    for (const auto &record : store.value().records) {
        const auto bytes = file.subspan(record.offset, record.size);
        records.emplace_back(bytes.begin(), bytes.end());
    }
    return records;
}

} // namespace

Result<std::vector<Bytes>> readStoreRecords(ByteSpan file)
{
    return catchFailure([&] {
        return file.size() >= 4 && readU32(file, 0) == kRomImageUid ? readRomImage(file) : readFileStore(file);
    });
}

} // namespace tessaro
