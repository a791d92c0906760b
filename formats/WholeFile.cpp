#include "symbian/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace symbian {

namespace {

struct FileCloser
{
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

Error systemError(int error)
{
    return Error{ErrorCode::SystemError, std::generic_category().message(error)};
}

} // namespace

std::optional<Bytes> readWholeFile(const std::filesystem::path &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    Bytes bytes;
    std::uint8_t buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

StagedFile::StagedFile(std::filesystem::path destination, ByteSpan bytes)
    : m_destination(std::move(destination))
{
    // A fresh name beside the destination, so that the rename stays inside one file system;
    // created exclusively, so that it never takes over somebody else's file.
    // Seeded once per thread: asking the system for entropy costs more than writing a small file.
    thread_local std::mt19937_64 random(std::random_device{}());
    FilePtr file;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        m_temporary = m_destination;
        m_temporary += ".tmp" + std::to_string(random() % 1000000000u);
        errno = 0;
        file.reset(std::fopen(m_temporary.c_str(), "wbx"));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file) {
        m_problem = systemError(errno);
        m_temporary.clear();
        return;
    }
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    const int closeError = errno;
    if (!written || !closed)
        m_problem = systemError(!written ? writeError : closeError);
}

StagedFile::~StagedFile()
{
    std::error_code ignored;
    if (!m_committed && !m_temporary.empty())
        std::filesystem::remove(m_temporary, ignored);
}

bool StagedFile::commit()
{
    if (m_problem)
        return false;
    std::error_code ec;
    std::filesystem::rename(m_temporary, m_destination, ec);
    if (ec)
        m_problem = Error{ErrorCode::SystemError, ec.message()};
    m_committed = !ec;
    return m_committed;
}

std::optional<Error> destinationProblem(const std::filesystem::path &path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status))
            return Error{ErrorCode::NotRegularFile, {}};
        if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
            return Error{ErrorCode::WriteProtected, {}};
    }
    return std::nullopt;
}

std::optional<Error> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes)
{
    if (auto problem = destinationProblem(path))
        return problem;
    StagedFile staged(path, bytes);
    if (!staged.commit())
        return staged.problem();
    return std::nullopt;
}

} // namespace symbian
