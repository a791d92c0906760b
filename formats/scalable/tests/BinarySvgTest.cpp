// The binary SVG decoder on small streams made here: each element and attribute kind, the four
// versions' numbers and colours, and the refusals.
#include "Builders.h"
#include "formats/Scalable.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace formats::scalable;
using namespace formats::scalable::testing;

std::string decoded(const Bytes &bytes)
{
    const Outcome<VectorPicture> picture = decodeBinarySvg(bytes);
    if (!picture)
        return "refused: " + describe(picture.error());
    return picture.value().svg;
}

// <svg> holding one element with the attributes `fill` writes.
Bytes withElement(std::uint8_t element, const std::function<void(BinarySvg &)> &fill, int version = 3)
{
    BinarySvg s(version);
    s.svg(32, 32);
    s.element(element);
    fill(s);
    s.endAttributes().end().end().endDocument();
    return s.bytes;
}

struct Case
{
    const char *name;
    Bytes bytes;
    std::vector<std::string> expected; // pieces of the SVG text
};

TEST(BinarySvg, EveryElementAndAttributeKindBecomesItsSvgText)
{
    const std::vector<Case> cases = {
        {"rect with number attributes",
         withElement(33,
                     [](BinarySvg &s) {
                         s.attribute(0x31)
                             .number(1.5)
                             .attribute(0x30)
                             .number(-2)
                             .attribute(0x1A)
                             .number(10)
                             .attribute(0x1B)
                             .number(4.25);
                         s.attribute(0x1D).number(1).attribute(0x1E).number(0.5);
                     }),
         {"<rect x=\"1.5\" y=\"-2\" width=\"10\" height=\"4.25\" rx=\"1\" ry=\"0.5\"/>"}},
        {"circle",
         withElement(
             27,
             [](BinarySvg &s) { s.attribute(0x2E).number(16).attribute(0x2F).number(8).attribute(0x1C).number(3); }),
         {"<circle cx=\"16\" cy=\"8\" r=\"3\"/>"}},
        {"ellipse",
         withElement(
             28,
             [](BinarySvg &s) {
                 s.attribute(0x2E).number(4).attribute(0x2F).number(5).attribute(0x1D).number(6).attribute(0x1E).number(
                     7);
             }),
         {"<ellipse cx=\"4\" cy=\"5\" rx=\"6\" ry=\"7\"/>"}},
        {"polyline without dashes",
         withElement(32,
                     [](BinarySvg &s) {
                         s.attribute(0x4E).raw({2, 0}).raw({0, 1}).raw({4, 0}).number(1).number(2).number(3).number(4);
                         s.attribute(0x08).raw({0});
                     }),
         {"<polyline points=\"1,2 3,4\" stroke-dasharray=\"none\"/>"}},
        {"colour fill, none stroke, stroke attributes",
         withElement(
             30,
             [](BinarySvg &s) {
                 s.attribute(0x00).raw({0}).colour(0x12AB34).attribute(0x01).word(0x01FFFFFF);
                 s.attribute(0x02).number(2).attribute(0x0B).text(u"round").attribute(0x0C).text(u"bevel");
                 s.attribute(0x0E).number(4).attribute(0x17).number(0.5).attribute(0x08).raw({2}).number(1).number(3);
                 s.attribute(0x0D).number(1).attribute(0x4F).raw({0, 0}).raw({0, 0});
             }),
         {"fill=\"#12ab34\"", "stroke=\"none\"", "stroke-width=\"2\"", "stroke-linecap=\"round\"",
          "stroke-linejoin=\"bevel\"", "stroke-miterlimit=\"4\"", "stroke-opacity=\"0.5\"", "stroke-dasharray=\"1,3\"",
          "stroke-dashoffset=\"1\"", "d=\"\""}},
        {"fill by reference, rule and opacities",
         withElement(30,
                     [](BinarySvg &s) {
                         s.attribute(0x00).raw({1}).text(u"grad").attribute(0x0A).text(u"evenodd");
                         s.attribute(0x16).number(0.25).attribute(0x18).number(0.75).attribute(0x0F).colour(0xFF0000);
                     }),
         {"fill=\"url(#grad)\"", "fill-rule=\"evenodd\"", "fill-opacity=\"0.25\"", "opacity=\"0.75\"",
          "color=\"#ff0000\""}},
        {"path segments of every type",
         withElement(30,
                     [](BinarySvg &s) {
                         s.attribute(0x4F).raw({5, 0}).raw({0, 1, 2, 3, 4}).raw({14, 0});
                         for (const double v : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})
                             s.number(v);
                     }),
         {"d=\"M1 2 L3 4 Q5 6 7 8 C9 10 11 12 13 14 Z\""}},
        {"polygon and polyline points",
         withElement(
             31,
             [](BinarySvg &s) {
                 s.attribute(0x4E).raw({3, 0}).raw({0, 1, 4}).raw({4, 0}).number(0).number(0).number(5).number(5);
             }),
         {"<polygon points=\"0,0 5,5\"/>"}},
        {"transform stored row by row",
         withElement(11,
                     [](BinarySvg &s) {
                         s.attribute(0x42).number(1).number(2).number(3).number(4).number(5).number(6).word(7);
                     }),
         {"<g transform=\"matrix(1 4 2 5 3 6)\"/>"}},
        {"visibility, display, identifiers and text",
         [] {
             BinarySvg s;
             s.svg(32, 32);
             s.element(25).attribute(0x03).word(1).attribute(0x09).word(16).attribute(0x5C).text(u"t<1>");
             s.attribute(0x04).text(u"Sans").attribute(0x05).number(12).endAttributes();
             s.raw({0xFD}).text(u"A&B").end().end().endDocument();
             return s.bytes;
         }(),
         {"visibility=\"hidden\"", "display=\"none\"", "id=\"t&lt;1&gt;\"", "font-family=\"Sans\"", "font-size=\"12\"",
          ">A&amp;B</text>"}},
        {"image with embedded data",
         withElement(22,
                     [](BinarySvg &s) {
                         s.attribute(0x1A).number(2).attribute(0x1B).number(2).attribute(0x88).word(4).raw(
                             {'d', 'a', 't', 'a'});
                     }),
         {"<image width=\"2\" height=\"2\" xlink:href=\"data\"/>"}},
        {"gradients and stops",
         [] {
             BinarySvg s;
             s.svg(10, 10);
             s.element(40).attribute(0x5C).text(u"g").attribute(0x34).number(0).attribute(0x32).number(1);
             s.attribute(0x35).number(2).attribute(0x33).number(3).attribute(0x56).raw({0}).attribute(0x6D).text(u"");
             s.attribute(0x7B).number(1).number(0).number(5).number(0).number(1).number(6).endAttributes();
             s.element(42).attribute(0x54).number(0.5).attribute(0x51).colour(0x0000FF).attribute(0x57).number(0.5);
             s.endAttributes().end().end();
             s.element(41).attribute(0x2E).number(1).attribute(0x2F).number(2).attribute(0x1C).number(3);
             s.attribute(0x52).number(4).attribute(0x53).number(5).attribute(0x56).raw({1}).endAttributes().end();
             s.end().endDocument();
             return s.bytes;
         }(),
         {"<linearGradient id=\"g\" x1=\"0\" y1=\"1\" x2=\"2\" y2=\"3\" gradientUnits=\"userSpaceOnUse\" "
          "gradientTransform=\"matrix(1 0 0 1 5 6)\">",
          "<stop offset=\"0.5\" stop-color=\"#0000ff\" stop-opacity=\"0.5\"/>",
          "<radialGradient cx=\"1\" cy=\"2\" r=\"3\" fx=\"4\" fy=\"5\" gradientUnits=\"objectBoundingBox\"/>"}},
        {"svg attributes, percent sizes, defs and groups",
         [] {
             BinarySvg s;
             s.element(0).attribute(0x4C).number(1.25).attribute(0x59).text(u"tiny").attribute(0x1A).raw({1}).number(
                 100);
             s.attribute(0x1B).raw({0}).number(44).attribute(0x5A).raw({1}).attribute(0x5B).text(u"xMidYMid");
             s.attribute(0x5F).text(u"preserve").endAttributes();
             s.element(3).endAttributes().end().element(15).endAttributes().element(11).endAttributes().end().end();
             s.end().endDocument();
             return s.bytes;
         }(),
         {"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.25\" "
          "baseProfile=\"tiny\" width=\"100%\" height=\"44\" zoomAndPan=\"magnify\" preserveAspectRatio=\"xMidYMid\" "
          "xml:space=\"preserve\">",
          "<defs/>", "<g>\n    <g/>\n  </g>"}},
        {"animations are passed over",
         [] {
             BinarySvg s;
             s.svg(8, 8);
             s.element(33).attribute(0x1A).number(8).endAttributes();
             s.element(34).attribute(0x4A).raw({0x09, 0, 0x35}).attribute(0x6E).raw({0, 1}).word(100).word(0).word(0);
             s.text(u"unid").word(0).word(100).word(100).word(100).raw({0}).attribute(0x78).raw({1});
             s.attribute(0x6F).word(1000).raw({0}).attribute(0x87).attribute(0x77).raw({2, 0, 0, 0, 0xFF, 0});
             s.attribute(0x73).raw({0}).attribute(0x70).word(0xFFFF).attribute(0xA3).raw({0x35, 2, 0}).word(16).word(0);
             s.endAttributes().end();
             s.element(37).attribute(0x50).raw({0x1F, 2}).attribute(0x75).attribute(0x4A).raw({0x42, 0});
             s.attribute(0xA3).raw({1, 0}).number(1).number(2).number(0).endAttributes().end();
             s.element(34).attribute(0x4A).raw({0x4F, 0, 0x07}).attribute(0xA3).raw({0x07, 1, 0}).raw({1, 0, 0, 2, 0});
             s.number(1).number(1).endAttributes().end();
             s.end().end().endDocument();
             return s.bytes;
         }(),
         {"<rect width=\"8\"/>"}},
    };
    for (const Case &c : cases) {
        const std::string svg = decoded(c.bytes);
        for (const std::string &piece : c.expected)
            EXPECT_NE(svg.find(piece), std::string::npos) << c.name << "\nwanted: " << piece << "\nin:\n" << svg;
        EXPECT_EQ(svg.find("animate"), std::string::npos) << c.name;
    }
}

// The four versions differ in how numbers and colours are stored, not in what they mean.
TEST(BinarySvg, AllFourVersionsGiveTheSamePicture)
{
    std::string first;
    for (int version = 1; version <= 4; ++version) {
        const Bytes bytes = withElement(
            33,
            [](BinarySvg &s) {
                s.attribute(0x00).raw({0}).colour(0xC08040).attribute(0x1A).number(2.5).attribute(0x1B).number(-0.75);
            },
            version);
        const Outcome<VectorPicture> picture = decodeBinarySvg(bytes);
        ASSERT_TRUE(picture) << version << ": " << describe(picture.error());
        EXPECT_EQ(picture.value().binaryVersion, version);
        EXPECT_NE(picture.value().svg.find("fill=\"#c08040\" width=\"2.5\" height=\"-0.75\""), std::string::npos)
            << version << picture.value().svg;
        ASSERT_TRUE(picture.value().viewBox);
        EXPECT_EQ(picture.value().viewBox->width, 32);
        if (first.empty())
            first = picture.value().svg;
        EXPECT_EQ(picture.value().svg, first);
    }
}

// The float versions keep a gradient's matrix as raw 16.16 values, as the SDK's encoder wrote
// them (seen in every version-1 file with gradients).
TEST(BinarySvg, FloatVersionsScaleTheGradientMatrixBackFromRawFixedPoint)
{
    for (const int version : {1, 3}) {
        BinarySvg s(version);
        s.svg(8, 8);
        s.element(40).attribute(0x7B);
        for (const double v : {1.0, 0.0, 2.0, 0.0, -1.0, 3.0})
            s.number(version == 1 ? v * 65536 : v);
        s.endAttributes().end().end().endDocument();
        EXPECT_NE(decoded(s.bytes).find("gradientTransform=\"matrix(1 0 0 -1 2 3)\""), std::string::npos) << version;
    }
}

TEST(BinarySvg, DamagedStreamsAreRefusedWithWhatAndWhere)
{
    const auto svgThen = [](std::initializer_list<std::uint8_t> tail) {
        BinarySvg s;
        s.svg(4, 4);
        s.raw(tail);
        return s.bytes;
    };
    const std::size_t afterSvg = svgThen({}).size();
    const std::vector<Refusal> cases = {
        {"no first word", {0xCC, 0x56}, "shorter than its first word", 0},
        {"unknown first word", {0xD0, 0x56, 0xFA, 0x03}, "unknown first word", 0},
        {"cut in the stream", svgThen({}), "cut short in the token stream", afterSvg},
        {"unknown element", svgThen({0x10}), "unknown element id 16", afterSvg},
        {"unknown token", svgThen({0x31}), "unknown token", afterSvg},
        {"unknown attribute", svgThen({33, 0x44, 0x00}), "unknown attribute id 68", afterSvg + 1},
        {"cut attribute value", svgThen({33, 0x1C, 0x00, 0x01}), "cut short in r", afterSvg + 3},
        {"colour with a high byte", svgThen({33, 0x01, 0x00, 0, 0, 0, 2}), "unknown colour value", afterSvg + 3},
        {"paint of unknown type", svgThen({33, 0x00, 0x00, 7}), "unknown paint type in fill", afterSvg + 3},
        {"odd UTF-16 length", svgThen({33, 0x5C, 0x00, 3, 'a', 0, 'b'}), "odd length of UTF-16 text", afterSvg + 3},
        {"path segment of unknown type", svgThen({30, 0x4F, 0x00, 1, 0, 9}), "unknown path segment type", afterSvg + 5},
        {"path numbers not matching", svgThen({30, 0x4F, 0x00, 1, 0, 0, 1, 0}), "does not match the segments",
         afterSvg + 6},
        {"display keyword unknown", svgThen({33, 0x09, 0x00, 5, 0, 0, 0}), "unknown display value", afterSvg + 3},
        {"end of document inside an element", svgThen({0xFF}), "inside an open element", afterSvg},
        {"end of element never opened",
         [] {
             BinarySvg s;
             s.svg(4, 4).end().end();
             return s.bytes;
         }(),
         "never opened", 0},
        {"bytes after the end",
         [] {
             BinarySvg s;
             s.svg(4, 4).end().endDocument().raw({0});
             return s.bytes;
         }(),
         "bytes after the end of the document", 0},
        {"document not starting with svg",
         [] {
             BinarySvg s;
             s.element(33);
             return s.bytes;
         }(),
         "does not start with <svg>", 4},
        {"unit of a percentage unknown",
         [] {
             BinarySvg s;
             s.element(0).attribute(0x1A).raw({2});
             return s.bytes;
         }(),
         "unknown unit in width", 7},
        {"float that is not a number",
         [] {
             BinarySvg s(1);
             s.element(0).attribute(0x4C).word(0x7FC00000);
             return s.bytes;
         }(),
         "not finite", 7},
    };
    for (const Refusal &c : cases)
        expectRefused(decodeBinarySvg(c.bytes), c.what, c.at, c.name);
}

TEST(BinarySvg, DeepNestingIsRefusedRatherThanFollowed)
{
    BinarySvg s;
    s.svg(4, 4);
    for (int i = 0; i < 1000; ++i)
        s.element(11).endAttributes();
    const Outcome<VectorPicture> picture = decodeBinarySvg(s.bytes);
    ASSERT_FALSE(picture);
    EXPECT_NE(picture.error().what.find("nested too deeply"), std::string::npos);
}

} // namespace
