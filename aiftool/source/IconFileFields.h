#pragma once
// What an icon file says besides its bitmaps, as its resource source says it: the fields of
// AIF_DATA, and the few facts of the binary file that the resource has no field for. All text
// is UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aiftool {

// Caption language, priority and capability values of the platform's headers.
enum : std::int16_t {
    kPriorityHigh = 10000,
    kPriorityNormal = 0,
    kPriorityLow = -10000,
    kPriorityLastResort = -20000,
};
enum : std::uint8_t {
    kNotEmbeddable = 0,
    kEmbeddable = 1,
    kEmbeddableOnly = 2,
    kEmbeddableUiOrStandAlone = 5,
    kEmbeddableUiNotStandAlone = 6,
};

struct Caption
{
    std::uint16_t language = 1; // ELangEnglish
    std::string text;
    bool operator==(const Caption &) const = default;
};

struct DataType
{
    std::int16_t priority = kPriorityNormal;
    std::string type; // a MIME type; stored as 8-bit text, so no character above U+00FF
    bool operator==(const DataType &) const = default;
};

struct View
{
    std::uint32_t uid = 0;
    std::uint32_t screenMode = 0;
    std::uint16_t iconCount = 0; // its icons follow the application's in the bitmap file
    std::vector<Caption> captions;
    bool operator==(const View &) const = default;
};

// The AIF version word: absent in some files (their root ends after the capability), else 0 to 3.
struct AifVersion
{
    bool written = true;
    std::uint32_t value = 3;
    bool operator==(const AifVersion &) const = default;
};

// What the binary file holds that AIF_DATA has no field for.
struct FileLayout
{
    bool epocR5 = false;                            // 8-bit text (EPOC Release 5) instead of Unicode
    std::optional<std::uint32_t> capabilityVersion; // 1 to 4; nullopt: the default of the kind
    std::optional<AifVersion> aifVersion;           // nullopt: the default of the kind
    std::uint32_t attributes = 0;                   // capability version 4 only
    bool operator==(const FileLayout &) const = default;
};

struct IconFileFields
{
    std::uint32_t appUid = 0;
    std::uint16_t iconCount = 0; // each a picture and a mask
    std::vector<Caption> captions;
    std::uint8_t hidden = 0;
    std::uint8_t embeddability = kNotEmbeddable;
    std::uint8_t newFile = 0;
    std::uint8_t launch = 0; // 1: in the background
    std::string groupName;
    std::vector<DataType> dataTypes;
    std::vector<View> views;
    std::vector<std::string> ownedFiles;
    FileLayout layout;
    bool operator==(const IconFileFields &) const = default;

    // Bitmaps the bitmap file must hold: a picture and a mask per icon, the application's first,
    // then each view's.
    std::size_t bitmapCount() const;
};

// The layout with every choice made.
struct ResolvedLayout
{
    bool epocR5 = false;
    std::uint32_t capabilityVersion = 3;
    AifVersion aifVersion;
    std::uint32_t attributes = 0;
};

// Limits of the platform's header, in characters (UTF-16 units, or bytes in 8-bit text).
constexpr std::size_t kMaxCaptionLength = 256;
constexpr std::size_t kMaxGroupNameLength = 16;
constexpr std::size_t kMaxDataTypeLength = 256;
constexpr std::size_t kMaxFileNameLength = 256;

enum class TextField { Caption, GroupName, DataType, OwnedFile };

// Why the text cannot be stored in that field of a file of that kind, or nothing.
std::optional<std::string> textProblem(TextField field, const std::string &text, bool epocR5);

// The versions to write: those given, else a Unicode file's capability 3 and AIF version 3, or an
// EPOC R5 file's capability 1 and no AIF version word unless its lists need one. Nothing when a
// given version is too low for the fields; `problem` then says why.
std::optional<ResolvedLayout> resolveLayout(const IconFileFields &fields, std::string *problem = nullptr);

// The layout with a version left to the default wherever the default gives the same file.
FileLayout minimalLayout(const IconFileFields &fields);

// The first reason the fields cannot be written as an icon file, or nothing: languages, text
// lengths and characters, and the layout.
std::optional<std::string> fieldsProblem(const IconFileFields &fields);

} // namespace aiftool
