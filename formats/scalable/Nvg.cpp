// NVG, the Symbian^3 vector format: a header with the view box, a table of object offsets (paints,
// colour ramps and paths), then a list of drawing instructions that name objects by index. Paths
// are OpenVG segments with 16.16 fixed-point coordinates. Established against real files.
#include "SvgText.h"
#include "formats/Scalable.h"

#include <array>
#include <bit>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace formats::scalable {

namespace {

constexpr std::size_t kHeaderSize = 0x34;
constexpr std::size_t kViewBoxAt = 0x24;
constexpr std::size_t kCoordinateTypeAt = 0x1A; // 3 with 16 fraction bits (0x1C) in every real file
constexpr std::size_t kFractionBitsAt = 0x1C;

enum Opcode : std::uint8_t {
    SetFillPaint = 4,  // object: a paint; parameter: opacity 0..255
    SetColourRamp = 6, // object: a ramp; parameter: spread method
    DrawPath = 7,      // object: a path; parameter: 2 = fill
    SetTransform = 8,  // parameter: which components follow as floats
};

enum PaintType : std::uint16_t { Flat = 1, Linear = 2, Radial = 3, Ramp = 4 };

constexpr std::uint8_t kFill = 2;
constexpr std::uint8_t kTranslation = 0x10;

struct Stop
{
    double offset, red, green, blue, alpha;
};

class Decoder
{
public:
    explicit Decoder(ByteSpan data)
        : m_data(data)
    { }

    Outcome<VectorPicture> run();

private:
    struct Failure
    {
        Problem problem;
    };

    [[noreturn]] void fail(std::string what, std::size_t at) const { throw Failure{{std::move(what), at}}; }
    void need(std::size_t at, std::size_t bytes, const char *what) const
    {
        if (!fits(at, bytes, m_data.size()))
            fail(std::string("cut short in ") + what, at);
    }
    std::uint16_t u16At(std::size_t at, const char *what) const
    {
        need(at, 2, what);
        return readU16(m_data, at);
    }
    std::uint32_t u32At(std::size_t at, const char *what) const
    {
        need(at, 4, what);
        return readU32(m_data, at);
    }
    double floatAt(std::size_t at, const char *what) const
    {
        const double v = std::bit_cast<float>(u32At(at, what));
        if (!std::isfinite(v))
            fail(std::string("number that is not finite in ") + what, at);
        return v;
    }
    double fixedAt(std::size_t at, const char *what) const { return double(std::int32_t(u32At(at, what))) / 65536.0; }
    std::size_t objectAt(std::uint16_t index, std::size_t instructionAt) const
    {
        if (index >= m_objects.size())
            fail("instruction naming an object that is not in the table", instructionAt);
        return m_objects[index];
    }

    void header();
    std::string pathData(std::size_t at) const;
    std::vector<Stop> ramp(std::size_t at) const;
    void fillAttributes(std::size_t instructionAt);
    std::string gradient(std::size_t at, PaintType type);
    void draw(std::uint16_t index, std::uint8_t mode, std::size_t instructionAt);

    ByteSpan m_data;
    ViewBox m_box;
    std::vector<std::size_t> m_objects;
    SvgWriter m_out;
    std::optional<std::uint16_t> m_paint;
    std::uint8_t m_paintOpacity = 0xFF;
    std::optional<std::uint16_t> m_ramp;
    std::uint8_t m_spread = 0;
    double m_translateX = 0, m_translateY = 0;
    std::map<std::array<std::uint32_t, 3>, std::string> m_gradients; // paint, ramp, spread -> id
    std::vector<std::pair<std::string, std::string>> m_fill;
};

void Decoder::header()
{
    need(0, kHeaderSize, "the header");
    if (m_data[3] != 2)
        fail("NVG version other than 2", 3);
    const std::uint16_t size = readU16(m_data, 4);
    if (size != kHeaderSize)
        fail("header size other than 52", 4);
    if (readU16(m_data, kCoordinateTypeAt) != 3 || floatAt(kFractionBitsAt, "the header") != 16.0)
        fail("coordinate encoding other than 16.16 fixed point", kCoordinateTypeAt);
    m_box = {floatAt(kViewBoxAt, "the view box"), floatAt(kViewBoxAt + 4, "the view box"),
             floatAt(kViewBoxAt + 8, "the view box"), floatAt(kViewBoxAt + 12, "the view box")};
    if (!(m_box.width > 0) || !(m_box.height > 0))
        fail("view box without area", kViewBoxAt);
}

// OpenVG segments: the command (times two) plus one for relative coordinates.
std::string Decoder::pathData(std::size_t at) const
{
    static constexpr std::array<int, 13> kNumbers{0, 2, 2, 1, 1, 4, 6, 2, 4, 5, 5, 5, 5};
    static constexpr std::array<char, 13> kLetters{'Z', 'M', 'L', 'H', 'V', 'Q', 'C', 'T', 'S', 'A', 'A', 'A', 'A'};
    const std::uint16_t count = u16At(at, "a path");
    need(at + 2, count, "a path");
    std::size_t coordinate = (at + 2 + count + 3) & ~std::size_t(3);
    std::string d;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t segment = m_data[at + 2 + i];
        const std::size_t command = segment >> 1;
        if (command >= kNumbers.size())
            fail("unknown path segment", at + 2 + i);
        const bool relative = segment & 1;
        if (!d.empty())
            d += ' ';
        d += relative ? char(kLetters[command] - 'A' + 'a') : kLetters[command];
        std::array<double, 6> v{};
        for (int n = 0; n < kNumbers[command]; ++n, coordinate += 4)
            v[std::size_t(n)] = fixedAt(coordinate, "path coordinates");
        if (command >= 9) {
            // Small or large, counter-clockwise or clockwise: rh rv rotation x y.
            const bool large = command >= 11;
            const bool counterClockwise = command == 9 || command == 11;
            d += number(v[0]) + ' ' + number(v[1]) + ' ' + number(v[2]) + ' ' + (large ? '1' : '0') + ' '
                + (counterClockwise ? '1' : '0') + ' ' + number(v[3]) + ' ' + number(v[4]);
            continue;
        }
        for (int n = 0; n < kNumbers[command]; ++n)
            d += (n ? " " : "") + number(v[std::size_t(n)]);
    }
    return d;
}

std::vector<Stop> Decoder::ramp(std::size_t at) const
{
    if (u16At(at, "a colour ramp") != Ramp)
        fail("colour ramp instruction naming another kind of object", at);
    const std::uint16_t count = u16At(at + 2, "a colour ramp");
    if (count == 0)
        fail("colour ramp without stops", at + 2);
    std::vector<Stop> stops;
    std::size_t p = at + 4;
    for (std::uint16_t i = 0; i < count; ++i, p += 20) {
        Stop s{floatAt(p, "a colour ramp"), floatAt(p + 4, "a colour ramp"), floatAt(p + 8, "a colour ramp"),
               floatAt(p + 12, "a colour ramp"), floatAt(p + 16, "a colour ramp")};
        for (const double c : {s.offset, s.red, s.green, s.blue, s.alpha})
            if (c < 0 || c > 1)
                fail("colour ramp value outside 0..1", p);
        stops.push_back(s);
    }
    return stops;
}

unsigned channel(double value)
{
    return unsigned(std::lround(value * 255.0));
}

std::string Decoder::gradient(std::size_t at, PaintType type)
{
    const std::array<std::uint32_t, 3> key{*m_paint, m_ramp ? *m_ramp : 0xFFFFFFFFu, m_spread};
    if (const auto known = m_gradients.find(key); known != m_gradients.end())
        return known->second;
    if (!m_ramp)
        fail("gradient without a colour ramp", at);
    const std::vector<Stop> stops = ramp(m_objects[*m_ramp]);
    const std::uint16_t flags = u16At(at + 2, "a gradient");
    if (flags > 1)
        fail("unknown gradient flags", at + 2);
    const std::string id = "paint" + std::to_string(m_gradients.size() + 1);
    m_out.start(type == Linear ? "linearGradient" : "radialGradient");
    m_out.attribute("id", id);
    m_out.attribute("gradientUnits", "userSpaceOnUse");
    const char *const linear[] = {"x1", "y1", "x2", "y2"};
    const char *const radial[] = {"cx", "cy", "fx", "fy", "r"};
    const int values = type == Linear ? 4 : 5;
    for (int i = 0; i < values; ++i)
        m_out.attribute(type == Linear ? linear[i] : radial[i],
                        number(floatAt(at + 4 + 4 * std::size_t(i), "a gradient")));
    if (flags & 1) {
        std::array<double, 6> m{};
        for (std::size_t i = 0; i < 6; ++i)
            m[i] = floatAt(at + 4 + 4 * std::size_t(values) + 4 * i, "a gradient matrix");
        m_out.attribute("gradientTransform",
                        "matrix(" + number(m[0]) + ' ' + number(m[3]) + ' ' + number(m[1]) + ' ' + number(m[4]) + ' '
                            + number(m[2]) + ' ' + number(m[5]) + ')');
    }
    static const char *const kSpread[] = {"pad", "repeat", "reflect"};
    if (m_spread)
        m_out.attribute("spreadMethod", kSpread[m_spread]);
    for (const Stop &s : stops) {
        m_out.start("stop");
        m_out.attribute("offset", number(s.offset));
        m_out.attribute("stop-color", hexColour(channel(s.red), channel(s.green), channel(s.blue)));
        if (s.alpha < 1)
            m_out.attribute("stop-opacity", number(s.alpha));
        m_out.end();
    }
    m_out.end();
    m_gradients.emplace(key, id);
    return id;
}

void Decoder::fillAttributes(std::size_t instructionAt)
{
    m_fill.clear();
    if (!m_paint)
        fail("path drawn before any paint was set", instructionAt);
    const std::size_t at = m_objects[*m_paint];
    const std::uint16_t type = u16At(at, "a paint");
    double opacity = m_paintOpacity / 255.0;
    if (type == Flat) {
        const std::uint32_t rgba = u32At(at + 4, "a colour");
        m_fill.emplace_back("fill", hexColour(rgba >> 24, rgba >> 16, rgba >> 8));
        opacity *= (rgba & 0xFF) / 255.0;
    } else if (type == Linear || type == Radial) {
        m_fill.emplace_back("fill", "url(#" + gradient(at, PaintType(type)) + ")");
    } else {
        fail("fill paint naming an object that is not a paint", instructionAt);
    }
    if (opacity < 1)
        m_fill.emplace_back("fill-opacity", number(opacity));
}

void Decoder::draw(std::uint16_t index, std::uint8_t mode, std::size_t instructionAt)
{
    if (mode != kFill)
        fail("path drawn otherwise than filled", instructionAt + 2);
    const std::size_t at = objectAt(index, instructionAt);
    const std::string d = pathData(at);
    fillAttributes(instructionAt);
    m_out.start("path");
    m_out.attribute("d", d);
    for (const auto &[name, value] : m_fill)
        m_out.attribute(name, value);
    if (m_translateX != 0 || m_translateY != 0)
        m_out.attribute("transform", "translate(" + number(m_translateX) + ' ' + number(m_translateY) + ')');
    m_out.end();
}

Outcome<VectorPicture> Decoder::run()
{
    try {
        header();
        std::size_t p = kHeaderSize;
        const std::uint16_t objects = u16At(p, "the object table");
        p += 2;
        need(p, std::size_t(objects) * 2, "the object table");
        for (std::uint16_t i = 0; i < objects; ++i, p += 2) {
            const std::uint16_t offset = readU16(m_data, p);
            if (offset < kHeaderSize || offset >= m_data.size())
                fail("object offset outside the file", p);
            m_objects.push_back(offset);
        }
        p = (p + 3) & ~std::size_t(3);
        const std::uint32_t instructions = u32At(p, "the instruction count");
        p += 4;
        if (instructions > m_data.size() / 4)
            fail("more instructions than the file holds", p - 4);

        m_out.start("svg");
        m_out.attribute("xmlns", "http://www.w3.org/2000/svg");
        m_out.attribute("viewBox",
                        number(m_box.x) + ' ' + number(m_box.y) + ' ' + number(m_box.width) + ' '
                            + number(m_box.height));
        m_out.attribute("width", number(m_box.width));
        m_out.attribute("height", number(m_box.height));
        for (std::uint32_t i = 0; i < instructions; ++i) {
            const std::size_t at = p;
            need(at, 4, "an instruction");
            const std::uint16_t object = readU16(m_data, at);
            const std::uint8_t parameter = m_data[at + 2], opcode = m_data[at + 3];
            p += 4;
            switch (opcode) {
            case SetFillPaint:
                objectAt(object, at);
                m_paint = object;
                m_paintOpacity = parameter;
                break;
            case SetColourRamp:
                objectAt(object, at);
                if (parameter > 2)
                    fail("unknown gradient spread method", at + 2);
                m_ramp = object;
                m_spread = parameter;
                break;
            case DrawPath:
                draw(object, parameter, at);
                break;
            case SetTransform:
                if (parameter != kTranslation)
                    fail("transform with components other than a translation", at + 2);
                m_translateX = floatAt(p, "a transform");
                m_translateY = floatAt(p + 4, "a transform");
                p += 8;
                break;
            default:
                fail("unknown instruction " + std::to_string(opcode), at + 3);
            }
        }
        const std::uint32_t paths = u32At(p, "the path count");
        if (paths > objects)
            fail("more paths than objects", p);
    } catch (const Failure &failure) {
        return failure.problem;
    }
    VectorPicture picture;
    picture.format = VectorFormat::Nvg;
    picture.binaryVersion = 2;
    picture.svg = m_out.finish();
    picture.viewBox = m_box;
    return picture;
}

} // namespace

Outcome<VectorPicture> decodeNvg(ByteSpan payload)
{
    if (payload.size() < 4 || payload[0] != 'n' || payload[1] != 'v' || payload[2] != 'g')
        return Problem{"not NVG (no \"nvg\" at the start)", 0};
    return Decoder(payload).run();
}

} // namespace formats::scalable
