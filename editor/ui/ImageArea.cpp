/*
 * Shows one image centred in a widget and reports double clicks. Setting or clearing the image
 * only stores it and asks for a repaint; paintedRect works out the place anew each time, so a
 * resize needs no extra care.
 */
#include "ui/ImageArea.h"

#include "core/pictures/Preview.h"

#include <QMouseEvent>
#include <QPainter>

namespace pixmora {

ImageArea::ImageArea(QWidget *parent)
    : QWidget(parent)
{ }

void ImageArea::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ImageArea::clear()
{
    m_image = QImage();
    update();
}

QRect ImageArea::paintedRect() const
{
    if (m_image.isNull())
        return QRect();
    if (m_enlargeSmall) {
        // The size comes from displayedSize, the preview's rule; only the centring is done here.
        const QSize shown = displayedSize(m_image.size(), size(), true);
        return QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    }
    QSize size = m_image.size();
    // A 200 x 100 picture in a 97 x 97 area becomes 97 x 48 at top 24. A 1000 x 2 one would get
    // height 0, hence the minimum below.
    if (size.width() > width() || size.height() > height())
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    // A very thin picture still shows as at least one pixel line.
    size = size.expandedTo(QSize(1, 1));
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ImageArea::setEnlargeSmall(bool on)
{
    m_enlargeSmall = on;
    update();
}

void ImageArea::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    // Pixels stay sharp: icons are pixel art.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(paintedRect(), m_image);
}

void ImageArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace pixmora
