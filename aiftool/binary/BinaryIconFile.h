#pragma once
// An icon file's fields and bitmaps, read out of the binary file and written into one.
#include "Outcome.h"
#include "common/Bytes.h"
#include "source/IconFileFields.h"

#include <vector>

namespace aiftool {

using tessaro::Bytes;
using tessaro::ByteSpan;

struct TakenApart
{
    aiftool::IconFileFields fields;
    std::vector<Bytes> records; // picture and mask of each icon, the application's, then each view's
    bool resourceBased = false; // the fields came from a compiled resource
};

// Every field and every bitmap record of the icon file, or why the resource source cannot say
// them (a damaged file, an icon whose size is not its picture's width, a value out of a field's
// range, text a source cannot hold, a compiled resource of a form not read here).
Outcome<TakenApart> takeApart(ByteSpan iconFile);

// The icon file, laid out as the SDK's aiftool writes it: header, the icons' records from offset
// 20, captions, data types, views, owned files, then the root. `records` must be as many as
// fields.bitmapCount(), each a whole file-store record.
Outcome<Bytes> buildIconFile(const aiftool::IconFileFields &fields, const std::vector<Bytes> &records);

} // namespace aiftool
