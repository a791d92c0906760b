#include "FileIo.h"

namespace tessaro {

std::optional<std::string> writeWholeFile(const std::filesystem::path &path, ByteSpan bytes)
{
    const auto problem = symbian::writeWholeFile(path, bytes);
    if (!problem)
        return std::nullopt;
    switch (problem->code) {
    case symbian::ErrorCode::NotRegularFile: return std::string("это не обычный файл");
    case symbian::ErrorCode::WriteProtected: return std::string("файл защищён от записи");
    default: return problem->detail;
    }
}

} // namespace tessaro
