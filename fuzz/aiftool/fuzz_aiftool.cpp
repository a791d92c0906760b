// Arbitrary bytes as a resource source or as an icon file. The first byte chooses: even, a
// source (bit 1: built as EPOC R5); odd, an icon file. Whatever is read must come back: a source
// written out reads back to the same fields and builds an icon file that is taken apart to them
// again; an icon file taken apart builds one that is taken apart to the same fields and bitmaps.
#include "binary/BinaryIconFile.h"
#include "source/SourceReader.h"
#include "source/SourceWriter.h"
#include "testkit/FileBuilder.h"

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

aiftool::IconFileFields minimal(aiftool::IconFileFields fields)
{
    fields.layout = aiftool::minimalLayout(fields);
    return fields;
}

void fuzzSource(std::string_view text, bool epocR5)
{
    // An include names the input itself, so that nesting and macros across files are reached.
    const aiftool::FileLoader load = [text](const std::filesystem::path &path) -> std::optional<std::string> {
        if (path.filename() == "self.h")
            return std::string(text);
        return std::nullopt;
    };
    const auto reading = aiftool::readSourceText(std::string(text), "fuzz.rss", {epocR5, load});
    if (!reading.file)
        return;
    const auto &fields = reading.file->fields;
    const auto again = aiftool::readSourceText(aiftool::writeSource(fields, {"again"}), "again.rss");
    require(again.file && again.file->fields == minimal(fields));

    if (fields.bitmapCount() > 64)
        return;
    const tessaro::Bytes record = tessaro::testkit::makeRecord(3, 2, 8, 1);
    const auto built = aiftool::buildIconFile(fields, std::vector<tessaro::Bytes>(fields.bitmapCount(), record));
    require(built.ok());
    const auto parts = aiftool::takeApart(built.value());
    require(parts.ok() && parts.value().fields == minimal(fields));
}

void fuzzIconFile(tessaro::ByteSpan file)
{
    const auto parts = aiftool::takeApart(file);
    if (!parts)
        return;
    const auto built = aiftool::buildIconFile(parts.value().fields, parts.value().records);
    require(built.ok());
    const auto again = aiftool::takeApart(built.value());
    require(again.ok() && again.value().fields == parts.value().fields
            && again.value().records == parts.value().records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        fuzzSource(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1), (data[0] & 2) != 0);
    else
        fuzzIconFile(tessaro::ByteSpan(data + 1, size - 1));
    return 0;
}
