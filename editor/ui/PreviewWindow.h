#pragma once

#include "core/pictures/PairImages.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <functional>

namespace pixmora {

class PreviewCell;

// A resizable window showing the selected icon with its mask applied, over a checkerboard, a
// light and a dark background: a row at its own size and, below, a row at the largest whole
// factor that fits the cells the window leaves, pixel for pixel. A vector icon is drawn anew for
// the lower row instead, at the largest whole size that fits, its proportions kept.
class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    // A vector icon's picture and mask drawn at a size.
    using Drawing = std::function<PicturePair(QSize)>;

    explicit PreviewWindow(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void setMask(const QImage &mask);
    // The selected icon is a vector one drawn by `drawing`; an empty one enlarges the picture.
    void setDrawing(Drawing drawing);

    // The factor the enlarged row is drawn at for the current window size.
    int enlargement() const;
    // The size of the lower row's picture for the current window size.
    QSize enlargedSize() const;
    // The images the window shows: three at 1x, then three enlarged. Empty without a picture.
    QList<QImage> shownImages() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage preview(int background, int factor) const;
    void showImages();

    QImage m_picture;
    QImage m_mask;
    Drawing m_drawing;
    QList<PreviewCell *> m_cells; // the three of each row, left to right
};

} // namespace pixmora
