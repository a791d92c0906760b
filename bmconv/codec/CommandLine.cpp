#include "CommandLine.h"

#include <cctype>

namespace mbm {

namespace {

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// A global option: '-' or '/' and a letter. A '/' argument holding a further '/' is a path.
bool isGlobalOption(const std::string& arg)
{
    if (arg.size() < 2 || !isOptionPrefix(arg[0]))
        return false;
    return arg[0] == '-' || arg.find('/', 1) == std::string::npos;
}

} // namespace

bool isOptionPrefix(char c) { return c == '/' || c == '-'; }

std::vector<std::string> tokenizeCommandFile(std::string_view text, bool& lastTokenUnterminated)
{
    std::vector<std::string> tokens;
    std::string current;
    lastTokenUnterminated = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            if (!current.empty())
                tokens.push_back(std::move(current));
            current.clear();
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
        tokens.push_back(std::move(current));
        lastTokenUnterminated = true;
    }
    return tokens;
}

SourceArgument parseSource(std::string_view arg)
{
    SourceArgument parsed;
    if (arg.empty() || !isOptionPrefix(arg[0])) {
        parsed.name = std::string(arg);
        return parsed;
    }
    std::size_t at = 1;
    if (at < arg.size() && arg[at] == 'm') {
        parsed.multiBitmap = true;
        parsed.name = std::string(arg.substr(at + 1));
        return parsed;
    }
    const bool colour = at < arg.size() && arg[at] == 'c';
    if (colour)
        ++at;
    std::string digits;
    if (at < arg.size())
        digits += arg[at++];
    if (at < arg.size() && std::isdigit(static_cast<unsigned char>(arg[at])))
        digits += arg[at++];
    bool alpha = false;
    if (colour && digits == "32" && at < arg.size() && arg[at] == 'a') {
        alpha = true;
        ++at;
    }
    parsed.name = std::string(arg.substr(std::min(at, arg.size())));
    parsed.validDepth = true;
    if (colour) {
        if (digits == "4") parsed.depth = Depth::Colour4;
        else if (digits == "8") parsed.depth = Depth::Colour8;
        else if (digits == "12") parsed.depth = Depth::Colour12;
        else if (digits == "16") parsed.depth = Depth::Colour16;
        else if (digits == "24") parsed.depth = Depth::Colour24;
        else if (digits == "32") parsed.depth = alpha ? Depth::Colour32Alpha : Depth::Colour32;
        else parsed.validDepth = false;
    } else {
        if (digits == "1") parsed.depth = Depth::Grey1;
        else if (digits == "2") parsed.depth = Depth::Grey2;
        else if (digits == "4") parsed.depth = Depth::Grey4;
        else if (digits == "8") parsed.depth = Depth::Grey8;
        else parsed.validDepth = false;
    }
    return parsed;
}

Invocation parseArguments(const std::vector<std::string>& args)
{
    Invocation inv;
    if (args.empty())
        return inv;
    if (args.size() == 1) {
        inv.action = Action::CommandFile;
        inv.target = args[0];
        return inv;
    }
    const std::string& first = args[0];
    if (first.size() == 2 && isOptionPrefix(first[0]) && lower(first[1]) == 'v') {
        inv.action = Action::List;
        inv.target = args[1];
        if (args.size() > 2)
            inv.error = Error::TooManyArguments;
        return inv;
    }
    std::size_t at = 0;
    if (first.size() == 2 && isOptionPrefix(first[0]) && lower(first[1]) == 'u') {
        inv.action = Action::Unpack;
        // A palette or quiet option may stand before the file, as the editor writes it.
        for (at = 1; at < args.size() && isGlobalOption(args[at]); ++at) {
            const char letter = lower(args[at][1]);
            if (letter == 'p')
                inv.paletteFile = args[at].substr(2);
            else if (letter == 'q')
                inv.quiet = true;
            else
                inv.error = Error::BadArgument;
        }
        if (at < args.size())
            inv.target = args[at++];
        inv.files.assign(args.begin() + std::ptrdiff_t(at), args.end());
        inv.reportedFiles = inv.files.size();
        return inv;
    }

    inv.action = Action::Pack;
    for (; at < args.size() && isGlobalOption(args[at]); ++at) {
        const std::string& arg = args[at];
        switch (lower(arg[1])) {
        case 'r': inv.store = StoreType::Rom; break;
        case 's': inv.store = StoreType::CompressedRom; break;
        case 'n': inv.uncompressed = true; break;
        case 'q': inv.quiet = true; break;
        case 'h': inv.headerFile = arg.substr(2); break;
        case 'p': inv.paletteFile = arg.substr(2); break;
        default: inv.error = Error::BadArgument; break;
        }
    }
    if (at >= args.size()) {
        inv.error = Error::BadArgument;
        return inv;
    }
    inv.target = args[at++];
    inv.files.assign(args.begin() + std::ptrdiff_t(at), args.end());
    inv.reportedFiles = inv.files.size();
    for (const std::string& file : inv.files) {
        if (file.size() >= 2 && isOptionPrefix(file[0]) && file[1] == 'm' && !inv.headerFile.empty()) {
            inv.headerRefused = true;
            inv.headerFile.clear();
        }
    }
    return inv;
}

} // namespace mbm
