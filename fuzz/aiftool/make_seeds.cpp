// Writes the seed inputs of fuzz_aiftool into the folder given: resource sources of every part
// of the grammar, and icon files of every kind aiftool takes apart.
#include "binary/BinaryIconFile.h"
#include "common/FileIo.h"
#include "common/FileStore.h"
#include "source/SourceReader.h"
#include "testkit/FileBuilder.h"

#include <cstdio>
#include <filesystem>

using namespace tessaro::testkit;
using tessaro::Bytes;

namespace {

const char *const kRich = R"(// aiftool: capability-version 4
// aiftool: attributes 0x3
#include <aiftool.rh>
#include "self.h"
CHARACTER_SET UTF8
#define KUid 0x10005A11
enum { EMode = 2 };
rls_string STRING_name "Notes"
RESOURCE AIF_DATA
    {
    app_uid = KUid;
    num_icons = 1;
    caption_list = { CAPTION { code = ELangEnglish; caption = STRING_name; },
                     CAPTION { code = ELangRussian; caption = "Заметки" <0x2029> "\t\x41\u0628"; } };
    hidden = KAppIsHidden; embeddability = KAppEmbeddable; newfile = 1; launch = KAppLaunchInBackground;
    groupName = "Office";
    datatype_list = { DATATYPE { priority = EDataTypePriorityHigh; type = "text/plain"; } };
    view_list = { VIEW_DATA { view_uid = KUid + 1; screen_mode = EMode; num_icons = 1;
                              caption_list = { CAPTION { code = 2; caption = "Vue"; } }; } };
    file_ownership_list = { FILE_OWNERSHIP_INFO { file_name = "c:\\notes.txt"; } };
    }
)";

const char *const kPreprocessor = R"(#define A 1
#if defined(A) && (A << 2) == 4 || !defined B
#define U 0x100
#elif 0
#error no
#else
#define U 2
#endif
#ifndef _UNICODE
#undef U
#define U 3
#endif
/* a block
   comment */
RESOURCE AIF_DATA { app_uid = U * 2 - ~0 + 'a' % 7; }
)";

const char *const kEpocR5 =
    "// aiftool: epoc-r5\n// aiftool: aif-version 1\nCHARACTER_SET CP1252\n"
    "RESOURCE AIF_DATA { app_uid = 0x1000A661; caption_list = { CAPTION { code = 1; caption = \"Caf\xE9\"; } };\n"
    "datatype_list = { DATATYPE { priority = -20000; type = \"a/b\"; } }; }\n";

const char *const kBroken =
    "RESOURCE AIF_DATA\n{\napp_uid = 1\ncaption_list = { CAPTION { code = 150; caption = \"open; } };\n";

Bytes withMode(std::uint8_t mode, const Bytes &bytes)
{
    Bytes out{mode};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

Bytes text(std::uint8_t mode, const char *source)
{
    return withMode(mode, Bytes(source, source + std::char_traits<char>::length(source)));
}

Bytes built(const char *source, const std::vector<Bytes> &records)
{
    auto reading = aiftool::readSourceText(source, "seed.rss",
                                             {false, [](const std::filesystem::path &) { return std::string(); }});
    return aiftool::buildIconFile(reading.file.value().fields, records).value();
}

Bytes resourceBased()
{
    Bytes resource;
    tessaro::appendStoreHeader(resource, {0x101F4A6B, 0, 0});
    const Bytes data = {0x11, 0x5A, 0, 0x10, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 'x', 0, 0, 0, 0};
    resource.push_back(1);
    tessaro::appendU16(resource, static_cast<std::uint16_t>(data.size()));
    resource.push_back(0);
    resource.insert(resource.end(), data.begin(), data.end());
    const auto index = static_cast<std::uint16_t>(resource.size());
    tessaro::appendU16(resource, 20);
    tessaro::appendU16(resource, index);
    ResourceIconFilePlan plan;
    plan.resource = resource;
    plan.records = {makeRecord(5, 4, 16, 1, 1), makeRecord(5, 4, 1, 0, 2)};
    return buildResourceIconFile(plan);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    const std::vector<Bytes> twoIcons = {makeRecord(4, 4, 12, 1, 1), makeRecord(4, 4, 1, 0, 2),
                                         makeRecordWithData(6, 2, 8, 1, 1, byteRle(Bytes(8, 3))),
                                         makeRecord(6, 2, 2, 0, 4)};
    IconFilePlan r5;
    r5.unicode = false;
    r5.captions = {{narrowText("Welcome"), 1}};
    r5.icons = {{makeRecord(8, 2, 2, 0, 7), makeRecord(8, 2, 2, 0, 8), {}}};
    r5.aifVersion = -1;
    const struct
    {
        const char *name;
        Bytes bytes;
    } seeds[] = {
        {"rss_rich", text(0, kRich)},
        {"rss_preprocessor", text(0, kPreprocessor)},
        {"rss_preprocessor_r5", text(2, kPreprocessor)},
        {"rss_epoc_r5", text(0, kEpocR5)},
        {"rss_broken", text(0, kBroken)},
        {"aif_rich", withMode(1, built(kRich, twoIcons))},
        {"aif_r5", withMode(1, buildIconFile(r5))},
        {"aif_resource", withMode(1, resourceBased())},
    };
    for (const auto &seed : seeds) {
        if (tessaro::writeWholeFile(std::filesystem::path(argv[1]) / seed.name, seed.bytes)) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
