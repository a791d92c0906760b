#pragma once
// Icon files (.aif, store or resource based), multi-bitmap files (.mbm, file store or ROM
// image) and scalable icon files (.mif) as a list of frames that turn into QImages. Structure is read by the project's
// format code (Tessaro's icon-file reader, bmconv's MbmReader and pixel code); this library only maps it onto frames
// and QImage. QtGui only, never widgets.
#include "Wording.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pixmora::imaging {

// Pictures beyond this many pixels are refused before they are expanded, so a few bytes of
// run-length data cannot ask for gigabytes.
inline constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;
// Far beyond any real icon or bitmap file; larger inputs are refused unread.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
// The size of a scalable icon whose SVG names none (no view box, width or height).
inline constexpr int kUnsizedScalableSide = 64;

enum class FileKind {
    IconFile,         // application information file with a root stream (Unicode or EPOC R5)
    ResourceIconFile, // compiled resource followed by an embedded multi-bitmap store
    FileStore,        // multi-bitmap file as applications load it
    ExportedStore,    // the same under the second identifier OPL gives the files it exports
    RomImage,         // multi-bitmap file laid out for ROM
    ScalableIcons,    // Symbian 9 .mif: SVG or NVG icons, bitmaps in a sibling .mbm
};

// What the first bytes say (the identifiers, not the name); nothing for a file not ours.
// Needs at least 8 bytes; a sound file named .aif is not ours.
std::optional<FileKind> sniff(std::span<const std::uint8_t> head);
std::optional<FileKind> sniff(const QByteArray &head);

enum class FrameKind {
    Icon,     // an icon file's picture with its mask as alpha
    Bitmap,   // one bitmap of a multi-bitmap file, its own alpha channel if it has one
    Scalable, // a vector icon, drawn at any size with its own coverage as alpha
};

struct FrameInfo
{
    FrameKind kind = FrameKind::Bitmap;
    QSize size;            // pixels; a scalable icon's view box rounded up, or kUnsizedScalableSide square
    QString vectorFormat;  // "SVG" or "NVG" for scalable icons
    int depth = 0;         // bits per pixel of the picture
    bool colour = false;   // colour rather than grey levels
    bool hasAlpha = false; // 32-bit colour with an alpha channel of its own
    int maskDepth = 0;     // bits per pixel of the mask; 0 without one
    QString problem;       // why the frame cannot be decoded; empty when its records check out
    bool animated = false; // a scalable icon that moves on the phone; its frames show the still picture

    bool hasMask() const { return maskDepth > 0; }
};

struct Decoded
{
    QImage image;  // ARGB32, null on failure
    QString error; // why, when image is null
};

class ImageFile
{
public:
    // Reads the structure, not the pixels: every frame is decoded on request. Refuses files
    // that are not ours, whose identifiers or structure are damaged, or that are too large.
    // The reason is in `language`; the bitmap codec's own reasons are English only.
    struct Opened;
    // A .mif names bitmaps of its sibling .mbm (same name, extension .mbm) by index: pass that
    // file's bytes as `siblingBitmaps` (empty when there is none; such icons then give a reason).
    static Opened open(QByteArray bytes, Language language = Language::English, QByteArray siblingBitmaps = {});

    FileKind kind() const { return m_kind; }
    int frameCount() const;
    // Header facts of frame `index` (0 <= index < frameCount()), read when asked.
    FrameInfo frame(int index) const;
    // Frame `index` at its own size, as ARGB32. A frame that cannot be read, one out of range
    // (also any frame of a file without frames) and one over kMaxPixels give a reason instead.
    Decoded decode(int index) const;
    // Frame `index` at `size`: bitmaps are scaled smoothly from their own pixels, scalable icons
    // are drawn fitted into `size`, centred, their own aspect ratio kept.
    Decoded render(int index, QSize size) const;
    // The SVG text of a scalable icon (binary SVG and NVG as written by the decoders); empty for
    // every other frame.
    std::string svgText(int index) const;

private:
    // An icon's records by the file offsets of their headers, checked when the file was opened.
    struct IconAt
    {
        std::size_t picture = 0;
        std::optional<std::size_t> mask;
    };

    struct FrameRecords; // defined with the codec's types, out of this header

    // A .mif icon: SVG text, or a picture (and mask) bitmap of the sibling .mbm.
    struct ScalableFrame
    {
        FrameInfo info;
        std::string svg;
        std::uint32_t bitmap = 0;
        std::optional<std::uint32_t> maskBitmap;
    };
    static Opened openScalable(QByteArray bytes, Language language, QByteArray siblingBitmaps);
    Decoded decodeScalable(int index, std::optional<QSize> size) const;

    ImageFile() = default;
    std::span<const std::uint8_t> bytes() const;
    FrameRecords recordsOf(int index) const;
    QString emptyReason() const;

    QByteArray m_bytes;
    FileKind m_kind = FileKind::FileStore;
    Language m_language = Language::English;
    std::vector<IconAt> m_icons;                    // icon files: every icon
    std::uint32_t m_bitmaps = 0;                    // multi-bitmap files: slots of the offset table
    std::vector<ScalableFrame> m_scalable;          // .mif files: every icon
    std::shared_ptr<const ImageFile> m_siblingFile; // .mif files: the sibling .mbm, when given
};

// The bytes of the .mbm beside a .mif (same name, any case of ".mbm"); empty when there is none.
QByteArray siblingBitmapsOf(const QString &mifPath);

struct ImageFile::Opened
{
    std::optional<ImageFile> file; // set when opened
    QString error;                 // why not
};

} // namespace pixmora::imaging
