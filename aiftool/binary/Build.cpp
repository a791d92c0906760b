#include "BinaryIconFile.h"

#include "common/FileStore.h"
#include "multibitmap/BitmapRecord.h"
#include "source/Text.h"
#include "formats/CompressedUnicode.h"

#include <limits>

namespace aiftool {

namespace {

using aiftool::Caption;
using aiftool::IconFileFields;
using tessaro::appendCardinality;
using tessaro::appendU16;
using tessaro::appendU32;

constexpr std::uint32_t kMaxIconWidth = std::numeric_limits<std::int16_t>::max();

struct Unbuildable
{
    std::string reason;
};

// A descriptor: its length as a count (doubled, plus one for 8-bit text), then the text.
void appendNarrow(Bytes &out, const std::string &bytes)
{
    appendCardinality(out, static_cast<std::uint32_t>(2 * bytes.size() + 1));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

class Builder
{
public:
    Builder(const IconFileFields &fields, const aiftool::ResolvedLayout &layout, const std::vector<Bytes> &records)
        : m_fields(fields)
        , m_layout(layout)
        , m_records(records)
    { }

    Bytes run()
    {
        tessaro::appendStoreHeader(m_out,
                                   {tessaro::kDirectFileStoreUid,
                                    m_layout.epocR5 ? tessaro::kIconFileEpocR5Uid : tessaro::kIconFileUnicodeUid,
                                    m_fields.appUid});
        appendU32(m_out, 0); // the root's offset, known at the end
        std::vector<std::uint32_t> icons;
        for (std::size_t i = 0; i < m_fields.iconCount; ++i)
            icons.push_back(icon());
        std::vector<std::uint32_t> captions;
        for (const auto &caption : m_fields.captions)
            captions.push_back(stream([&] { text(caption.text); }));
        std::vector<std::uint32_t> dataTypes;
        for (const auto &type : m_fields.dataTypes)
            dataTypes.push_back(stream([&] { appendNarrow(m_out, aiftool::utf8ToLatin1(type.type).value()); }));
        std::vector<std::uint32_t> views;
        for (const auto &view : m_fields.views)
            views.push_back(stream([&] { this->view(view); }));
        std::vector<std::uint32_t> ownedFiles;
        for (const auto &file : m_fields.ownedFiles)
            ownedFiles.push_back(stream([&] { text(file); }));

        const std::uint32_t root = offsetHere();
        tessaro::storeU32(m_out, 16, root);
        appendCardinality(m_out, static_cast<std::uint32_t>(captions.size()));
        for (std::size_t i = 0; i < captions.size(); ++i) {
            appendU32(m_out, captions[i]);
            appendU16(m_out, m_fields.captions[i].language);
        }
        appendCardinality(m_out, static_cast<std::uint32_t>(icons.size()));
        for (std::size_t i = 0; i < icons.size(); ++i) {
            appendU32(m_out, icons[i]);
            appendU16(m_out, static_cast<std::uint16_t>(tessaro::readU32(m_records[2 * i], 8)));
        }
        capability();
        lists(dataTypes, views, ownedFiles);
        offsetHere();
        return std::move(m_out);
    }

private:
    std::uint32_t offsetHere() const
    {
        if (m_out.size() > std::numeric_limits<std::uint32_t>::max())
            throw Unbuildable{"the icon file would be larger than 4 GB"};
        return static_cast<std::uint32_t>(m_out.size());
    }

    template <class Write> std::uint32_t stream(Write write)
    {
        const std::uint32_t at = offsetHere();
        write();
        return at;
    }

    void record()
    {
        const Bytes &record = m_records.at(m_next++);
        m_out.insert(m_out.end(), record.begin(), record.end());
    }

    // The picture, then the mask; the icon list gives the picture's width as the icon's size.
    std::uint32_t icon()
    {
        const std::size_t picture = m_next;
        const std::uint32_t width = tessaro::readU32(m_records.at(picture), 8);
        if (width > kMaxIconWidth)
            throw Unbuildable{"bitmap " + std::to_string(picture + 1) + " is " + std::to_string(width)
                              + " pixels wide, and an icon's size holds at most 32767"};
        return stream([&] {
            record();
            record();
        });
    }

    // Text of a caption, group name or owned file: 8-bit in an EPOC R5 file, else compressed 16-bit.
    void text(const std::string &utf8)
    {
        if (m_layout.epocR5)
            return appendNarrow(m_out, aiftool::utf8ToCp1252(utf8).value());
        const std::u16string units = aiftool::utf8ToUtf16(utf8).value();
        appendCardinality(m_out, static_cast<std::uint32_t>(2 * units.size()));
        const Bytes compressed = formats::compressUnicode(units);
        m_out.insert(m_out.end(), compressed.begin(), compressed.end());
    }

    void view(const aiftool::View &view)
    {
        appendU32(m_out, view.uid);
        appendU32(m_out, view.screenMode);
        appendCardinality(m_out, static_cast<std::uint32_t>(view.captions.size()));
        for (const Caption &caption : view.captions) {
            text(caption.text);
            appendU16(m_out, caption.language);
        }
        appendCardinality(m_out, view.iconCount);
        for (std::size_t i = 0; i < view.iconCount; ++i) {
            record();
            record();
        }
    }

    void capability()
    {
        const std::uint32_t version = m_layout.capabilityVersion;
        appendU32(m_out, version);
        appendU32(m_out, m_fields.embeddability);
        appendU32(m_out, m_fields.newFile);
        appendU32(m_out, m_fields.hidden);
        if (version >= 2)
            appendU32(m_out, m_fields.launch);
        if (version >= 3)
            text(m_fields.groupName);
        if (version >= 4)
            appendU32(m_out, m_layout.attributes);
    }

    void lists(const std::vector<std::uint32_t> &dataTypes, const std::vector<std::uint32_t> &views,
               const std::vector<std::uint32_t> &ownedFiles)
    {
        if (!m_layout.aifVersion.written)
            return;
        const std::uint32_t version = m_layout.aifVersion.value;
        appendU32(m_out, version);
        if (version >= 1) {
            appendCardinality(m_out, static_cast<std::uint32_t>(dataTypes.size()));
            for (std::size_t i = 0; i < dataTypes.size(); ++i) {
                appendU32(m_out, dataTypes[i]);
                appendU16(m_out, static_cast<std::uint16_t>(m_fields.dataTypes[i].priority));
            }
        }
        const auto offsets = [this](const std::vector<std::uint32_t> &list) {
            appendCardinality(m_out, static_cast<std::uint32_t>(list.size()));
            for (const auto offset : list)
                appendU32(m_out, offset);
        };
        if (version >= 2)
            offsets(views);
        if (version >= 3)
            offsets(ownedFiles);
    }

    const IconFileFields &m_fields;
    const aiftool::ResolvedLayout &m_layout;
    const std::vector<Bytes> &m_records;
    std::size_t m_next = 0;
    Bytes m_out;
};

} // namespace

Outcome<Bytes> buildIconFile(const IconFileFields &fields, const std::vector<Bytes> &records)
{
    if (auto problem = aiftool::fieldsProblem(fields))
        return Outcome<Bytes>::refused(*problem);
    if (records.size() != fields.bitmapCount())
        return Outcome<Bytes>::refused(std::to_string(records.size()) + " bitmaps for "
                                       + std::to_string(fields.bitmapCount())
                                       + " (a picture and a mask for each icon)");
    for (const auto &record : records) {
        if (record.size() < tessaro::kBitmapHeaderSize)
            return Outcome<Bytes>::refused("a bitmap record shorter than its header");
    }
    const auto layout = aiftool::resolveLayout(fields).value();
    try {
        return Builder(fields, layout, records).run();
    } catch (const Unbuildable &unbuildable) {
        return Outcome<Bytes>::refused(unbuildable.reason);
    }
}

} // namespace aiftool
