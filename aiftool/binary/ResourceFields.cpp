#include "ResourceFields.h"

#include "common/FileStore.h"
#include "source/Text.h"

namespace aiftool {

namespace {

constexpr std::uint32_t kResourceFileUid = 0x101F4A6B;
constexpr std::size_t kResourceHeader = 16; // three identifiers and their checksum
constexpr std::size_t kFirstResource = 20;  // after a byte, the largest resource's size, a flag byte

using tessaro::Cursor;
using tessaro::Term;

struct Unread
{
    std::string reason;
};

// One resource and a two-entry index (its start, the index's own start) at the end.
ByteSpan onlyResource(ByteSpan resource)
{
    const std::size_t length = resource.size();
    const bool form = length >= kFirstResource + 4 && tessaro::readU32(resource, 0) == kResourceFileUid
        && tessaro::readU32(resource, 4) == 0 && tessaro::readU32(resource, 8) == 0
        && tessaro::readU32(resource, 12) == tessaro::uidChecksum(kResourceFileUid, 0, 0)
        && tessaro::readU16(resource, length - 4) == kFirstResource
        && tessaro::readU16(resource, length - 2) == length - 4 && resource[16] == 1
        && tessaro::readU16(resource, 17) == length - kFirstResource - 4
        && resource[19] == 0; // no resource holds compressed text
    if (!form)
        throw Unread{"its compiled resource is not the single uncompressed resource aiftool reads"};
    return resource.subspan(kFirstResource, length - kFirstResource - 4);
}

void noText(std::size_t count, const char *what)
{
    if (count != 0)
        throw Unread{std::string("its compiled resource holds ") + what
                     + ", 16-bit text that aiftool does not read from a resource"};
}

std::string narrowText(Cursor &cursor)
{
    const std::uint8_t length = cursor.u8(Term::DataType);
    const ByteSpan bytes = cursor.upToEnd().subspan(cursor.pos());
    cursor.skip(length, Term::DataType);
    return aiftool::latin1ToUtf8(std::string(bytes.begin(), bytes.begin() + length));
}

// AIF_DATA as the resource compiler lays it out: LONG app_uid, WORD num_icons, captions,
// BYTE hidden, embeddability, newfile, launch, LTEXT groupName, then the three lists, each a
// WORD count and its items.
aiftool::IconFileFields aifData(ByteSpan data)
{
    aiftool::IconFileFields fields;
    Cursor cursor(data, 0, data.size());
    fields.appUid = cursor.u32(Term::Identifier);
    fields.iconCount = cursor.u16(Term::IconCount);
    noText(cursor.u16(Term::CaptionCount), "captions");
    fields.hidden = cursor.u8(Term::AppProperties);
    fields.embeddability = cursor.u8(Term::AppProperties);
    fields.newFile = cursor.u8(Term::AppProperties);
    fields.launch = cursor.u8(Term::AppProperties);
    noText(cursor.u8(Term::GroupName), "a group name");
    for (std::uint16_t i = 0, n = cursor.u16(Term::Count); i < n; ++i) {
        const auto priority = static_cast<std::int16_t>(cursor.u16(Term::DataType));
        fields.dataTypes.push_back({priority, narrowText(cursor)});
    }
    for (std::uint16_t i = 0, n = cursor.u16(Term::Count); i < n; ++i) {
        aiftool::View view;
        view.uid = cursor.u32(Term::View);
        view.screenMode = cursor.u32(Term::View);
        view.iconCount = cursor.u16(Term::View);
        noText(cursor.u16(Term::CaptionCount), "view captions");
        fields.views.push_back(view);
    }
    noText(cursor.u16(Term::Count), "owned files");
    if (!cursor.atEnd())
        throw Unread{"its compiled resource holds more than AIF_DATA"};
    return fields;
}

} // namespace

Outcome<TakenApart> resourceFields(ByteSpan iconFile, const tessaro::ResourceLayout &layout)
{
    TakenApart out;
    out.resourceBased = true;
    try {
        out.fields = aifData(onlyResource(iconFile.subspan(tessaro::kFirstStreamOffset, layout.resourceLength)));
    } catch (const Unread &unread) {
        return Outcome<TakenApart>::refused("a resource-based icon file, and " + unread.reason);
    } catch (const tessaro::Failure &) {
        return Outcome<TakenApart>::refused("a resource-based icon file whose compiled resource is cut short");
    }
    if (out.fields.appUid != tessaro::readU32(iconFile, 8))
        return Outcome<TakenApart>::refused("a resource-based icon file whose resource names another application");
    for (const auto &record : layout.records) {
        const auto bytes = iconFile.subspan(record.offset, record.size);
        out.records.emplace_back(bytes.begin(), bytes.end());
    }
    if (out.records.size() != out.fields.bitmapCount())
        return Outcome<TakenApart>::refused("a resource-based icon file whose store holds "
                                            + std::to_string(out.records.size()) + " bitmaps for "
                                            + std::to_string(out.fields.bitmapCount() / 2) + " icons");
    if (auto problem = aiftool::fieldsProblem(out.fields))
        return Outcome<TakenApart>::refused(*problem);
    return out;
}

} // namespace aiftool
