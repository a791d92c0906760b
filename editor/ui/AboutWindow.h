#pragma once

#include "core/roundtrip/PrivateTempFolder.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

namespace pixmora {

class MainWindow;

// The about window: the emblem, the program's caption, who made it, and a link to the help page
// shipped with the program. Created once with the main window, which shows it from its "Инфо" entry.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 443;
    static constexpr int ClientHeight = 208;

    explicit AboutWindow(MainWindow &form);

    // Main window: menu "Инфо". Shows the window modally.
    void showAbout();

    void showCaption();
    // Writes the help page to a file and opens it in the user's browser.
    void openHelpPage();

    // The page as shipped with the program; the file openHelpPage writes it to.
    static QString helpResource() { return QStringLiteral(":/help/index.html"); }
    QString helpFile();

    // How a page is opened; tests replace it. QDesktopServices by default.
    std::function<bool(const QUrl &)> openUrl;

    // The emblem, drawn rather than loaded.
    static QPixmap emblem(int side = 128);

    QLabel *emblemLabel = nullptr;
    QLabel *captionLabel = nullptr;
    QLabel *teamLabel = nullptr;
    QLabel *copyrightLabel = nullptr;
    QLabel *descriptionLabel = nullptr;
    QLabel *thanksTeamLabel = nullptr;
    QLabel *thanksLabel = nullptr;
    QLabel *supportLabel = nullptr;
    QLabel *helpLinkLabel = nullptr;
    QLabel *thanksEndLabel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow &m_form;
    PrivateTempFolder m_helpFolder;
};

} // namespace pixmora
