#pragma once
// Small .mif files and payloads put together field by field, for the tests of the decoders and
// of everything that reads .mif files.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace formats::scalable::testing {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes &b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

inline void put32(Bytes &b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

inline void putFloat(Bytes &b, float v)
{
    put32(b, std::bit_cast<std::uint32_t>(v));
}

// A damaged input, and what its refusal must say and where.
struct Refusal
{
    const char *name;
    Bytes bytes;
    std::string what;
    std::size_t at = 0;
};

// Checks a refusal: its reason holds `what`, and it names byte `at` (when `at` is not 0).
template <class Outcome>
void expectRefused(const Outcome &outcome, const std::string &what, std::size_t at, const char *name)
{
    ASSERT_FALSE(outcome) << name;
    EXPECT_NE(outcome.error().what.find(what), std::string::npos) << name << ": " << outcome.error().what;
    if (at) {
        EXPECT_EQ(outcome.error().offset, at) << name;
    }
}

// A binary SVG token stream; numbers follow the version (16.16 for 2 and 3, floats for 1 and 4).
class BinarySvg
{
public:
    explicit BinarySvg(int version = 3)
        : m_version(version)
    {
        put32(bytes, 0x03FA56CC + std::uint32_t(version - 1));
    }

    BinarySvg &element(std::uint8_t id) { return raw({id}); }
    BinarySvg &attribute(std::uint16_t id)
    {
        put16(bytes, id);
        return *this;
    }
    BinarySvg &endAttributes() { return attribute(0x03E8); }
    BinarySvg &end() { return raw({0xFE}); }
    BinarySvg &endDocument() { return raw({0xFF}); }
    BinarySvg &number(double v)
    {
        if (m_version == 1 || m_version == 4)
            putFloat(bytes, float(v));
        else
            put32(bytes, std::uint32_t(std::int32_t(v * 65536.0)));
        return *this;
    }
    BinarySvg &word(std::uint32_t v)
    {
        put32(bytes, v);
        return *this;
    }
    BinarySvg &raw(std::initializer_list<std::uint8_t> values)
    {
        bytes.insert(bytes.end(), values);
        return *this;
    }
    BinarySvg &text(const std::u16string &s)
    {
        bytes.push_back(std::uint8_t(s.size() * 2));
        for (const char16_t c : s)
            put16(bytes, c);
        return *this;
    }
    // 0x00RRGGBB as the version stores it: RGB versions little-endian, BGR versions reversed.
    BinarySvg &colour(std::uint32_t rgb)
    {
        const bool bgr = m_version == 1 || m_version == 2;
        return word(bgr ? ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF) : rgb);
    }
    // <svg viewBox="0 0 w h"> with its attributes closed.
    BinarySvg &svg(double width, double height)
    {
        element(0).attribute(0x58).number(0).number(0).number(width).number(height);
        return endAttributes();
    }

    Bytes bytes;

private:
    int m_version;
};

// An NVG file: header with a view box, an object table, instructions.
class Nvg
{
public:
    struct Instruction
    {
        std::uint16_t object;
        std::uint8_t parameter;
        std::uint8_t opcode;
        std::vector<float> values; // transform components
    };

    float width = 16, height = 16;
    std::vector<Bytes> objects;
    std::vector<Instruction> instructions;

    std::uint16_t add(Bytes object)
    {
        objects.push_back(std::move(object));
        return std::uint16_t(objects.size() - 1);
    }
    static Bytes colour(std::uint32_t rgba)
    {
        Bytes b;
        put16(b, 1);
        put16(b, 0);
        put32(b, rgba);
        return b;
    }
    static Bytes linear(float x1, float y1, float x2, float y2, const std::vector<float> &matrix = {})
    {
        Bytes b;
        put16(b, 2);
        put16(b, matrix.empty() ? 0 : 1);
        for (const float v : {x1, y1, x2, y2})
            putFloat(b, v);
        for (const float v : matrix)
            putFloat(b, v);
        return b;
    }
    static Bytes radial(float cx, float cy, float fx, float fy, float r)
    {
        Bytes b;
        put16(b, 3);
        put16(b, 0);
        for (const float v : {cx, cy, fx, fy, r})
            putFloat(b, v);
        return b;
    }
    // Stops as offset, red, green, blue, alpha in 0..1.
    static Bytes ramp(const std::vector<std::vector<float>> &stops)
    {
        Bytes b;
        put16(b, 4);
        put16(b, std::uint32_t(stops.size()));
        for (const auto &stop : stops)
            for (const float v : stop)
                putFloat(b, v);
        return b;
    }
    static Bytes path(const std::vector<std::uint8_t> &segments, const std::vector<double> &coordinates)
    {
        Bytes b;
        put16(b, std::uint32_t(segments.size()));
        b.insert(b.end(), segments.begin(), segments.end());
        while (b.size() % 4)
            b.push_back(0);
        for (const double c : coordinates)
            put32(b, std::uint32_t(std::int32_t(c * 65536.0)));
        return b;
    }

    Bytes build() const
    {
        Bytes b = {'n', 'v', 'g', 2};
        put16(b, 0x34);
        b.resize(0x1A, 0);
        put16(b, 3);
        putFloat(b, 16.0f);
        b.resize(0x24, 0);
        for (const float v : {0.0f, 0.0f, width, height})
            putFloat(b, v);
        put16(b, std::uint32_t(objects.size()));
        const std::size_t tableAt = b.size();
        b.resize(b.size() + 2 * objects.size(), 0);
        while (b.size() % 4)
            b.push_back(0);
        put32(b, std::uint32_t(instructions.size()));
        std::uint32_t paths = 0;
        for (const Instruction &i : instructions) {
            put16(b, i.object);
            b.push_back(i.parameter);
            b.push_back(i.opcode);
            for (const float v : i.values)
                putFloat(b, v);
            paths += i.opcode == 7;
        }
        put32(b, paths);
        for (std::size_t i = 0; i < objects.size(); ++i) {
            while (b.size() % 4)
                b.push_back(0);
            b[tableAt + 2 * i] = std::uint8_t(b.size());
            b[tableAt + 2 * i + 1] = std::uint8_t(b.size() >> 8);
            b.insert(b.end(), objects[i].begin(), objects[i].end());
        }
        return b;
    }
};

// A .mif: version, then entries naming payload blocks (by index into `payloads`) or bitmaps of
// the sibling .mbm (-1 - index), two entries per icon in version 2, one in version 1.
struct MifBuilder
{
    struct Payload
    {
        std::uint32_t type; // 1 SVG, 2 NVG
        Bytes bytes;
        std::uint32_t depth = 11, maskDepth = 0, animated = 0;
    };

    std::uint32_t version = 2;
    std::vector<Payload> payloads;
    std::vector<int> icons; // payload index, or -1 - bitmap index for the sibling .mbm

    Bytes build() const
    {
        Bytes b;
        put32(b, 0x34232342);
        put32(b, version);
        put32(b, 16);
        const std::uint32_t perIcon = version == 1 ? 1 : 2;
        put32(b, std::uint32_t(icons.size()) * perIcon);
        std::uint32_t at = 16 + std::uint32_t(icons.size()) * perIcon * 8;
        std::vector<std::uint32_t> blockAt;
        for (const Payload &p : payloads) {
            blockAt.push_back(at);
            at += 32 + std::uint32_t(p.bytes.size());
        }
        for (const int icon : icons) {
            for (std::uint32_t e = 0; e < perIcon; ++e) {
                if (icon >= 0) {
                    put32(b, blockAt[std::size_t(icon)]);
                    put32(b, 32 + std::uint32_t(payloads[std::size_t(icon)].bytes.size()));
                } else {
                    put32(b, std::uint32_t(-(-1 - icon) - int(e == 0 ? 0 : 1)));
                    put32(b, 0);
                }
            }
        }
        for (const Payload &p : payloads) {
            put32(b, 0x34232343);
            put32(b, 1);
            put32(b, 32);
            put32(b, std::uint32_t(p.bytes.size()));
            put32(b, p.type);
            put32(b, p.depth);
            put32(b, p.animated);
            put32(b, p.maskDepth);
            b.insert(b.end(), p.bytes.begin(), p.bytes.end());
        }
        return b;
    }
};

// A one-rectangle binary SVG: w x h view box, a w x h rectangle filled with `rgb`.
inline Bytes squareSvg(std::uint32_t rgb, double size = 16)
{
    BinarySvg s;
    s.svg(size, size);
    s.element(33).attribute(0x00).raw({0}).colour(rgb).attribute(0x1A).number(size).attribute(0x1B).number(size);
    s.endAttributes().end().end().endDocument();
    return s.bytes;
}

} // namespace formats::scalable::testing
