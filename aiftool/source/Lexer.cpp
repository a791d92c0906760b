#include "Lexer.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <utility>

namespace aiftool {

namespace {

constexpr std::string_view kInstructionMark = "aiftool:";

bool isNameStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string describeCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte < 0x7F)
        return std::string("'") + c + "'";
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

} // namespace

Lexer::Lexer(std::string_view text, int file, std::string fileName)
    : m_text(text)
    , m_file(file)
    , m_fileName(std::move(fileName))
{ }

char Lexer::peek(std::size_t ahead) const
{
    return m_pos + ahead < m_text.size() ? m_text[m_pos + ahead] : '\0';
}

void Lexer::advance(std::size_t count)
{
    for (std::size_t i = 0; i < count && m_pos < m_text.size(); ++i) {
        const char c = m_text[m_pos++];
        if (c == '\n') {
            ++m_line;
            m_column = 1;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) { // a column a character, not a byte
            ++m_column;
        }
    }
}

Location Lexer::here() const
{
    return {m_fileName, m_line, m_column};
}

bool Lexer::skipSpaceAndComments()
{
    bool newLine = false;
    while (m_pos < m_text.size()) {
        const char c = peek();
        if (c == '\n') {
            newLine = true;
            advance();
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            advance();
        } else if (c == '\\' && (peek(1) == '\n' || (peek(1) == '\r' && peek(2) == '\n'))) {
            advance(peek(1) == '\n' ? 2 : 3); // a line continued
        } else if (c == '/' && peek(1) == '/') {
            const int line = m_line;
            const int column = m_column;
            const std::size_t start = m_pos + 2;
            while (m_pos < m_text.size() && peek() != '\n')
                advance();
            const std::string_view words = trimmed(m_text.substr(start, m_pos - start));
            if (words.starts_with(kInstructionMark))
                m_instructions.push_back({std::string(trimmed(words.substr(kInstructionMark.size()))), line, column});
        } else if (c == '/' && peek(1) == '*') {
            const Location start = here();
            advance(2);
            while (m_pos < m_text.size() && !(peek() == '*' && peek(1) == '/')) {
                newLine = newLine || peek() == '\n';
                advance();
            }
            if (m_pos >= m_text.size())
                failAt(start, "unterminated comment");
            advance(2);
        } else {
            break;
        }
    }
    return newLine;
}

Token Lexer::number()
{
    const Location start = here();
    int base = 10;
    if (peek() == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
        base = 16;
        advance(2);
    } else if (peek() == '0' && std::isdigit(static_cast<unsigned char>(peek(1)))) {
        base = 8;
    }
    // The whole run of letters and digits is the number, with any of the suffixes u, U, l, L.
    const std::size_t from = m_pos;
    while (isNameChar(peek()))
        advance();
    std::string_view digits = m_text.substr(from, m_pos - from);
    while (!digits.empty()
           && (digits.back() == 'u' || digits.back() == 'U' || digits.back() == 'l' || digits.back() == 'L'))
        digits.remove_suffix(1);
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() && base == 16)
        failAt(start, "a hexadecimal number needs digits after 0x");
    if (error == std::errc::result_out_of_range
        || (error == std::errc() && value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())))
        failAt(start, "number too large");
    if (error != std::errc() || stop != digits.data() + digits.size())
        failAt(start, "malformed number");
    Token token;
    token.kind = TokenKind::Number;
    token.number = static_cast<std::int64_t>(value);
    return token;
}

Token Lexer::quoted(char quote)
{
    const Location start = here();
    advance();
    const std::size_t from = m_pos;
    while (m_pos < m_text.size() && peek() != quote && peek() != '\n') {
        if (peek() == '\\' && m_pos + 1 < m_text.size() && peek(1) != '\n')
            advance();
        advance();
    }
    Token token;
    token.text = std::string(m_text.substr(from, m_pos - from));
    if (peek() == quote) {
        advance();
    } else if (!m_lenient) {
        failAt(start, quote == '"' ? "unterminated string" : "unterminated character constant");
    }
    if (quote == '"') {
        token.kind = TokenKind::String;
        return token;
    }
    // A character constant is a number: one plain character, or a simple escape.
    token.kind = TokenKind::Number;
    const std::string &body = token.text;
    if (body.size() == 1 && body[0] != '\\') {
        token.number = static_cast<unsigned char>(body[0]);
    } else if (body.size() == 2 && body[0] == '\\') {
        constexpr std::string_view kFrom = "ntr0\\'\"";
        constexpr std::array<char, 7> kTo = {'\n', '\t', '\r', '\0', '\\', '\'', '"'};
        const auto at = kFrom.find(body[1]);
        if (at == std::string_view::npos && !m_lenient)
            failAt(start, "unknown escape in a character constant");
        token.number = at == std::string_view::npos ? 0 : kTo[at];
    } else if (!m_lenient) {
        failAt(start, "a character constant holds one character");
    }
    token.text.clear();
    return token;
}

Token Lexer::next()
{
    const std::size_t before = m_pos;
    const bool newLine = skipSpaceAndComments();
    Token token;
    const bool startsLine = m_lineStart || newLine;
    const bool spaceBefore = m_pos != before;
    const int line = m_line;
    const int column = m_column;
    const char c = peek();
    if (m_pos >= m_text.size()) {
        token.kind = TokenKind::End;
    } else if (isNameStart(c)) {
        const std::size_t from = m_pos;
        while (isNameChar(peek()))
            advance();
        token.kind = TokenKind::Name;
        token.text = std::string(m_text.substr(from, m_pos - from));
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
        token = number();
    } else if (c == '"' || c == '\'') {
        token = quoted(c);
    } else if (c == '#' && startsLine) {
        advance();
        token.kind = TokenKind::Hash;
        token.text = "#";
    } else {
        static constexpr std::array<std::string_view, 9> kPairs = {
            "<<", ">>", "==", "!=", "<=", ">=", "&&", "||", "##"};
        constexpr std::string_view kSingles = "{}()[];=,<>+-*/%|&^~!?:.#";
        token.kind = TokenKind::Punct;
        for (const auto pair : kPairs) {
            if (m_text.substr(m_pos, 2) == pair)
                token.text = std::string(pair);
        }
        if (token.text.empty()) {
            if (kSingles.find(c) == std::string_view::npos)
                failAt(here(), "unexpected " + describeCharacter(c));
            token.text = std::string(1, c);
        }
        advance(token.text.size());
    }
    token.line = line;
    token.column = column;
    token.file = m_file;
    token.startsLine = startsLine;
    token.spaceBefore = spaceBefore;
    m_lineStart = false;
    return token;
}

std::string Lexer::includeName()
{
    while (peek() == ' ' || peek() == '\t')
        advance();
    const Location start = here();
    const char open = peek();
    const char close = open == '<' ? '>' : open == '"' ? '"' : '\0';
    if (close == '\0')
        failAt(start, "#include needs <file> or \"file\"");
    advance();
    const std::size_t from = m_pos;
    while (m_pos < m_text.size() && peek() != close && peek() != '\n')
        advance();
    if (peek() != close || m_pos == from)
        failAt(start, "#include needs <file> or \"file\"");
    std::string name(1, open);
    name += m_text.substr(from, m_pos - from);
    advance();
    return name;
}

std::vector<Instruction> Lexer::takeInstructions()
{
    return std::exchange(m_instructions, {});
}

} // namespace aiftool
