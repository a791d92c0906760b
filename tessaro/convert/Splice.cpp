#include "Splice.h"

#include "../multibitmap/MultiBitmap.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tessaro {

namespace {

std::optional<std::uint32_t> parseNumber(std::string_view text)
{
    std::uint32_t value = 0;
    const char *end = text.data() + text.size();
    if (text.empty() || text.front() == '+' || text.front() == '-')
        return std::nullopt;
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value == 0)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::vector<NumberRange>> parseNumberList(std::string_view text)
{
    std::vector<NumberRange> list;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (comma != std::string_view::npos && text.empty())
            return std::nullopt; // a trailing comma leaves an empty item
        const std::size_t dash = item.find('-');
        const auto first = parseNumber(item.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : parseNumber(item.substr(dash + 1));
        if (!first || !last || *last < *first)
            return std::nullopt;
        list.push_back({*first, *last});
    }
    return list;
}

std::uint32_t highestNumber(const std::vector<NumberRange> &list)
{
    std::uint32_t highest = 0;
    for (const auto &range : list)
        highest = std::max(highest, range.last);
    return highest;
}

Result<Bytes> spliceRecords(const std::vector<Bytes> &original, const std::vector<Bytes> &packed,
                            const std::vector<NumberRange> &unchanged)
{
    if (original.size() != packed.size())
        return Error{ErrorCode::BitmapCount, Term::BitmapCount, 0};
    if (highestNumber(unchanged) > original.size())
        return Error{ErrorCode::OutOfRange, Field(Term::BitmapNumber, highestNumber(unchanged)), 0};

    std::vector<bool> keep(original.size(), false);
    for (const auto &range : unchanged)
        std::fill(keep.begin() + (range.first - 1), keep.begin() + range.last, true);
    std::vector<ByteSpan> records;
    records.reserve(original.size());
    for (std::size_t i = 0; i < original.size(); ++i)
        records.emplace_back(keep[i] ? original[i] : packed[i]);
    return writeMultiBitmap(records);
}

} // namespace tessaro
