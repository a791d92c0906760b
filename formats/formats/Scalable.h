#pragma once
// Scalable icon payloads of .mif files turned into SVG text: the binary SVG-Tiny encoding in its
// four versions, plain and gzip-compressed SVG, and NVG. Standard library (and zlib) only.
#include "LittleEndian.h"
#include "Result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace formats::scalable {

// Why a payload or a file was refused: what was wrong and at which byte of the input.
struct Problem
{
    std::string what;
    std::uint64_t offset = 0;
};

template <class T> using Outcome = Result<T, Problem>;

// "what at byte N" for messages.
std::string describe(const Problem &problem);

struct ViewBox
{
    double x = 0, y = 0, width = 0, height = 0;
};

enum class VectorFormat {
    BinarySvg, // the SDK's binary encoding of SVG-Tiny
    SvgText,
    GzipSvg,
    Nvg,
};

struct VectorPicture
{
    VectorFormat format = VectorFormat::SvgText;
    std::string svg;                // UTF-8 SVG text
    int binaryVersion = 0;          // 1..4 for BinarySvg, 2 for Nvg, 0 otherwise
    std::optional<ViewBox> viewBox; // where the decoder knows it (not for SVG text)
};

// The first word of a binary SVG: 0x03FA56CC + version - 1.
inline constexpr std::uint32_t kBinarySvgMagic = 0x03FA56CC;
// Decompressed gzip payloads larger than this are refused: real icons are a few kilobytes.
inline constexpr std::size_t kMaxSvgBytes = 16u << 20;

Outcome<VectorPicture> decodeBinarySvg(ByteSpan payload);
Outcome<VectorPicture> decodeNvg(ByteSpan payload);
// Binary SVG, gzip or plain SVG text, told apart by their first bytes.
Outcome<VectorPicture> decodeSvgPayload(ByteSpan payload);

} // namespace formats::scalable
