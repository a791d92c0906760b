#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace pixmora {

namespace {

// Shared by the document frames and the triangle glyphs, so a change here shows in both.
const QColor outline(40, 40, 60);

// An application icon: a rounded tile with a star, as a phone shows it.
void drawIconDocument(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(60, 110, 200));
    // A one-pixel pen is centred on its path. Moving the path in by half a pixel makes the line
    // fill whole pixels inside r instead of blurring over two; the other frames do the same.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QPointF c = r.center();
    // For the 17-unit document the points of the star lie about 6.1 from the centre and the
    // notches about 2.75.
    const double outer = r.width() * 0.36;
    const double inner = outer * 0.45;
    QPainterPath star;
    // Ten corners, 36 degrees apart, alternate between point and notch. The first is at -90
    // degrees, which is straight up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF pt(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 60));
    p.drawPath(star);
}

// A picture: sky, hill and sun in a frame.
void drawPictureDocument(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 205, 250));
    p.drawRect(r);
    p.setBrush(QColor(255, 200, 40));
    p.drawEllipse(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.3), r.width() * 0.14, r.width() * 0.14);
    QPainterPath hill;
    hill.moveTo(r.bottomLeft());
    hill.lineTo(r.left() + r.width() * 0.45, r.top() + r.height() * 0.45);
    hill.lineTo(r.left() + r.width() * 0.7, r.top() + r.height() * 0.65);
    hill.lineTo(r.right(), r.top() + r.height() * 0.4);
    hill.lineTo(r.bottomRight());
    hill.closeSubpath();
    p.setBrush(QColor(70, 160, 70));
    p.drawPath(hill);
    // The frame goes on last to cover the edges of sky and hill; with a brush still set it would
    // paint over the picture.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outline, 1));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A mask: a black shape on white.
void drawMaskDocument(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(r.center(), r.width() * 0.3, r.height() * 0.3);
}

// A multi-bitmap file: two bitmaps stacked.
void drawMbmDocument(QPainter &p, const QRectF &r)
{
    // Each bitmap is a quarter smaller than r. For 17 units the shift is 4.25 and both are 12.75
    // wide, the back one at the top right, the front one at the bottom left.
    const double d = r.width() * 0.25;
    const QRectF back(r.left() + d, r.top(), r.width() - d, r.height() - d);
    const QRectF front(r.left(), r.top() + d, r.width() - d, r.height() - d);
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(230, 120, 60));
    p.drawRect(back.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setBrush(Qt::white);
    p.drawRect(front.adjusted(0.5, 0.5, -0.5, -0.5));
    // A few coloured pixels on the front bitmap.
    const QColor cells[] = {QColor(220, 40, 40), QColor(40, 160, 60), QColor(40, 90, 220), QColor(250, 200, 30)};
    // The 3 units taken off leave a margin of 1.5 on each side, so the cells stay clear of the
    // frame. The front bitmap must be square, since the cell height comes from its width too.
    const double cell = (front.width() - 3) / 2;
    for (int i = 0; i < 4; ++i) {
        // Index 2 gives column 0, row 1: the cells run left to right, then down.
        p.fillRect(QRectF(front.left() + 1.5 + (i % 2) * cell, front.top() + 1.5 + (i / 2) * cell, cell, cell),
                   cells[i]);
    }
}

// A scalable icon file: a page with a curve through its two handles, as vector editors show one.
void drawScalableDocument(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    const QPointF from(r.left() + r.width() * 0.15, r.bottom() - r.height() * 0.2);
    const QPointF to(r.right() - r.width() * 0.15, r.top() + r.height() * 0.25);
    QPainterPath curve(from);
    curve.cubicTo(QPointF(r.left() + r.width() * 0.3, r.top()), QPointF(r.right() - r.width() * 0.3, r.bottom()), to);
    p.setPen(QPen(QColor(200, 60, 140), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(outline, 1));
    p.setBrush(QColor(90, 170, 240));
    for (const QPointF &handle : {from, to})
        p.drawRect(QRectF(handle.x() - 1.8, handle.y() - 1.8, 3.6, 3.6));
}

void drawFolder(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(140, 100, 10), 1));
    p.setBrush(QColor(250, 205, 70));
    QPainterPath path;
    // The outline starts a fifth of the height down on the left and rises to the top between 40
    // and 50 percent of the width, which makes the folder's step.
    path.moveTo(r.left() + 0.5, r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.2);
    path.lineTo(r.left() + r.width() * 0.5, r.top() + 0.5);
    path.lineTo(r.right() - 0.5, r.top() + 0.5);
    path.lineTo(r.right() - 0.5, r.bottom() - 0.5);
    path.lineTo(r.left() + 0.5, r.bottom() - 0.5);
    path.closeSubpath();
    p.drawPath(path);
}

void drawDisk(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(20, 40, 100), 1));
    p.setBrush(QColor(50, 90, 190));
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The sizes are shares of r, so the same disk serves as an 11-unit badge and as a 20-unit menu
    // icon.
    p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + 1, r.width() * 0.6, r.height() * 0.35));
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.6, r.width() * 0.5, r.height() * 0.4 - 1));
}

void drawGear(QPainter &p, const QRectF &r)
{
    const QPointF c = r.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 115, 125));
    for (int i = 0; i < 8; ++i) {
        // Each tooth is turned from the unrotated state; without save and restore the angles would
        // add up from tooth to tooth.
        p.save();
        p.translate(c);
        p.rotate(i * 45.0);
        // A tooth reaches from the rim to just past the centre. At 22 units the disk drawn next
        // has a radius of about 7.5 and hides the inner part, leaving some 3 units standing out.
        p.drawRect(QRectF(-2.2, -r.height() / 2 + 0.5, 4.4, r.height() / 2));
        p.restore();
    }
    p.drawEllipse(c, r.width() * 0.34, r.width() * 0.34);
    // The hole is painted white, not cut out, so it stays white on any background.
    p.setBrush(Qt::white);
    p.drawEllipse(c, r.width() * 0.14, r.width() * 0.14);
}

void drawExit(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(160, 100, 50));
    const QRectF door(r.left() + 2, r.top() + 1, r.width() * 0.5, r.height() - 2);
    p.drawRect(door);
    p.setBrush(QColor(250, 220, 80));
    p.drawEllipse(QPointF(door.right() - 2.5, door.center().y()), 1.2, 1.2);
    QPen arrow(QColor(200, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(arrow);
    const double y = r.center().y();
    // The arrow starts in the middle of the door and is drawn after it, so that it seems to lead
    // out. Its head is two strokes of 4 units back from the tip.
    p.drawLine(QPointF(door.center().x(), y), QPointF(r.right() - 1.5, y));
    p.drawLine(QPointF(r.right() - 1.5, y), QPointF(r.right() - 5.5, y - 4));
    p.drawLine(QPointF(r.right() - 1.5, y), QPointF(r.right() - 5.5, y + 4));
}

void drawTriangle(QPainter &p, const QPointF &a, const QPointF &b, const QPointF &c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawPolygon(QPolygonF({a, b, c}));
}

QPixmap canvas(int side)
{
    QPixmap pixmap(side, side);
    // A new QPixmap has undefined contents, so it must be filled before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap documentWithBadge(IconKind kind)
{
    QPixmap pixmap = canvas(24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF doc(1, 1, 17, 17);
    switch (kind) {
    case IconKind::LoadIcon:
    case IconKind::SaveIcon:
        drawIconDocument(p, doc);
        break;
    case IconKind::LoadPicture:
    case IconKind::SavePicture:
        drawPictureDocument(p, doc);
        break;
    case IconKind::LoadMask:
    case IconKind::SaveMask:
        drawMaskDocument(p, doc);
        break;
    case IconKind::LoadMif:
        drawScalableDocument(p, doc);
        break;
    default:
        drawMbmDocument(p, doc);
        break;
    }
    const bool load = kind == IconKind::LoadIcon || kind == IconKind::LoadPicture || kind == IconKind::LoadMask
        || kind == IconKind::LoadMbm || kind == IconKind::LoadMif;
    if (load)
        drawFolder(p, QRectF(12, 14, 12, 10));
    else
        drawDisk(p, QRectF(13, 13, 11, 11));
    return pixmap;
}

// Coordinates are pixels of the 12 x 12 canvas. StepDown is the default branch.
QPixmap glyph(IconKind kind)
{
    QPixmap pixmap = canvas(12);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case IconKind::ArrowRight:
        drawTriangle(p, {3, 1}, {10, 6}, {3, 11});
        break;
    case IconKind::ArrowLeft:
        drawTriangle(p, {9, 1}, {2, 6}, {9, 11});
        break;
    case IconKind::Swap:
        // One triangle points up at the upper left, the other down at the lower right.
        drawTriangle(p, {1, 5}, {5, 0}, {9, 5});
        drawTriangle(p, {3, 7}, {7, 12}, {11, 7});
        break;
    case IconKind::MakeMask:
        p.setPen(QPen(outline, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 0.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(6, 6), 3.5, 3.5);
        break;
    case IconKind::NokiaMask:
        p.setPen(QPen(outline, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 0.5, 11, 11));
        // The grey ring round the black shape is what tells this glyph from MakeMask.
        p.setPen(QPen(QColor(128, 128, 128), 1.5));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(6, 6), 3.5, 3.5);
        break;
    case IconKind::StepUp:
        drawTriangle(p, {1, 9}, {6, 3}, {11, 9});
        break;
    default:
        drawTriangle(p, {1, 3}, {6, 9}, {11, 3});
        break;
    }
    return pixmap;
}

} // namespace

QIcon drawnIcon(IconKind kind)
{
    switch (kind) {
    case IconKind::Settings:
    case IconKind::Exit:
    case IconKind::LoadMenu:
    case IconKind::SaveMenu: {
        QPixmap pixmap = canvas(24);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // Leaves a margin of one pixel, so antialiased edges are not cut off at the border of the
        // canvas.
        const QRectF all(1, 1, 22, 22);
        if (kind == IconKind::Settings)
            drawGear(p, all);
        else if (kind == IconKind::Exit)
            drawExit(p, all);
        else if (kind == IconKind::LoadMenu)
            drawFolder(p, QRectF(1, 3, 22, 18));
        else
            drawDisk(p, QRectF(2, 2, 20, 20));
        return QIcon(pixmap);
    }
    case IconKind::ArrowRight:
    case IconKind::ArrowLeft:
    case IconKind::Swap:
    case IconKind::MakeMask:
    case IconKind::NokiaMask:
    case IconKind::StepUp:
    case IconKind::StepDown:
        return QIcon(glyph(kind));
    // Takes the load and save kinds. A new kind without a case above would also land here and be
    // drawn as a multi-bitmap file.
    default:
        return QIcon(documentWithBadge(kind));
    }
}

} // namespace pixmora
