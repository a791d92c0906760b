#pragma once
// Small, valid icon and multi-bitmap files put together field by field, for tests, benchmarks,
// fuzz seeds and the sample file. Not used by the converter itself.
#include "common/Bytes.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tessaro::testkit {

// A bitmap record with `stored` as its data (sizes taken from it).
Bytes makeRecordWithData(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t colour,
                         std::uint32_t compression, const Bytes &stored);
// An uncompressed record filled with a pattern that depends on `seed`.
Bytes makeRecord(std::uint32_t width, std::uint32_t height, std::uint32_t bpp, std::uint32_t colour,
                 std::uint8_t seed = 0);
// RLE of `raw` in units of `unit` bytes (1 for byte RLE, 2 for 16 bit, 3 for 24 bit, 4 for
// 32 bit with alpha): runs of equal units, literals elsewhere.
Bytes byteRle(const Bytes &raw, std::size_t unit = 1);

Bytes narrowText(std::string_view text);                         // 8-bit descriptor
Bytes wideText(std::string_view ascii);                          // 16-bit descriptor of ASCII text
Bytes wideTextRaw(std::uint32_t units, const Bytes &compressed); // 16-bit, compressed bytes given

struct CaptionPlan
{
    Bytes text; // a whole descriptor
    std::uint16_t language = 1;
};

struct IconPlan
{
    Bytes picture;
    Bytes mask;
    std::optional<std::int16_t> size; // the root entry's size; the picture's width when absent
};

struct ViewPlan
{
    std::uint32_t uid = 0;
    std::uint32_t screenMode = 0;
    std::vector<CaptionPlan> captions;
    std::vector<IconPlan> icons;
};

struct DataTypePlan
{
    std::string_view mime;
    std::int16_t priority = 0;
};

struct IconFilePlan
{
    bool unicode = true;
    std::uint32_t appUid = 0x10005A11;
    std::vector<CaptionPlan> captions;
    std::vector<IconPlan> icons;
    std::uint32_t capabilityVersion = 1;
    Bytes groupName;    // descriptor, for capability version 3 and 4
    int aifVersion = 3; // -1: the word is absent
    std::vector<DataTypePlan> dataTypes;
    std::vector<ViewPlan> views;
    std::vector<Bytes> ownedFiles; // descriptors
    bool captionsFirst = false;    // captions before the icons instead of after them
    Bytes gap;                     // stray bytes between the icons and the other streams
};

// Laid out as the SDK tools write it: icons from offset 20, then captions, data types, views,
// owned files, and the root last.
Bytes buildIconFile(const IconFilePlan &plan);

// A resource-based icon file: its compiled resource is opaque bytes here.
struct ResourceIconFilePlan
{
    std::uint32_t appUid = 0x10005A11;
    Bytes resource = {0x6B, 0x4A, 0x1F, 0x10, 0,    0,    0,    0,    0,    0,    0,   0,
                      0x19, 0xFD, 0x48, 0xE8, 0x01, 0x13, 0x11, 0x5A, 0x00, 0x10, 0x02};
    std::uint8_t padding = 0x5F; // fills the resource up to a multiple of 4
    std::vector<Bytes> records;  // the embedded store's bitmaps
};

// Header, resource length, resource, padding, then the store as buildMultiBitmap writes it.
Bytes buildResourceIconFile(const ResourceIconFilePlan &plan);
Bytes buildMultiBitmap(const std::vector<Bytes> &records);
// The same file store under the second identifier of the files OPL exports.
Bytes buildExportedMultiBitmap(const std::vector<Bytes> &records);
// The same records in the ROM image layout, each as the SDK tool's /r and /s write it.
Bytes buildRomImage(const std::vector<Bytes> &records);

} // namespace tessaro::testkit
