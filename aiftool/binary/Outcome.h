#pragma once
// A value, or the reason there is none, in words for the console.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace aiftool {

template <class T> class Outcome
{
public:
    Outcome(T value)
        : m_state(std::move(value))
    { }
    static Outcome refused(std::string reason) { return Outcome(Reason{std::move(reason)}); }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const std::string &reason() const { return std::get<1>(m_state).text; }

private:
    struct Reason
    {
        std::string text;
    };
    explicit Outcome(Reason reason)
        : m_state(std::move(reason))
    { }
    std::variant<T, Reason> m_state;
};

} // namespace aiftool
