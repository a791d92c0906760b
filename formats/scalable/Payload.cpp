// Type-1 payloads: the binary encoding, gzip-compressed SVG or SVG text, by their first bytes.
#include "formats/Scalable.h"

#include <zlib.h>

namespace formats::scalable {

std::string describe(const Problem &problem)
{
    return problem.what + " at byte " + std::to_string(problem.offset);
}

namespace {

bool looksLikeSvgText(ByteSpan text)
{
    std::size_t at = 0;
    if (text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF)
        at = 3;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    if (at >= text.size() || text[at] != '<')
        return false;
    const std::string_view view(reinterpret_cast<const char *>(text.data()), text.size());
    return view.find("<svg") != std::string_view::npos;
}

Outcome<std::string> gunzip(ByteSpan payload)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return Problem{"gzip decoder could not start", 0};
    std::string out;
    unsigned char chunk[16384];
    stream.next_in = const_cast<Bytef *>(payload.data());
    stream.avail_in = uInt(payload.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            const std::uint64_t at = stream.total_in;
            inflateEnd(&stream);
            return Problem{status == Z_BUF_ERROR ? "gzip data cut short" : "damaged gzip data", at};
        }
        out.append(reinterpret_cast<const char *>(chunk), sizeof chunk - stream.avail_out);
        if (out.size() > kMaxSvgBytes) {
            inflateEnd(&stream);
            return Problem{"gzip data expands beyond 16 MiB", stream.total_in};
        }
    }
    inflateEnd(&stream);
    return out;
}

} // namespace

Outcome<VectorPicture> decodeSvgPayload(ByteSpan payload)
{
    if (payload.size() >= 4) {
        const std::uint32_t magic = readU32(payload, 0);
        if (magic >= kBinarySvgMagic && magic <= kBinarySvgMagic + 3)
            return decodeBinarySvg(payload);
    }
    VectorPicture picture;
    if (payload.size() >= 2 && payload[0] == 0x1F && payload[1] == 0x8B) {
        Outcome<std::string> text = gunzip(payload);
        if (!text)
            return text.error();
        const ByteSpan view(reinterpret_cast<const std::uint8_t *>(text.value().data()), text.value().size());
        if (!looksLikeSvgText(view))
            return Problem{"gzip data that is not SVG text", 0};
        picture.format = VectorFormat::GzipSvg;
        picture.svg = std::move(text).value();
        return picture;
    }
    if (!looksLikeSvgText(payload))
        return Problem{"SVG payload that is neither binary SVG, gzip nor SVG text", 0};
    picture.format = VectorFormat::SvgText;
    picture.svg.assign(reinterpret_cast<const char *>(payload.data()), payload.size());
    return picture;
}

} // namespace formats::scalable
