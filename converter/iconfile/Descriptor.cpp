/*
 * Moves a cursor past one stored text without decoding it, and checks that the text has the width
 * the caller expects. skipDescriptor reads the count header, then steps over 8-bit text by its
 * length or hands 16-bit text to skipCompressedUnicode. The latter walks the compression tags and
 * counts the UTF-16 units they yield, because the header gives units and not compressed bytes. Bad
 * tags and wrong widths end in fail, with the offset where the tag or descriptor begins.
 */
#include "Descriptor.h"

#include "../common/FileStore.h"

#include <array>

namespace tessaro {

namespace {

// Window offset bytes 0x00 and 0xA8..0xF8 are reserved.
bool reservedWindow(std::uint8_t x)
{
    return x == 0 || (x >= 0xA8 && x <= 0xF8);
}

} // namespace

// With units at zero no byte is read. The loop stops as soon as the count is met, so a tag after
// the last unit stays unread.
void skipCompressedUnicode(Cursor &cursor, std::uint64_t units, const Field &field)
{
    // Only what decides how many units a byte makes is tracked: the mode, the active window,
    // and which windows lie beyond the basic plane (one byte there makes a surrogate pair).
    std::array<bool, 8> beyondBmp{};
    std::size_t active = 0;
    bool unicodeMode = false;
    std::uint64_t produced = 0;
    while (produced < units) {
        const std::size_t at = cursor.pos();
        const std::uint8_t b = cursor.u8(field);
        if (!unicodeMode) {
            if (b >= 0x80) {
                produced += beyondBmp[active] ? 2 : 1;
            } else if (b == 0x00 || b == 0x09 || b == 0x0A || b == 0x0D || b >= 0x20) {
                produced += 1;
            } else if (b >= 0x01 && b <= 0x08) { // quote one character from window b - 1
                // A second byte below 0x80 picks from a static window; those all lie in the basic
                // plane, so it counts as one unit.
                const std::uint8_t c = cursor.u8(field);
                produced += (c >= 0x80 && beyondBmp[b - 1u]) ? 2 : 1;
            } else if (b == 0x0B) { // define an extended window
                const std::uint8_t high = cursor.u8(field);
                cursor.u8(field);
                // The top three bits name the window: 0x61 >> 5 is 3. The other 13 bits only place
                // it, so the low byte is read just to move on.
                active = high >> 5;
                beyondBmp[active] = true;
            } else if (b == 0x0E) { // quote one 16-bit unit
                cursor.u16(field);
                produced += 1;
            } else if (b == 0x0F) {
                unicodeMode = true;
            } else if (b >= 0x10 && b <= 0x17) {
                active = b - 0x10u;
            } else if (b >= 0x18 && b <= 0x1F) {
                if (reservedWindow(cursor.u8(field)))
                    fail(ErrorCode::BadText, field, at);
                active = b - 0x18u;
                beyondBmp[active] = false;
            } else {
                fail(ErrorCode::BadText, field, at);
            }
        } else {
            if (b >= 0xE0 && b <= 0xE7) {
                active = b - 0xE0u;
                unicodeMode = false;
            } else if (b >= 0xE8 && b <= 0xEF) {
                if (reservedWindow(cursor.u8(field)))
                    fail(ErrorCode::BadText, field, at);
                active = b - 0xE8u;
                beyondBmp[active] = false;
                unicodeMode = false;
            } else if (b == 0xF0) {
                cursor.u16(field);
                produced += 1;
            } else if (b == 0xF1) {
                const std::uint8_t high = cursor.u8(field);
                cursor.u8(field);
                active = high >> 5;
                beyondBmp[active] = true;
                unicodeMode = false;
            } else if (b == 0xF2) {
                fail(ErrorCode::BadText, field, at);
            } else {
                // Here b was the high half of a plain 16-bit unit, and this reads the low half.
                cursor.u8(field);
                produced += 1;
            }
        }
        // With units at 3 and 2 produced, a byte from a window beyond the basic plane makes 4 and
        // is refused.
        if (produced > units) // a surrogate pair split by the length
            fail(ErrorCode::BadText, field, at);
    }
}

void skipDescriptor(Cursor &cursor, TextWidth expected, const Field &field)
{
    const std::size_t at = cursor.pos();
    const std::uint32_t header = readCardinality(cursor, field);
    const TextWidth width = (header & 1) ? TextWidth::Narrow : TextWidth::Wide;
    if (width != expected)
        fail(ErrorCode::DescriptorKind, field, at);
    // A header of 11 means 5 narrow characters, a header of 10 means 5 wide units.
    const std::uint32_t length = header >> 1;
    if (width == TextWidth::Narrow)
        cursor.skip(length, field);
    else
        skipCompressedUnicode(cursor, length, field);
}

} // namespace tessaro
