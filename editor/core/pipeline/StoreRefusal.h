#pragma once

#include <QString>
#include <QtGlobal>

namespace pixmora {

// The working BMPs one open may write into the program folder; a multi-bitmap file whose
// bitmaps would take more is refused before anything is unpacked.
inline constexpr quint64 DefaultUnpackBudget = quint64(512) << 20;

// What the whole-file check found in a multi-bitmap file.
struct StoreVerdict
{
    enum class Kind { FileStore, RomImage, ExportedFileStore };

    // One panel line naming the user's file and why it is not opened; empty when it may be.
    QString refusal;
    Kind kind = Kind::FileStore;
    int bitmaps = 0;

    bool ok() const { return refusal.isEmpty(); }
};

// Reads the multi-bitmap file at path and checks it whole, before anything is copied or unpacked
// from it: its structure and every record's data, slots that repeat or overlap (each would
// become a working file of its own), and the bytes its working BMPs would take against
// unpackBudget. shownName is the file as the user knows it.
StoreVerdict checkMultiBitmapFile(const QString &path, const QString &shownName,
                                  quint64 unpackBudget = DefaultUnpackBudget);

// A line saying what a file of an unusual kind is and how a save writes it; empty for a plain
// file store.
QString kindNote(StoreVerdict::Kind kind, const QString &shownName);

} // namespace pixmora
