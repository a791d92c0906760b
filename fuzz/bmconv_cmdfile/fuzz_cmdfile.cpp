// The command-file reader and the argument parser on arbitrary text.
#include "CommandLine.h"

#include <cstdlib>
#include <string_view>

namespace {

// A fixed set of folders, so that a run does not depend on the machine's disk.
bool someFoldersExist(const std::string &folder)
{
    return folder == "/" || folder == "/tmp";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    bool unterminated = false;
    const auto tokens = bmconv::tokenizeCommandFile(text, unterminated);
    for (const auto &token : tokens) {
        if (token.empty())
            std::abort();
        const bmconv::SourceArgument parsed = bmconv::parseSource(token, someFoldersExist);
        if (parsed.name.size() > token.size())
            std::abort();
    }
    const bmconv::Invocation inv = bmconv::parseCommandFile(tokens, unterminated, someFoldersExist);
    if (inv.reportedFiles > inv.files.size())
        std::abort();
    if (inv.storeConflict && inv.error != bmconv::Error::TooManyArguments)
        std::abort();
    return 0;
}
