// The NVG decoder on small files made here: paints, ramps, paths with every segment kind,
// translations, and the refusals.
#include "Builders.h"
#include "formats/Scalable.h"

#include <gtest/gtest.h>

namespace {

using namespace formats::scalable;
using namespace formats::scalable::testing;

constexpr std::uint8_t kPaint = 4, kRamp = 6, kDraw = 7, kTransform = 8;

std::string svgOf(const Nvg &nvg)
{
    const Outcome<VectorPicture> picture = decodeNvg(nvg.build());
    if (!picture)
        return "refused: " + describe(picture.error());
    return picture.value().svg;
}

Nvg square()
{
    Nvg nvg;
    const auto paint = nvg.add(Nvg::colour(0x3366CCFF));
    const auto path = nvg.add(Nvg::path({2, 4, 4, 4, 0}, {0, 0, 16, 0, 16, 16, 0, 16}));
    nvg.instructions = {{paint, 0xFF, kPaint, {}}, {path, 2, kDraw, {}}};
    return nvg;
}

TEST(Nvg, AFlatColourPathKeepsItsViewBoxAndColour)
{
    const Outcome<VectorPicture> picture = decodeNvg(square().build());
    ASSERT_TRUE(picture) << describe(picture.error());
    EXPECT_EQ(picture.value().format, VectorFormat::Nvg);
    ASSERT_TRUE(picture.value().viewBox);
    EXPECT_EQ(picture.value().viewBox->width, 16);
    EXPECT_NE(picture.value().svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
    EXPECT_NE(picture.value().svg.find("<path d=\"M0 0 L16 0 L16 16 L0 16 Z\" fill=\"#3366cc\"/>"), std::string::npos)
        << picture.value().svg;
}

TEST(Nvg, PaintsRampsOpacitiesAndTranslationsBecomeSvg)
{
    struct Case
    {
        const char *name;
        Nvg nvg;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases;
    {
        Nvg nvg = square();
        nvg.objects[0] = Nvg::colour(0xFF000080); // half-transparent red
        nvg.instructions[0].parameter = 0x80;     // drawn at half opacity
        cases.push_back({"colour alpha times paint opacity", nvg, {"fill=\"#ff0000\"", "fill-opacity=\"0.25"}});
    }
    {
        Nvg nvg = square();
        const auto gradient = nvg.add(Nvg::linear(0, 0, 16, 0, {1, 0, 2, 0, -1, 3}));
        const auto ramp = nvg.add(Nvg::ramp({{0, 1, 0, 0, 1}, {1, 0, 0, 1, 0.5f}}));
        nvg.instructions = {{gradient, 0xFF, kPaint, {}}, {ramp, 1, kRamp, {}}, {1, 2, kDraw, {}}, {1, 2, kDraw, {}}};
        cases.push_back(
            {"linear gradient, its matrix and spread, shared by two paths",
             nvg,
             {"<linearGradient id=\"paint1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"16\" "
              "y2=\"0\" gradientTransform=\"matrix(1 0 0 -1 2 3)\" spreadMethod=\"repeat\">",
              "<stop offset=\"0\" stop-color=\"#ff0000\"/>",
              "<stop offset=\"1\" stop-color=\"#0000ff\" stop-opacity=\"0.5\"/>", "fill=\"url(#paint1)\""}});
    }
    {
        Nvg nvg = square();
        const auto gradient = nvg.add(Nvg::radial(8, 8, 6, 6, 8));
        const auto ramp = nvg.add(Nvg::ramp({{0, 1, 1, 1, 1}}));
        nvg.instructions = {{gradient, 0xFF, kPaint, {}}, {ramp, 0, kRamp, {}}, {1, 2, kDraw, {}}};
        cases.push_back({"radial gradient",
                         nvg,
                         {"<radialGradient id=\"paint1\" gradientUnits=\"userSpaceOnUse\" cx=\"8\" "
                          "cy=\"8\" fx=\"6\" fy=\"6\" r=\"8\">"}});
    }
    {
        Nvg nvg = square();
        nvg.instructions.insert(nvg.instructions.begin(), {0, 0x10, kTransform, {-5.5f, 2}});
        cases.push_back({"translation", nvg, {"transform=\"translate(-5.5 2)\""}});
    }
    {
        Nvg nvg = square();
        // Relative line, horizontal, relative vertical, quadratic, cubic, smooth ones, all four arcs, close.
        nvg.objects[1] = Nvg::path({2, 5, 6, 9, 10, 12, 14, 16, 18, 20, 23, 25, 0},
                                   {1,  1, 2, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                    12, 2, 2, 0, 1, 1, 2, 2, 0, 3, 3, 2, 2, 0, 4, 4, 2, 2, 0, 5,  5});
        cases.push_back({"every segment kind",
                         nvg,
                         {"d=\"M1 1 l2 2 H3 v4 Q1 2 3 4 C1 2 3 4 5 6 T7 8 S9 10 11 12 A2 2 0 0 1 1 1 A2 2 0 0 0 3 3 "
                          "a2 2 0 1 1 4 4 a2 2 0 1 0 5 5 Z\""}});
    }
    for (const Case &c : cases) {
        const std::string svg = svgOf(c.nvg);
        for (const std::string &piece : c.expected)
            EXPECT_NE(svg.find(piece), std::string::npos) << c.name << "\nwanted: " << piece << "\nin:\n" << svg;
    }
}

TEST(Nvg, DamagedFilesAreRefusedWithWhatAndWhere)
{
    const auto changed = [](std::function<void(Nvg &)> change) {
        Nvg nvg = square();
        change(nvg);
        return nvg.build();
    };
    const auto patched = [](std::size_t at, std::uint8_t value) {
        Bytes b = square().build();
        b[at] = value;
        return b;
    };
    Bytes cut = square().build();
    cut.resize(cut.size() - 6);
    const std::vector<Refusal> cases = {
        {"no mark", {'n', 'v', 'x', 2}, "no \"nvg\""},
        {"header cut", {'n', 'v', 'g', 2, 0x34, 0}, "cut short in the header"},
        {"other version", patched(3, 3), "version other than 2"},
        {"other header size", patched(4, 0x38), "header size other than 52"},
        {"other coordinates", patched(0x1A, 2), "16.16 fixed point"},
        {"empty view box", changed([](Nvg &n) { n.width = 0; }), "view box without area"},
        {"coordinates cut", cut, "cut short in path coordinates"},
        {"object outside the table", changed([](Nvg &n) { n.instructions[1].object = 9; }), "not in the table"},
        {"unknown instruction", changed([](Nvg &n) { n.instructions[0].opcode = 0x3A; }), "unknown instruction 58"},
        {"stroked path", changed([](Nvg &n) { n.instructions[1].parameter = 3; }), "otherwise than filled"},
        {"path before paint", changed([](Nvg &n) { n.instructions.erase(n.instructions.begin()); }),
         "before any paint"},
        {"paint that is a path", changed([](Nvg &n) { n.instructions[0].object = 1; }), "not a paint"},
        {"gradient without ramp", changed([](Nvg &n) { n.objects[0] = Nvg::linear(0, 0, 1, 1); }),
         "without a colour ramp"},
        {"rotation", changed([](Nvg &n) {
             n.instructions.insert(n.instructions.begin(), {0, 0x01, kTransform, {1}});
         }),
         "other than a translation"},
        {"unknown segment", changed([](Nvg &n) {
             n.objects[1] = Nvg::path({2, 40}, {0, 0});
         }),
         "unknown path segment"},
        {"ramp value out of range", changed([](Nvg &n) {
             n.objects[0] = Nvg::linear(0, 0, 1, 1);
             n.objects.push_back(Nvg::ramp({{0, 2, 0, 0, 1}}));
             n.instructions.insert(n.instructions.begin() + 1, {2, 0, kRamp, {}});
         }),
         "outside 0..1"},
    };
    for (const Refusal &c : cases) {
        const Outcome<VectorPicture> picture = decodeNvg(c.bytes);
        expectRefused(picture, c.what, 0, c.name);
        if (!picture) {
            EXPECT_LE(picture.error().offset, c.bytes.size()) << c.name;
        }
    }
}

} // namespace
