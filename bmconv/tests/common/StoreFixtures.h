#pragma once
// Small multi-bitmap files made byte by byte for tests, hostile shapes among them.
#include "MbmFile.h"

#include <vector>

namespace mbmtest {

// A file store of `records` laid out from offset 20, whose trailer names `named`: each an index
// into `records`.
inline bmconv::Bytes storeOf(const std::vector<bmconv::Bytes> &records, const std::vector<std::uint32_t> &named)
{
    using namespace bmconv;
    Bytes out;
    putU32(out, kDirectFileStoreUid);
    putU32(out, kMultiBitmapUid);
    putU32(out, 0);
    putU32(out, uidChecksum(kDirectFileStoreUid, kMultiBitmapUid, 0));
    putU32(out, 0);
    std::vector<std::uint32_t> offsets;
    for (const Bytes &record : records) {
        offsets.push_back(std::uint32_t(out.size()));
        out.insert(out.end(), record.begin(), record.end());
    }
    setU32(out, 16, std::uint32_t(out.size()));
    putU32(out, std::uint32_t(named.size()));
    for (std::uint32_t slot : named)
        putU32(out, offsets.at(slot));
    return out;
}

// One 1-bpp record of w x h pixels whose byte runs of 128 fill it from two bytes each: a huge
// picture from a small file.
inline bmconv::Bytes runLengthRecord(std::int32_t w, std::int32_t h)
{
    using namespace bmconv;
    BitmapHeader header;
    header.width = w;
    header.height = h;
    header.bpp = 1;
    header.colour = Grey;
    header.compression = 1;
    Bytes data;
    const std::uint64_t size = std::uint64_t(*byteWidth(w, 1)) * std::uint64_t(h);
    for (std::uint64_t done = 0; done < size; done += 128)
        data.insert(data.end(), {0x7F, 0x5A});
    header.bitmapSize = kHeaderSize + std::uint32_t(data.size());
    Bytes record;
    putHeader(record, header);
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

// The records of a store as laid out from offset 20 up to its trailer.
inline bmconv::Bytes recordsOf(const bmconv::Bytes &store)
{
    return bmconv::Bytes(store.begin() + 20, store.begin() + std::ptrdiff_t(bmconv::readU32(store, 16)));
}

} // namespace mbmtest
