#pragma once
// Reading a list of tokens one by one, with errors that name the file, line and column.
#include "Lexer.h"

#include <string_view>
#include <vector>

namespace aiftool {

class TokenCursor
{
public:
    // `tokens` ends with an End token; `files` names the files their indexes refer to.
    TokenCursor(const std::vector<Token> &tokens, const std::vector<std::string> &files);

    const Token &peek() const { return m_tokens[m_pos]; }
    const Token &take();
    bool atEnd() const { return peek().kind == TokenKind::End; }
    bool atPunct(std::string_view punct) const;
    bool takePunct(std::string_view punct);
    // Takes the punctuation or fails with "expected 'P' WHERE", e.g. "expected ';' after the value of app_uid".
    void expect(std::string_view punct, const std::string &where);

    Location where(const Token &token) const;
    Location here() const { return where(peek()); }
    [[noreturn]] void failHere(std::string message) const;

private:
    const std::vector<Token> &m_tokens;
    const std::vector<std::string> &m_files;
    std::size_t m_pos = 0;
};

// How a token looks in a message: 'name', '=', "a string", 12, or the end of the file.
std::string describe(const Token &token);

} // namespace aiftool
