#include "core/iconfile/PropertiesEditor.h"

#include "core/pictures/PairImages.h"
#include "core/pictures/PictureFiles.h"
#include "core/pipeline/FileOps.h"
#include "core/workspace/WorkspaceRules.h"
#include "source/Languages.h"
#include "source/Text.h"

namespace pixmora {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The first character of text that code page 1252 has no byte for; empty when every one has.
QString firstOutsideCp1252(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (!aiftool::cp1252Byte(c))
            return QString::fromUcs4(&c, 1);
    }
    return {};
}

QString firstAboveLatin1(const QString &text)
{
    for (const char32_t c : text.toUcs4()) {
        if (c > 0xFF)
            return QString::fromUcs4(&c, 1);
    }
    return {};
}

} // namespace

PropertiesEditor::PropertiesEditor(const PropertiesSheet &sheet)
    : m_shown(sheet.properties.fields())
    , m_fields(sheet.properties.fields())
    , m_summaries(sheet.pairs)
    , m_editable(sheet.properties.isEditable())
{
    for (int i = 0; i < sheet.pairs.size(); ++i)
        m_pairs.append({i, {}, {}, {}});
}

QString PropertiesEditor::pairText(int i) const
{
    if (i < 0 || i >= m_pairs.size())
        return {};
    const IconPairEntry &pair = m_pairs[i];
    if (pair.existing >= 0) {
        const IconPairSummary &summary = m_summaries[pair.existing];
        const QString size = tr("%1: %2 x %3").arg(i + 1).arg(summary.size.width()).arg(summary.size.height());
        if (summary.maskDepth.isEmpty())
            return tr("%1, картинка %2, без маски").arg(size, summary.pictureDepth);
        return tr("%1, картинка %2, маска %3").arg(size, summary.pictureDepth, summary.maskDepth);
    }
    return tr("%1: %2 x %3, новая, из %4")
        .arg(i + 1)
        .arg(pair.picture.width())
        .arg(pair.picture.height())
        .arg(pair.source);
}

QString PropertiesEditor::refusal() const
{
    return tr("Свойства этого файла не меняются");
}

QString PropertiesEditor::setUid(const QString &text)
{
    if (!m_editable)
        return refusal();
    const std::optional<quint32> uid = parseUid(text);
    if (!uid)
        return tr("UID — от одной до восьми шестнадцатеричных цифр, не ноль: «%1»").arg(text.trimmed());
    m_fields.appUid = *uid;
    return {};
}

QString PropertiesEditor::captionProblem(int index, quint16 language, const QString &text) const
{
    if (!aiftool::findLanguage(language))
        return tr("Языка с кодом %1 нет").arg(language);
    for (int i = 0; i < int(m_fields.captions.size()); ++i) {
        if (i != index && m_fields.captions[std::size_t(i)].language == language)
            return tr("Подпись на языке %1 уже есть: выберите её и измените").arg(languageText(language));
    }
    return captionTextProblem(text, m_fields.layout.epocR5);
}

QString PropertiesEditor::captionTextProblem(const QString &text, bool epocR5)
{
    if (text.isEmpty())
        return tr("Подпись пуста");
    if (epocR5) {
        if (const QString outside = firstOutsideCp1252(text); !outside.isEmpty())
            return tr("В файле EPOC R5 подписи 8-битные (кодовая страница 1252), а знака «%1» в ней нет").arg(outside);
    }
    if (aiftool::textProblem(aiftool::TextField::Caption, utf8(text), epocR5))
        return tr("Подпись длиннее %1 знаков").arg(aiftool::kMaxCaptionLength);
    return {};
}

QString PropertiesEditor::addCaption(quint16 language, const QString &text)
{
    if (!m_editable)
        return refusal();
    if (QString problem = captionProblem(-1, language, text); !problem.isEmpty())
        return problem;
    m_fields.captions.push_back({language, utf8(text)});
    return {};
}

QString PropertiesEditor::entryRefusal(int index, std::size_t count, const QString &noneChosen) const
{
    if (!m_editable)
        return refusal();
    if (index < 0 || index >= int(count))
        return noneChosen;
    return {};
}

QString PropertiesEditor::changeCaption(int index, quint16 language, const QString &text)
{
    if (QString refused = entryRefusal(index, m_fields.captions.size(), tr("Не выбрана подпись")); !refused.isEmpty())
        return refused;
    if (QString problem = captionProblem(index, language, text); !problem.isEmpty())
        return problem;
    m_fields.captions[std::size_t(index)] = {language, utf8(text)};
    return {};
}

QString PropertiesEditor::removeCaption(int index)
{
    if (QString refused = entryRefusal(index, m_fields.captions.size(), tr("Не выбрана подпись")); !refused.isEmpty())
        return refused;
    m_fields.captions.erase(m_fields.captions.begin() + index);
    return {};
}

void PropertiesEditor::setHidden(bool hidden)
{
    // A value other than 0 and 1 is kept while the box says the same.
    if (m_editable && (m_fields.hidden != 0) != hidden)
        m_fields.hidden = hidden ? 1 : 0;
}

void PropertiesEditor::setEmbeddability(quint8 value)
{
    if (m_editable)
        m_fields.embeddability = value;
}

void PropertiesEditor::setSupportsNewFile(bool supports)
{
    if (m_editable && (m_fields.newFile != 0) != supports)
        m_fields.newFile = supports ? 1 : 0;
}

QString PropertiesEditor::dataTypeProblem(const QString &type) const
{
    if (type.isEmpty())
        return tr("Тип данных не указан");
    if (const QString above = firstAboveLatin1(type); !above.isEmpty())
        return tr("Тип данных — 8-битный текст: знака «%1» в нём быть не может").arg(above);
    if (aiftool::textProblem(aiftool::TextField::DataType, utf8(type), m_fields.layout.epocR5))
        return tr("Тип данных длиннее %1 знаков").arg(aiftool::kMaxDataTypeLength);
    return {};
}

QString PropertiesEditor::addDataType(qint16 priority, const QString &type)
{
    if (!m_editable)
        return refusal();
    if (QString problem = dataTypeProblem(type); !problem.isEmpty())
        return problem;
    m_fields.dataTypes.push_back({priority, utf8(type)});
    return {};
}

QString PropertiesEditor::changeDataType(int index, qint16 priority, const QString &type)
{
    if (QString refused = entryRefusal(index, m_fields.dataTypes.size(), tr("Не выбран тип данных"));
        !refused.isEmpty())
        return refused;
    if (QString problem = dataTypeProblem(type); !problem.isEmpty())
        return problem;
    m_fields.dataTypes[std::size_t(index)] = {priority, utf8(type)};
    return {};
}

QString PropertiesEditor::removeDataType(int index)
{
    if (QString refused = entryRefusal(index, m_fields.dataTypes.size(), tr("Не выбран тип данных"));
        !refused.isEmpty())
        return refused;
    m_fields.dataTypes.erase(m_fields.dataTypes.begin() + index);
    return {};
}

QString PropertiesEditor::addPair(const QString &picturePath)
{
    if (!m_editable)
        return refusal();
    QString error;
    const QImage loaded = readPicture(picturePath, &error);
    if (loaded.isNull())
        return error;
    if (loaded.width() > MaxSide || loaded.height() > MaxSide)
        return tr("Картинка %1 — %2 x %3, а иконка не больше %4 x %4")
            .arg(nameWithoutFolder(picturePath))
            .arg(loaded.width())
            .arg(loaded.height())
            .arg(MaxSide);
    const PicturePair pair = splitAlpha(loaded);
    m_pairs.append({-1, pair.picture, pair.mask, nameWithoutFolder(picturePath)});
    return {};
}

QString PropertiesEditor::removePair(int index)
{
    if (QString refused = entryRefusal(index, std::size_t(m_pairs.size()), tr("Не выбрана иконка")); !refused.isEmpty())
        return refused;
    m_pairs.remove(index);
    return {};
}

bool PropertiesEditor::isChanged() const
{
    if (m_fields != m_shown || m_pairs.size() != m_summaries.size())
        return true;
    for (int i = 0; i < m_pairs.size(); ++i) {
        if (m_pairs[i].existing != i)
            return true;
    }
    return false;
}

} // namespace pixmora
