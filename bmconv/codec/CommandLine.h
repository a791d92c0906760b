#pragma once
// The converter's command line, as typed or read from a command file.
#include "Errors.h"
#include "Pixels.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bmconv {

// A command file: "//" starts a comment to the end of the line; tokens are separated by
// spaces, tabs, CR, LF and 0x1A. `lastTokenUnterminated` tells that the text ends inside a
// token (the SDK's converter then leaves that token out of its report; we do the same so
// that build logs compare equal).
std::vector<std::string> tokenizeCommandFile(std::string_view text, bool &lastTokenUnterminated);

// Asked by the parser whether a folder exists; tests hand in their own.
using FolderExists = std::function<bool(const std::string &folder)>;
bool folderExistsOnDisk(const std::string &folder);

// Options may start with '/', and so do absolute paths. An argument is taken as a path when it
// holds a second '/' and the folder before its last '/' exists ("/home/me/out.mbm"); otherwise
// it is an option as the SDK's converter reads it ("/hinc/x.mbg" is the header inc/x.mbg,
// "/c8img/a.bmp" the source img/a.bmp at c8). The file's own folder decides because a path
// whose folder is missing cannot be read or written anyway: taking it as an option costs at
// most the wording of the error.
bool isAbsolutePath(std::string_view argument, const FolderExists &exists);

// One source argument with its depth option read off the front: an optional 'c', one
// character, one more if it is a digit, and for c32 an optional 'a'.
struct SourceArgument
{
    std::string name; // for an invalid depth, what follows the characters the reader took
    Depth depth = Depth::Grey2;
    bool validDepth = true;
    bool multiBitmap = false; // /m: re-pack every bitmap of an existing file
};
SourceArgument parseSource(std::string_view argument, const FolderExists &exists = folderExistsOnDisk);
// The name the SDK's converter shows for a source whose depth option it cannot read.
std::string invalidOptionName(std::string_view argument);

enum class Action { Usage, CommandFile, Pack, Unpack, List };
enum class StoreType { FileStore, Rom, CompressedRom };

struct Invocation
{
    Action action = Action::Usage;
    Error error = Error::None; // an argument error found while parsing
    StoreType store = StoreType::FileStore;
    bool storeConflict = false; // /r and /s both given: the report ends after the store type
    bool uncompressed = false;
    bool quiet = false;
    std::optional<std::string> headerFile;  // may be given but empty
    bool headerRefused = false;             // /h given together with /m
    std::optional<std::string> paletteFile; // may be given but empty
    std::string target;                     // pack: the destination; unpack and list: the .mbm
    bool targetGiven = true;                // false: every argument was a global option
    std::vector<std::string> files;         // pack: source arguments as written; unpack: BMP names
    std::size_t reportedFiles = 0;          // how many of `files` the report names
    // The SDK's converter removes the global options it takes from its argument list; its report
    // goes on over the arguments after the destination, and where it meets a removed one its
    // output ends, right after the label "Bitmap file N\t: ". Ours stops there too.
    bool reportBreaks = false;
    // Unpack: the report names the file even without BMP names (options stood between -u and
    // the file, or the command came from a command file, as the SDK's converter counts them).
    bool reportNamesFile = false;
};

bool isOptionPrefix(char c);
// The command line as typed.
Invocation parseArguments(const std::vector<std::string> &args, const FolderExists &exists = folderExistsOnDisk);
// The tokens of a command file; the SDK's converter leaves an unterminated last token out of
// its count (it is packed but not reported, and ours also unpacks it).
Invocation parseCommandFile(const std::vector<std::string> &tokens, bool lastTokenUnterminated,
                            const FolderExists &exists = folderExistsOnDisk);

} // namespace bmconv
