#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

namespace pixmora {

class PreviewCell;

// A resizable window showing the selected icon with its mask applied, over a checkerboard, a
// light and a dark background: a row at its own size and, below, a row at the largest whole
// factor that fits the cells the window leaves, pixel for pixel.
class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void setMask(const QImage &mask);

    // The factor the enlarged row is drawn at for the current window size.
    int enlargement() const;
    // The images the window shows: three at 1x, then three enlarged. Empty without a picture.
    QList<QImage> shownImages() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage preview(int background, int factor) const;
    void showImages();

    QImage m_picture;
    QImage m_mask;
    QList<PreviewCell *> m_cells; // the three of each row, left to right
};

} // namespace pixmora
