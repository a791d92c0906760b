#pragma once
// Writing SVG text: numbers without exponents, escaped text, indented elements.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formats::scalable {

// Shortest fixed notation that keeps 1/65536 steps apart; "-0" becomes "0".
std::string number(double value);
// #rrggbb
std::string hexColour(unsigned red, unsigned green, unsigned blue);
// UTF-16 little-endian to UTF-8; unpaired surrogates become U+FFFD.
std::string utf8FromUtf16(const std::uint8_t *data, std::size_t bytes);

// Attributes are held until the start tag closes, so that a repeated one replaces the earlier
// value (XML allows each name once; the binary encoding may repeat one).
class SvgWriter
{
public:
    void start(std::string_view element);
    void attribute(std::string_view name, std::string_view value);
    void text(std::string_view content);
    void end();
    bool inside() const { return !m_open.empty(); }
    std::string finish();

private:
    void closeStartTag();
    void writePending();
    void newLine();

    std::string m_out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    std::vector<std::string> m_open;
    std::vector<std::pair<std::string, std::string>> m_pending; // of the open start tag
    bool m_startTagOpen = false;
    bool m_hasChildren = false;
    bool m_hasText = false;
};

} // namespace formats::scalable
