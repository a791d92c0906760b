#pragma once
// Whole-file reading (read-only) and writing (a temporary file renamed into place, so the
// destination is either the old file or the complete new one).
#include "Bytes.h"

#include "symbian/WholeFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace tessaro {

using symbian::readWholeFile;

// Returns an explanation when the file could not be written; the destination is then untouched.
std::optional<std::string> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes);

} // namespace tessaro
