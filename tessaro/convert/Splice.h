#pragma once
// A multi-bitmap file put together from two: the bitmaps the user left alone come from the
// file as it was opened, the others from the file the bitmap converter packed anew.
#include "../common/Bytes.h"
#include "../common/Error.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tessaro {

// Bitmap numbers from 1, as the console counts them: "3" or a range "2-5".
struct NumberRange
{
    std::uint32_t first;
    std::uint32_t last;
};

// A comma-separated list of numbers and ranges, e.g. "1,3-5,8"; nullopt when malformed (not a
// number, 0, a range running backwards, a number beyond 32 bits, an empty item).
std::optional<std::vector<NumberRange>> parseNumberList(std::string_view text);

// The highest number the list names, 0 for an empty list.
std::uint32_t highestNumber(const std::vector<NumberRange> &list);

// Record i (from 0) of the result is original[i] when the list names i + 1, else packed[i];
// written as a file store laid out as the SDK tools write it. BitmapCount when the two differ in
// number, OutOfRange when the list names a bitmap beyond them.
Result<Bytes> spliceRecords(const std::vector<Bytes> &original, const std::vector<Bytes> &packed,
                            const std::vector<NumberRange> &unchanged);

} // namespace tessaro
