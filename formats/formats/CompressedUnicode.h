#pragma once
// The standard compression scheme for Unicode, as the stores keep their 16-bit text: a byte per
// character for text that stays inside one 128-character window, tags to move the windows.
#include "LittleEndian.h"

#include <cstddef>
#include <optional>
#include <string>

namespace formats {

struct UnicodeExpansion
{
    enum class Problem { None, Truncated, BadTag };

    std::u16string text;             // the units expanded so far
    std::size_t end = 0;             // one past the last byte read
    Problem problem = Problem::None; // why the expansion stopped early
    std::size_t problemAt = 0;       // offset of the byte that broke it
};

// Expands exactly `units` UTF-16 units from the compressed bytes starting at `at`. A reserved tag
// or window, or a surrogate pair split by the length, is BadTag; running past the end of `data`
// is Truncated.
UnicodeExpansion expandCompressedUnicode(ByteSpan data, std::size_t at, std::uint64_t units);

// Compresses UTF-16 text so that expandCompressedUnicode gives it back. ASCII stays one byte a
// character; a script with a window from the start (Latin-1, Cyrillic, Arabic, Devanagari, kana)
// takes a byte to switch to it, then one a character; other small scripts get a window defined
// on the way; what no window can hold (Han, Hangul, lone surrogates) is quoted unit by unit.
Bytes compressUnicode(std::u16string_view text);

} // namespace formats
