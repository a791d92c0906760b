#pragma once
// The two conversions, in memory: the icons of an icon file as a multi-bitmap file, and a new
// icon file from a template icon file and a multi-bitmap file.
#include "../iconfile/IconFile.h"
#include "../multibitmap/MultiBitmap.h"

namespace tessaro {

// Picture and mask records of every icon, in the order of the icon list; for a resource-based
// file the records of its embedded store, in the store's order.
Result<Bytes> extractIcons(ByteSpan iconFile, const IconFile &layout);
Result<Bytes> extractIcons(ByteSpan iconFile);

struct Packed
{
    Bytes file;
    bool droppedLastPicture = false; // an odd record count: the last picture had no mask
};

// Records 2i and 2i+1 of the multi-bitmap become icon i; everything else of the template is
// kept, with the root's stream offsets moved to where their streams now lie. A resource-based
// template keeps everything before its store and takes the records as its new store; their
// number must be the old store's (BitmapCount otherwise).
Result<Packed> packIcons(ByteSpan templateFile, const IconFile &layout, ByteSpan multiBitmap,
                         const MultiBitmap &bitmaps);
Result<Packed> packIcons(ByteSpan templateFile, ByteSpan multiBitmap);

} // namespace tessaro
