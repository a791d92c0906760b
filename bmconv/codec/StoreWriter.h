#pragma once
// Writes a file store or a ROM image record by record as the bitmaps come, through a staged
// file: each bitmap is compressed straight into one reused buffer, which goes to the file a
// megabyte at a time, so a pack holds no more than one bitmap and that buffer.
#include "Bitmap.h"
#include "formats/WholeFile.h"

#include <memory>
#include <optional>
#include <vector>

namespace bmconv {

enum class StoreLayout { FileStore, RomImage };

class StoreWriter
{
public:
    // `slots` is the number of offsets the file will hold (a ROM image puts them first).
    StoreWriter(std::filesystem::path destination, StoreLayout layout, bool compress, std::uint32_t slots);

    // A new record for the next slot; PalettesNotSupported for a ROM image bitmap with palette
    // entries. The record's number counts from 0.
    Error add(const Bitmap &bitmap);
    // The next slot names record `record` again, as the source file's slots did.
    void repeat(std::size_t record);
    std::size_t records() const { return m_recordOffsets.size(); }

    // Writes the offsets, and the trailer of a file store. False when the file could not be
    // written; commit() then puts it in place.
    bool finish();
    bool commit();

private:
    std::uint8_t *room(std::size_t bytes); // space at the end of the buffer, flushing first if needed
    void flush();

    std::filesystem::path m_destination;
    StoreLayout m_layout;
    bool m_compress;
    std::uint32_t m_slots;
    std::optional<formats::StagedFile> m_file; // opened at the first flush
    bool m_failed = false;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0; // bytes before the buffer's
    std::vector<std::uint32_t> m_recordOffsets;
    std::vector<std::uint32_t> m_slotOffsets;
};

} // namespace bmconv
