#pragma once
// The two containers of multi-bitmap files: the file store (what applications load) and the
// ROM image (/r and /s). Reading works on bytes in memory and checks every size and offset
// against them; bitmaps are read one at a time, so a file cut short still lists what it holds.
#include "Bitmap.h"
#include "symbian/Uid.h"

#include <vector>

namespace mbm {

inline constexpr std::uint32_t kDirectFileStoreUid = 0x10000037;
inline constexpr std::uint32_t kMultiBitmapUid = 0x10000042;
inline constexpr std::uint32_t kRomImageUid = 0x10000041;
inline constexpr std::uint32_t kRomBitmapUid = 0x10000040;

using symbian::crc16;
using symbian::uidChecksum;

enum class StoreKind { FileStore, RomImage };

// One bitmap as it lies in the file: its header and its stored (maybe compressed) data.
struct StoredBitmap
{
    BitmapHeader header;
    ByteView stored;
};

class MbmReader
{
public:
    // Checks the identity and finds the bitmap count; `bytes` must outlive the reader.
    static Result<MbmReader> open(ByteView bytes);

    StoreKind kind() const { return m_kind; }
    std::uint32_t count() const { return m_count; }

    // The header and stored data of bitmap `index`, each checked against the file.
    Result<StoredBitmap> record(std::uint32_t index) const;
    // The same, expanded.
    Result<Bitmap> load(std::uint32_t index) const;

    MbmReader() = default;

private:
    ByteView m_bytes;
    StoreKind m_kind = StoreKind::FileStore;
    std::uint32_t m_count = 0;
    std::size_t m_table = 0; // where the offsets start
};

// Checks a stored bitmap and expands its data.
Result<Bitmap> expandStored(const StoredBitmap &stored);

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

} // namespace mbm
