// Compressed 16-bit text: real caption bytes expand to their text, every script compresses to
// bytes that expand back, and broken bytes say where they broke.
#include "formats/CompressedUnicode.h"

#include <gtest/gtest.h>

namespace {

using formats::Bytes;
using Problem = formats::UnicodeExpansion::Problem;

formats::UnicodeExpansion expand(const Bytes &bytes, std::uint64_t units)
{
    return formats::expandCompressedUnicode(bytes, 0, units);
}

TEST(CompressedUnicode, ExpandsAnArabicCaptionOfARealFile)
{
    // Switch to the window at U+0600, then a byte a letter; the spaces stay ASCII.
    const Bytes stored = {0x13, 0xA3, 0xC3, 0xB3, 0xCA, 0xC8, 0xC5, 0x20, 0xA8, 0xA7, 0xC3, 0xA8, 0x20};
    const std::u16string text = u"\u0623\u0643\u0633\u064A\u0648\u0645 \u0628\u0627\u0643\u0628 ";
    const auto expanded = expand(stored, text.size());
    EXPECT_EQ(expanded.problem, Problem::None);
    EXPECT_EQ(expanded.text, text);
    EXPECT_EQ(expanded.end, stored.size());
    EXPECT_EQ(formats::compressUnicode(text), stored);
}

TEST(CompressedUnicode, AsciiIsItsOwnBytes)
{
    const Bytes stored = {'V', 'a', 'u', 'l', 't'};
    EXPECT_EQ(formats::compressUnicode(u"Vault"), stored);
    EXPECT_EQ(expand(stored, 5).text, u"Vault");
}

TEST(CompressedUnicode, EveryScriptComesBack)
{
    const std::u16string texts[] = {
        u"",
        u"caf\u00E9 cr\u00E8me",                              // Latin-1, the window in force at the start
        u"\u041F\u0440\u0438\u0432\u0435\u0442 mir",          // Cyrillic, then ASCII again
        u"\u03B1\u03B2\u03B3 \u0105\u017C",                   // Greek and Latin Extended-A: windows defined
        u"x\u2019s \u20AC5",                                  // punctuation quoted from the fixed windows
        u"\u65E5\u672C\u8A9E \uD55C\uAD6D\uC5B4",             // Han and Hangul: quoted units
        u"\U0001F600 \U0001D11E\U0001D11F",                   // beyond the basic plane
        u"a\u0001b\u001Fc\u000Bd",                            // control characters that are tags
        std::u16string{0xD800, u' ', 0xDC00, 0xDC00, 0xD800}, // lone surrogates stay as they were
        u"\uFF21\u30A2\u3042\u0915\u00C0",                    // the other windows of the start
        u"\uE000\uFFFD",                                      // private use and the replacement character
    };
    for (const auto &text : texts) {
        const Bytes stored = formats::compressUnicode(text);
        const auto expanded = expand(stored, text.size());
        EXPECT_EQ(expanded.problem, Problem::None);
        EXPECT_EQ(expanded.text, text);
        EXPECT_EQ(expanded.end, stored.size());
    }
}

TEST(CompressedUnicode, ManyScriptsInTurnReuseTheWindows)
{
    std::u16string text;
    for (char16_t base = 0x0100; base < 0x1400; base += 0x80)
        text += {base, static_cast<char16_t>(base + 1), u' '};
    const Bytes stored = formats::compressUnicode(text);
    EXPECT_EQ(expand(stored, text.size()).text, text);
    EXPECT_LT(stored.size(), 2 * text.size());
}

TEST(CompressedUnicode, BrokenBytesSayWhereTheyBroke)
{
    struct Case
    {
        const char *what;
        Bytes stored;
        std::uint64_t units;
        Problem problem;
        std::size_t at;
    };
    const Case cases[] = {
        {"reserved tag", {'a', 0x0C}, 2, Problem::BadTag, 1},
        {"reserved window", {'a', 0x18, 0x00, 0x80}, 2, Problem::BadTag, 1},
        {"reserved window in Unicode mode", {0x0F, 0xE8, 0xB0}, 1, Problem::BadTag, 1},
        {"reserved Unicode-mode tag", {0x0F, 0x00, 0x41, 0xF2}, 2, Problem::BadTag, 3},
        {"fewer bytes than units", {'a', 'b'}, 3, Problem::Truncated, 2},
        {"quoted unit cut short", {'a', 0x0E, 0x12}, 2, Problem::Truncated, 2},
        {"window definition cut short", {0x0B, 0x01}, 1, Problem::Truncated, 2},
        {"pair split by the length", {0x0B, 0x00, 0x00, 0x80}, 1, Problem::BadTag, 3},
    };
    for (const auto &c : cases) {
        const auto expanded = expand(c.stored, c.units);
        EXPECT_EQ(expanded.problem, c.problem) << c.what;
        EXPECT_EQ(expanded.problemAt, c.at) << c.what;
    }
}

TEST(CompressedUnicode, StopsAfterTheUnitsAsked)
{
    const Bytes stored = {'a', 'b', 'c', 'd'};
    const auto expanded = formats::expandCompressedUnicode(stored, 1, 2);
    EXPECT_EQ(expanded.text, u"bc");
    EXPECT_EQ(expanded.end, 3u);
}

} // namespace
