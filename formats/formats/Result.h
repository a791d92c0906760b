#pragma once
// What the format code reports when it gives up. The programs turn these codes into their own
// messages and exit codes; nothing here is shown to a user as it is.
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace formats {

enum class ErrorCode {
    BadRleStream,   // stored data that does not expand to exactly the expected size
    NotRegularFile, // the destination exists and is a folder or a device
    WriteProtected, // the destination exists and may not be written
    SystemError,    // the system refused; `detail` holds its explanation
};

struct Error
{
    ErrorCode code;
    std::string detail; // the system's own words, where there are any
};

// A value or the reason there is none. Every reader and writer of the project returns one; the
// error type is the caller's layer's own (the format code's Error here, Tessaro's with its field
// and offset).
template <class T, class E = Error> class Result
{
public:
    Result(T value)
        : m_state(std::move(value))
    { }
    Result(E error)
        : m_state(std::move(error))
    { }
    Result(ErrorCode code)
        requires std::is_same_v<E, Error>
        : m_state(Error{code, {}})
    { }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const E &error() const { return std::get<1>(m_state); }

private:
    std::variant<T, E> m_state;
};

} // namespace formats
