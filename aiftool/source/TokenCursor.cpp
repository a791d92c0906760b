#include "TokenCursor.h"

namespace aiftool {

TokenCursor::TokenCursor(const std::vector<Token> &tokens, const std::vector<std::string> &files)
    : m_tokens(tokens)
    , m_files(files)
{ }

const Token &TokenCursor::take()
{
    const Token &token = m_tokens[m_pos];
    if (token.kind != TokenKind::End)
        ++m_pos;
    return token;
}

bool TokenCursor::atPunct(std::string_view punct) const
{
    return peek().kind == TokenKind::Punct && peek().text == punct;
}

bool TokenCursor::takePunct(std::string_view punct)
{
    if (!atPunct(punct))
        return false;
    take();
    return true;
}

void TokenCursor::expect(std::string_view punct, const std::string &where)
{
    if (!takePunct(punct))
        failHere("expected '" + std::string(punct) + "' " + where + ", found " + describe(peek()));
}

Location TokenCursor::where(const Token &token) const
{
    return {m_files.at(static_cast<std::size_t>(token.file)), token.line, token.column};
}

void TokenCursor::failHere(std::string message) const
{
    failAt(here(), std::move(message));
}

std::string describe(const Token &token)
{
    switch (token.kind) {
    case TokenKind::Name:
    case TokenKind::Punct:
    case TokenKind::Hash:
        return "'" + token.text + "'";
    case TokenKind::String:
        return token.text.size() > 40 ? "a string" : "\"" + token.text + "\"";
    case TokenKind::Number:
        return std::to_string(token.number);
    case TokenKind::End:
        break;
    }
    return "the end of the file";
}

} // namespace aiftool
