#pragma once
// The fixed partners of the fuzzed file, shared by the target and the seed writer.
#include "testkit/FileBuilder.h"

namespace fuzzinputs {

using namespace tessaro::testkit;

// The first byte of an input says what the rest is.
enum Mode : std::uint8_t {
    kIconFile = 0,    // read and extract
    kMultiBitmap = 1, // packed into the fixed template
    kTemplate = 2,    // the fixed multi-bitmap packed into it
    kSplice = 3,      // a multi-bitmap file of either layout, spliced with itself
};

inline IconFilePlan richPlan()
{
    IconFilePlan plan;
    plan.captions = {{wideText("Demo"), 1}, {wideTextRaw(3, {0x13, 0xC7, 0xC8, 0xC9}), 37}};
    plan.icons = {{makeRecord(5, 4, 24, 1, 1), makeRecord(5, 4, 1, 0, 2), {}},
                  {makeRecordWithData(8, 2, 8, 0, 1, byteRle(tessaro::Bytes(16, 7))), makeRecord(8, 2, 8, 0, 3), {}}};
    plan.capabilityVersion = 3;
    plan.groupName = wideText("Apps");
    plan.dataTypes = {{"text/plain", 10000}};
    plan.views = {{0x10005A12, 0, {{wideText("V"), 1}}, {{makeRecord(2, 2, 4, 1, 5), makeRecord(2, 2, 1, 0, 6), {}}}}};
    plan.ownedFiles = {wideText("c:\\a.ini")};
    return plan;
}

inline const tessaro::Bytes &fixedTemplate()
{
    static const tessaro::Bytes file = buildIconFile(richPlan());
    return file;
}

inline const tessaro::Bytes &fixedMultiBitmap()
{
    static const tessaro::Bytes file =
        buildMultiBitmap({makeRecord(3, 3, 16, 1, 9), makeRecord(3, 3, 2, 0, 8), makeRecord(7, 1, 12, 1, 4)});
    return file;
}

} // namespace fuzzinputs
