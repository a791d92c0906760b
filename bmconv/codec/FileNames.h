#pragma once
// File names as build scripts and the editor write them: '\' or '/' between folders, and
// letter case that need not match the file on disk.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bmconv {

// An existing regular file for `name`: the name exactly as written first, then split at '\'
// and '/', every part matched without regard to case.
std::optional<std::filesystem::path> findExisting(std::string_view name);

// Where to write `name`: its folders found like findExisting (and an existing file of the
// same name in another case is replaced); when those folders do not exist, the name as it
// stands, in the current folder.
std::filesystem::path outputPath(std::string_view name);

// outputPath for a run that writes many files: each folder's entries are read once, when a name
// is not found as written, and the files the run creates are told to it with created().
class OutputNames
{
public:
    std::filesystem::path path(std::string_view name);
    void created(const std::filesystem::path &path);

private:
    // Folder -> its entries, each under its name in lower case.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> m_folders;
    std::unordered_map<std::string, std::string> &entriesOf(const std::filesystem::path &folder);
};

// "pic.bmp" -> "pic-alpha.bmp": the companion holding a bitmap's alpha channel.
std::string alphaName(std::string_view name);

// The C++ header listing the bitmaps of a packed file as an enum.
std::string mbgHeader(std::string_view headerName, const std::vector<std::string> &sourceNames);

} // namespace bmconv
