#include "SvgText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace formats::scalable {

namespace {

void appendEscaped(std::string &out, std::string_view text, bool inAttribute)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            if (inAttribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default:
            // Control characters other than tab and line breaks are not allowed in XML 1.0.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += ' ';
            else
                out += c;
        }
    }
}

void appendUtf8(std::string &out, std::uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string number(double value)
{
    if (!std::isfinite(value))
        return "0";
    // The fewest decimals that stay within one 16.16 step of the value.
    char buffer[64];
    for (int decimals = 0; decimals <= 6; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
        if (std::fabs(std::strtod(buffer, nullptr) - value) <= 1.0 / 65536.0)
            break;
    }
    std::string text(buffer);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        return "0";
    return text;
}

std::string hexColour(unsigned red, unsigned green, unsigned blue)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF);
    return buffer;
}

std::string utf8FromUtf16(const std::uint8_t *data, std::size_t bytes)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes; i += 2) {
        std::uint32_t unit = data[i] | (std::uint32_t(data[i + 1]) << 8);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes) {
            const std::uint32_t low = data[i + 2] | (std::uint32_t(data[i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit < 0xE000)
            unit = 0xFFFD;
        appendUtf8(out, unit);
    }
    return out;
}

void SvgWriter::newLine()
{
    m_out += '\n';
    m_out.append(m_open.size() * 2, ' ');
}

void SvgWriter::closeStartTag()
{
    if (m_startTagOpen) {
        writePending();
        m_out += '>';
        m_startTagOpen = false;
    }
}

void SvgWriter::writePending()
{
    for (const auto &[name, value] : m_pending) {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        appendEscaped(m_out, value, true);
        m_out += '"';
    }
    m_pending.clear();
}

void SvgWriter::start(std::string_view element)
{
    closeStartTag();
    if (!m_open.empty())
        newLine();
    m_out += '<';
    m_out += element;
    m_open.emplace_back(element);
    m_startTagOpen = true;
    m_hasChildren = false;
    m_hasText = false;
}

void SvgWriter::attribute(std::string_view name, std::string_view value)
{
    for (auto &[known, earlier] : m_pending)
        if (known == name) {
            earlier = value;
            return;
        }
    m_pending.emplace_back(name, value);
}

void SvgWriter::text(std::string_view content)
{
    closeStartTag();
    appendEscaped(m_out, content, false);
    m_hasText = true;
}

void SvgWriter::end()
{
    const std::string name = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        writePending();
        m_out += "/>";
        m_startTagOpen = false;
    } else {
        if (m_hasChildren && !m_hasText)
            newLine();
        m_out += "</" + name + ">";
    }
    m_hasChildren = true;
    m_hasText = false;
}

std::string SvgWriter::finish()
{
    while (!m_open.empty())
        end();
    m_out += '\n';
    return std::move(m_out);
}

} // namespace formats::scalable
