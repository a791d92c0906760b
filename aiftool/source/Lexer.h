#pragma once
// Tokens of a resource source: names, numbers (decimal, hex, octal, 'c'), strings (kept as
// written, escapes and all, so that the reader decodes them in the source's character set),
// punctuation, and the '#' that starts a preprocessor line. Comments are skipped; a line comment
// that starts with "aiftool:" is kept aside as an instruction to the builder.
#include "SourceError.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace aiftool {

enum class TokenKind { Name, Number, String, Punct, Hash, End };

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text;        // the name, the punctuation, or a string's bytes between its quotes
    std::int64_t number = 0; // for numbers
    int line = 1;
    int column = 1;
    int file = 0;             // index into the reader's file list
    bool startsLine = false;  // first token on its line
    bool spaceBefore = false; // white space or a comment before it
};

// A line comment "// aiftool: WORDS".
struct Instruction
{
    std::string words;
    int line = 1;
    int column = 1;
};

class Lexer
{
public:
    Lexer(std::string_view text, int file, std::string fileName);

    Token next();
    // The rest of the line after #include: <name> or "name"; the quote character goes first.
    std::string includeName();
    // While true, a string or character cut off by the end of its line is let pass: text in a
    // conditional block that is skipped need not be well formed.
    void setLenient(bool lenient) { m_lenient = lenient; }
    std::vector<Instruction> takeInstructions();

private:
    char peek(std::size_t ahead = 0) const;
    void advance(std::size_t count = 1);
    bool skipSpaceAndComments(); // true when a line break was passed
    Location here() const;
    Token number();
    Token quoted(char quote);

    std::string_view m_text;
    int m_file;
    std::string m_fileName;
    std::size_t m_pos = 0;
    int m_line = 1;
    int m_column = 1;
    bool m_lenient = false;
    bool m_lineStart = true;
    std::vector<Instruction> m_instructions;
};

} // namespace aiftool
