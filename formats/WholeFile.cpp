#include "formats/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <system_error>

namespace formats {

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

namespace {

// Writes all of `bytes` at the descriptor's position, or at `offset` when one is given.
int writeAll(int descriptor, ByteSpan bytes, std::optional<std::uint64_t> offset = std::nullopt)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = offset ? ::pwrite(descriptor, bytes.data() + done, bytes.size() - done, off_t(*offset + done))
                                 : ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += std::size_t(n);
    }
    return 0;
}

} // namespace

StagedFile::StagedFile(std::filesystem::path destination)
    : m_destination(std::move(destination))
{
    // A fresh name beside the destination, so that the rename stays inside one file system;
    // created exclusively, so that it never takes over somebody else's file.
    // Seeded once per thread: asking the system for entropy costs more than writing a small file.
    thread_local std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 16 && m_descriptor < 0; ++attempt) {
        m_temporary = m_destination;
        m_temporary += ".tmp" + std::to_string(random() % 1000000000u);
        m_descriptor = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_descriptor < 0 && errno != EEXIST)
            break;
    }
    if (m_descriptor < 0) {
        m_problem = systemError(errno);
        m_temporary.clear();
    }
}

StagedFile::StagedFile(std::filesystem::path destination, ByteSpan bytes)
    : StagedFile(std::move(destination))
{
    append(bytes);
}

void StagedFile::fail(int error)
{
    if (!m_problem)
        m_problem = systemError(error);
}

bool StagedFile::append(ByteSpan bytes)
{
    if (m_problem)
        return false;
    if (const int error = writeAll(m_descriptor, bytes))
        fail(error);
    return !m_problem;
}

bool StagedFile::writeAt(std::uint64_t offset, ByteSpan bytes)
{
    if (m_problem)
        return false;
    if (const int error = writeAll(m_descriptor, bytes, offset))
        fail(error);
    return !m_problem;
}

StagedFile::~StagedFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    std::error_code ignored;
    if (!m_committed && !m_temporary.empty())
        std::filesystem::remove(m_temporary, ignored);
}

bool StagedFile::commit()
{
    if (m_descriptor >= 0) {
        if (::close(m_descriptor) != 0)
            fail(errno);
        m_descriptor = -1;
    }
    if (m_problem)
        return false;
    std::error_code ec;
    std::filesystem::rename(m_temporary, m_destination, ec);
    if (ec)
        m_problem = Error{ErrorCode::SystemError, ec.message()};
    m_committed = !ec;
    return m_committed;
}

std::optional<Error> writeNewOrReplace(const std::filesystem::path &path, ByteSpan bytes)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno != EEXIST)
            return systemError(errno);
        StagedFile staged(path, bytes);
        if (!staged.commit())
            return staged.problem();
        return std::nullopt;
    }
    int error = writeAll(descriptor, bytes);
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0)
        return std::nullopt;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return systemError(error);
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

} // namespace formats
