#include "FileBuilder.h"

#include "common/FileStore.h"
#include "multibitmap/MultiBitmap.h"

#include <algorithm>

namespace tessaro::testkit {

Bytes makeRecordWithData(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t colour,
                         std::uint32_t compression, const Bytes &stored)
{
    Bytes out;
    appendU32(out, static_cast<std::uint32_t>(kBitmapHeaderSize + stored.size()));
    appendU32(out, kBitmapHeaderSize);
    appendU32(out, width);
    appendU32(out, height);
    appendU32(out, 0); // twips
    appendU32(out, 0);
    appendU32(out, bpp);
    appendU32(out, colour);
    appendU32(out, 0); // palette entries
    appendU32(out, compression);
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

Bytes makeRecord(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t colour, std::uint8_t seed)
{
    const std::uint64_t length = *rowBytes(bpp, width) * height;
    Bytes data(static_cast<std::size_t>(length));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(seed + (i * 7) / 5);
    return makeRecordWithData(width, height, bpp, colour, 0, data);
}

Bytes byteRle(const Bytes &raw, std::size_t unit)
{
    const std::size_t units = raw.size() / unit;
    const auto same = [&](std::size_t a, std::size_t b) {
        return std::equal(raw.begin() + static_cast<std::ptrdiff_t>(a * unit),
                          raw.begin() + static_cast<std::ptrdiff_t>((a + 1) * unit),
                          raw.begin() + static_cast<std::ptrdiff_t>(b * unit));
    };
    const auto copy = [&](Bytes &out, std::size_t from, std::size_t count) {
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(from * unit),
                   raw.begin() + static_cast<std::ptrdiff_t>((from + count) * unit));
    };
    Bytes out;
    std::size_t pos = 0;
    while (pos < units) {
        std::size_t run = 1;
        while (pos + run < units && run < 128 && same(pos + run, pos))
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run - 1));
            copy(out, pos, 1);
            pos += run;
            continue;
        }
        std::size_t literal = 1;
        while (pos + literal < units && literal < 128
               && !(pos + literal + 1 < units && same(pos + literal, pos + literal + 1)))
            ++literal;
        out.push_back(static_cast<std::uint8_t>(256 - literal));
        copy(out, pos, literal);
        pos += literal;
    }
    return out;
}

Bytes narrowText(std::string_view text)
{
    Bytes out;
    appendCardinality(out, static_cast<std::uint32_t>(2 * text.size() + 1));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

Bytes wideText(std::string_view ascii)
{
    // Printable ASCII stands for itself in compressed Unicode.
    return wideTextRaw(static_cast<std::uint32_t>(ascii.size()), Bytes(ascii.begin(), ascii.end()));
}

Bytes wideTextRaw(std::uint32_t units, const Bytes &compressed)
{
    Bytes out;
    appendCardinality(out, 2 * units);
    out.insert(out.end(), compressed.begin(), compressed.end());
    return out;
}

namespace {

void appendIcon(Bytes &out, const IconPlan &icon)
{
    out.insert(out.end(), icon.picture.begin(), icon.picture.end());
    out.insert(out.end(), icon.mask.begin(), icon.mask.end());
}

std::int16_t entrySize(const IconPlan &icon)
{
    return icon.size ? *icon.size : static_cast<std::int16_t>(readU32(icon.picture, 8));
}

} // namespace

Bytes buildIconFile(const IconFilePlan &plan)
{
    const std::uint32_t uid2 = plan.unicode ? kIconFileUnicodeUid : kIconFileEpocR5Uid;
    Bytes out;
    appendStoreHeader(out, {kDirectFileStoreUid, uid2, plan.appUid});
    appendU32(out, 0); // root offset, set at the end

    std::vector<std::uint32_t> captionOffsets;
    std::vector<std::uint32_t> iconOffsets;
    const auto writeCaptions = [&] {
        for (const auto &caption : plan.captions) {
            captionOffsets.push_back(static_cast<std::uint32_t>(out.size()));
            out.insert(out.end(), caption.text.begin(), caption.text.end());
        }
    };
    if (plan.captionsFirst)
        writeCaptions();
    for (const auto &icon : plan.icons) {
        iconOffsets.push_back(static_cast<std::uint32_t>(out.size()));
        appendIcon(out, icon);
    }
    out.insert(out.end(), plan.gap.begin(), plan.gap.end());
    if (!plan.captionsFirst)
        writeCaptions();
    std::vector<std::uint32_t> typeOffsets;
    for (const auto &type : plan.dataTypes) {
        typeOffsets.push_back(static_cast<std::uint32_t>(out.size()));
        const Bytes text = narrowText(type.mime);
        out.insert(out.end(), text.begin(), text.end());
    }
    std::vector<std::uint32_t> viewOffsets;
    for (const auto &view : plan.views) {
        viewOffsets.push_back(static_cast<std::uint32_t>(out.size()));
        appendU32(out, view.uid);
        appendU32(out, view.screenMode);
        appendCardinality(out, static_cast<std::uint32_t>(view.captions.size()));
        for (const auto &caption : view.captions) {
            out.insert(out.end(), caption.text.begin(), caption.text.end());
            appendU16(out, caption.language);
        }
        appendCardinality(out, static_cast<std::uint32_t>(view.icons.size()));
        for (const auto &icon : view.icons)
            appendIcon(out, icon);
    }
    std::vector<std::uint32_t> ownedOffsets;
    for (const auto &owned : plan.ownedFiles) {
        ownedOffsets.push_back(static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), owned.begin(), owned.end());
    }

    storeU32(out, 16, static_cast<std::uint32_t>(out.size()));
    appendCardinality(out, static_cast<std::uint32_t>(plan.captions.size()));
    for (std::size_t i = 0; i < plan.captions.size(); ++i) {
        appendU32(out, captionOffsets[i]);
        appendU16(out, plan.captions[i].language);
    }
    appendCardinality(out, static_cast<std::uint32_t>(plan.icons.size()));
    for (std::size_t i = 0; i < plan.icons.size(); ++i) {
        appendU32(out, iconOffsets[i]);
        appendU16(out, static_cast<std::uint16_t>(entrySize(plan.icons[i])));
    }
    appendU32(out, plan.capabilityVersion);
    for (int i = 0; i < 3; ++i)
        appendU32(out, 0);
    if (plan.capabilityVersion >= 2)
        appendU32(out, 0);
    if (plan.capabilityVersion >= 3)
        out.insert(out.end(), plan.groupName.begin(), plan.groupName.end());
    if (plan.capabilityVersion >= 4)
        appendU32(out, 0);
    if (plan.aifVersion >= 0)
        appendU32(out, static_cast<std::uint32_t>(plan.aifVersion));
    const auto appendList = [&](const std::vector<std::uint32_t> &offsets) {
        appendCardinality(out, static_cast<std::uint32_t>(offsets.size()));
        for (const auto offset : offsets)
            appendU32(out, offset);
    };
    if (plan.aifVersion >= 1) {
        appendCardinality(out, static_cast<std::uint32_t>(typeOffsets.size()));
        for (std::size_t i = 0; i < typeOffsets.size(); ++i) {
            appendU32(out, typeOffsets[i]);
            appendU16(out, static_cast<std::uint16_t>(plan.dataTypes[i].priority));
        }
    }
    if (plan.aifVersion >= 2)
        appendList(viewOffsets);
    if (plan.aifVersion >= 3)
        appendList(ownedOffsets);
    return out;
}

Bytes buildResourceIconFile(const ResourceIconFilePlan &plan)
{
    Bytes out;
    appendStoreHeader(out, {kResourceIconFileUid, 0, plan.appUid});
    appendU32(out, static_cast<std::uint32_t>(plan.resource.size()));
    out.insert(out.end(), plan.resource.begin(), plan.resource.end());
    while (out.size() % 4 != 0)
        out.push_back(plan.padding);
    const Bytes store = buildMultiBitmap(plan.records);
    out.insert(out.end(), store.begin(), store.end());
    return out;
}

Bytes buildMultiBitmap(const std::vector<Bytes> &records)
{
    const std::vector<ByteSpan> spans(records.begin(), records.end());
    return writeMultiBitmap(spans).value();
}

Bytes buildExportedMultiBitmap(const std::vector<Bytes> &records)
{
    Bytes out = buildMultiBitmap(records);
    storeU32(out, 4, kExportedMultiBitmapUid);
    storeU32(out, 12, uidChecksum(kDirectFileStoreUid, kExportedMultiBitmapUid, 0));
    return out;
}

} // namespace tessaro::testkit

namespace tessaro::testkit {

namespace {

std::uint32_t displayMode(std::uint32_t bpp, std::uint32_t colour)
{
    if (colour == 0)
        return bpp == 1 ? 1 : bpp == 2 ? 2 : bpp == 4 ? 3 : 4;
    switch (bpp) {
    case 4:
        return 5;
    case 8:
        return 6;
    case 12:
        return 10;
    case 16:
        return 7;
    case 24:
        return 8;
    default:
        return colour == 1 ? 11 : colour == 2 ? 12 : 13;
    }
}

} // namespace

Bytes buildRomImage(const std::vector<Bytes> &records)
{
    Bytes out;
    appendU32(out, kRomImageUid);
    appendU32(out, static_cast<std::uint32_t>(records.size()));
    const std::size_t table = out.size();
    out.resize(out.size() + 4 * records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Bytes &record = records[i];
        storeU32(out, table + 4 * i, static_cast<std::uint32_t>(out.size()));
        const std::uint32_t bpp = readU32(record, 24);
        appendU32(out, 0x10000040);
        appendU32(out, displayMode(bpp, readU32(record, 28)));
        appendU32(out, 0);
        appendU32(out, 0);
        appendU32(out, static_cast<std::uint32_t>(*rowBytes(bpp, readU32(record, 8))));
        out.insert(out.end(), record.begin(), record.begin() + kBitmapHeaderSize);
        appendU32(out, 0xFFFFFFFF);
        appendU32(out, 68);
        out.insert(out.end(), record.begin() + kBitmapHeaderSize, record.end());
        while (out.size() % 4 != 0)
            out.push_back(0xFF);
    }
    return out;
}

} // namespace tessaro::testkit
