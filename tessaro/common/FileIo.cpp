#include "FileIo.h"

namespace tessaro {

std::string WriteFailure::text(Language language) const
{
    switch (kind) {
    case Kind::NotRegularFile:
        return std::string(inLanguage(language, "это не обычный файл", "not a regular file"));
    case Kind::WriteProtected:
        return std::string(inLanguage(language, "файл защищён от записи", "the file is write-protected"));
    case Kind::System:
        break;
    }
    return systemText;
}

std::optional<WriteFailure> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes)
{
    const auto problem = formats::writeWholeFile(path, bytes);
    if (!problem)
        return std::nullopt;
    switch (problem->code) {
    case formats::ErrorCode::NotRegularFile:
        return WriteFailure{WriteFailure::Kind::NotRegularFile, {}};
    case formats::ErrorCode::WriteProtected:
        return WriteFailure{WriteFailure::Kind::WriteProtected, {}};
    default:
        return WriteFailure{WriteFailure::Kind::System, problem->detail};
    }
}

} // namespace tessaro
