#include "FileNames.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace fs = std::filesystem;

namespace bmconv {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string> splitParts(std::string_view name)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(std::move(current));
    return parts;
}

// The entry of `folder` called `part`: exactly, or else the one whose name differs only in case.
std::optional<fs::path> findEntry(const fs::path &folder, const std::string &part)
{
    std::error_code ec;
    if (part.empty() || part == "." || part == "..")
        return folder / part;
    if (fs::exists(folder / part, ec))
        return folder / part;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (sameIgnoringCase(entry, part))
            return folder / entry;
    }
    return std::nullopt;
}

// Resolves every folder part; the last part is returned unresolved in `leaf`.
std::optional<fs::path> findFolder(const std::vector<std::string> &parts)
{
    fs::path folder;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i == 0 && parts[0].empty()) {
            folder = "/";
            continue;
        }
        auto next = findEntry(folder, parts[i]);
        std::error_code ec;
        if (!next || !fs::is_directory(*next, ec))
            return std::nullopt;
        folder = *next;
    }
    return folder;
}

std::string capitalised(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(out[i]))
                                          : std::tolower(static_cast<unsigned char>(out[i])));
    return out;
}

std::string baseName(std::string_view name)
{
    const auto slash = name.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const auto dot = base.find_last_of('.');
    return std::string(dot == std::string_view::npos ? base : base.substr(0, dot));
}

} // namespace

std::optional<fs::path> findExisting(std::string_view name)
{
    std::error_code ec;
    if (name.empty())
        return std::nullopt;
    const fs::path exact{std::string(name)};
    if (fs::is_regular_file(exact, ec))
        return exact;
    const auto parts = splitParts(name);
    const auto folder = findFolder(parts);
    if (!folder)
        return std::nullopt;
    const auto file = findEntry(*folder, parts.back());
    if (!file || !fs::is_regular_file(*file, ec))
        return std::nullopt;
    return file;
}

fs::path outputPath(std::string_view name)
{
    const auto parts = splitParts(name);
    const auto folder = findFolder(parts);
    if (!folder)
        return fs::path(std::string(name));
    std::error_code ec;
    if (const auto existing = findEntry(*folder, parts.back()); existing && fs::is_regular_file(*existing, ec))
        return *existing;
    return *folder / parts.back();
}

namespace {

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::unordered_map<std::string, std::string> &OutputNames::entriesOf(const fs::path &folder)
{
    const auto known = m_folders.find(folder.string());
    if (known != m_folders.end())
        return known->second;
    auto &entries = m_folders[folder.string()];
    std::error_code ec;
    const fs::path where = folder.empty() ? fs::path(".") : folder;
    for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        entries.emplace(lowerCase(entry), entry); // the first one found, as findEntry takes it
    }
    return entries;
}

fs::path OutputNames::path(std::string_view name)
{
    const auto parts = splitParts(name);
    const auto folder = findFolder(parts);
    if (!folder)
        return fs::path(std::string(name));
    const std::string &leaf = parts.back();
    std::error_code ec;
    const fs::path exact = *folder / leaf;
    if (leaf.empty() || leaf == "." || leaf == ".." || fs::exists(exact, ec))
        return exact;
    const auto &entries = entriesOf(*folder);
    if (const auto entry = entries.find(lowerCase(leaf)); entry != entries.end()) {
        const fs::path existing = *folder / entry->second;
        if (fs::is_regular_file(existing, ec))
            return existing;
    }
    return exact;
}

void OutputNames::created(const fs::path &path)
{
    const auto folder = m_folders.find(path.parent_path().string());
    if (folder != m_folders.end())
        folder->second.emplace(lowerCase(path.filename().string()), path.filename().string());
}

std::string alphaName(std::string_view name)
{
    const auto slash = name.find_last_of("/\\");
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::string(name) + "-alpha";
    return std::string(name.substr(0, dot)) + "-alpha" + std::string(name.substr(dot));
}

std::string mbgHeader(std::string_view headerName, const std::vector<std::string> &sourceNames)
{
    const std::string enumName = capitalised(baseName(headerName));
    std::string text = "// " + std::string(headerName) + "\n";
    text += "// Generated by BitmapCompiler\n";
    text += "// Copyright (c) the Pixmora authors.\n";
    text += "//\n\n";
    text += "enum TMbm" + enumName + "\n\t{\n";
    for (std::size_t i = 0; i < sourceNames.size(); ++i) {
        text += "\tEMbm" + enumName + capitalised(baseName(sourceNames[i]));
        text += i + 1 < sourceNames.size() ? ",\n" : "\n";
    }
    text += "\t};\n";
    return text;
}

} // namespace bmconv
