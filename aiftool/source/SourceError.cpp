#include "SourceError.h"

namespace aiftool {

std::string SourceError::text(const char *kind) const
{
    std::string out = where.file;
    if (where.line > 0)
        out += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
    return out + ": " + kind + ": " + message;
}

} // namespace aiftool
