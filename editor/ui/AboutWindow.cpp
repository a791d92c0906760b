/*
 * Builds the modal about window from labels at fixed coordinates, draws the emblem with QPainter
 * and opens the help page in the user's browser. The constructor lays everything out once;
 * showAbout then places the window against the main window and runs it until it is closed, and the
 * show event refreshes the caption. A click on the link label arrives through the event filter and
 * leads to openHelpPage, which copies the page from the program's resources into a private
 * temporary folder and hands the file to openUrl.
 */
#include "ui/AboutWindow.h"

#include "ui/MainWindow.h"

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// The help page sits in a static library: make sure its resource is linked and registered.
static void initHelpResource()
{
    // The macro declares a global function, so it must be expanded outside any namespace; inside
    // pixmora it would name a function that does not exist and fail to link.
    Q_INIT_RESOURCE(help);
}

namespace pixmora {

namespace {

// Makes a label that is sized once, to its text in the font set here. A pixelSize of 0 keeps the
// parent's size, and an empty colour leaves the palette's colour.
QLabel *label(QWidget *parent, int x, int y, const QString &text, const QString &colour = {}, bool bold = false,
              int pixelSize = 0)
{
    auto *l = new QLabel(text, parent);
    QFont font = l->font();
    font.setBold(bold);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    l->setFont(font);
    if (!colour.isEmpty())
        l->setStyleSheet(QStringLiteral("color: ") + colour);
    l->move(x, y);
    l->adjustSize();
    return l;
}

} // namespace

AboutWindow::AboutWindow(MainWindow &form)
    : QDialog(&form, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    initHelpResource();
    setObjectName(QStringLiteral("AboutWindow"));
    setModal(true);
    // Only the height is fixed: showAbout stretches the width to that of the main window.
    setFixedHeight(ClientHeight);
    resize(ClientWidth, ClientHeight);
    setWindowTitle(QString(64, QLatin1Char(' ')) + tr("О программе"));
    // The small dialog font the fixed places were laid out for.
    QFont small = font();
    // Must come before the labels are made, because each takes its font from the dialog and is
    // measured with it straight away.
    small.setPixelSize(11);
    setFont(small);
    // openHelpPage calls this without testing it, and calling an empty std::function throws, so it
    // must always hold something.
    openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    m_emblemLabel = new QLabel(this);
    m_emblemLabel->setGeometry(16, 16, 128, 128);
    m_emblemLabel->setPixmap(emblem());

    m_captionLabel = label(this, 170, 8, m_form.windowTitle(), QStringLiteral("#ff00ff"), true);
    m_captionLabel->setObjectName(QStringLiteral("captionLabel"));
    // The label was measured in the small font. This larger one makes its text wider, and
    // showCaption measures it again when the window is shown.
    QFont captionFont(QStringLiteral("Times New Roman"));
    captionFont.setPixelSize(16);
    captionFont.setBold(true);
    captionFont.setUnderline(true);
    m_captionLabel->setFont(captionFont);

    m_copyrightLabel = label(this, 170, 36, QStringLiteral("©"), QStringLiteral("#008080"), true, 16);
    m_teamLabel = label(this, 184, 40, QStringLiteral("Pixmora team, 2026"), QStringLiteral("#008080"), true);
    m_descriptionLabel = label(this, 170, 64,
                               tr("Редактор иконок Symbian OS (*.aif, *.mbm).\n"
                                  "Авторы: Pixmora team."));
    m_thanksLabel = label(this, 170, 104, tr("Еще раз большое спасибо соавторам:"));
    m_thanksTeamLabel = label(this, 170, 120, tr("всей команде Pixmora team"), QStringLiteral("#008080"));
    m_thanksEndLabel = label(this, 170, 136, tr("за оказанную помощь при создании программы."));
    m_supportLabel = label(this, 16, 168, tr("Техническая поддержка программы на сайте"), {}, true);
    m_helpLinkLabel = label(this, 336, 168, QStringLiteral("Pixmora-help.html"), QStringLiteral("#800080"), true);
    m_helpLinkLabel->setObjectName(QStringLiteral("helpLinkLabel"));
    m_helpLinkLabel->setCursor(Qt::PointingHandCursor);
    m_helpLinkLabel->setToolTip(tr("Справка по программе"));
    m_helpLinkLabel->installEventFilter(this);
}

void AboutWindow::showAbout()
{
    // Places the window 100 pixels below the main window's top edge, at the same left edge and
    // width. It is done at each showing because the main window may have moved.
    move(m_form.x(), m_form.y() + 100);
    resize(m_form.width(), ClientHeight);
    exec();
}

void AboutWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showCaption();
}

void AboutWindow::showCaption()
{
    // The title is read again at each showing, so a title changed after construction appears here
    // too.
    m_captionLabel->setText(m_form.windowTitle());
    m_captionLabel->adjustSize();
}

bool AboutWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested before the cast, which is valid only for mouse events. The link
    // opens on release of the left button; returning true then keeps the event from the label.
    if (watched == m_helpLinkLabel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        openHelpPage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString AboutWindow::helpResource(Language language)
{
    return language == Language::English ? QStringLiteral(":/help/index_en.html") : QStringLiteral(":/help/index.html");
}

// Returns an empty string when the folder has no path, which openHelpPage takes as a reason to do
// nothing.
QString AboutWindow::helpFile()
{
    const QString folder = m_helpFolder.path();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Pixmora-help.html");
}

void AboutWindow::openHelpPage()
{
    // The page travels inside the program, so it is always the one that matches this version.
    const QString file = helpFile();
    if (file.isEmpty())
        return;
    // QFile::copy does not overwrite, so without this a second opening in the same run would stop
    // at the next step.
    QFile::remove(file);
    if (!QFile::copy(helpResource(), file))
        return;
    // A file copied out of a Qt resource is read-only; this gives the owner write access and
    // leaves other users none.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    openUrl(QUrl::fromLocalFile(file));
}

QPixmap AboutWindow::emblem(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are for a 128-unit square. With a side of 64 the scale is 0.5 and the
    // 100 x 120 tile comes out 50 x 60.
    p.scale(side / 128.0, side / 128.0);

    // A phone-shaped tile...
    QPainterPath body;
    body.addRoundedRect(QRectF(14, 4, 100, 120), 18, 18);
    QLinearGradient shade(0, 0, 128, 128);
    shade.setColorAt(0, QColor(0x2b, 0x6c, 0x8f));
    shade.setColorAt(1, QColor(0x12, 0x34, 0x4d));
    p.fillPath(body, shade);
    p.setPen(QPen(QColor(0x0b, 0x22, 0x33), 2));
    p.drawPath(body);

    // ...whose screen holds an icon being drawn pixel by pixel: a picture on the left,
    // its black-and-white mask on the right.
    const QRectF screen(24, 16, 80, 64);
    p.fillRect(screen, QColor(0xf4, 0xf1, 0xe6));
    const int cell = 5;
    // Eight rows of eight cells; '#' is drawn in both the picture and its mask, so the two have
    // the same outline.
    const char *shape[] = {"..####..", ".######.", "##.##.##", "########",
                           "#.####.#", ".#....#.", "..####..", "........"};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if (shape[y][x] != '#')
                continue;
            // The hue runs diagonally and wraps at 360: cell x 7, y 4 gives 280 + 100 = 380, hence
            // hue 20.
            const QColor colour = QColor::fromHsv((x * 40 + y * 25) % 360, 170, 235);
            // Each cell is 4.5 wide at a pitch of 5, which leaves a thin gap. The picture ends
            // before x 68 and the mask starts at 72, so they do not touch.
            p.fillRect(QRectF(28 + x * cell, 24 + y * cell, cell - 0.5, cell - 0.5), colour);
            p.fillRect(QRectF(72 + x * 3.5, 30 + y * 3.5, 3.2, 3.2), Qt::black);
        }
    }
    p.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
    p.drawRect(screen);

    // A pencil across the keys.
    p.save();
    // The origin moves to the pencil's middle and is turned, so the parts below can be drawn as if
    // the pencil lay level: eraser from -44, body from -36 to 24, tip to 38.
    p.translate(64, 104);
    p.rotate(-30);
    p.fillRect(QRectF(-36, -5, 60, 10), QColor(0xf2, 0xb1, 0x34));
    p.fillRect(QRectF(-44, -5, 8, 10), QColor(0xe5, 0x6b, 0x8a));
    QPainterPath tip;
    tip.moveTo(24, -5);
    tip.lineTo(38, 0);
    tip.lineTo(24, 5);
    tip.closeSubpath();
    p.fillPath(tip, QColor(0xf5, 0xde, 0xb3));
    p.fillRect(QRectF(34, -1.5, 4, 3), QColor(0x33, 0x33, 0x33));
    p.restore();
    return pixmap;
}

} // namespace pixmora
