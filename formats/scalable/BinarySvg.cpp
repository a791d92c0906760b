// The SDK's binary SVG-Tiny: one token stream. An element is a byte, then attributes (a 16-bit
// id and a value whose form the id decides) up to the id 0x03E8; 0xFD starts a text run, 0xFE
// closes the open element, 0xFF ends the document. Ids and value forms were established against
// real files whose SVG sources are known; an id whose form is not known stops the decoder, since
// nothing tells how long its value is.
#include "SvgText.h"
#include "formats/Scalable.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace formats::scalable {

namespace {

constexpr std::uint16_t kEndOfAttributes = 0x03E8;
constexpr std::uint8_t kText = 0xFD, kEndElement = 0xFE, kEndDocument = 0xFF;
constexpr std::uint32_t kNoColour = 0x01FFFFFF;
constexpr std::size_t kMaxDepth = 256;

enum class Kind {
    Number,         // 16.16 fixed point or float, by version
    Length,         // on <svg>: a unit byte (1 = percent) and a number; elsewhere a number
    Paint,          // a type byte: 0 colour, 1 reference to a paint server by id
    Colour,         // 32 bits, 0x01FFFFFF for none
    String,         // byte length, UTF-16
    LongLatin1,     // 32-bit length, 8-bit characters (image data)
    Path,           // segment count, segment types, number count, numbers
    Box,            // four numbers
    Transform,      // six numbers (row by row) and a 32-bit kind of transform
    GradientMatrix, // six numbers; the float versions store them as raw 16.16 values
    Dashes,         // count byte, numbers
    Byte,           // enumeration
    Word,           // 32-bit enumeration
    // Animation attributes: read so that the element can be passed over.
    TargetAttribute, // 16-bit attribute id, on <animate> followed by the value type byte
    Timing,          // begin list as the encoder stores it
    Duration,        // 32-bit milliseconds and a flag byte
    KeyTimes,        // count, 16-bit times
    AnimationValues, // typed value list
    Flag,            // no value at all
    Short,           // 16 bits
};

struct AttributeKind
{
    std::uint16_t id;
    const char *name; // nullptr for attributes that are read but not written
    Kind kind;
};

constexpr std::array kAttributes{
    AttributeKind{0x00, "fill", Kind::Paint},
    AttributeKind{0x01, "stroke", Kind::Colour},
    AttributeKind{0x02, "stroke-width", Kind::Number},
    AttributeKind{0x03, "visibility", Kind::Word},
    AttributeKind{0x04, "font-family", Kind::String},
    AttributeKind{0x05, "font-size", Kind::Number},
    AttributeKind{0x08, "stroke-dasharray", Kind::Dashes},
    AttributeKind{0x09, "display", Kind::Word},
    AttributeKind{0x0A, "fill-rule", Kind::String},
    AttributeKind{0x0B, "stroke-linecap", Kind::String},
    AttributeKind{0x0C, "stroke-linejoin", Kind::String},
    AttributeKind{0x0D, "stroke-dashoffset", Kind::Number},
    AttributeKind{0x0E, "stroke-miterlimit", Kind::Number},
    AttributeKind{0x0F, "color", Kind::Colour},
    AttributeKind{0x16, "fill-opacity", Kind::Number},
    AttributeKind{0x17, "stroke-opacity", Kind::Number},
    AttributeKind{0x18, "opacity", Kind::Number},
    AttributeKind{0x1A, "width", Kind::Length},
    AttributeKind{0x1B, "height", Kind::Length},
    AttributeKind{0x1C, "r", Kind::Number},
    AttributeKind{0x1D, "rx", Kind::Number},
    AttributeKind{0x1E, "ry", Kind::Number},
    AttributeKind{0x2E, "cx", Kind::Number},
    AttributeKind{0x2F, "cy", Kind::Number},
    AttributeKind{0x30, "y", Kind::Number},
    AttributeKind{0x31, "x", Kind::Number},
    AttributeKind{0x32, "y1", Kind::Number},
    AttributeKind{0x33, "y2", Kind::Number},
    AttributeKind{0x34, "x1", Kind::Number},
    AttributeKind{0x35, "x2", Kind::Number},
    AttributeKind{0x42, "transform", Kind::Transform},
    AttributeKind{0x4A, nullptr, Kind::TargetAttribute},
    AttributeKind{0x4C, "version", Kind::Number},
    AttributeKind{0x4E, "points", Kind::Path},
    AttributeKind{0x4F, "d", Kind::Path},
    AttributeKind{0x50, nullptr, Kind::Short},
    AttributeKind{0x51, "stop-color", Kind::Colour},
    AttributeKind{0x52, "fx", Kind::Number},
    AttributeKind{0x53, "fy", Kind::Number},
    AttributeKind{0x54, "offset", Kind::Number},
    AttributeKind{0x56, "gradientUnits", Kind::Byte},
    AttributeKind{0x57, "stop-opacity", Kind::Number},
    AttributeKind{0x58, "viewBox", Kind::Box},
    AttributeKind{0x59, "baseProfile", Kind::String},
    AttributeKind{0x5A, "zoomAndPan", Kind::Byte},
    AttributeKind{0x5B, "preserveAspectRatio", Kind::String},
    AttributeKind{0x5C, "id", Kind::String},
    AttributeKind{0x5F, "xml:space", Kind::String},
    AttributeKind{0x67, "xlink:actuate", Kind::String},
    AttributeKind{0x68, "xlink:arcrole", Kind::String},
    AttributeKind{0x69, "xlink:role", Kind::String},
    AttributeKind{0x6A, "xlink:show", Kind::String},
    AttributeKind{0x6B, "xlink:title", Kind::String},
    AttributeKind{0x6C, "xlink:type", Kind::String},
    AttributeKind{0x6D, "xlink:href", Kind::String},
    AttributeKind{0x6E, nullptr, Kind::Timing},
    AttributeKind{0x6F, nullptr, Kind::Duration},
    AttributeKind{0x70, nullptr, Kind::Word},
    AttributeKind{0x73, nullptr, Kind::Byte},
    AttributeKind{0x75, nullptr, Kind::Flag},
    AttributeKind{0x77, nullptr, Kind::KeyTimes},
    AttributeKind{0x78, nullptr, Kind::Byte},
    AttributeKind{0x7B, "gradientTransform", Kind::GradientMatrix},
    AttributeKind{0x87, nullptr, Kind::Flag},
    AttributeKind{0x88, "xlink:href", Kind::LongLatin1},
    AttributeKind{0xA3, nullptr, Kind::AnimationValues},
};

// The entry of a table of kinds with this id, or nullptr.
template <class Table, class Id> const typename Table::value_type *kindOf(const Table &table, Id id)
{
    for (const auto &kind : table)
        if (kind.id == id)
            return &kind;
    return nullptr;
}

enum class Role { Shape, Svg, Animate, AnimateTransform };

struct ElementKind
{
    std::uint8_t id;
    const char *name;
    Role role;
};

// 15 wraps one group or one image in the real files (what an editor's switch or anchor becomes);
// it is drawn as a group. Animations are passed over: the SVG text is the still picture.
constexpr std::array kElements{
    ElementKind{0, "svg", Role::Svg},
    ElementKind{3, "defs", Role::Shape},
    ElementKind{11, "g", Role::Shape},
    ElementKind{15, "g", Role::Shape},
    ElementKind{22, "image", Role::Shape},
    ElementKind{25, "text", Role::Shape},
    ElementKind{27, "circle", Role::Shape},
    ElementKind{28, "ellipse", Role::Shape},
    ElementKind{30, "path", Role::Shape},
    ElementKind{31, "polygon", Role::Shape},
    ElementKind{32, "polyline", Role::Shape},
    ElementKind{33, "rect", Role::Shape},
    ElementKind{34, "animate", Role::Animate},
    ElementKind{37, "animateTransform", Role::AnimateTransform},
    ElementKind{40, "linearGradient", Role::Shape},
    ElementKind{41, "radialGradient", Role::Shape},
    ElementKind{42, "stop", Role::Shape},
};

// Numbers each path segment type takes: move, line, quadratic, cubic, close.
constexpr std::array<int, 5> kSegmentNumbers{2, 2, 4, 6, 0};
constexpr std::array<char, 5> kSegmentLetters{'M', 'L', 'Q', 'C', 'Z'};

class Decoder
{
public:
    Decoder(ByteSpan data, int version)
        : m_data(data)
        , m_floats(version == 1 || version == 4)
        , m_bgr(version == 1 || version == 2)
    { }

    Outcome<VectorPicture> run();

private:
    struct Failure
    {
        Problem problem;
    };

    [[noreturn]] void fail(std::string what, std::size_t at) const { throw Failure{{std::move(what), at}}; }
    void need(std::size_t bytes, const char *what) const
    {
        if (!fits(m_at, bytes, m_data.size()))
            fail(std::string("cut short in ") + what, m_at);
    }
    std::uint8_t u8(const char *what)
    {
        need(1, what);
        return m_data[m_at++];
    }
    std::uint16_t u16(const char *what)
    {
        need(2, what);
        const std::uint16_t v = readU16(m_data, m_at);
        m_at += 2;
        return v;
    }
    std::uint32_t u32(const char *what)
    {
        need(4, what);
        const std::uint32_t v = readU32(m_data, m_at);
        m_at += 4;
        return v;
    }
    double numberValue(const char *what, bool rawFixedInFloat = false);
    std::string numberText(const char *what) { return number(numberValue(what)); }
    std::string colourText(std::uint32_t value, std::size_t at) const;
    std::string utf16String(const char *what);
    // Path data as SVG path syntax, or for `points` as the coordinate pairs alone.
    std::string pathData(const char *what, bool pointsOnly = false);
    void skipPathData(const char *what) { (void)pathData(what); }

    void element(std::uint8_t id, std::size_t at);
    void attributes(const ElementKind &element, bool write);
    std::optional<std::string> value(const AttributeKind &kind, const ElementKind &element, std::size_t at);
    void animationValues(const ElementKind &element);

    ByteSpan m_data;
    bool m_floats;
    bool m_bgr;
    std::size_t m_at = 4;
    SvgWriter m_out;
    std::vector<bool> m_written; // per open element: written (true) or passed over
    std::size_t m_skipping = 0;  // open elements being passed over
    std::uint8_t m_animationType = 0;
    std::optional<ViewBox> m_viewBox;
};

double Decoder::numberValue(const char *what, bool rawFixedInFloat)
{
    const std::uint32_t bits = u32(what);
    double value;
    if (m_floats) {
        value = std::bit_cast<float>(bits);
        if (!std::isfinite(value))
            fail(std::string("number that is not finite in ") + what, m_at - 4);
        if (rawFixedInFloat)
            value /= 65536.0;
    } else {
        value = double(std::int32_t(bits)) / 65536.0;
    }
    return value;
}

std::string Decoder::colourText(std::uint32_t value, std::size_t at) const
{
    if (value == kNoColour)
        return "none";
    if (value >> 24)
        fail("unknown colour value", at);
    const unsigned low = value & 0xFF, mid = (value >> 8) & 0xFF, high = (value >> 16) & 0xFF;
    return m_bgr ? hexColour(low, mid, high) : hexColour(high, mid, low);
}

std::string Decoder::utf16String(const char *what)
{
    const std::uint8_t bytes = u8(what);
    if (bytes % 2)
        fail(std::string("odd length of UTF-16 text in ") + what, m_at - 1);
    need(bytes, what);
    std::string text = utf8FromUtf16(m_data.data() + m_at, bytes);
    m_at += bytes;
    return text;
}

std::string Decoder::pathData(const char *what, bool pointsOnly)
{
    const std::uint16_t segments = u16(what);
    need(segments, what);
    const std::size_t typesAt = m_at;
    std::size_t expected = 0;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::uint8_t type = m_data[typesAt + i];
        if (type >= kSegmentNumbers.size())
            fail(std::string("unknown path segment type in ") + what, typesAt + i);
        expected += std::size_t(kSegmentNumbers[type]);
    }
    m_at += segments;
    const std::size_t countAt = m_at;
    const std::uint16_t numbers = u16(what);
    if (numbers != expected)
        fail(std::string("number count that does not match the segments in ") + what, countAt);
    std::string out;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::uint8_t type = m_data[typesAt + i];
        if (pointsOnly) { // polygon and polyline: "x,y x,y", the closing segment implied
            for (int n = 0; n < kSegmentNumbers[type]; ++n)
                out += (n % 2 ? "," : out.empty() ? "" : " ") + number(numberValue(what));
            continue;
        }
        if (!out.empty())
            out += ' ';
        out += kSegmentLetters[type];
        for (int n = 0; n < kSegmentNumbers[type]; ++n) {
            if (n)
                out += ' ';
            out += number(numberValue(what));
        }
    }
    return out;
}

std::optional<std::string> Decoder::value(const AttributeKind &kind, const ElementKind &element, std::size_t at)
{
    const char *what = kind.name ? kind.name : "an animation attribute";
    switch (kind.kind) {
    case Kind::Number:
        return numberText(what);
    case Kind::Length:
        if (element.role == Role::Svg) {
            const std::uint8_t unit = u8(what);
            if (unit > 1)
                fail(std::string("unknown unit in ") + what, m_at - 1);
            return numberText(what) + (unit == 1 ? "%" : "");
        }
        return numberText(what);
    case Kind::Paint: {
        const std::uint8_t type = u8(what);
        if (type == 0) {
            const std::size_t colourAt = m_at;
            return colourText(u32(what), colourAt);
        }
        if (type == 1)
            return "url(#" + utf16String(what) + ")";
        fail(std::string("unknown paint type in ") + what, m_at - 1);
    }
    case Kind::Colour: {
        const std::size_t colourAt = m_at;
        return colourText(u32(what), colourAt);
    }
    case Kind::String: {
        std::string text = utf16String(what);
        // The encoder keeps xlink attributes but empties their values: an empty one means nothing.
        if (text.empty() && std::strncmp(what, "xlink:", 6) == 0)
            return std::nullopt;
        return text;
    }
    case Kind::LongLatin1: {
        const std::uint32_t length = u32(what);
        need(length, what);
        std::string text;
        text.reserve(length);
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint8_t c = m_data[m_at + i];
            if (c < 0x80)
                text += char(c);
            else {
                text += char(0xC0 | (c >> 6));
                text += char(0x80 | (c & 0x3F));
            }
        }
        m_at += length;
        return text;
    }
    case Kind::Path:
        return pathData(what, kind.id == 0x4E);
    case Kind::Box: {
        ViewBox box;
        box.x = numberValue(what);
        box.y = numberValue(what);
        box.width = numberValue(what);
        box.height = numberValue(what);
        if (element.role == Role::Svg)
            m_viewBox = box;
        return number(box.x) + ' ' + number(box.y) + ' ' + number(box.width) + ' ' + number(box.height);
    }
    case Kind::Transform:
    case Kind::GradientMatrix: {
        std::array<double, 6> m{};
        for (double &v : m)
            v = numberValue(what, kind.kind == Kind::GradientMatrix);
        if (kind.kind == Kind::Transform)
            (void)u32(what); // the kind of transform (translate, scale, ...) the matrix is
        // Stored row by row (a c e, b d f); SVG lists a b c d e f.
        return "matrix(" + number(m[0]) + ' ' + number(m[3]) + ' ' + number(m[1]) + ' ' + number(m[4]) + ' '
            + number(m[2]) + ' ' + number(m[5]) + ')';
    }
    case Kind::Dashes: {
        const std::uint8_t count = u8(what);
        if (count == 0)
            return "none";
        std::string out;
        for (std::uint8_t i = 0; i < count; ++i)
            out += (i ? "," : "") + numberText(what);
        return out;
    }
    case Kind::Byte: {
        const std::uint8_t v = u8(what);
        if (kind.id == 0x56) {
            if (v > 1)
                fail("unknown gradientUnits", m_at - 1);
            return v ? "objectBoundingBox" : "userSpaceOnUse";
        }
        if (kind.id == 0x5A) {
            if (v > 1)
                fail("unknown zoomAndPan", m_at - 1);
            return v ? "magnify" : "disable";
        }
        return std::nullopt;
    }
    case Kind::Word: {
        const std::uint32_t v = u32(what);
        if (kind.id == 0x09) { // CSS display keywords in their order: inline = 0, none = 16
            if (v != 0 && v != 16)
                fail("unknown display value", at + 2);
            return v ? "none" : "inline";
        }
        if (kind.id == 0x03) {
            static const char *const kVisibility[] = {"visible", "hidden", "collapse"};
            if (v > 2)
                fail("unknown visibility value", at + 2);
            return kVisibility[v];
        }
        return std::nullopt;
    }
    case Kind::TargetAttribute:
        (void)u16(what);
        if (element.role == Role::Animate)
            m_animationType = u8(what);
        return std::nullopt;
    case Kind::Timing: {
        (void)u8(what);
        const std::uint8_t count = u8(what);
        for (std::uint8_t i = 0; i < count; ++i) {
            for (int n = 0; n < 3; ++n)
                (void)u32(what);
            (void)utf16String(what);
            for (int n = 0; n < 4; ++n)
                (void)u32(what);
        }
        (void)u8(what);
        return std::nullopt;
    }
    case Kind::Duration:
        (void)u32(what);
        (void)u8(what);
        return std::nullopt;
    case Kind::KeyTimes: {
        const std::uint16_t count = u16(what);
        need(std::size_t(count) * 2, what);
        m_at += std::size_t(count) * 2;
        return std::nullopt;
    }
    case Kind::AnimationValues:
        animationValues(element);
        return std::nullopt;
    case Kind::Flag:
        return std::nullopt;
    case Kind::Short:
        (void)u16(what);
        return std::nullopt;
    }
    return std::nullopt;
}

void Decoder::animationValues(const ElementKind &element)
{
    const char *what = "animation values";
    std::uint8_t type = m_animationType;
    if (element.role == Role::Animate)
        type = u8(what);
    const std::uint16_t count = u16(what);
    for (std::uint16_t i = 0; i < count; ++i) {
        if (element.role == Role::AnimateTransform) {
            for (int n = 0; n < 3; ++n)
                (void)numberValue(what);
        } else if (type == 0x35) { // enumerations such as display
            (void)u32(what);
        } else if (type == 0x07) { // path data
            skipPathData(what);
        } else {
            fail("unknown type of animation values", m_at);
        }
    }
}

void Decoder::attributes(const ElementKind &element, bool write)
{
    for (;;) {
        const std::size_t at = m_at;
        const std::uint16_t id = u16("the attribute list");
        if (id == kEndOfAttributes)
            return;
        const AttributeKind *kind = kindOf(kAttributes, id);
        if (!kind)
            fail("unknown attribute id " + std::to_string(id), at);
        std::optional<std::string> text = value(*kind, element, at);
        if (write && kind->name && text)
            m_out.attribute(kind->name, *text);
    }
}

void Decoder::element(std::uint8_t id, std::size_t at)
{
    const ElementKind *kind = kindOf(kElements, id);
    if (!kind)
        fail("unknown element id " + std::to_string(id), at);
    if (m_written.empty() && kind->role != Role::Svg)
        fail("document that does not start with <svg>", at);
    if (m_written.size() >= kMaxDepth)
        fail("elements nested too deeply", at);
    const bool animation = kind->role == Role::Animate || kind->role == Role::AnimateTransform;
    const bool write = m_skipping == 0 && !animation;
    if (write) {
        m_out.start(kind->name);
        if (kind->role == Role::Svg && m_written.empty()) {
            m_out.attribute("xmlns", "http://www.w3.org/2000/svg");
            m_out.attribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
        }
    } else {
        ++m_skipping;
    }
    m_written.push_back(write);
    attributes(*kind, write);
}

Outcome<VectorPicture> Decoder::run()
{
    try {
        for (;;) {
            const std::size_t at = m_at;
            const std::uint8_t token = u8("the token stream");
            if (token == kEndDocument) {
                if (!m_written.empty())
                    fail("end of document inside an open element", at);
                if (m_at != m_data.size())
                    fail("bytes after the end of the document", m_at);
                break;
            }
            if (token == kEndElement) {
                if (m_written.empty())
                    fail("end of an element that was never opened", at);
                if (m_written.back())
                    m_out.end();
                else
                    --m_skipping;
                m_written.pop_back();
                continue;
            }
            if (token == kText) {
                if (m_written.empty())
                    fail("text outside the document", at);
                const std::string text = utf16String("a text run");
                if (m_skipping == 0)
                    m_out.text(text);
                continue;
            }
            if (token > 0x30)
                fail("unknown token", at);
            element(token, at);
        }
    } catch (const Failure &failure) {
        return failure.problem;
    }
    VectorPicture picture;
    picture.format = VectorFormat::BinarySvg;
    picture.svg = m_out.finish();
    picture.viewBox = m_viewBox;
    return picture;
}

} // namespace

Outcome<VectorPicture> decodeBinarySvg(ByteSpan payload)
{
    if (payload.size() < 4)
        return Problem{"binary SVG shorter than its first word", 0};
    const std::uint32_t magic = readU32(payload, 0);
    if (magic < kBinarySvgMagic || magic > kBinarySvgMagic + 3)
        return Problem{"not a binary SVG (unknown first word)", 0};
    const int version = int(magic - kBinarySvgMagic) + 1;
    Outcome<VectorPicture> picture = Decoder(payload, version).run();
    if (picture)
        picture.value().binaryVersion = version;
    return picture;
}

} // namespace formats::scalable
