#pragma once

#include "core/roundtrip/PrivateTempFolder.h"

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;

namespace pixmora {

class TForm1;

// The about window: the emblem, the program's caption, who made it, and a link to the help page
// shipped with the program. Created once with the main window and attached to its "Инфо" entry.
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 443;
    static constexpr int ClientHeight = 208;

    explicit TForm3(TForm1 &form);

    // Main window: menu "Инфо". Shows the window modally.
    void About1Click();

    void FormActivate();
    // Writes the help page to a file and opens it in the user's browser.
    void Label8Click();

    // The page as shipped with the program; the file Label8Click writes it to.
    static QString helpResource() { return QStringLiteral(":/help/index.html"); }
    QString helpFile();

    // How a page is opened; tests replace it. QDesktopServices by default.
    std::function<bool(const QUrl &)> openUrl;

    // The emblem, drawn rather than loaded.
    static QPixmap emblem(int side = 128);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 &m_form;
    PrivateTempFolder m_helpFolder;
};

} // namespace pixmora
