#include "SourceReader.h"

#include "Expression.h"
#include "Languages.h"
#include "Text.h"
#include "TokenCursor.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace aiftool {

namespace {

// The constants of the platform's aiftool.rh and of e32 that its values use.
const std::map<std::string, std::int64_t, std::less<>> &platformConstants()
{
    static const std::map<std::string, std::int64_t, std::less<>> constants = [] {
        std::map<std::string, std::int64_t, std::less<>> table = {
            {"KAppNotHidden", 0},
            {"KAppIsHidden", 1},
            {"KAppDoesNotSupportNewFile", 0},
            {"KAppSupportsNewFile", 1},
            {"KAppNotEmbeddable", kNotEmbeddable},
            {"KAppEmbeddable", kEmbeddable},
            {"KAppEmbeddableOnly", kEmbeddableOnly},
            {"KAppEmbeddableUiOrStandAlone", kEmbeddableUiOrStandAlone},
            {"KAppEmbeddableUiNotStandAlone", kEmbeddableUiNotStandAlone},
            {"KAppLaunchInForeground", 0},
            {"KAppLaunchInBackground", 1},
            {"KAppMaxGroupName", static_cast<std::int64_t>(kMaxGroupNameLength)},
            {"KMaxCaption", static_cast<std::int64_t>(kMaxCaptionLength)},
            {"KMaxDataTypeLength", static_cast<std::int64_t>(kMaxDataTypeLength)},
            {"KMaxFileNameLength", static_cast<std::int64_t>(kMaxFileNameLength)},
            {"EDataTypePriorityHigh", kPriorityHigh},
            {"EDataTypePriorityNormal", kPriorityNormal},
            {"EDataTypePriorityLow", kPriorityLow},
            {"EDataTypePriorityLastResort", kPriorityLastResort},
            {"KMinTInt16", std::numeric_limits<std::int16_t>::min()},
            {"KMaxTInt16", std::numeric_limits<std::int16_t>::max()},
        };
        for (const auto &language : languages())
            table.emplace(std::string(language.symbol), language.code);
        return table;
    }();
    return constants;
}

enum class CharacterSet { Unstated, Utf8, Cp1252 };

// The "// aiftool:" lines, read into the layout.
class Instructions
{
public:
    Instructions(bool epocR5Option, FileLayout &layout)
        : m_layout(layout)
    {
        m_layout.epocR5 = epocR5Option;
    }

    void read(const std::vector<Instruction> &lines, const std::string &file)
    {
        for (const auto &line : lines) {
            const Location at{file, line.line, line.column};
            std::istringstream words(line.words);
            std::string word;
            std::string value;
            words >> word >> value;
            std::string extra;
            if (words >> extra)
                failAt(at, "unexpected '" + extra + "' after aiftool: " + word + " " + value);
            if (!m_seen.insert(word).second)
                failAt(at, "aiftool: " + word + " is given twice");
            if (word == "epoc-r5" && value.empty())
                m_layout.epocR5 = true;
            else if (word == "capability-version")
                m_layout.capabilityVersion = number(value, at, word);
            else if (word == "aif-version")
                m_layout.aifVersion =
                    value == "none" ? AifVersion{false, 0} : AifVersion{true, number(value, at, word)};
            else if (word == "attributes")
                m_layout.attributes = number(value, at, word);
            else
                failAt(at,
                       "unknown line 'aiftool: " + line.words
                           + "' (known: epoc-r5, capability-version N, aif-version N|none, attributes N)");
            if (!m_first)
                m_first = at;
        }
    }

    const std::optional<Location> &first() const { return m_first; }

private:
    static std::uint32_t number(const std::string &text, const Location &at, const std::string &word)
    {
        const bool hex = text.starts_with("0x") || text.starts_with("0X");
        const char *begin = text.data() + (hex ? 2 : 0);
        const char *end = text.data() + text.size();
        std::uint32_t value = 0;
        const auto [stop, error] = std::from_chars(begin, end, value, hex ? 16 : 10);
        if (text.empty() || error != std::errc() || stop != end || begin == end)
            failAt(at, "aiftool: " + word + " needs a number");
        return value;
    }

    FileLayout &m_layout;
    std::set<std::string> m_seen;
    std::optional<Location> m_first;
};

struct Range
{
    std::int64_t low;
    std::int64_t high;
    const char *kind;
};
constexpr Range kLong = {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::uint32_t>::max(),
                         "LONG: -2147483648 to 4294967295"};
constexpr Range kWord = {-32768, 65535, "WORD: -32768 to 65535"};
constexpr Range kByte = {-128, 255, "BYTE: -128 to 255"};

class Parser
{
public:
    Parser(const Preprocessed &source, FileLayout layout, std::optional<Location> firstInstruction)
        : m_cursor(source.tokens, source.files)
        , m_warned(!source.warnings.empty())
        , m_firstInstruction(std::move(firstInstruction))
    {
        m_fields.layout = layout;
    }

    SourceFile run()
    {
        while (!m_cursor.atEnd())
            statement();
        if (!m_resourceAt)
            m_cursor.failHere("the source has no RESOURCE AIF_DATA");
        std::string problem;
        if (!resolveLayout(m_fields, &problem))
            failAt(m_firstInstruction.value_or(*m_resourceAt), problem);
        return {m_fields, m_iconCountAt.value_or(*m_resourceAt)};
    }

private:
    bool epocR5() const { return m_fields.layout.epocR5; }

    std::string nameToken(const std::string &what)
    {
        if (m_cursor.peek().kind != TokenKind::Name)
            m_cursor.failHere("expected " + what + ", found " + describe(m_cursor.peek()));
        return m_cursor.take().text;
    }

    void statement()
    {
        if (m_cursor.takePunct(";"))
            return;
        const Token &keyword = m_cursor.peek();
        if (keyword.kind != TokenKind::Name)
            m_cursor.failHere("expected a statement, found " + describe(keyword));
        const std::string word = m_cursor.take().text;
        if (word == "RESOURCE")
            resource(keyword);
        else if (word == "CHARACTER_SET")
            characterSet();
        else if (word == "NAME")
            nameToken("a name after NAME");
        else if (word == "UID2" || word == "UID3")
            number(word);
        else if (word == "STRUCT")
            structDefinition();
        else if (word == "enum" || word == "ENUM")
            enumList();
        else if (word == "rls_string")
            rlsString();
        else
            failAt(m_cursor.where(keyword), "unknown keyword " + word);
    }

    void characterSet()
    {
        const Token &token = m_cursor.peek();
        const std::string name = nameToken("a character set after CHARACTER_SET");
        if (name == "UTF8")
            m_characterSet = CharacterSet::Utf8;
        else if (name == "CP1252")
            m_characterSet = CharacterSet::Cp1252;
        else
            failAt(m_cursor.where(token), "character set " + name + " is not supported (UTF8 or CP1252)");
    }

    // STRUCT NAME [BYTE|WORD] { ... }: passed over.
    void structDefinition()
    {
        nameToken("a name after STRUCT");
        if (m_cursor.peek().kind == TokenKind::Name)
            m_cursor.take();
        const Token &open = m_cursor.peek();
        m_cursor.expect("{", "after the STRUCT name");
        int depth = 1;
        while (depth > 0) {
            if (m_cursor.atEnd())
                failAt(m_cursor.where(open), "STRUCT without its closing '}'");
            const Token &token = m_cursor.take();
            if (token.kind == TokenKind::Punct && token.text == "{")
                ++depth;
            else if (token.kind == TokenKind::Punct && token.text == "}")
                --depth;
        }
    }

    // enum [NAME] { A, B = 5, C };
    void enumList()
    {
        if (m_cursor.peek().kind == TokenKind::Name)
            m_cursor.take();
        m_cursor.expect("{", "to open the enum");
        std::int64_t next = 0;
        while (!m_cursor.takePunct("}")) {
            const std::string name = nameToken("a name in the enum");
            if (m_cursor.takePunct("="))
                next = number(name);
            m_symbols[name] = next++;
            if (!m_cursor.atPunct("}"))
                m_cursor.expect(",", "between the names of the enum");
        }
        m_cursor.takePunct(";");
    }

    void rlsString()
    {
        const std::string name = nameToken("a name after rls_string");
        m_strings[name] = text(name);
    }

    std::int64_t nameValue(const Token &token) const
    {
        if (const auto found = m_symbols.find(token.text); found != m_symbols.end())
            return found->second;
        const auto &constants = platformConstants();
        if (const auto found = constants.find(token.text); found != constants.end())
            return found->second;
        std::string message = "unknown name " + token.text;
        if (token.text.starts_with("ELang"))
            message = token.text + " is not a language (ELangTest to ELangOther)";
        else if (m_strings.count(token.text))
            message = token.text + " is a string, and a number is needed here";
        else if (m_warned)
            message += " (is it defined in a header that was not found?)";
        failAt(m_cursor.where(token), message);
    }

    std::int64_t number(const std::string &field)
    {
        if (m_cursor.peek().kind == TokenKind::String || m_cursor.atPunct("<"))
            m_cursor.failHere(field + " takes a number, not text");
        return readExpression(m_cursor, Operators::Values, [this](const Token &token) { return nameValue(token); });
    }

    std::int64_t ranged(const std::string &field, const Range &range)
    {
        const Location at = m_cursor.here();
        const std::int64_t value = number(field);
        if (value < range.low || value > range.high)
            failAt(at, std::to_string(value) + " does not fit " + field + " (a " + range.kind + ")");
        return value;
    }

    std::uint32_t longValue(const std::string &field) { return static_cast<std::uint32_t>(ranged(field, kLong)); }
    std::uint16_t wordValue(const std::string &field) { return static_cast<std::uint16_t>(ranged(field, kWord)); }
    std::uint8_t byteValue(const std::string &field) { return static_cast<std::uint8_t>(ranged(field, kByte)); }

    std::uint16_t languageValue()
    {
        const Location at = m_cursor.here();
        const std::int64_t value = number("code");
        if (value < 0 || !findLanguage(static_cast<std::uint32_t>(std::min<std::int64_t>(value, 1u << 16))))
            failAt(at, std::to_string(value) + " is not a language code (0 to 99)");
        return static_cast<std::uint16_t>(value);
    }

    // The bytes between a string's quotes, escapes resolved, as UTF-8.
    std::string stringPiece(const Token &token)
    {
        const std::string &raw = token.text;
        const Location at = m_cursor.where(token);
        const auto columnOf = [&](std::size_t offset) {
            int column = at.column + 1;
            for (std::size_t i = 0; i < offset; ++i)
                column += (static_cast<unsigned char>(raw[i]) & 0xC0) != 0x80;
            return Location{at.file, at.line, column};
        };
        const bool utf8 =
            m_characterSet == CharacterSet::Utf8 || (m_characterSet == CharacterSet::Unstated && isValidUtf8(raw));
        if (m_characterSet == CharacterSet::Utf8 && !isValidUtf8(raw))
            failAt(at, "the string is not valid UTF-8, as CHARACTER_SET UTF8 says it is");
        std::string out;
        std::string plain;
        const auto flush = [&] {
            out += utf8 ? plain : cp1252ToUtf8(plain);
            plain.clear();
        };
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                plain.push_back(raw[i]);
                continue;
            }
            flush();
            const std::size_t escapeAt = i;
            const char kind = i + 1 < raw.size() ? raw[++i] : '\0';
            constexpr std::string_view kSimple = "\"\\'ntrabfv0";
            constexpr std::string_view kMeaning = "\"\\'\n\t\r\a\b\f\v";
            if (const auto simple = kSimple.find(kind); simple != std::string_view::npos && kind != '\0') {
                out.push_back(simple < kMeaning.size() ? kMeaning[simple] : '\0');
            } else if (kind == 'x' || kind == 'u') {
                const std::size_t digits = kind == 'x' ? 2 : 4;
                std::uint32_t value = 0;
                const auto [stop, error] =
                    std::from_chars(raw.data() + i + 1, raw.data() + std::min(raw.size(), i + 1 + digits), value, 16);
                if (error != std::errc() || stop != raw.data() + i + 1 + digits)
                    failAt(columnOf(escapeAt),
                           std::string("\\") + kind + " needs " + std::to_string(digits) + " hexadecimal digits");
                if (value >= 0xD800 && value < 0xE000)
                    failAt(columnOf(escapeAt), "\\u cannot name a surrogate");
                appendUtf8(out, value);
                i += digits;
            } else {
                failAt(columnOf(escapeAt), std::string("unknown escape \\") + (kind ? std::string(1, kind) : ""));
            }
        }
        flush();
        return out;
    }

    // Strings and character codes side by side: "Tic" "Tac" <0x2019> "s".
    std::string text(const std::string &field)
    {
        std::string out;
        bool any = false;
        for (;;) {
            const Token &token = m_cursor.peek();
            if (token.kind == TokenKind::String) {
                out += stringPiece(m_cursor.take());
            } else if (m_cursor.takePunct("<")) {
                const Location at = m_cursor.where(token);
                const std::int64_t code = number(field);
                m_cursor.expect(">", "to close the character code");
                if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
                    failAt(at, std::to_string(code) + " is not a character code");
                appendUtf8(out, static_cast<char32_t>(code));
            } else if (!any && token.kind == TokenKind::Name && m_strings.count(token.text)) {
                out = m_strings.at(m_cursor.take().text);
            } else {
                break;
            }
            any = true;
        }
        if (!any)
            m_cursor.failHere(field + " takes text in double quotes, found " + describe(m_cursor.peek()));
        return out;
    }

    std::string checkedText(const std::string &field, TextField kind)
    {
        const Location at = m_cursor.here();
        std::string value = text(field);
        if (auto problem = textProblem(kind, value, epocR5()))
            failAt(at, field + ": " + *problem);
        return value;
    }

    // NAME = { ITEM { ... }, ITEM { ... } };
    template <class Item> void list(const std::string &field, const std::string &item, Item readItem)
    {
        m_cursor.expect("{", "to open " + field);
        while (!m_cursor.takePunct("}")) {
            const Token &token = m_cursor.peek();
            if (token.kind != TokenKind::Name || token.text != item)
                m_cursor.failHere("expected " + item + " in " + field + ", found " + describe(token));
            m_cursor.take();
            m_cursor.expect("{", "after " + item);
            readItem();
            if (!m_cursor.atPunct("}"))
                m_cursor.takePunct(",");
        }
    }

    // The fields of one STRUCT: NAME = VALUE; each at most once, `required` all present.
    template <class Read>
    void fields(const std::string &structName, const Location &at, std::set<std::string> required, Read read)
    {
        std::set<std::string> seen;
        while (!m_cursor.takePunct("}")) {
            if (m_cursor.atEnd())
                failAt(at, structName + " without its closing '}'");
            const Token &nameAt = m_cursor.peek();
            const std::string name = nameToken("a field of " + structName);
            if (!seen.insert(name).second)
                failAt(m_cursor.where(nameAt), name + " is given twice");
            m_cursor.expect("=", "after " + name);
            if (!read(name))
                failAt(m_cursor.where(nameAt), "unknown keyword " + name + ": " + structName + " has no such field");
            m_cursor.expect(";", "after the value of " + name);
            required.erase(name);
        }
        if (!required.empty())
            failAt(at, structName + " needs " + *required.begin());
    }

    Caption caption()
    {
        Caption caption;
        const Location at = m_cursor.here();
        fields("CAPTION", at, {"code", "caption"}, [&](const std::string &name) {
            if (name == "code")
                caption.language = languageValue();
            else if (name == "caption")
                caption.text = checkedText(name, TextField::Caption);
            else
                return false;
            return true;
        });
        return caption;
    }

    std::vector<Caption> captionList(const std::string &field)
    {
        std::vector<Caption> captions;
        list(field, "CAPTION", [&] { captions.push_back(caption()); });
        return captions;
    }

    void dataTypeList()
    {
        list("datatype_list", "DATATYPE", [&] {
            DataType type;
            fields("DATATYPE", m_cursor.here(), {"priority", "type"}, [&](const std::string &name) {
                if (name == "priority")
                    type.priority = static_cast<std::int16_t>(wordValue(name));
                else if (name == "type")
                    type.type = checkedText(name, TextField::DataType);
                else
                    return false;
                return true;
            });
            m_fields.dataTypes.push_back(type);
        });
    }

    void viewList()
    {
        list("view_list", "VIEW_DATA", [&] {
            View view;
            fields("VIEW_DATA", m_cursor.here(), {"view_uid"}, [&](const std::string &name) {
                if (name == "view_uid")
                    view.uid = longValue(name);
                else if (name == "screen_mode")
                    view.screenMode = longValue(name);
                else if (name == "num_icons")
                    view.iconCount = wordValue(name);
                else if (name == "caption_list")
                    view.captions = captionList(name);
                else
                    return false;
                return true;
            });
            m_fields.views.push_back(view);
        });
    }

    void fileOwnershipList()
    {
        list("file_ownership_list", "FILE_OWNERSHIP_INFO", [&] {
            fields("FILE_OWNERSHIP_INFO", m_cursor.here(), {"file_name"}, [&](const std::string &name) {
                if (name != "file_name")
                    return false;
                m_fields.ownedFiles.push_back(checkedText(name, TextField::OwnedFile));
                return true;
            });
        });
    }

    bool aifDataField(const std::string &name)
    {
        if (name == "app_uid") {
            m_fields.appUid = longValue(name);
        } else if (name == "num_icons") {
            m_iconCountAt = m_cursor.here();
            m_fields.iconCount = wordValue(name);
        } else if (name == "caption_list") {
            m_fields.captions = captionList(name);
        } else if (name == "hidden") {
            m_fields.hidden = byteValue(name);
        } else if (name == "embeddability") {
            m_fields.embeddability = byteValue(name);
        } else if (name == "newfile") {
            m_fields.newFile = byteValue(name);
        } else if (name == "launch") {
            m_fields.launch = byteValue(name);
        } else if (name == "groupName") {
            m_fields.groupName = checkedText(name, TextField::GroupName);
        } else if (name == "datatype_list") {
            dataTypeList();
        } else if (name == "view_list") {
            viewList();
        } else if (name == "file_ownership_list") {
            fileOwnershipList();
        } else {
            return false;
        }
        return true;
    }

    void resource(const Token &keyword)
    {
        const Location at = m_cursor.where(keyword);
        const Token &structToken = m_cursor.peek();
        const std::string structName = nameToken("a STRUCT name after RESOURCE");
        if (structName != "AIF_DATA")
            failAt(m_cursor.where(structToken),
                   "RESOURCE " + structName + ": an icon file is built from RESOURCE AIF_DATA");
        if (m_resourceAt)
            failAt(at, "a second RESOURCE AIF_DATA (the first is at line " + std::to_string(m_resourceAt->line) + ")");
        m_resourceAt = at;
        if (m_cursor.peek().kind == TokenKind::Name)
            m_cursor.take(); // the resource's own name
        m_cursor.expect("{", "to open RESOURCE AIF_DATA");
        fields("AIF_DATA", at, {"app_uid"}, [this](const std::string &name) { return aifDataField(name); });
    }

    TokenCursor m_cursor;
    bool m_warned;
    std::optional<Location> m_firstInstruction;
    IconFileFields m_fields;
    CharacterSet m_characterSet = CharacterSet::Unstated;
    std::map<std::string, std::int64_t> m_symbols;
    std::map<std::string, std::string> m_strings;
    std::optional<Location> m_resourceAt;
    std::optional<Location> m_iconCountAt;
};

} // namespace

std::optional<std::string> readTextFile(const std::filesystem::path &path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

SourceReading readSourceText(std::string text, const std::string &name, const SourceOptions &options)
{
    SourceReading reading;
    const FileLoader load = options.load ? options.load : FileLoader(readTextFile);
    FileLayout layout;
    Instructions instructions(options.epocR5, layout);
    try {
        const Preprocessed source = preprocess(std::move(text), name, name, load,
                                               [&](const std::vector<Instruction> &lines, const std::string &file) {
                                                   instructions.read(lines, file);
                                                   return layout.epocR5;
                                               });
        reading.warnings = source.warnings;
        reading.file = Parser(source, layout, instructions.first()).run();
    } catch (const SourceFailure &failure) {
        reading.error = failure.error;
    }
    return reading;
}

SourceReading readSourceFile(const std::filesystem::path &path, const SourceOptions &options)
{
    auto text = readTextFile(path);
    if (!text) {
        SourceReading reading;
        reading.error = SourceError{{path.string(), 0, 0}, "cannot read the file"};
        return reading;
    }
    return readSourceText(std::move(*text), path.string(), options);
}

} // namespace aiftool
