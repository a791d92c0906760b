#pragma once

#include "core/common/BitmapTable.h"
#include "core/language/Language.h"
#include "core/pictures/PairImages.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QSize>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

namespace pixmora::imaging {
class ImageFile;
}

namespace pixmora {

// The Series 60 application icon: the size vector icons are drawn at until the size box says
// otherwise.
inline constexpr QSize DefaultDrawnSize(44, 44);

// A Symbian 9 scalable icon file (.mif) opened for viewing. It is read in process by the image
// library, as a whole and checked before anything is shown. Each icon is two rows, its picture
// and its mask, as the pairs of a multi-bitmap file are: a vector icon (SVG or NVG) is drawn at
// the size asked with its coverage as the mask; a bitmap icon is a picture and mask of the .mbm
// beside the file, at their own size.
class ScalableIcons
{
    Q_DECLARE_TR_FUNCTIONS(ScalableIcons)

public:
    struct Opened;
    // A file the reader refuses gives no icons and its reason, naming the user's file.
    static Opened open(const QString &path, Language language);

    ~ScalableIcons();

    int iconCount() const { return static_cast<int>(m_icons.size()); }
    // The icon a list row belongs to.
    static int iconOfRow(int row) { return row / 2; }
    // Two rows per icon, picture then mask: a vector icon's rows have its view box's size, the
    // block's depth and its mask depth; a bitmap icon's rows are its two bitmaps.
    QVector<BitmapInfo> rows() const;
    QStringList lines() const;

    bool isVector(int icon) const;
    // Why an icon cannot be shown (a bitmap of a missing .mbm, a payload that does not decode);
    // empty when it can.
    QString problem(int icon) const;
    // The icon's picture and mask: a vector icon fitted into `size` (proportions kept, centred),
    // the picture white where nothing covers it; a bitmap icon at its own size, all black (opaque)
    // without a mask. Null images and the reason in `error` when it cannot be had.
    PicturePair pair(int icon, QSize size, QString *error) const;
    // The SVG text of a vector icon (binary SVG and NVG as decoded); empty for a bitmap icon.
    QByteArray svgText(int icon) const;

private:
    struct Icon
    {
        bool vector = false;
        QString format; // "SVG" or "NVG" for vector icons
        BitmapInfo picture;
        BitmapInfo mask;
        QString problem;
        std::uint32_t bitmap = 0;                // in the sibling .mbm, for bitmap icons
        std::optional<std::uint32_t> maskBitmap; // likewise
    };

    ScalableIcons() = default;
    QStringList linesOf(const Icon &icon, int firstRow) const;

    std::shared_ptr<const imaging::ImageFile> m_file;
    std::shared_ptr<const imaging::ImageFile> m_sibling; // null without a readable .mbm beside
    std::vector<Icon> m_icons;
};

struct ScalableIcons::Opened
{
    std::shared_ptr<const ScalableIcons> icons; // null when refused
    QString error;
};

} // namespace pixmora
