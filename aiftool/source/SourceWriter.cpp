#include "SourceWriter.h"

#include "Languages.h"
#include "Text.h"

#include <cstdio>

namespace aiftool {

namespace {

constexpr const char *kIndent = "    ";

std::string hex(std::uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", value);
    return buffer;
}

struct Named
{
    std::int64_t value;
    const char *name;
};

template <std::size_t N> std::string named(std::int64_t value, const Named (&names)[N])
{
    for (const auto &n : names) {
        if (n.value == value)
            return n.name;
    }
    return std::to_string(value);
}

std::string languageName(std::uint16_t code)
{
    const LanguageInfo *language = findLanguage(code);
    return language ? std::string(language->symbol) : std::to_string(code);
}

std::string priorityName(std::int16_t priority)
{
    static const Named names[] = {{kPriorityHigh, "EDataTypePriorityHigh"},
                                  {kPriorityNormal, "EDataTypePriorityNormal"},
                                  {kPriorityLow, "EDataTypePriorityLow"},
                                  {kPriorityLastResort, "EDataTypePriorityLastResort"}};
    return named(priority, names);
}

// Quoted pieces, with control characters between them as character codes.
std::string quoted(const std::string &text)
{
    const auto characters = utf8ToCodePoints(text).value_or(std::u32string{});
    std::string out;
    std::string piece;
    bool open = false;
    for (const char32_t c : characters) {
        const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0);
        if (control) {
            if (open)
                out += "\"" + piece + "\"";
            char code[16];
            std::snprintf(code, sizeof code, "<0x%02X>", static_cast<unsigned>(c));
            out += code;
            piece.clear();
            open = false;
            continue;
        }
        if (c == '"' || c == '\\')
            piece.push_back('\\');
        appendUtf8(piece, c);
        open = true;
    }
    if (open || out.empty())
        out += "\"" + piece + "\"";
    return out;
}

bool allAscii(const IconFileFields &fields)
{
    const auto ascii = [](const std::string &text) {
        for (const char c : text) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return false;
        }
        return true;
    };
    bool result = ascii(fields.groupName);
    for (const auto &caption : fields.captions)
        result = result && ascii(caption.text);
    for (const auto &type : fields.dataTypes)
        result = result && ascii(type.type);
    for (const auto &view : fields.views) {
        for (const auto &caption : view.captions)
            result = result && ascii(caption.text);
    }
    for (const auto &file : fields.ownedFiles)
        result = result && ascii(file);
    return result;
}

class Writer
{
public:
    std::string take() { return std::move(m_out); }

    void line(int depth, const std::string &text)
    {
        for (int i = 0; i < depth; ++i)
            m_out += kIndent;
        m_out += text;
        m_out += '\n';
    }

    // NAME = { ITEM {...}, ITEM {...} }; with each item written by `item`.
    template <class List, class Item> void list(int depth, const std::string &name, const List &items, Item item)
    {
        line(depth, name + " =");
        line(depth + 1, "{");
        for (std::size_t i = 0; i < items.size(); ++i)
            item(depth + 1, items[i], i + 1 < items.size() ? "," : "");
        line(depth + 1, "};");
    }

    void captions(int depth, const std::vector<Caption> &list)
    {
        this->list(depth, "caption_list", list, [this](int d, const Caption &caption, const char *comma) {
            line(d,
                 "CAPTION { code = " + languageName(caption.language) + "; caption = " + quoted(caption.text) + "; }"
                     + comma);
        });
    }

    void view(int depth, const View &view, const char *comma)
    {
        line(depth, "VIEW_DATA");
        line(depth + 1, "{");
        line(depth + 1, "view_uid = " + hex(view.uid) + ";");
        line(depth + 1, "screen_mode = " + std::to_string(static_cast<std::int32_t>(view.screenMode)) + ";");
        line(depth + 1, "num_icons = " + std::to_string(view.iconCount) + ";");
        if (!view.captions.empty())
            captions(depth + 1, view.captions);
        line(depth + 1, std::string("}") + comma);
    }

private:
    std::string m_out;
};

void writeLayout(Writer &out, const IconFileFields &fields)
{
    const FileLayout layout = minimalLayout(fields);
    if (layout.epocR5)
        out.line(0, "// aiftool: epoc-r5");
    if (layout.capabilityVersion)
        out.line(0, "// aiftool: capability-version " + std::to_string(*layout.capabilityVersion));
    if (layout.aifVersion)
        out.line(0,
                 "// aiftool: aif-version "
                     + (layout.aifVersion->written ? std::to_string(layout.aifVersion->value) : std::string("none")));
    if (layout.attributes != 0)
        out.line(0, "// aiftool: attributes " + hex(layout.attributes));
}

} // namespace

std::string writeSource(const IconFileFields &fields, const std::vector<std::string> &notes)
{
    static const Named hidden[] = {{0, "KAppNotHidden"}, {1, "KAppIsHidden"}};
    static const Named embeddability[] = {{kNotEmbeddable, "KAppNotEmbeddable"},
                                          {kEmbeddable, "KAppEmbeddable"},
                                          {kEmbeddableOnly, "KAppEmbeddableOnly"},
                                          {kEmbeddableUiOrStandAlone, "KAppEmbeddableUiOrStandAlone"},
                                          {kEmbeddableUiNotStandAlone, "KAppEmbeddableUiNotStandAlone"}};
    static const Named newFile[] = {{0, "KAppDoesNotSupportNewFile"}, {1, "KAppSupportsNewFile"}};
    static const Named launch[] = {{0, "KAppLaunchInForeground"}, {1, "KAppLaunchInBackground"}};

    Writer out;
    for (const auto &note : notes)
        out.line(0, note.empty() ? "//" : "// " + note);
    writeLayout(out, fields);
    out.line(0, "#include <aiftool.rh>");
    out.line(0, "");
    if (!allAscii(fields)) {
        out.line(0, "CHARACTER_SET UTF8");
        out.line(0, "");
    }
    out.line(0, "RESOURCE AIF_DATA");
    out.line(1, "{");
    out.line(1, "app_uid = " + hex(fields.appUid) + ";");
    out.line(1, "num_icons = " + std::to_string(fields.iconCount) + ";");
    if (!fields.captions.empty())
        out.captions(1, fields.captions);
    out.line(1, "hidden = " + named(fields.hidden, hidden) + ";");
    out.line(1, "embeddability = " + named(fields.embeddability, embeddability) + ";");
    out.line(1, "newfile = " + named(fields.newFile, newFile) + ";");
    if (fields.launch != 0)
        out.line(1, "launch = " + named(fields.launch, launch) + ";");
    if (!fields.groupName.empty())
        out.line(1, "groupName = " + quoted(fields.groupName) + ";");
    if (!fields.dataTypes.empty()) {
        out.list(1, "datatype_list", fields.dataTypes, [&out](int d, const DataType &type, const char *comma) {
            out.line(d,
                     "DATATYPE { priority = " + priorityName(type.priority) + "; type = " + quoted(type.type) + "; }"
                         + comma);
        });
    }
    if (!fields.views.empty())
        out.list(1, "view_list", fields.views,
                 [&out](int d, const View &view, const char *comma) { out.view(d, view, comma); });
    if (!fields.ownedFiles.empty()) {
        out.list(1, "file_ownership_list", fields.ownedFiles,
                 [&out](int d, const std::string &file, const char *comma) {
                     out.line(d, "FILE_OWNERSHIP_INFO { file_name = " + quoted(file) + "; }" + comma);
                 });
    }
    out.line(1, "}");
    return out.take();
}

} // namespace aiftool
