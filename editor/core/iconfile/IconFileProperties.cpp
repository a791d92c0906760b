#include "core/iconfile/IconFileProperties.h"

#include "binary/BinaryIconFile.h"
#include "core/document/IconDocument.h"
#include "source/Languages.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace pixmora {

IconFileProperties::IconFileProperties(const aiftool::IconFileFields &fields, const QString &readOnlyReason)
    : m_written(fields)
    , m_fields(fields)
    , m_readOnlyReason(readOnlyReason)
    , m_read(true)
{ }

IconFileProperties IconFileProperties::ofOpenedFile(const QString &path, DocumentKind kind)
{
    if (!isIconFileKind(kind))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        IconFileProperties unread;
        unread.m_readOnlyReason = tr("Свойства файла иконки не прочитаны: %1").arg(file.errorString());
        return unread;
    }
    const QByteArray bytes = file.readAll();
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    const auto taken = aiftool::takeApart(aiftool::ByteSpan(data, static_cast<std::size_t>(bytes.size())));
    if (!taken) {
        IconFileProperties unread;
        unread.m_readOnlyReason =
            tr("Свойства файла иконки не прочитаны: %1").arg(QString::fromStdString(taken.reason()));
        return unread;
    }
    const aiftool::IconFileFields &fields = taken.value().fields;
    QString reason;
    if (taken.value().resourceBased) {
        reason = tr("Это файл иконки в виде ресурса (Series 60 2nd Edition FP2 и новее): его свойства хранятся в "
                    "скомпилированном ресурсе, который редактор не собирает заново. Картинки в нём меняются, как "
                    "обычно.");
    } else if (std::any_of(fields.views.begin(), fields.views.end(),
                           [](const aiftool::View &view) { return view.iconCount > 0; })) {
        reason = tr("У видов этого файла иконки свои, а редактор показывает только иконки приложения: свойства "
                    "только для чтения, чтобы иконки видов сохранились.");
    }
    return IconFileProperties(fields, reason);
}

bool IconFileProperties::fieldsChanged() const
{
    aiftool::IconFileFields written = m_written;
    written.iconCount = m_fields.iconCount;
    return written != m_fields;
}

QString uidText(quint32 uid)
{
    return QStringLiteral("0x") + QString::number(uid, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

std::optional<quint32> parseUid(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(?:0[xX])?([0-9A-Fa-f]{1,8})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const quint32 uid = match.captured(1).toUInt(nullptr, 16);
    if (uid == 0)
        return std::nullopt;
    return uid;
}

QString languageText(quint16 code)
{
    const aiftool::LanguageInfo *language = aiftool::findLanguage(code);
    const QString name = language ? QString::fromUtf8(language->name.data(), qsizetype(language->name.size()))
                                  : QStringLiteral("?");
    return QStringLiteral("%1 (%2)").arg(name).arg(code);
}

} // namespace pixmora
