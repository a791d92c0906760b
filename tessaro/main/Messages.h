#pragma once
// Every console line of the converter, in the language picked once at start-up.
#include "../common/Error.h"
#include "../common/FileIo.h"
#include "../common/Language.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tessaro {

// Lines without anything to fill in.
enum class Line {
    Tagline,
    HelpRule,
    HelpHeading,
    HelpIcon,
    HelpBitmapOut,
    HelpBitmapIn,
    HelpNewIcon,
    NoIconName,
    NothingToDo,
    Incomplete,
    SpliceMixedWithConvert,
    Stopped,
    AifNotCreated,
    MbmNotCreated,
    AifLoadFailed,
    MbmLoadFailed,
    AifDamaged,
    MbmDamaged,
    MbmNotExtracted,
    AifNotAssembled,
    MbmNotAssembled,
    NoCaptions,
    WriteFailed,
};

class Messages
{
public:
    explicit Messages(Language language)
        : m_language(language)
    { }

    Language language() const { return m_language; }
    std::string_view operator[](Line line) const;

    // Lines about one file: ` "NAME" file opened !!!` and the like.
    std::string opened(const std::string &name) const;
    std::string created(const std::string &name) const;
    std::string notFound(const std::string &name) const;
    std::string malformed(const std::string &name, const Error &error) const;
    std::string unwritable(const std::string &name, const WriteFailure &failure) const;
    std::string lastPictureDropped(const std::string &name) const;

    std::string error(const Error &error) const; // indented like the other lines
    std::string resourceCountMismatch(const std::string &bitmapName, std::size_t given, std::size_t held) const;
    std::string spliceCountMismatch(const std::string &packedName, std::size_t packed, const std::string &keptName,
                                    std::size_t kept) const;
    std::string missingBitmap(std::size_t number, const std::string &keptName) const;
    std::string badUnchangedList(const std::string &list) const;

private:
    std::string_view say(std::string_view russian, std::string_view english) const
    {
        return inLanguage(m_language, russian, english);
    }

    Language m_language;
};

// A space and the file name in double quotation marks, as every file line starts.
std::string quote(const std::string &name);

} // namespace tessaro
