#pragma once
// Errors of the readers and writers: a small code, the field that broke and where.
#include "Field.h"
#include "formats/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro {

enum class ErrorCode {
    Truncated,          // a field runs past the end of the file
    OutOfRange,         // an offset or size points outside the file
    BadUid,             // identifiers of another kind of file
    BadChecksum,        // identifiers do not match their checksum
    RomImage,           // multi-bitmap file in the ROM image layout
    BadCardinality,     // a count in the reserved form
    UnsupportedVersion, // capability or icon-file version we do not know
    Overlap,            // two streams share bytes
    DescriptorKind,     // 8-bit text where 16-bit is due, or the other way round
    BadText,            // compressed 16-bit text that does not decode
    BadBitmapHeader,    // a bitmap header breaking the record rules
    BadBitmapData,      // stored pixel data that does not expand to the bitmap's size
    TooWide,            // a picture too wide for the icon entry's 16-bit size
    TooLarge,           // the file to write would not fit 32-bit offsets
    BitmapCount,        // bitmaps to pack into a resource-based icon file differ in number from its own
};

struct Error
{
    ErrorCode code;
    Field field;        // what was being read
    std::size_t offset; // file offset of that field
};

// "what went wrong: field, offset N" for the console.
std::string_view errorMessage(ErrorCode code, Language language);
std::string describe(const Error &error, Language language);

// Thrown inside the readers and caught at their public entry points, which return Result.
struct Failure
{
    Error error;
};

[[noreturn]] inline void fail(ErrorCode code, const Field &field, std::size_t offset)
{
    throw Failure{Error{code, field, offset}};
}

template <class T> using Result = formats::Result<T, Error>;

// Runs a reader that throws Failure and turns the outcome into a Result.
template <class F> auto catchFailure(F &&reader) -> Result<decltype(reader())>
{
    try {
        return reader();
    } catch (const Failure &failure) {
        return failure.error;
    }
}

} // namespace tessaro
