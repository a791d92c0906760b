#pragma once

#include "core/language/Translation.h"
#include "core/roundtrip/PrivateTempFolder.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QLayout;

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

    // The page as shipped with the program, in the language the texts are shown in; the file
    // openHelpPage writes it to.
    static QString helpResource(Language language = Translation::current());
    QString helpFile();

    // How a page is opened; tests replace it. QDesktopServices by default.
    std::function<bool(const QUrl &)> openUrl;

    // The emblem, drawn rather than loaded.
    static QPixmap emblem(int side = 128);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLayout *createTexts();
    QLayout *createSupportRow();

    MainWindow &m_form;
    PrivateTempFolder m_helpFolder;
    QLabel *m_emblemLabel = nullptr;
    QLabel *m_captionLabel = nullptr;
    QLabel *m_teamLabel = nullptr;
    QLabel *m_copyrightLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QLabel *m_thanksTeamLabel = nullptr;
    QLabel *m_thanksLabel = nullptr;
    QLabel *m_supportLabel = nullptr;
    QLabel *m_helpLinkLabel = nullptr;
    QLabel *m_thanksEndLabel = nullptr;
};

} // namespace pixmora
