#include "Descriptor.h"

#include "../common/FileStore.h"
#include "formats/CompressedUnicode.h"

namespace tessaro {

void skipCompressedUnicode(Cursor &cursor, std::uint64_t units, const Field &field)
{
    const auto expanded = formats::expandCompressedUnicode(cursor.upToEnd(), cursor.pos(), units);
    switch (expanded.problem) {
    case formats::UnicodeExpansion::Problem::None:
        break;
    case formats::UnicodeExpansion::Problem::Truncated:
        fail(ErrorCode::Truncated, field, expanded.problemAt);
    case formats::UnicodeExpansion::Problem::BadTag:
        fail(ErrorCode::BadText, field, expanded.problemAt);
    }
    cursor.skip(expanded.end - cursor.pos(), field);
}

void skipDescriptor(Cursor &cursor, TextWidth expected, const Field &field)
{
    const std::size_t at = cursor.pos();
    const std::uint32_t header = readCardinality(cursor, field);
    const TextWidth width = (header & 1) ? TextWidth::Narrow : TextWidth::Wide;
    if (width != expected)
        fail(ErrorCode::DescriptorKind, field, at);
    const std::uint32_t length = header >> 1;
    if (width == TextWidth::Narrow)
        cursor.skip(length, field);
    else
        skipCompressedUnicode(cursor, length, field);
}

} // namespace tessaro
