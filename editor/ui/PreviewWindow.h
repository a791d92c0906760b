#pragma once

#include <QImage>
#include <QWidget>

namespace pixmora {

// A resizable window showing the selected icon with its mask applied, over a checkerboard, a
// light and a dark background: once at its own size and once at the largest whole factor that
// fits the window, pixel for pixel.
class PreviewWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PreviewWindow(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    void setMask(const QImage &mask);

    // The factor the enlarged row is drawn at for the current window size.
    int enlargement() const;
    // The images the window paints: three at 1x, then three enlarged. Empty without a picture.
    QList<QImage> shownImages() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect enlargedCell(int column) const;
    int smallRowHeight() const;
    QImage preview(int background, int factor) const;

    QImage m_picture;
    QImage m_mask;
};

} // namespace pixmora
