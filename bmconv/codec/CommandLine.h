#pragma once
// The converter's command line, as typed or read from a command file.
#include "Errors.h"
#include "Pixels.h"

#include <string>
#include <string_view>
#include <vector>

namespace mbm {

// A command file: "//" starts a comment to the end of the line; tokens are separated by
// spaces, tabs, CR, LF and 0x1A. `lastTokenUnterminated` tells that the text ends inside a
// token (the SDK's converter then leaves that token out of its report; we do the same so
// that build logs compare equal).
std::vector<std::string> tokenizeCommandFile(std::string_view text, bool& lastTokenUnterminated);

// One source argument with its depth option read off the front: an optional 'c', one
// character, one more if it is a digit, and for c32 an optional 'a'.
struct SourceArgument {
    std::string name;
    Depth depth = Depth::Grey2;
    bool validDepth = true;
    bool multiBitmap = false; // /m: re-pack every bitmap of an existing file
};
SourceArgument parseSource(std::string_view argument);

enum class Action { Usage, CommandFile, Pack, Unpack, List };
enum class StoreType { FileStore, Rom, CompressedRom };

struct Invocation {
    Action action = Action::Usage;
    Error error = Error::None; // an argument error found while parsing
    StoreType store = StoreType::FileStore;
    bool uncompressed = false;
    bool quiet = false;
    std::string headerFile;
    bool headerRefused = false; // /h given together with /m
    std::string paletteFile;
    std::string target;             // pack: the destination; unpack and list: the .mbm
    std::vector<std::string> files; // pack: source arguments as written; unpack: BMP names
    std::size_t reportedFiles = 0;  // how many of `files` the report names
};

bool isOptionPrefix(char c);
Invocation parseArguments(const std::vector<std::string>& args);

} // namespace mbm
