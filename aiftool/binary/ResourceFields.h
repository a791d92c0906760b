#pragma once
// The fields of a resource-based icon file (Series 60 2nd edition FP2 and later), read from its
// compiled resource.
#include "BinaryIconFile.h"
#include "iconfile/IconFile.h"

namespace aiftool {

// Reads the resource in the form the SDK's tools give it: one uncompressed resource holding
// AIF_DATA, without 16-bit text (text fields empty, no captions, no owned files). The bitmaps
// are the embedded store's records, which must be a picture and a mask for each icon.
Outcome<TakenApart> resourceFields(ByteSpan iconFile, const tessaro::ResourceLayout &layout);

} // namespace aiftool
