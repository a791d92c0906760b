#include "FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

namespace tessaro {

namespace {

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

WriteFailure systemFailure(std::string text)
{
    return {WriteFailure::Kind::System, std::move(text)};
}

WriteFailure systemFailure(int error)
{
    return systemFailure(std::generic_category().message(error));
}

} // namespace

std::string WriteFailure::text(Language language) const
{
    switch (kind) {
    case Kind::NotRegularFile: return std::string(inLanguage(language, "это не обычный файл", "not a regular file"));
    case Kind::WriteProtected: return std::string(inLanguage(language, "файл защищён от записи", "the file is write-protected"));
    case Kind::System: break;
    }
    return systemText;
}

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

std::optional<WriteFailure> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status))
            return WriteFailure{WriteFailure::Kind::NotRegularFile, {}};
        if ((status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none)
            return WriteFailure{WriteFailure::Kind::WriteProtected, {}};
    }

    // A fresh name beside the destination, so that the rename stays inside one file system.
    std::random_device seed;
    std::mt19937_64 random(seed());
    std::filesystem::path temporary;
    FilePtr file;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = path;
        temporary += ".tmp" + std::to_string(random() % 1000000000u);
        errno = 0;
        file.reset(std::fopen(temporary.c_str(), "wbx"));
        if (!file && errno != EEXIST)
            break;
    }
    if (!file)
        return systemFailure(errno);

    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file.release()) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        std::filesystem::remove(temporary, ec);
        return systemFailure(!written ? writeError : closeError);
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return systemFailure(ec.message());
    }
    return std::nullopt;
}

} // namespace tessaro
