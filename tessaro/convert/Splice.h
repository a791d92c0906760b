#pragma once
// A multi-bitmap file put together from two: the bitmaps the user left alone come from the
// file as it was opened, the others from the file the bitmap converter packed anew.
#include "../common/Bytes.h"
#include "../common/Error.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tessaro {

// Bitmap numbers from 1, as the console counts them: "3" or a range "2-5", and where in the opened
// file they come from: the same numbers, or with "=M" the run starting at bitmap M ("5-6=9": 9
// and 10), for a file whose icons were added, removed or moved since it was opened.
struct NumberRange
{
    std::uint32_t first;
    std::uint32_t last;
    std::optional<std::uint32_t> from = std::nullopt; // nullopt: first
};

// A comma-separated list of numbers and ranges, each with an optional "=M", e.g. "1,3-5,8=2";
// nullopt when malformed (not a number, 0, a range running backwards, a number beyond 32 bits, an
// empty item).
std::optional<std::vector<NumberRange>> parseNumberList(std::string_view text);

// The highest number the list names, 0 for an empty list.
std::uint32_t highestNumber(const std::vector<NumberRange> &list);
// The highest number of the opened file the list takes a bitmap from, 0 for an empty list.
std::uint64_t highestSource(const std::vector<NumberRange> &list);
// The list says where a bitmap comes from ("=M"): the files may then differ in number.
bool movesBitmaps(const std::vector<NumberRange> &list);

// Record i (from 0) of the result is the original record the list takes for number i + 1, else
// packed[i]; written as a file store laid out as the SDK tools write it. The result has as many
// records as packed. BitmapCount when the two differ in number and the list moves none,
// OutOfRange when the list names a bitmap beyond either.
Result<Bytes> spliceRecords(const std::vector<Bytes> &original, const std::vector<Bytes> &packed,
                            const std::vector<NumberRange> &unchanged);

} // namespace tessaro
