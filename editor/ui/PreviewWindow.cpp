/*
 * Lays a picture out in three columns, one per background, with the own-size copy above the
 * enlarged one. The setters store an image and schedule a repaint; cell geometry, factor and
 * images are then worked out afresh from the current sizes, so a resize needs no bookkeeping.
 * paintEvent relies on the order shownImages builds: index column for the top row, 3 + column for
 * the enlarged row.
 */
#include "ui/PreviewWindow.h"

#include "core/pictures/Preview.h"

#include <QPainter>

namespace pixmora {

namespace {

constexpr int Margin = 8;
// The position here is the column on screen, and the loops below count on exactly three entries.
constexpr PreviewBackground Backgrounds[] = {PreviewBackground::Checkerboard, PreviewBackground::Light,
                                             PreviewBackground::Dark};

} // namespace

PreviewWindow::PreviewWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Просмотр"));
    resize(420, 260);
}

void PreviewWindow::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void PreviewWindow::setMask(const QImage &mask)
{
    m_mask = mask;
    update();
}

int PreviewWindow::smallRowHeight() const
{
    return m_picture.height() + 2 * Margin;
}

QRect PreviewWindow::enlargedCell(int column) const
{
    // At 420 x 260 with a 10 x 10 picture a cell is 140 wide, starts at y 26 and leaves 124 x 226,
    // so the width limits the factor to 12.
    const int cellWidth = width() / 3;
    const int top = smallRowHeight();
    return QRect(column * cellWidth + Margin, top, cellWidth - 2 * Margin, height() - top - Margin);
}

int PreviewWindow::enlargement() const
{
    return wholeScaleFactor(m_picture.size(), enlargedCell(0).size());
}

QImage PreviewWindow::preview(int background, int factor) const
{
    // A mask left from another pair does not fit this picture: the picture is shown opaque.
    const QImage mask = m_mask.size() == m_picture.size() ? m_mask : QImage();
    return maskedPreview(m_picture, mask, Backgrounds[background], factor);
}

QList<QImage> PreviewWindow::shownImages() const
{
    QList<QImage> images;
    if (m_picture.isNull())
        return images;
    for (int factor : {1, enlargement()})
        for (int background = 0; background < 3; ++background)
            images << preview(background, factor);
    return images;
}

void PreviewWindow::paintEvent(QPaintEvent *)
{
    const QList<QImage> images = shownImages();
    if (images.isEmpty())
        return;
    QPainter painter(this);
    const int cellWidth = width() / 3;
    for (int column = 0; column < 3; ++column) {
        painter.drawImage(QPoint(column * cellWidth + Margin, Margin), images.at(column));
        // Drawn at its own size, so every picture pixel is exactly factor x factor screen pixels.
        painter.drawImage(enlargedCell(column).topLeft(), images.at(3 + column));
    }
}

} // namespace pixmora
