#include "BinaryIconFile.h"

#include "ResourceFields.h"
#include "common/FileStore.h"
#include "iconfile/IconFile.h"
#include "source/Text.h"
#include "formats/CompressedUnicode.h"

namespace aiftool {

namespace {

using aiftool::Caption;
using aiftool::IconFileFields;
using tessaro::Cursor;
using tessaro::Field;
using tessaro::StreamKind;
using tessaro::Term;
using tessaro::TextWidth;

// Thrown where the file holds something a resource source cannot say.
struct Unsayable
{
    std::string reason;
};

// The text of the descriptor at the cursor, as UTF-8: 16-bit text expanded, 8-bit text read
// through `narrow` (code page 1252 in an EPOC R5 file, Latin-1 for a data type).
std::string descriptorText(Cursor &cursor, std::string (*narrow)(std::string_view), const std::string &what)
{
    const std::uint32_t header = tessaro::readCardinality(cursor, Term::Stream);
    const std::uint32_t length = header >> 1;
    if (header & 1) {
        const ByteSpan bytes = cursor.upToEnd().subspan(cursor.pos());
        cursor.skip(length, Term::Stream);
        return narrow(std::string(bytes.begin(), bytes.begin() + length));
    }
    const auto expanded = formats::expandCompressedUnicode(cursor.upToEnd(), cursor.pos(), length);
    cursor.skip(expanded.end - cursor.pos(), Term::Stream);
    const auto text = aiftool::utf16ToUtf8(expanded.text);
    if (!text)
        throw Unsayable{what + " holds a lone surrogate, which UTF-8 text cannot hold"};
    return *text;
}

class Reader
{
public:
    Reader(ByteSpan file, const tessaro::IconFile &layout)
        : m_file(file)
        , m_layout(layout)
        , m_narrow(layout.textWidth == TextWidth::Narrow ? aiftool::cp1252ToUtf8 : aiftool::latin1ToUtf8)
    { }

    TakenApart run()
    {
        TakenApart out;
        IconFileFields &fields = out.fields;
        fields.appUid = tessaro::readU32(m_file, 8);
        fields.layout.epocR5 = m_layout.textWidth == TextWidth::Narrow;
        icons(out);
        capability(fields);
        for (const auto &stream : m_layout.streams)
            this->stream(stream, out);
        return out;
    }

private:
    Cursor at(std::size_t offset, std::size_t end) const { return Cursor(m_file, offset, end); }

    std::string text(std::size_t offset, std::size_t end, const std::string &what) const
    {
        Cursor cursor = at(offset, end);
        return descriptorText(cursor, m_narrow, what);
    }

    void icons(TakenApart &out) const
    {
        if (m_layout.icons.size() > 0xFFFF)
            throw Unsayable{"more icons than num_icons can count"};
        out.fields.iconCount = static_cast<std::uint16_t>(m_layout.icons.size());
        for (std::size_t i = 0; i < m_layout.icons.size(); ++i) {
            const auto &icon = m_layout.icons[i];
            if (icon.size != static_cast<std::int64_t>(icon.picture.width))
                throw Unsayable{"icon " + std::to_string(i + 1) + " is listed with size " + std::to_string(icon.size)
                                + ", not its picture's width " + std::to_string(icon.picture.width)
                                + ", and a resource source has no field for that"};
            record(out, icon.picture);
            record(out, icon.mask);
        }
    }

    void record(TakenApart &out, const tessaro::BitmapRecord &record) const
    {
        const auto bytes = m_file.subspan(record.offset, record.size);
        out.records.emplace_back(bytes.begin(), bytes.end());
    }

    static std::uint8_t byteField(std::uint32_t value, const char *name)
    {
        if (value > 0xFF)
            throw Unsayable{std::string(name) + " is " + std::to_string(value)
                            + ", more than its byte in the source holds"};
        return static_cast<std::uint8_t>(value);
    }

    // The capability after the icon list, then the AIF version word when there is one.
    void capability(IconFileFields &fields) const
    {
        Cursor root = at(m_layout.iconListEnd, m_layout.rootEnd);
        const std::uint32_t version = root.u32(Term::CapabilityVersion);
        fields.layout.capabilityVersion = version;
        fields.embeddability = byteField(root.u32(Term::AppProperties), "embeddability");
        fields.newFile = byteField(root.u32(Term::AppProperties), "newfile");
        fields.hidden = byteField(root.u32(Term::AppProperties), "hidden");
        if (version >= 2)
            fields.launch = byteField(root.u32(Term::AppProperties), "launch");
        if (version >= 3)
            fields.groupName = descriptorText(root, m_narrow, "the group name");
        if (version >= 4)
            fields.layout.attributes = root.u32(Term::AppAttributes);
        fields.layout.aifVersion =
            root.atEnd() ? aiftool::AifVersion{false, 0} : aiftool::AifVersion{true, root.u32(Term::AifVersion)};
    }

    void stream(const tessaro::StreamRef &stream, TakenApart &out) const
    {
        IconFileFields &fields = out.fields;
        switch (stream.kind) {
        case StreamKind::Caption: {
            const auto language = tessaro::readU16(m_file, stream.field + 4);
            const std::string what = "caption " + std::to_string(fields.captions.size() + 1);
            fields.captions.push_back({language, text(stream.offset, stream.end, what)});
            break;
        }
        case StreamKind::DataType: {
            Cursor cursor = at(stream.offset, stream.end);
            const auto priority = static_cast<std::int16_t>(tessaro::readU16(m_file, stream.field + 4));
            fields.dataTypes.push_back({priority, descriptorText(cursor, aiftool::latin1ToUtf8, "a data type")});
            break;
        }
        case StreamKind::View:
            view(stream, out);
            break;
        case StreamKind::OwnedFile:
            fields.ownedFiles.push_back(text(stream.offset, stream.end, "an owned file's name"));
            break;
        }
    }

    // Identifier, screen mode, captions and icons, all inside the view's stream.
    void view(const tessaro::StreamRef &stream, TakenApart &out) const
    {
        aiftool::View view;
        Cursor cursor = at(stream.offset, stream.end);
        view.uid = cursor.u32(Term::View);
        view.screenMode = cursor.u32(Term::View);
        const std::uint32_t captions = tessaro::readCardinality(cursor, Term::CaptionCount);
        for (std::uint32_t i = 0; i < captions; ++i) {
            const std::string what =
                "view " + std::to_string(out.fields.views.size() + 1) + ", caption " + std::to_string(i + 1);
            std::string text = descriptorText(cursor, m_narrow, what);
            view.captions.push_back({cursor.u16(Term::CaptionLanguage), std::move(text)});
        }
        const std::uint32_t icons = tessaro::readCardinality(cursor, Term::IconCount);
        if (icons > 0xFFFF)
            throw Unsayable{"a view with more icons than num_icons can count"};
        view.iconCount = static_cast<std::uint16_t>(icons);
        for (std::uint32_t i = 0; i < 2 * icons; ++i) {
            const auto record = tessaro::readBitmapRecord(m_file.first(stream.end), cursor.pos(), Term::Bitmap);
            this->record(out, record);
            cursor.skip(record.size, Term::Bitmap);
        }
        out.fields.views.push_back(std::move(view));
    }

    ByteSpan m_file;
    const tessaro::IconFile &m_layout;
    std::string (*m_narrow)(std::string_view);
};

} // namespace

Outcome<TakenApart> takeApart(ByteSpan iconFile)
{
    const auto layout = tessaro::readIconFile(iconFile);
    if (!layout)
        return Outcome<TakenApart>::refused("damaged icon file: "
                                            + tessaro::describe(layout.error(), tessaro::Language::English));
    if (layout.value().resource)
        return resourceFields(iconFile, *layout.value().resource);
    TakenApart out;
    try {
        out = Reader(iconFile, layout.value()).run();
    } catch (const Unsayable &unsayable) {
        return Outcome<TakenApart>::refused(unsayable.reason);
    } catch (const tessaro::Failure &failure) { // already checked by the reader: a fault of ours
        return Outcome<TakenApart>::refused("damaged icon file: "
                                            + tessaro::describe(failure.error, tessaro::Language::English));
    }
    out.fields.layout = aiftool::minimalLayout(out.fields);
    if (auto problem = aiftool::fieldsProblem(out.fields))
        return Outcome<TakenApart>::refused(*problem);
    return out;
}

} // namespace aiftool
