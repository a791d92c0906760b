#pragma once
// Text as the stores keep it: a count header (2 x length, + 1 for 8-bit text) and the
// characters, 16-bit text compressed with the standard compression scheme for Unicode.
#include "../common/Cursor.h"

namespace tessaro {

enum class TextWidth { Narrow, Wide }; // 8-bit or 16-bit characters

// Reads the descriptor at the cursor, checks its width, and leaves the cursor after it.
void skipDescriptor(Cursor &cursor, TextWidth expected, const Field &field);

// Bytes that encode `units` UTF-16 units of compressed text starting at the cursor.
void skipCompressedUnicode(Cursor &cursor, std::uint64_t units, const Field &field);

} // namespace tessaro
