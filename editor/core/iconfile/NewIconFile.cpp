#include "core/iconfile/NewIconFile.h"

#include "core/iconfile/PropertiesEditor.h"
#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/workspace/WorkspaceRules.h"
#include "source/Languages.h"

#include <array>

namespace pixmora {

namespace {

constexpr std::array<IconSizePreset, 5> kPresets = {{
    {QSize(44, 44), QT_TRANSLATE_NOOP("NewIconFile", "Series 60, панель контекста")},
    {QSize(42, 29), QT_TRANSLATE_NOOP("NewIconFile", "Series 60, список")},
    {QSize(24, 24), QT_TRANSLATE_NOOP("NewIconFile", "EPOC, малая")},
    {QSize(32, 32), QT_TRANSLATE_NOOP("NewIconFile", "EPOC, средняя")},
    {QSize(48, 48), QT_TRANSLATE_NOOP("NewIconFile", "EPOC, большая")},
}};

} // namespace

std::span<const IconSizePreset> iconSizePresets()
{
    return kPresets;
}

NewIconFile::NewIconFile(const NewIconRequest &request)
    : m_request(request)
{ }

QString NewIconFile::problem() const
{
    if (m_request.uid == 0)
        return tr("Укажите UID приложения: от одной до восьми шестнадцатеричных цифр, не ноль");
    if (!aiftool::findLanguage(m_request.language))
        return tr("Языка с кодом %1 нет").arg(m_request.language);
    if (QString caption = PropertiesEditor::captionTextProblem(m_request.caption, m_request.epocR5); !caption.isEmpty())
        return caption;
    const QSize size = m_request.size;
    if (size.width() < MinSide || size.width() > MaxSide || size.height() < MinSide || size.height() > MaxSide)
        return tr("Размер иконки — от %1 до %2 точек по каждой стороне").arg(MinSide).arg(MaxSide);
    return {};
}

aiftool::IconFileFields NewIconFile::fields() const
{
    aiftool::IconFileFields fields;
    fields.appUid = m_request.uid;
    fields.iconCount = 1;
    fields.captions.push_back({m_request.language, m_request.caption.toStdString()});
    fields.layout.epocR5 = m_request.epocR5;
    return fields;
}

bool NewIconFile::makePair(QImage *picture, QImage *mask, QString *error) const
{
    const QSize size = m_request.size;
    if (m_request.picturePath.isEmpty()) {
        *picture = QImage(size, QImage::Format_RGB32);
        picture->fill(Qt::white);
        *mask = QImage(size, QImage::Format_Grayscale8);
        mask->fill(0);
        return true;
    }
    const QImage loaded = readPicture(m_request.picturePath, error);
    if (loaded.isNull())
        return false;
    const PicturePair pair = splitAlpha(loaded);
    *picture = replicatePixels(pair.picture, size.width(), size.height());
    *mask = replicatePixels(pair.mask, size.width(), size.height());
    return true;
}

QString NewIconFile::pictureDepthOption() const
{
    return m_request.epocR5 ? QStringLiteral("/c8") : QStringLiteral("/c24");
}

QString NewIconFile::maskDepthOption(const QImage &mask)
{
    return hasHalftones(mask) ? QStringLiteral("/4") : QStringLiteral("/1");
}

QString NewIconFile::proposedName(const QString &caption)
{
    QString name;
    for (const QChar c : caption.trimmed())
        name += c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('_') : c;
    // A leading dot would hide the file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty() || name.count(QLatin1Char('_')) == name.size())
        name = QStringLiteral("Icon");
    return name + QStringLiteral(".aif");
}

} // namespace pixmora
