#include "formats/Mif.h"

#include <algorithm>

namespace formats::scalable {

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kEntrySize = 8;

Problem at(std::string what, std::size_t offset)
{
    return Problem{std::move(what), offset};
}

Outcome<Block> readBlock(ByteSpan file, std::size_t offset, std::size_t entryLength, std::size_t entryAt)
{
    if (!fits(offset, kBlockHeaderSize, file.size()))
        return at("icon block past the end of the file", entryAt);
    if (readU32(file, offset) != kBlockMagic)
        return at("icon block without its \"C##4\" mark", offset);
    if (readU32(file, offset + 4) != 1)
        return at("icon block version other than 1", offset + 4);
    Block block;
    block.offset = offset;
    const std::uint32_t payloadAt = readU32(file, offset + 8);
    block.payloadLength = readU32(file, offset + 12);
    const std::uint32_t type = readU32(file, offset + 16);
    block.depth = readU32(file, offset + 20);
    const std::uint32_t animated = readU32(file, offset + 24);
    block.maskDepth = readU32(file, offset + 28);
    if (payloadAt != kBlockHeaderSize)
        return at("payload offset other than 32", offset + 8);
    if (type > 2)
        return at("unknown payload type " + std::to_string(type), offset + 16);
    if (animated > 1)
        return at("animated flag other than 0 or 1", offset + 24);
    block.type = PayloadType(type);
    block.animated = animated == 1;
    block.payloadOffset = offset + kBlockHeaderSize;
    if (!fits(block.payloadOffset, block.payloadLength, file.size()))
        return at("payload past the end of the file", offset + 12);
    if (entryLength != kBlockHeaderSize + block.payloadLength)
        return at("entry length that differs from its block's", entryAt + 4);
    return block;
}

} // namespace

Outcome<MifFile> readMif(ByteSpan file)
{
    if (file.size() < kHeaderSize)
        return at("file shorter than its 16-byte header", 0);
    if (readU32(file, 0) != kFileMagic)
        return at("not a .mif file (no \"B##4\" at the start)", 0);
    MifFile mif;
    mif.version = readU32(file, 4);
    if (mif.version == 3)
        return at("version 3 keeps its offsets in a separate index DLL, so the file cannot be read alone", 4);
    if (mif.version != 1 && mif.version != 2)
        return at("unknown version " + std::to_string(mif.version), 4);
    const std::uint32_t arrayAt = readU32(file, 8);
    const std::uint32_t count = readU32(file, 12);
    if (arrayAt < kHeaderSize)
        return at("entry array inside the header", 8);
    if (!fits(arrayAt, std::uint64_t(count) * kEntrySize, file.size()))
        return at("entry array past the end of the file", 12);
    const std::size_t arrayEnd = arrayAt + std::size_t(count) * kEntrySize;

    std::vector<std::int32_t> offsets(count);
    std::vector<std::size_t> blockOf(count, SIZE_MAX);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t entryAt = arrayAt + i * kEntrySize;
        offsets[i] = std::int32_t(readU32(file, entryAt));
        const std::uint32_t length = readU32(file, entryAt + 4);
        if (offsets[i] <= 0) {
            if (length != 0)
                return at("bitmap entry with a length", entryAt + 4);
            continue;
        }
        const std::size_t offset = std::size_t(offsets[i]);
        if (offset < arrayEnd)
            return at("icon block inside the header or the entry array", entryAt);
        std::size_t known = 0;
        while (known < mif.blocks.size() && mif.blocks[known].offset != offset)
            ++known;
        if (known == mif.blocks.size()) {
            Outcome<Block> block = readBlock(file, offset, length, entryAt);
            if (!block)
                return block.error();
            mif.blocks.push_back(block.value());
        } else if (length != kBlockHeaderSize + mif.blocks[known].payloadLength) {
            return at("entry length that differs from its block's", entryAt + 4);
        }
        blockOf[i] = known;
    }

    std::vector<const Block *> byOffset;
    for (const Block &block : mif.blocks)
        byOffset.push_back(&block);
    std::sort(byOffset.begin(), byOffset.end(), [](const Block *a, const Block *b) { return a->offset < b->offset; });
    for (std::size_t i = 1; i < byOffset.size(); ++i)
        if (byOffset[i - 1]->payloadOffset + byOffset[i - 1]->payloadLength > byOffset[i]->offset)
            return at("icon block overlapping the one before it", byOffset[i]->offset);

    // Version 1 has one entry per icon; version 2 an icon entry and a mask entry.
    const std::uint32_t step = mif.version == 1 ? 1 : 2;
    for (std::uint32_t i = 0; i < count; i += step) {
        Icon icon;
        const bool hasMaskEntry = step == 2 && i + 1 < count;
        if (offsets[i] <= 0) {
            icon.inSiblingBitmaps = true;
            icon.bitmap = std::uint32_t(-std::int64_t(offsets[i]));
            if (hasMaskEntry) {
                if (offsets[i + 1] > 0)
                    return at("bitmap icon whose mask entry is an icon block", arrayAt + (i + 1) * kEntrySize);
                icon.maskBitmap = std::uint32_t(-std::int64_t(offsets[i + 1]));
            }
        } else {
            icon.block = blockOf[i];
            if (hasMaskEntry && offsets[i + 1] != offsets[i])
                return at("mask entry that names another block than its icon", arrayAt + (i + 1) * kEntrySize);
        }
        mif.icons.push_back(icon);
    }
    return mif;
}

Outcome<VectorPicture> decodeBlock(ByteSpan file, const Block &block)
{
    const ByteSpan payload = file.subspan(block.payloadOffset, block.payloadLength);
    Outcome<VectorPicture> picture = [&]() -> Outcome<VectorPicture> {
        switch (block.type) {
        case PayloadType::Svg:
            return scalable::decodeSvgPayload(payload);
        case PayloadType::Nvg:
            return scalable::decodeNvg(payload);
        case PayloadType::Bitmap:
            break;
        }
        return Problem{"bitmap payload inside the .mif, which mifconv never writes", 0};
    }();
    if (!picture)
        return Problem{picture.error().what, block.payloadOffset + picture.error().offset};
    return picture;
}

const char *depthName(std::uint32_t code)
{
    switch (code) {
    case 1:
        return "1";
    case 2:
        return "2";
    case 3:
        return "4";
    case 4:
        return "8";
    case 5:
        return "c4";
    case 6:
        return "c8";
    case 7:
        return "c16";
    case 8:
        return "c24";
    case 10:
        return "c12";
    case 11:
        return "c32";
    default:
        return "?";
    }
}

int maskBits(std::uint32_t code)
{
    return code == 1 ? 1 : code == 4 ? 8 : 0;
}

} // namespace formats::scalable
