#pragma once
// The text forms the icon file's fields pass through: UTF-8 in the source and in the field model,
// UTF-16 for Unicode files, code page 1252 for EPOC R5 files, Latin-1 for 8-bit data types.
#include <optional>
#include <string>
#include <string_view>

namespace aiftool {

bool isValidUtf8(std::string_view text);
void appendUtf8(std::string &out, char32_t c);

// nullopt for text that is not valid UTF-8.
std::optional<std::u32string> utf8ToCodePoints(std::string_view text);
std::optional<std::u16string> utf8ToUtf16(std::string_view text);
// nullopt for a lone surrogate, which UTF-8 cannot hold.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// Every byte has a character: the five that code page 1252 leaves unassigned stand for the
// control characters of the same number, so 8-bit text always comes back as it was.
char32_t cp1252Character(unsigned char byte);
std::optional<unsigned char> cp1252Byte(char32_t c);
std::string cp1252ToUtf8(std::string_view bytes);
// nullopt when a character has no byte in the code page.
std::optional<std::string> utf8ToCp1252(std::string_view text);

std::string latin1ToUtf8(std::string_view bytes);
// nullopt for a character above U+00FF.
std::optional<std::string> utf8ToLatin1(std::string_view text);

// Units of UTF-16 the text takes (the length a 16-bit descriptor stores).
std::size_t utf16Length(std::string_view utf8);

} // namespace aiftool
