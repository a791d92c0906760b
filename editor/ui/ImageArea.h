#pragma once

#include <QImage>
#include <QWidget>

namespace pixmora {

// One picture place of the main window: holds a QImage and paints it centred, shrunk
// proportionally when it is larger than the area, never enlarged. The image is the area's own
// (a copy between areas is a deep copy through QImage's copy-on-write).
class ImageArea : public QWidget
{
    Q_OBJECT
public:
    explicit ImageArea(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image);
    void clear();
    bool isEmpty() const { return m_image.isNull(); }
    // With it on, a picture smaller than the area is shown enlarged by a whole factor.
    void setEnlargeSmall(bool on);

    // Where the image is painted inside the area (empty when there is no image).
    QRect paintedRect() const;

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    bool m_enlargeSmall = false;
};

} // namespace pixmora
