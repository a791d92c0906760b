#pragma once
// Whole-file reading, and writing through a temporary file beside the destination that is
// renamed into place, so that the destination is either the old file or the complete new one.
#include "LittleEndian.h"
#include "Result.h"

#include <filesystem>
#include <optional>

namespace symbian {

std::optional<Bytes> readWholeFile(const std::filesystem::path &path);

// The bytes written under a fresh name beside `destination`; put in place only by commit(),
// and removed again when the object goes without being committed. Lets a run write several
// files and place them only once all of them are complete.
class StagedFile
{
public:
    StagedFile(std::filesystem::path destination, ByteSpan bytes);
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;
    ~StagedFile();

    // Why the bytes could not be written, or nothing when they were.
    const std::optional<Error> &problem() const { return m_problem; }
    bool written() const { return !m_problem; }
    // Renames the written file onto the destination; false (and a problem) when that fails.
    bool commit();

private:
    std::filesystem::path m_destination;
    std::filesystem::path m_temporary;
    std::optional<Error> m_problem;
    bool m_committed = false;
};

// Why a file could not be put at `path`: it exists and is not a regular file, or is
// write-protected. Nothing when it may be written.
std::optional<Error> destinationProblem(const std::filesystem::path &path);

// Refuses a destination that is not a regular file or is write-protected; otherwise stages
// and commits. On any error the destination is untouched.
std::optional<Error> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes);

} // namespace symbian
