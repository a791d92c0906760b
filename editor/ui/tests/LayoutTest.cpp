// The windows are laid out, not placed: at the design font they keep the sizes they were drawn
// with, and under a larger font, in either language, every text still fits its control and no
// two controls overlap; the windows grow instead.
#include "core/language/Translation.h"
#include "tests/support/GuiTestApplication.h"
#include "ui/AboutWindow.h"
#include "ui/MainWindow.h"
#include "ui/PreviewWindow.h"
#include "ui/SettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace pixmora;

namespace {

const ::testing::Environment *const application = test::registerGuiTestApplication();

// Why a control's text does not fit, or empty when it does.
QString cutText(const QWidget *w)
{
    const QFontMetrics metrics = w->fontMetrics();
    QString text;
    bool fits = true;
    if (const auto *label = qobject_cast<const QLabel *>(w)) {
        text = label->text();
        fits = label->pixmap().isNull()
            ? label->width() >= label->sizeHint().width() && label->height() >= label->sizeHint().height()
            : true;
    } else if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w)) {
        text = static_cast<const QAbstractButton *>(w)->text();
        fits = text.isEmpty() || (w->width() >= w->sizeHint().width() && w->height() >= metrics.height());
    } else if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        text = button->text();
        fits = w->width() >= metrics.horizontalAdvance(text) + 4 && w->height() >= metrics.height();
    } else if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
        text = box->title();
        fits = text.isEmpty() || w->width() >= metrics.horizontalAdvance(text) + 8;
    }
    if (fits)
        return {};
    return QStringLiteral("%1 \"%2\": %3x%4, needs %5x%6")
        .arg(w->objectName(), text)
        .arg(w->width())
        .arg(w->height())
        .arg(w->sizeHint().width())
        .arg(w->sizeHint().height());
}

// Every text of the window that is cut, and every pair of controls beside each other that overlap.
QStringList layoutFaults(QWidget *window)
{
    QStringList faults;
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (const QString cut = cutText(w); !cut.isEmpty())
            faults << cut;
    }
    for (QWidget *w : children) {
        if (!w->isVisibleTo(window) || w->window() != window
            || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
            continue;
        for (QWidget *other : children) {
            if (other <= w || other->parentWidget() != w->parentWidget() || !other->isVisibleTo(window)
                || !(qobject_cast<QLabel *>(other) || qobject_cast<QAbstractButton *>(other)))
                continue;
            if (w->geometry().intersects(other->geometry()))
                faults << QStringLiteral("%1 overlaps %2").arg(w->objectName(), other->objectName());
        }
    }
    return faults;
}

class LayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("PIXMORA_PROGRAM_FOLDER", folder.path().toLocal8Bit());
        designFont = QApplication::font();
    }
    void TearDown() override
    {
        QApplication::setFont(designFont);
        Translation::use(Language::Russian);
        qunsetenv("PIXMORA_PROGRAM_FOLDER");
    }

    // The four windows, shown, at the given scale of the design font.
    struct Windows
    {
        std::unique_ptr<MainWindow> main;
        SettingsDialog *settings = nullptr;
        AboutWindow *about = nullptr;
        PreviewWindow *preview = nullptr;
    };
    Windows show(double scale, Language language)
    {
        QFont font = designFont;
        font.setPointSizeF(designFont.pointSizeF() * scale);
        QApplication::setFont(font);
        Translation::use(language);
        Windows w;
        w.main = std::make_unique<MainWindow>();
        w.main->show();
        w.settings = w.main->findChild<SettingsDialog *>();
        w.about = w.main->findChild<AboutWindow *>();
        w.preview = new PreviewWindow(w.main.get());
        for (QWidget *window :
             {static_cast<QWidget *>(w.settings), static_cast<QWidget *>(w.about), static_cast<QWidget *>(w.preview)})
            window->show();
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        w.preview->setPicture(picture);
        QApplication::processEvents();
        return w;
    }

    QTemporaryDir folder;
    QFont designFont;
};

TEST_F(LayoutTest, AtTheDesignFontEachWindowHasItsDesignSize)
{
    const Windows w = show(1.0, Language::Russian);
    EXPECT_EQ(w.main->centralWidget()->size(), QSize(MainWindow::ClientWidth, MainWindow::ClientHeight));
    EXPECT_EQ(w.settings->minimumSize(), QSize(SettingsDialog::ClientWidth, SettingsDialog::ClientHeight));
    // The about window's texts were drawn past its 443 pixels: it is shown as wide as the main window.
    EXPECT_EQ(w.about->minimumHeight(), AboutWindow::ClientHeight);
    EXPECT_LE(w.about->minimumWidth(), MainWindow::ClientWidth);
}

TEST_F(LayoutTest, UnderALargerFontNoTextIsCutAndTheWindowsGrow)
{
    for (const Language language : {Language::Russian, Language::English}) {
        const Windows design = show(1.0, language);
        const QSize mainAtDesign = design.main->size();
        const QSize aboutAtDesign = design.about->size();
        for (const double scale : {1.0, 1.5, 2.0}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << (language == Language::English ? " en" : " ru"));
            const Windows w = show(scale, language);
            for (QWidget *window : {static_cast<QWidget *>(w.main.get()), static_cast<QWidget *>(w.settings),
                                    static_cast<QWidget *>(w.about), static_cast<QWidget *>(w.preview)}) {
                const QStringList faults = layoutFaults(window);
                EXPECT_TRUE(faults.isEmpty())
                    << window->metaObject()->className() << ": " << faults.join(QStringLiteral("; ")).toStdString();
            }
            if (scale > 1.0) {
                EXPECT_GT(w.main->width(), mainAtDesign.width());
                EXPECT_GT(w.main->height(), mainAtDesign.height());
                EXPECT_GT(w.about->width(), aboutAtDesign.width());
            }
        }
    }
}

} // namespace
