#pragma once
// Where in a resource source something went wrong, and what.
#include <stdexcept>
#include <string>

namespace aiftool {

struct Location
{
    std::string file; // as the caller named it, or as an #include found it
    int line = 1;
    int column = 1;
};

struct SourceError
{
    Location where;
    std::string message;

    // "NAME.rss:12:5: error: message", as compilers say it.
    std::string text(const char *kind = "error") const;
};

// Thrown inside the reader, caught at its entry points.
struct SourceFailure
{
    SourceError error;
};

[[noreturn]] inline void failAt(const Location &where, std::string message)
{
    throw SourceFailure{SourceError{where, std::move(message)}};
}

} // namespace aiftool
