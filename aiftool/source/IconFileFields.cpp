#include "IconFileFields.h"

#include "Languages.h"
#include "Text.h"

#include <algorithm>

namespace aiftool {

namespace {

std::size_t maxLength(TextField field)
{
    switch (field) {
    case TextField::Caption:
        return kMaxCaptionLength;
    case TextField::GroupName:
        return kMaxGroupNameLength;
    case TextField::DataType:
        return kMaxDataTypeLength;
    case TextField::OwnedFile:
        return kMaxFileNameLength;
    }
    return 0;
}

struct Need
{
    std::uint32_t version;
    const char *what;
};

// The lowest capability version that holds the fields, and the field that asks for it.
Need capabilityNeed(const IconFileFields &fields)
{
    if (fields.layout.attributes != 0)
        return {4, "attributes"};
    if (!fields.groupName.empty())
        return {3, "groupName"};
    if (fields.launch != 0)
        return {2, "launch"};
    return {1, nullptr};
}

Need aifVersionNeed(const IconFileFields &fields)
{
    if (!fields.ownedFiles.empty())
        return {3, "file_ownership_list"};
    if (!fields.views.empty())
        return {2, "view_list"};
    if (!fields.dataTypes.empty())
        return {1, "datatype_list"};
    return {0, nullptr};
}

std::optional<std::string> captionsProblem(const std::vector<Caption> &captions, bool epocR5, const std::string &where)
{
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::string name = where + "caption " + std::to_string(i + 1);
        if (!findLanguage(captions[i].language))
            return name + ": " + std::to_string(captions[i].language) + " is not a language code (0 to 99)";
        if (auto problem = textProblem(TextField::Caption, captions[i].text, epocR5))
            return name + ": " + *problem;
    }
    return std::nullopt;
}

} // namespace

std::size_t IconFileFields::bitmapCount() const
{
    std::size_t icons = iconCount;
    for (const auto &view : views)
        icons += view.iconCount;
    return 2 * icons;
}

std::optional<std::string> textProblem(TextField field, const std::string &text, bool epocR5)
{
    if (!isValidUtf8(text))
        return "the text is not valid UTF-8";
    std::size_t length = 0;
    if (field == TextField::DataType) {
        const auto bytes = utf8ToLatin1(text);
        if (!bytes)
            return "a data type is 8-bit text: only characters up to U+00FF fit";
        length = bytes->size();
    } else if (epocR5) {
        const auto bytes = utf8ToCp1252(text);
        if (!bytes)
            return "an EPOC R5 icon file holds 8-bit text (code page 1252), and a character of this one is not in it";
        length = bytes->size();
    } else {
        length = utf16Length(text);
    }
    if (length > maxLength(field))
        return "longer than " + std::to_string(maxLength(field)) + " characters";
    return std::nullopt;
}

std::optional<ResolvedLayout> resolveLayout(const IconFileFields &fields, std::string *problem)
{
    const auto refuse = [problem](std::string why) -> std::optional<ResolvedLayout> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    const FileLayout &given = fields.layout;
    ResolvedLayout layout;
    layout.epocR5 = given.epocR5;
    layout.attributes = given.attributes;

    const Need capability = capabilityNeed(fields);
    if (given.capabilityVersion) {
        layout.capabilityVersion = *given.capabilityVersion;
        if (layout.capabilityVersion < 1 || layout.capabilityVersion > 4)
            return refuse("capability version " + std::to_string(layout.capabilityVersion)
                          + " does not exist (1 to 4)");
        if (layout.capabilityVersion < capability.version)
            return refuse(std::string(capability.what) + " needs capability version "
                          + std::to_string(capability.version) + " or later, and "
                          + std::to_string(layout.capabilityVersion) + " is asked for");
    } else {
        layout.capabilityVersion = std::max(given.epocR5 ? 1u : 3u, capability.version);
    }

    const Need aif = aifVersionNeed(fields);
    if (given.aifVersion) {
        layout.aifVersion = *given.aifVersion;
        if (layout.aifVersion.written && layout.aifVersion.value > 3)
            return refuse("AIF version " + std::to_string(layout.aifVersion.value) + " does not exist (0 to 3)");
        const std::uint32_t held = layout.aifVersion.written ? layout.aifVersion.value : 0;
        if (held < aif.version)
            return refuse(std::string(aif.what) + " needs AIF version " + std::to_string(aif.version)
                          + " or later, and the file is asked to have "
                          + (layout.aifVersion.written ? std::to_string(held) : std::string("none")));
    } else if (given.epocR5) {
        layout.aifVersion = aif.version == 0 ? AifVersion{false, 0} : AifVersion{true, aif.version};
    } else {
        layout.aifVersion = AifVersion{true, 3};
    }
    return layout;
}

FileLayout minimalLayout(const IconFileFields &fields)
{
    const auto resolved = resolveLayout(fields);
    if (!resolved)
        return fields.layout;
    IconFileFields probe = fields;
    probe.layout.capabilityVersion.reset();
    const auto byDefault = resolveLayout(probe);
    if (!byDefault || byDefault->capabilityVersion != resolved->capabilityVersion)
        probe.layout.capabilityVersion = resolved->capabilityVersion;
    probe.layout.aifVersion.reset();
    const auto aifByDefault = resolveLayout(probe);
    if (!aifByDefault || aifByDefault->aifVersion != resolved->aifVersion)
        probe.layout.aifVersion = resolved->aifVersion;
    return probe.layout;
}

std::optional<std::string> fieldsProblem(const IconFileFields &fields)
{
    const bool r5 = fields.layout.epocR5;
    if (auto problem = captionsProblem(fields.captions, r5, ""))
        return problem;
    if (auto problem = textProblem(TextField::GroupName, fields.groupName, r5))
        return "groupName: " + *problem;
    for (std::size_t i = 0; i < fields.dataTypes.size(); ++i) {
        if (auto problem = textProblem(TextField::DataType, fields.dataTypes[i].type, r5))
            return "data type " + std::to_string(i + 1) + ": " + *problem;
    }
    for (std::size_t i = 0; i < fields.views.size(); ++i) {
        if (auto problem = captionsProblem(fields.views[i].captions, r5, "view " + std::to_string(i + 1) + ", "))
            return problem;
    }
    for (std::size_t i = 0; i < fields.ownedFiles.size(); ++i) {
        if (auto problem = textProblem(TextField::OwnedFile, fields.ownedFiles[i], r5))
            return "owned file " + std::to_string(i + 1) + ": " + *problem;
    }
    std::string problem;
    if (!resolveLayout(fields, &problem))
        return problem;
    return std::nullopt;
}

} // namespace aiftool
