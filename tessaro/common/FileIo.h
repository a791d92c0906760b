#pragma once
// Whole-file reading (read-only) and writing (a temporary file renamed into place, so the
// destination is either the old file or the complete new one).
#include "Bytes.h"
#include "Language.h"

#include "formats/WholeFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessaro {

using formats::readWholeFile;

// Why a file could not be written.
struct WriteFailure
{
    enum class Kind { NotRegularFile, WriteProtected, System } kind;
    std::string systemText; // the system's own explanation, for Kind::System

    std::string text(Language language) const;
};

// Returns the reason when the file could not be written; the destination is then untouched.
std::optional<WriteFailure> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes);

} // namespace tessaro
