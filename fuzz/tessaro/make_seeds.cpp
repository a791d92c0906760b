// Writes the seed inputs of fuzz_tessaro into the folder given.
#include "Inputs.h"
#include "common/FileIo.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

using namespace fuzzinputs;

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
        return 2;
    }
    IconFilePlan r5;
    r5.unicode = false;
    r5.captions = {{narrowText("Welcome"), 1}};
    r5.icons = {
        {makeRecord(32, 4, 2, 0, 7), makeRecordWithData(32, 4, 2, 0, 1, byteRle(tessaro::Bytes(32, 0xFF))), {}}};
    r5.aifVersion = -1;
    IconFilePlan bare;
    bare.icons = {{makeRecord(4, 4, 32, 2, 1), makeRecord(4, 4, 8, 0, 2), {}}};
    bare.aifVersion = 0;

    ResourceIconFilePlan resource;
    resource.records = {makeRecord(5, 4, 16, 1, 1),
                        makeRecordWithData(5, 4, 2, 0, 1, byteRle(tessaro::Bytes(16, 0xFF))),
                        makeRecord(3, 2, 12, 1, 3)};
    const std::vector<tessaro::Bytes> romRecords = {makeRecord(3, 3, 2, 0, 5),
                                                    makeRecordWithData(8, 1, 8, 1, 1, byteRle(tessaro::Bytes(8, 3))),
                                                    makeRecordWithData(4, 1, 24, 1, 4, {0x03, 1, 2, 3})};

    const struct
    {
        const char *name;
        Mode mode;
        tessaro::Bytes file;
    } seeds[] = {
        {"icon_rich", kIconFile, fixedTemplate()},
        {"icon_r5", kIconFile, buildIconFile(r5)},
        {"icon_bare", kIconFile, buildIconFile(bare)},
        {"mbm_three", kMultiBitmap, fixedMultiBitmap()},
        {"mbm_compressed", kMultiBitmap,
         buildMultiBitmap(
             {makeRecordWithData(4, 2, 24, 1, 4, {7, 1, 2, 3}), makeRecordWithData(4, 2, 1, 0, 1, {7, 0xFF}),
              makeRecordWithData(2, 2, 32, 1, 5, {3, 9, 8, 7}), makeRecordWithData(2, 2, 12, 1, 2, {0x00, 0x30})})},
        {"template_rich", kTemplate, fixedTemplate()},
        {"template_r5", kTemplate, buildIconFile(r5)},
        {"icon_resource", kIconFile, buildResourceIconFile(resource)},
        {"template_resource", kTemplate, buildResourceIconFile(resource)},
        {"splice_rom", kSplice, buildRomImage(romRecords)},
        {"splice_store", kSplice, buildMultiBitmap(romRecords)},
    };
    for (const auto &seed : seeds) {
        tessaro::Bytes bytes(seed.file.size() + 1);
        bytes[0] = static_cast<std::uint8_t>(seed.mode);
        std::copy(seed.file.begin(), seed.file.end(), bytes.begin() + 1);
        if (const auto problem = tessaro::writeWholeFile(std::filesystem::path(argv[1]) / seed.name, bytes)) {
            std::fprintf(stderr, "%s: %s\n", seed.name, problem->text(tessaro::Language::English).c_str());
            return 1;
        }
    }
    return 0;
}
