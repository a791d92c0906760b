#pragma once
// The converter's error codes: the numbers are the program's exit codes and the texts its
// console messages, so both stay exactly as users' build scripts expect them.
#include <string_view>
#include <utility>

namespace bmconv {

enum class Error {
    None = 0,
    OutOfMemory = 1,
    BadArgument = 2,
    FileNotFound = 3,
    BadSource = 4,
    BadDestination = 5,
    BadCommandFile = 6,
    SourceTargetMismatch = 7,
    TooManyArguments = 8,
    UnknownCompression = 9,
    CompressionError = 10,
    DecompressionError = 11,
    InvalidBitmapMode = 12,
    BadPaletteFile = 13,
    PalettesNotSupported = 14,
    AlphaFileMissing = 15,
    AlphaSizeMismatch = 16,
    AlphaNotEightBit = 17,
};

std::string_view message(Error error);

inline int exitCode(Error error)
{
    return static_cast<int>(error);
}

// A value or the reason there is none.
template <class T> struct Result
{
    T value{};
    Error error = Error::None;

    Result() = default;
    Result(T v)
        : value(std::move(v))
    { }
    Result(Error e)
        : error(e)
    { }
    bool ok() const { return error == Error::None; }
};

} // namespace bmconv
