#pragma once
// Reads a resource source (.rss) whose RESOURCE AIF_DATA describes an icon file.
//
// Besides the preprocessor lines (see Preprocessor.h) it takes CHARACTER_SET (UTF8 or CP1252;
// without it, a string that is valid UTF-8 is read as UTF-8, any other as code page 1252), NAME,
// UID2 and UID3 (passed over), STRUCT definitions (passed over: the layout of AIF_DATA is
// known), enum lists, rls_string, and one RESOURCE AIF_DATA. Values are integer expressions over
// numbers and the platform's constants, or strings: pieces in double quotes with the escapes
// \" \\ \' \n \t \r \a \b \f \v \0 \xHH \uHHHH, and character codes such as <0x2029>, side by side.
//
// Line comments "// aiftool: ..." above the first statement say what AIF_DATA has no field for:
// "epoc-r5" (an 8-bit icon file), "capability-version N", "aif-version N" or "aif-version none",
// "attributes N".
#include "IconFileFields.h"
#include "Preprocessor.h"
#include "SourceError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace aiftool {

struct SourceOptions
{
    bool epocR5 = false; // an 8-bit icon file even without the "epoc-r5" line
    FileLoader load;     // reads included files; empty: from the disk
};

struct SourceFile
{
    IconFileFields fields;
    Location iconCountAt; // num_icons, or the RESOURCE statement when it is not given
};

struct SourceReading
{
    std::optional<SourceFile> file; // set when the source was read
    std::optional<SourceError> error;
    std::vector<SourceError> warnings;
};

// `name` is how messages name the file.
SourceReading readSourceText(std::string text, const std::string &name, const SourceOptions &options = {});
SourceReading readSourceFile(const std::filesystem::path &path, const SourceOptions &options = {});

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readTextFile(const std::filesystem::path &path);

} // namespace aiftool
