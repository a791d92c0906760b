#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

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

QString QtUserDialogs::openFileName(const QString &title, const QString &filter, const QString &start)
{
    return QFileDialog::getOpenFileName(m_parent, title, start, qtFilter(filter));
}

QString QtUserDialogs::saveFileName(const QString &title, const QString &filter, const QString &start)
{
    // The name written may get another extension than the one typed: the caller confirms that one.
    return QFileDialog::getSaveFileName(m_parent, title, start, qtFilter(filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

UnsavedAnswer QtUserDialogs::askToSaveChanges(const QString &fileName)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Pixmora"),
                    tr("В файле «%1» есть несохранённые изменения.").arg(fileName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, m_parent);
    box.setObjectName(QStringLiteral("unsavedChangesBox"));
    box.setInformativeText(tr("Сохранить их?"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return UnsavedAnswer::Save;
    case QMessageBox::Discard:
        return UnsavedAnswer::Discard;
    default:
        break;
    }
    return UnsavedAnswer::Cancel;
}

bool QtUserDialogs::confirmOverwrite(const QString &path)
{
    return QMessageBox::question(m_parent, QStringLiteral("Pixmora"),
                                 tr("Файл %1 уже существует.\nЗаменить его?").arg(path),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace pixmora
