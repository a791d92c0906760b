#include "MultiBitmap.h"

#include "../common/FileStore.h"

#include <algorithm>
#include <string>

namespace tessaro {

namespace {

bool ordinaryStore(const StoreUids &uids)
{
    return uids.uid1 == kDirectFileStoreUid && uids.uid2 == kMultiBitmapUid && uids.uid3 == 0;
}

bool ordinaryOrExportedStore(const StoreUids &uids)
{
    return ordinaryStore(uids)
        || (uids.uid1 == kDirectFileStoreUid && uids.uid2 == kExportedMultiBitmapUid && uids.uid3 == 0);
}

MultiBitmap parse(ByteSpan file, bool (*accept)(const StoreUids &))
{
    if (file.size() >= 4 && readU32(file, 0) == kRomImageUid)
        fail(ErrorCode::RomImage, Term::Identifier, 0);
    readStoreHeader(file, accept);

    const std::uint32_t trailer = readU32(file, 16);
    if (trailer < kFirstStreamOffset || trailer >= file.size())
        fail(ErrorCode::OutOfRange, Term::BitmapListOffset, 16);
    Cursor cursor(file, trailer, file.size());
    const std::uint32_t count = cursor.u32(Term::BitmapCount);
    cursor.need(std::uint64_t{count} * 4, Term::BitmapList);

    const std::vector<RecordOffset> sorted = readOffsetTable(cursor, count, kFirstStreamOffset, trailer);
    MultiBitmap result;
    result.records.resize(count);
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Field what(Term::Bitmap, sorted[i].index + 1);
        const bool last = i + 1 == sorted.size();
        const std::size_t limit = last ? trailer : sorted[i + 1].offset;
        if (limit == sorted[i].offset)
            fail(ErrorCode::Overlap, what, sorted[i].offset);
        try {
            result.records[sorted[i].index] = readBitmapRecord(file.first(limit), sorted[i].offset, what);
        } catch (const Failure &failure) {
            if (!last && failure.error.code == ErrorCode::Truncated)
                fail(ErrorCode::Overlap, what, failure.error.offset);
            throw;
        }
    }
    return result;
}

} // namespace

std::vector<RecordOffset> readOffsetTable(Cursor &cursor, std::uint32_t count, std::uint64_t lowest, std::uint64_t end)
{
    std::vector<RecordOffset> entries;
    entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t field = cursor.pos();
        const std::uint32_t offset = cursor.u32(Term::BitmapOffset);
        if (offset < lowest || offset >= end)
            fail(ErrorCode::OutOfRange, Field(Term::Bitmap, i + 1) / Term::Offset, field);
        entries.push_back({offset, i});
    }
    std::sort(entries.begin(), entries.end(),
              [](const RecordOffset &a, const RecordOffset &b) { return a.offset < b.offset; });
    return entries;
}

Result<MultiBitmap> readMultiBitmap(ByteSpan file)
{
    return catchFailure([&] { return parse(file, ordinaryStore); });
}

Result<MultiBitmap> readMultiBitmapFile(ByteSpan file)
{
    return catchFailure([&] { return parse(file, ordinaryOrExportedStore); });
}

Result<Bytes> writeMultiBitmap(const std::vector<ByteSpan> &records)
{
    std::uint64_t trailer = kFirstStreamOffset;
    for (const auto &record : records)
        trailer += record.size();
    const std::uint64_t total = trailer + 4 + 4 * std::uint64_t{records.size()};
    if (total > 0xFFFFFFFFu)
        return Error{ErrorCode::TooLarge, Term::MbmFile, 0};

    Bytes out;
    out.reserve(static_cast<std::size_t>(total));
    appendStoreHeader(out, {kDirectFileStoreUid, kMultiBitmapUid, 0});
    appendU32(out, static_cast<std::uint32_t>(trailer));
    std::vector<std::uint32_t> offsets;
    offsets.reserve(records.size());
    for (const auto &record : records) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), record.begin(), record.end());
    }
    appendU32(out, static_cast<std::uint32_t>(records.size()));
    for (const auto offset : offsets)
        appendU32(out, offset);
    return out;
}

} // namespace tessaro
