#pragma once

// The fixed texts of bmconv's verbose listing. The listing writer and the editor's listing reader
// both take them from here, so the two cannot drift apart.
namespace bmconv::listing {

inline constexpr const char *FileStoreHeading = " is a File store containing ";
inline constexpr const char *RomImageHeading = " is a ROM image containing ";
inline constexpr const char *BitmapWord = " bitmap";    // followed by "s" for any count but one
inline constexpr const char *BitmapHeading = "Bitmap "; // + number from 1 + InformationWord
inline constexpr const char *InformationWord = " information:";
inline constexpr const char *PixelSize = "Pixel size "; // + width + SizeSeparator + height
inline constexpr const char *TwipsSize = "Twips size ";
inline constexpr const char *SizeSeparator = " x ";
inline constexpr const char *BppWord = " Bpp "; // depth + BppWord + colour word
inline constexpr const char *Monochrome = "Monochrome";
inline constexpr const char *Colour = "Colour";
inline constexpr const char *ColourWithAlpha = "Colour with alpha channel";
inline constexpr const char *UnknownColour = "Unknown colour format";
// The line after the heading of an exported file (second UID 0x1000008A), read like a file store.
inline constexpr const char *ExportedNote = "Exported multi-bitmap file (second UID 0x1000008A)";

} // namespace bmconv::listing
