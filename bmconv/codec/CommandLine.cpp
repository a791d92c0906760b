#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace bmconv {

namespace {

// '\x1a' is the old DOS end-of-file mark; as a separator it ends a token instead of becoming part
// of it.
bool isSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a';
}

char lower(char c)
{
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// '-' or '/' and at least one more character, and not an absolute path.
bool isOption(std::string_view arg, const FolderExists &exists)
{
    return arg.size() >= 2 && isOptionPrefix(arg[0]) && !isAbsolutePath(arg, exists);
}

// The global options the pack scan skips; any other option-looking argument is the destination.
bool isPackOption(char letter)
{
    return letter == 'r' || letter == 's' || letter == 'n' || letter == 'h' || letter == 'q' || letter == 'p';
}

} // namespace

bool isOptionPrefix(char c)
{
    return c == '/' || c == '-';
}

// The depth reader takes, in order: the option character; a lower-case 'c' if one follows; one
// character, whatever it is, as the first digit; one more if that next one is '2', '4' or '6'
// (12, 16, 24, 32); one more if that next one is 'a'. What follows is the name shown:
// "-C8k.bmp" shows "8k.bmp", "/c10x.bmp" "0x.bmp", "-16q.bmp" "q.bmp", "-2ab.bmp" "b.bmp".
std::string invalidOptionName(std::string_view arg)
{
    std::size_t at = 1;
    if (at < arg.size() && arg[at] == 'c')
        ++at;
    if (at < arg.size())
        ++at;
    if (at < arg.size() && (arg[at] == '2' || arg[at] == '4' || arg[at] == '6'))
        ++at;
    if (at < arg.size() && arg[at] == 'a')
        ++at;
    return std::string(arg.substr(std::min(at, arg.size())));
}

bool folderExistsOnDisk(const std::string &folder)
{
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

// The folder decides: "/c8/a.bmp" is a path when "/c8" exists and an option otherwise. With the
// leading slash alone, as in "/a.bmp", the argument never counts as a path.
bool isAbsolutePath(std::string_view arg, const FolderExists &exists)
{
    if (arg.empty() || arg[0] != '/')
        return false;
    const auto lastSlash = arg.find_last_of('/');
    if (lastSlash == 0)
        return false;
    // "//name" names a file in the root folder.
    return exists(std::string(arg.substr(0, lastSlash == 1 ? 1 : lastSlash)));
}

std::vector<std::string> tokenizeCommandFile(std::string_view text, bool &lastTokenUnterminated)
{
    std::vector<std::string> tokens;
    std::string current;
    lastTokenUnterminated = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A comment can begin in the middle of a token: "a.bmp//note" yields "a.bmp".
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            if (!current.empty())
                tokens.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is cleared before it is filled
            // again.
            current.clear();
            // Stops on the line end, which the outer loop then steps over; the token before the
            // comment has been stored already.
            while (i < text.size() && text[i] != '\n' && text[i] != '\r')
                ++i;
            continue;
        }
        if (isSeparator(c)) {
            if (!current.empty())
                tokens.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        // Reached only when the text ends right after a token, with no separator or comment; run
        // uses the flag to shorten its file list.
        tokens.push_back(std::move(current));
        lastTokenUnterminated = true;
    }
    return tokens;
}

SourceArgument parseSource(std::string_view arg, const FolderExists &exists)
{
    SourceArgument parsed;
    if (arg.empty() || !isOptionPrefix(arg[0]) || isAbsolutePath(arg, exists)) {
        parsed.name = std::string(arg);
        return parsed;
    }
    std::size_t at = 1;
    // The letters m, c and a are matched in lower case only, unlike the global options, which
    // parseArguments lowers first.
    if (at < arg.size() && arg[at] == 'm') {
        parsed.multiBitmap = true;
        parsed.name = std::string(arg.substr(at + 1));
        return parsed;
    }
    const bool colour = at < arg.size() && arg[at] == 'c';
    if (colour)
        ++at;
    std::string digits;
    // The first character is taken whatever it is, a second only if it is a digit. "/c8a.bmp"
    // gives 8 and "a.bmp", but in "/82.bmp" the name's digit joins the depth, and 82 is invalid.
    if (at < arg.size())
        digits += arg[at++];
    if (at < arg.size() && std::isdigit(static_cast<unsigned char>(arg[at])))
        digits += arg[at++];
    bool alpha = false;
    // An 'a' right after colour 32 belongs to the option, even where a name was meant:
    // "/c32apple.bmp" asks for alpha and names "pple.bmp".
    if (colour && digits == "32" && at < arg.size() && arg[at] == 'a') {
        alpha = true;
        ++at;
    }
    parsed.name = std::string(arg.substr(std::min(at, arg.size())));
    parsed.validDepth = true;
    if (colour) {
        if (digits == "4")
            parsed.depth = Depth::Colour4;
        else if (digits == "8")
            parsed.depth = Depth::Colour8;
        else if (digits == "12")
            parsed.depth = Depth::Colour12;
        else if (digits == "16")
            parsed.depth = Depth::Colour16;
        else if (digits == "24")
            parsed.depth = Depth::Colour24;
        else if (digits == "32")
            parsed.depth = alpha ? Depth::Colour32Alpha : Depth::Colour32;
        else
            parsed.validDepth = false;
    } else {
        if (digits == "1")
            parsed.depth = Depth::Grey1;
        else if (digits == "2")
            parsed.depth = Depth::Grey2;
        else if (digits == "4")
            parsed.depth = Depth::Grey4;
        else if (digits == "8")
            parsed.depth = Depth::Grey8;
        else
            parsed.validDepth = false;
    }
    // The name is cut afresh from the whole argument, since the report shows an invalid option by
    // a different rule from the one used above.
    if (!parsed.validDepth)
        parsed.name = invalidOptionName(arg);
    return parsed;
}

namespace {

// The pack scan takes '-' or '/' with anything after it, or alone, as an option, unless it is an
// absolute path.
bool looksLikeOption(std::string_view arg, const FolderExists &exists)
{
    return !arg.empty() && isOptionPrefix(arg[0]) && !isAbsolutePath(arg, exists);
}

char optionLetter(std::string_view arg)
{
    return arg.size() > 1 ? lower(arg[1]) : '\0';
}

// `counted`: how many of the arguments the SDK's converter counts for its report.
Invocation parse(const std::vector<std::string> &args, std::size_t counted, bool fromFile, const FolderExists &exists)
{
    Invocation inv;
    if (args.empty())
        return inv;
    if (args.size() == 1 && !fromFile) {
        inv.action = Action::CommandFile;
        inv.target = args[0];
        return inv;
    }
    const std::string &first = args[0];
    if (first.size() == 2 && isOptionPrefix(first[0]) && lower(first[1]) == 'v') {
        inv.action = Action::List;
        if (args.size() > 1)
            inv.target = args[1];
        if (args.size() > 2)
            inv.error = Error::TooManyArguments;
        return inv;
    }
    if (first.size() == 2 && isOptionPrefix(first[0]) && lower(first[1]) == 'u') {
        inv.action = Action::Unpack;
        std::size_t at = 1;
        // A palette or quiet option may stand before the file, as the editor writes it.
        for (; at < args.size() && isOption(args[at], exists); ++at) {
            const char letter = lower(args[at][1]);
            if (letter == 'p')
                inv.paletteFile = args[at].substr(2);
            else if (letter == 'q')
                inv.quiet = true;
            else
                inv.error = Error::BadArgument;
        }
        const bool named = at < args.size();
        if (named)
            inv.target = args[at++];
        inv.reportNamesFile = named && (at > 2 || fromFile);
        inv.files.assign(args.begin() + std::ptrdiff_t(at), args.end());
        inv.reportedFiles = std::min(inv.files.size(), counted > at ? counted - at : 0);
        return inv;
    }

    // The SDK's converter scans the global options up to the first argument that is no option,
    // removing those it knows and keeping any other option-looking argument in its place.
    inv.action = Action::Pack;
    std::vector<bool> removed(args.size(), false);
    for (std::size_t at = 0; at < args.size() && looksLikeOption(args[at], exists); ++at) {
        const std::string &arg = args[at];
        const char letter = optionLetter(arg);
        if (!isPackOption(letter))
            continue;
        removed[at] = true;
        switch (letter) {
        case 'r':
        case 's': {
            const StoreType store = letter == 'r' ? StoreType::Rom : StoreType::CompressedRom;
            if (inv.store != StoreType::FileStore && inv.store != store) {
                // The SDK's converter stops here, keeping the first store type for its report.
                inv.error = Error::TooManyArguments;
                inv.storeConflict = true;
                return inv;
            }
            inv.store = store;
            break;
        }
        case 'n':
            inv.uncompressed = true;
            break;
        case 'q':
            inv.quiet = true;
            break;
        case 'h':
            inv.headerFile = arg.substr(2);
            break;
        default:
            inv.paletteFile = arg.substr(2);
            break;
        }
    }
    // The destination is the first argument left; the sources follow it up to the next removed
    // one. With every argument removed there is no destination, and no source.
    std::size_t destination = 0;
    while (destination < args.size() && removed[destination])
        ++destination;
    if (destination == args.size()) {
        inv.targetGiven = false;
        destination = 0;
    } else {
        inv.target = args[destination];
    }
    const std::size_t firstSource = destination + 1;
    std::size_t end = firstSource;
    while (end < args.size() && !removed[end])
        ++end;
    if (firstSource < end)
        inv.files.assign(args.begin() + std::ptrdiff_t(firstSource), args.begin() + std::ptrdiff_t(end));
    // The report goes over every counted argument after the destination.
    const std::size_t listed = counted > firstSource ? counted - firstSource : 0;
    inv.reportedFiles = std::min(listed, inv.files.size());
    inv.reportBreaks = listed > inv.files.size();
    for (const std::string &file : inv.files) {
        if (inv.headerFile && !inv.headerFile->empty() && parseSource(file, exists).multiBitmap) {
            inv.headerRefused = true;
            inv.headerFile.reset();
        }
    }
    return inv;
}

} // namespace

Invocation parseArguments(const std::vector<std::string> &args, const FolderExists &exists)
{
    return parse(args, args.size(), false, exists);
}

Invocation parseCommandFile(const std::vector<std::string> &tokens, bool lastTokenUnterminated,
                            const FolderExists &exists)
{
    return parse(tokens, tokens.size() - (lastTokenUnterminated && !tokens.empty() ? 1 : 0), true, exists);
}

} // namespace bmconv
