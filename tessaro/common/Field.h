#pragma once
// Where in a file an error points: a short path of named parts ("bitmap 2: header"), kept as
// terms so that it can be shown in either language.
#include "Language.h"

#include <array>
#include <cstdint>
#include <string>

namespace tessaro {

enum class Term : std::uint8_t {
    Header,
    Identifiers,
    Identifier,
    Checksum,
    RootOffset,
    RootStream,
    CapabilityVersion,
    AppProperties,
    GroupName,
    AppAttributes,
    CaptionCount,
    Caption,
    CaptionLanguage,
    IconCount,
    Icon,
    IconSize,
    AifVersion,
    Count,
    DataType,
    View,
    OwnedFile,
    IdAndScreenMode,
    Stream,
    Picture,
    Mask,
    ResourceLength,
    EmbeddedMbm,
    BitmapListOffset,
    BitmapCount,
    BitmapList,
    Bitmap,
    BitmapOffset,
    BitmapNumber,
    Offset,
    DataOffset,
    HeaderSize,
    BitmapSize,
    Data,
    Width,
    Height,
    ColourDepth,
    Compression,
    AifFile,
    MbmFile,
};

class Field
{
public:
    // Implicit, so that readers name a field by its term alone.
    Field(Term term) { m_pieces[0].term = term; }
    Field(Term term, std::uint64_t number) { m_pieces[0] = {term, Joint::None, true, number}; }

    // "bitmap 2: header": a part of this field.
    Field operator/(const Field &inner) const { return joined(Joint::Colon, inner); }
    // "header and icon 1": two parts that share bytes.
    Field sharedWith(const Field &other) const { return joined(Joint::And, other); }
    // "embedded mbm file, checksum": a field of a file held inside this one.
    Field inside(const Field &inner) const { return joined(Joint::Comma, inner); }

    std::string text(Language language) const;
    bool operator==(const Field &other) const = default;

private:
    enum class Joint : std::uint8_t { None, Colon, And, Comma };
    struct Piece
    {
        Term term = Term::Header;
        Joint joint = Joint::None; // what comes before this piece
        bool numbered = false;
        std::uint64_t number = 0;
        bool operator==(const Piece &other) const = default;
    };
    // Readers nest no deeper than "embedded mbm file, bitmap 2: header"; a longer path keeps its start.
    static constexpr std::size_t kMaxPieces = 6;

    Field joined(Joint joint, const Field &tail) const;

    std::array<Piece, kMaxPieces> m_pieces{};
    std::size_t m_count = 1;
};

} // namespace tessaro
