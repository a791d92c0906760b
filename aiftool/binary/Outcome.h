#pragma once
// A value, or the reason there is none, in words for the console: the format code's Result with
// a reason of aiftool's own.
#include "formats/Result.h"

#include <string>
#include <utility>

namespace aiftool {

struct Refusal
{
    std::string text;
};

template <class T> class Outcome : public formats::Result<T, Refusal>
{
public:
    using formats::Result<T, Refusal>::Result;
    static Outcome refused(std::string reason) { return Outcome(Refusal{std::move(reason)}); }
    const std::string &reason() const { return this->error().text; }
};

} // namespace aiftool
