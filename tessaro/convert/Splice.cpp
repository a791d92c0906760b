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
        const std::size_t equals = item.find('=');
        const std::string_view numbers = item.substr(0, equals);
        const std::size_t dash = numbers.find('-');
        const auto first = parseNumber(numbers.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : parseNumber(numbers.substr(dash + 1));
        if (!first || !last || *last < *first)
            return std::nullopt;
        NumberRange range{*first, *last};
        if (equals != std::string_view::npos) {
            range.from = parseNumber(item.substr(equals + 1));
            if (!range.from)
                return std::nullopt;
        }
        list.push_back(range);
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

std::uint64_t highestSource(const std::vector<NumberRange> &list)
{
    std::uint64_t highest = 0;
    for (const auto &range : list)
        highest = std::max(highest, std::uint64_t(range.from.value_or(range.first)) + (range.last - range.first));
    return highest;
}

bool movesBitmaps(const std::vector<NumberRange> &list)
{
    return std::any_of(list.begin(), list.end(), [](const NumberRange &range) { return range.from.has_value(); });
}

Result<Bytes> spliceRecords(const std::vector<Bytes> &original, const std::vector<Bytes> &packed,
                            const std::vector<NumberRange> &unchanged)
{
    if (original.size() != packed.size() && !movesBitmaps(unchanged))
        return Error{ErrorCode::BitmapCount, Term::BitmapCount, 0};
    if (highestNumber(unchanged) > packed.size())
        return Error{ErrorCode::OutOfRange, Field(Term::BitmapNumber, highestNumber(unchanged)), 0};
    if (highestSource(unchanged) > original.size())
        return Error{ErrorCode::OutOfRange, Field(Term::BitmapNumber, highestSource(unchanged)), 0};

    std::vector<ByteSpan> records(packed.begin(), packed.end());
    for (const auto &range : unchanged) {
        const std::uint32_t from = range.from.value_or(range.first);
        for (std::uint64_t n = range.first; n <= range.last; ++n)
            records[n - 1] = original[from - 1 + (n - range.first)];
    }
    return writeMultiBitmap(records);
}

} // namespace tessaro
