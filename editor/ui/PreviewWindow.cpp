#include "ui/PreviewWindow.h"

#include "core/pictures/Preview.h"

#include <QGridLayout>
#include <QPainter>

#include <utility>

namespace pixmora {

namespace {

// The position here is the column on screen, and the loops below count on exactly three entries.
constexpr PreviewBackground Backgrounds[] = {PreviewBackground::Checkerboard, PreviewBackground::Light,
                                             PreviewBackground::Dark};

} // namespace

// One picture of the preview, drawn at the cell's top-left corner at its own size.
class PreviewCell : public QWidget
{
public:
    void setImage(const QImage &image)
    {
        m_image = image;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!m_image.isNull())
            QPainter(this).drawImage(QPoint(0, 0), m_image);
    }

private:
    QImage m_image;
};

PreviewWindow::PreviewWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Просмотр"));
    auto *cells = new QGridLayout(this);
    cells->setContentsMargins(8, 8, 8, 8);
    cells->setHorizontalSpacing(16);
    cells->setVerticalSpacing(8);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            auto *cell = new PreviewCell;
            cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            cells->addWidget(cell, row, column);
            m_cells << cell;
        }
    }
    for (int column = 0; column < 3; ++column)
        cells->setColumnStretch(column, 1);
    // The enlarged row takes what the row at the picture's own size leaves.
    cells->setRowStretch(1, 1);
    resize(420, 260);
}

void PreviewWindow::setPicture(const QImage &picture)
{
    m_picture = picture;
    showImages();
}

void PreviewWindow::setMask(const QImage &mask)
{
    m_mask = mask;
    showImages();
}

void PreviewWindow::setDrawing(Drawing drawing)
{
    m_drawing = std::move(drawing);
    showImages();
}

void PreviewWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    showImages();
}

int PreviewWindow::enlargement() const
{
    // The cells take their places now, not when the window is next laid out.
    layout()->activate();
    return wholeScaleFactor(m_picture.size(), m_cells[3]->size());
}

QSize PreviewWindow::enlargedSize() const
{
    if (m_picture.isNull())
        return {};
    if (!m_drawing)
        return m_picture.size() * enlargement();
    layout()->activate();
    return m_picture.size().scaled(m_cells[3]->size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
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
    for (int background = 0; background < 3; ++background)
        images << preview(background, 1);
    if (!m_drawing) {
        for (int background = 0; background < 3; ++background)
            images << preview(background, enlargement());
        return images;
    }
    const PicturePair drawn = m_drawing(enlargedSize());
    for (PreviewBackground background : Backgrounds)
        images << maskedPreview(drawn.picture, drawn.mask, background);
    return images;
}

void PreviewWindow::showImages()
{
    auto *cells = static_cast<QGridLayout *>(layout());
    cells->setRowMinimumHeight(0, m_picture.height());
    const QList<QImage> images = shownImages();
    for (int i = 0; i < m_cells.size(); ++i)
        m_cells[i]->setImage(images.value(i));
}

} // namespace pixmora
