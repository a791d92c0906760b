#pragma once
// The two containers of multi-bitmap files: the file store (what applications load) and the
// ROM image (/r and /s). Reading works on bytes in memory and checks every size and offset
// against them; bitmaps are read one at a time, so a file cut short still lists what it holds.
#include "Bitmap.h"
#include "formats/Uid.h"

#include <vector>

namespace bmconv {

inline constexpr std::uint32_t kDirectFileStoreUid = 0x10000037;
inline constexpr std::uint32_t kMultiBitmapUid = 0x10000042;
// Written by OPL on EPOC: a file store like any other under another second UID. Read, never written.
inline constexpr std::uint32_t kExportedMultiBitmapUid = 0x1000008A;
inline constexpr std::uint32_t kRomImageUid = 0x10000041;
inline constexpr std::uint32_t kRomBitmapUid = 0x10000040;

using formats::crc16;
using formats::uidChecksum;

enum class StoreKind { FileStore, RomImage, ExportedFileStore };

// One bitmap as it lies in the file: its header and its stored (maybe compressed) data.
struct StoredBitmap
{
    BitmapHeader header;
    ByteView stored;
    std::uint64_t at = 0;  // where its record starts in the file
    std::uint64_t end = 0; // where its record ends: the end of its data
};

class MbmReader
{
public:
    // Checks the identity and finds the bitmap count; `bytes` must outlive the reader. A fault
    // names what is wrong; its code is what the converter reports (Error::BadSource for a file
    // that is no multi-bitmap file at all).
    static StoreResult<MbmReader> open(ByteView bytes);

    StoreKind kind() const { return m_kind; }
    std::uint32_t count() const { return m_count; }

    // Where the record of bitmap `index` starts, as its slot in the offset table says.
    StoreResult<std::uint32_t> offset(std::uint32_t index) const;
    // The header and stored data of bitmap `index`, each checked against the file.
    StoreResult<StoredBitmap> record(std::uint32_t index) const;
    // The same, expanded.
    StoreResult<Bitmap> load(std::uint32_t index) const;

    MbmReader() = default;

private:
    ByteView m_bytes;
    StoreKind m_kind = StoreKind::FileStore;
    std::uint32_t m_count = 0;
    std::size_t m_table = 0; // where the offsets start
};

// Checks a stored bitmap and that its data expands, without expanding it; a fault names bitmap
// `index`. Refuses exactly what expandStored refuses.
StoreFault verifyStored(const StoredBitmap &stored, std::uint32_t index = 0);
// Checks a stored bitmap and expands its data; a fault names bitmap `index`.
StoreResult<Bitmap> expandStored(const StoredBitmap &stored, std::uint32_t index = 0);
// The same into `bitmap`, whose data buffer is reused.
StoreFault expandStored(const StoredBitmap &stored, std::uint32_t index, Bitmap &bitmap);

// A bitmap ready to be written: compressed when asked and when it pays. Its stored data lies
// in `storage` when compressed, else in the bitmap itself.
StoredBitmap encodeForStore(const Bitmap &bitmap, bool compress, Bytes &storage);

// A bitmap as a store holds it, owning its stored data: packing many bitmaps keeps only these,
// not every bitmap's expanded rows.
struct PackedBitmap
{
    BitmapHeader header;
    Bytes stored;
};
PackedBitmap packForStore(Bitmap bitmap, bool compress);

Bytes writeFileStore(const std::vector<PackedBitmap> &bitmaps);
// Refuses bitmaps with palette entries (PalettesNotSupported).
Result<Bytes> writeRomImage(const std::vector<PackedBitmap> &bitmaps);

// The same from expanded bitmaps, each packed first.
Bytes writeFileStore(const std::vector<Bitmap> &bitmaps, bool compress);
Result<Bytes> writeRomImage(const std::vector<Bitmap> &bitmaps, bool compress);

} // namespace bmconv
