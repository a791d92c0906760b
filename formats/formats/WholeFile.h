#pragma once
// Whole-file reading, and writing through a temporary file beside the destination that is
// renamed into place, so that the destination is either the old file or the complete new one.
#include "LittleEndian.h"
#include "Result.h"

#include <filesystem>
#include <optional>

namespace formats {

std::optional<Bytes> readWholeFile(const std::filesystem::path &path);

// The bytes written under a fresh name beside `destination`; put in place only by commit(),
// and removed again when the object goes without being committed. Lets a run write several
// files and place them only once all of them are complete.
class StagedFile
{
public:
    // Opens the fresh file, to be filled by append() and writeAt().
    explicit StagedFile(std::filesystem::path destination);
    // Opens it and writes `bytes`.
    StagedFile(std::filesystem::path destination, ByteSpan bytes);
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;
    ~StagedFile();

    // Adds bytes at the end; false (and a problem) when the system refuses.
    bool append(ByteSpan bytes);
    // Overwrites bytes already written, at `offset` from the start.
    bool writeAt(std::uint64_t offset, ByteSpan bytes);

    // Why the bytes could not be written, or nothing when they were.
    const std::optional<Error> &problem() const { return m_problem; }
    bool written() const { return !m_problem; }
    // Closes the file and renames it onto the destination; false (and a problem) when that fails.
    bool commit();

private:
    void fail(int error);

    std::filesystem::path m_destination;
    std::filesystem::path m_temporary;
    std::optional<Error> m_problem;
    int m_descriptor = -1;
    bool m_committed = false;
};

// Why a file could not be put at `path`: it exists and is not a regular file, or is
// write-protected. Nothing when it may be written.
std::optional<Error> destinationProblem(const std::filesystem::path &path);

// Refuses a destination that is not a regular file or is write-protected; otherwise stages
// and commits. On any error the destination is untouched.
std::optional<Error> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes);

// A destination that does not exist yet is created and written in place (and removed again if
// that fails); an existing one is replaced through a staged file. Either way the destination is
// never left half-written, and a new file costs no rename.
std::optional<Error> writeNewOrReplace(const std::filesystem::path &path, ByteSpan bytes);

} // namespace formats
