#include "platform/FileDialogs.h"

#include <QFileDialog>

namespace pixmora {

namespace {

// The filters are written as "Text (*.ext)|*.ext"; Qt wants "Text (*.ext)" entries split by ";;".
QString qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        entries << parts[i];
    return entries.isEmpty() ? filter : entries.join(QStringLiteral(";;"));
}

} // namespace

QString QtFileDialogs::openFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), qtFilter(filter));
}

QString QtFileDialogs::saveFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, QString(), qtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace pixmora
