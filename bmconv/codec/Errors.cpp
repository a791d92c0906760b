#include "Errors.h"

namespace bmconv {

std::string_view message(Error error)
{
    switch (error) {
    case Error::None:
        return "Success.";
    case Error::OutOfMemory:
        return "Out of memory.";
    case Error::BadArgument:
        return "Bad argument.";
    case Error::FileNotFound:
        return "File does not exist";
    case Error::BadSource:
        return "Bad source file(s).";
    case Error::BadDestination:
        return "Bad destination file(s).";
    case Error::BadCommandFile:
        return "Bad command file.";
    case Error::SourceTargetMismatch:
        return "Number of sources/targets mismatch.";
    case Error::TooManyArguments:
        return "Too many arguments.";
    case Error::UnknownCompression:
        return "Unknown source compression type.";
    case Error::CompressionError:
        return "Compression error.";
    case Error::DecompressionError:
        return "Decompression error.";
    case Error::InvalidBitmapMode:
        return "Invalid bitmap mode specified.";
    case Error::BadPaletteFile:
        return "Bad palette file.";
    case Error::PalettesNotSupported:
        return "Palettes not supported";
    case Error::AlphaFileMissing:
        return "Alpha bitmap file does not exist";
    case Error::AlphaSizeMismatch:
        return "Alpha channel bitmap's dimensions don't match pixel bitmap's dimensions.";
    case Error::AlphaNotEightBit:
        return "Alpha channel bitmap must be 8bpp.";
    }
    return "Bad argument.";
}

} // namespace bmconv
