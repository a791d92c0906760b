#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace pixmora {

struct WorkspaceContext;

// Writes the open file's icons as PNG files with the mask as alpha: the selected pair, or every
// pair of the file into one folder. Progress and errors go to the panel and the error box.
class PngExports : public QObject
{
    Q_OBJECT
public:
    explicit PngExports(WorkspaceContext &context)
        : m_context(context)
    { }

public slots:
    void exportSelected();
    // The chosen name gives the folder and the base name: NAME.png writes NAME-1.png, NAME-2.png...
    void exportAll();

public:

    static QString pngFilter() { return QStringLiteral("PNG (*.png)|*.png"); }

private:
    void fail(const QString &reason);
    bool readAllBitmaps(QList<QImage> *bitmaps, QString *error) const;

    WorkspaceContext &m_context;
};

} // namespace pixmora
