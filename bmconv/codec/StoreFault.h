#pragma once
// Why a multi-bitmap file, or one of its bitmaps, cannot be read: the cause with its details as
// fields, for callers that explain it in their own words, and the converter's error code that
// the console report and the exit status keep showing.
#include "ByteIO.h"
#include "Errors.h"

#include <cstdint>
#include <string>

namespace bmconv {

// What a file that is no multi-bitmap file is, as far as its first bytes tell.
enum class Content {
    Unknown,
    Text,
    WindowsBitmap, // "BM"
    PngImage,
    JpegImage,
    GifImage,
    IconFile,         // an application information file (.aif), store or resource based
    ScalableIconFile, // a .mif
    InstallPackage,   // a .sis, old or Symbian 9
};

// The part of the file that a file cut short lost first.
enum class Part {
    FileHeader,   // the identifiers and the trailer offset (20 bytes)
    Trailer,      // the bitmap count at the trailer offset
    OffsetTable,  // the offsets after the count
    BitmapHeader, // a bitmap's 40-byte header (in a ROM image, with the record's words around it)
    BitmapData,   // the stored data the header announces
};

// A field of a bitmap header, or of the words a ROM image puts around it.
enum class HeaderField {
    BitmapSize,
    HeaderSize,
    Width,
    Height,
    BitsPerPixel,
    ColourFlag,
    PaletteEntries,
    Compression,
    RecordUid,  // ROM image: the word before the header
    DataOffset, // ROM image: where the data starts
};

struct StoreFault
{
    enum class Cause {
        None,
        EmptyFile,
        NotMultiBitmap,    // content
        WrongUid,          // uidWord (1 to 3), found
        BadUidChecksum,    // found, expected
        Truncated,         // part, fileSize, at; bitmap for a bitmap's header or data; for the
                           // offset table, count (offsets announced) and present (whole offsets left)
        OffsetOutside,     // bitmap, at (the offset found), fileSize
        BadHeaderField,    // bitmap, field, found (and expected where one value is right)
        DataDoesNotExpand, // bitmap, expected (bytes the header's size needs)
        SharedSlots,       // bitmap and otherBitmap (bitmap < otherBitmap), sameRecord
        TooManyPixels,     // bitmap, width, height
        OverBudget,        // bytes, budget
    };

    Cause cause = Cause::None;
    Error code = Error::None; // what the converter reports for it

    std::uint32_t bitmap = 0; // index from 0 of the bitmap concerned
    std::uint32_t otherBitmap = 0;
    bool sameRecord = false; // SharedSlots: both slots name one record, rather than overlapping ones
    Content content = Content::Unknown;
    Part part = Part::FileHeader;
    HeaderField field = HeaderField::BitmapSize;
    int uidWord = 0;
    std::uint64_t found = 0;
    std::uint64_t expected = 0;
    std::uint64_t at = 0;
    std::uint64_t fileSize = 0;
    std::uint64_t count = 0;
    std::uint64_t present = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint64_t bytes = 0;
    std::uint64_t budget = 0;

    explicit operator bool() const { return cause != Cause::None; }

    static StoreFault of(Cause cause, Error code)
    {
        StoreFault fault;
        fault.cause = cause;
        fault.code = code;
        return fault;
    }
};

// The kind of file the first bytes show, for a file that is not a multi-bitmap file.
Content identifyContent(ByteView bytes);

// One English sentence for the fault, without a final full stop: what bmconv prints as its
// detail line, e.g. "bitmap 3 is 65536 x 8192 pixels, more than this tool reads". Bitmaps are
// counted from 1 here, as the listing counts them.
std::string describe(const StoreFault &fault);
std::string describe(Content content);
std::string describe(Part part);
std::string describe(HeaderField field);

// A value or the fault that stopped it; `error` stays the converter's code for the fault.
template <class T> struct StoreResult : Result<T>
{
    StoreFault fault;

    StoreResult() = default;
    StoreResult(T v)
        : Result<T>(std::move(v))
    { }
    StoreResult(const StoreFault &f)
        : Result<T>(f.code)
        , fault(f)
    { }
};

} // namespace bmconv
