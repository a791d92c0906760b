#include "ui/IconPropertiesDialog.h"

#include "core/common/UserDialogs.h"
#include "core/workspace/DonorTransfers.h"
#include "ui/IconFileWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

#include <span>

namespace pixmora {

namespace {

template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

struct Named
{
    int value;
    const char *text;
};

const Named kEmbeddability[] = {
    {aiftool::kNotEmbeddable, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Не встраивается")},
    {aiftool::kEmbeddable, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Встраивается")},
    {aiftool::kEmbeddableOnly, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Только встроенным")},
    {aiftool::kEmbeddableUiOrStandAlone,
     QT_TRANSLATE_NOOP("IconPropertiesDialog", "Встраивается в интерфейс или работает отдельно")},
    {aiftool::kEmbeddableUiNotStandAlone, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Только встроенным в интерфейс")},
};

const Named kPriorities[] = {
    {aiftool::kPriorityHigh, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Высокий")},
    {aiftool::kPriorityNormal, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Обычный")},
    {aiftool::kPriorityLow, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Низкий")},
    {aiftool::kPriorityLastResort, QT_TRANSLATE_NOOP("IconPropertiesDialog", "Последний выбор")},
};

QString namedText(const Named &entry)
{
    return QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("IconPropertiesDialog", entry.text)).arg(entry.value);
}

// The named values, and the given one by its number when it has no name.
void fillValues(QComboBox *box, std::span<const Named> values, int current)
{
    box->clear();
    bool named = false;
    for (const Named &entry : values) {
        box->addItem(namedText(entry), entry.value);
        named = named || entry.value == current;
    }
    if (!named)
        box->addItem(QString::number(current), current);
    box->setCurrentIndex(box->findData(current));
}

QString priorityText(qint16 priority)
{
    for (const Named &entry : kPriorities) {
        if (entry.value == priority)
            return namedText(entry);
    }
    return QString::number(priority);
}

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

IconPropertiesDialog::IconPropertiesDialog(const PropertiesSheet &sheet, UserDialogs &files, QWidget *parent)
    : QDialog(parent)
    , m_editor(sheet)
    , m_files(files)
{
    setObjectName(QStringLiteral("iconPropertiesDialog"));
    setWindowTitle(tr("Свойства файла иконки"));
    auto *layout = new QVBoxLayout(this);
    const QString &reason = sheet.properties.readOnlyReason();
    if (!reason.isEmpty()) {
        auto *why = named(new QLabel(reason, this), "readOnlyLabel");
        why->setWordWrap(true);
        layout->addWidget(why);
    }
    // Fields that could not be read are not shown as if they were empty.
    if (sheet.properties.isRead()) {
        auto *columns = new QHBoxLayout;
        auto *left = new QVBoxLayout;
        left->addWidget(createIdentity());
        left->addWidget(createCaptions());
        left->addWidget(createFlags());
        auto *right = new QVBoxLayout;
        right->addWidget(createDataTypes());
        right->addWidget(createPairs());
        columns->addLayout(left);
        columns->addLayout(right);
        layout->addLayout(columns);
    }
    m_problemLabel = problemLabel(this);
    layout->addWidget(m_problemLabel);

    const bool readOnly = m_editor.isReadOnly();
    auto *buttons = named(new QDialogButtonBox(readOnly ? QDialogButtonBox::Close
                                                        : QDialogButtonBox::Ok | QDialogButtonBox::Cancel,
                                               this),
                          "buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &IconPropertiesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &IconPropertiesDialog::reject);
    layout->addWidget(buttons);
    // Read-only: everything shows, nothing takes a change.
    if (readOnly) {
        for (QWidget *part : findChildren<QWidget *>()) {
            if (qobject_cast<QLineEdit *>(part) || qobject_cast<QComboBox *>(part) || qobject_cast<QCheckBox *>(part)
                || (qobject_cast<QPushButton *>(part) && !buttons->isAncestorOf(part)))
                part->setEnabled(false);
        }
    }
}

QWidget *IconPropertiesDialog::createIdentity()
{
    auto *box = new QGroupBox(tr("Приложение"), this);
    auto *form = new QFormLayout(box);
    m_uidEdit = named(new QLineEdit(box), "uidEdit");
    if (m_editor.fields().appUid != 0)
        m_uidEdit->setText(uidText(m_editor.fields().appUid));
    form->addRow(tr("UID приложения:"), m_uidEdit);
    return box;
}

// A list over a choice and a text line, and the buttons that add, change and remove its entries:
// each asks the editor and shows the list again with the entry it names selected.
QWidget *IconPropertiesDialog::createEditedList(const EditedList &parts)
{
    auto *box = new QGroupBox(parts.title, this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(parts.list, 0, 0, 1, 3);
    grid->addWidget(parts.choice, 1, 0);
    grid->addWidget(parts.text, 1, 1, 1, 2);
    const struct
    {
        QString text;
        QString name;
        std::function<QString(int)> change;
        std::function<int(int)> selectedAfter;
    } buttons[] = {
        {tr("Добавить"), QStringLiteral("add%1Button"), [parts](int) { return parts.add(); },
         [parts](int) { return parts.count() - 1; }},
        {tr("Изменить"), QStringLiteral("change%1Button"), parts.change, [](int row) { return row; }},
        {tr("Убрать"), QStringLiteral("remove%1Button"), parts.remove,
         [parts](int row) { return std::min(row, parts.count() - 1); }},
    };
    int column = 0;
    for (const auto &entry : buttons) {
        auto *push = new QPushButton(entry.text, box);
        push->setObjectName(entry.name.arg(QLatin1String(parts.entryName)));
        grid->addWidget(push, 2, column++);
        connect(push, &QPushButton::clicked, this, [this, parts, change = entry.change, after = entry.selectedAfter] {
            const int row = parts.list->currentRow();
            if (said(change(row)))
                parts.show(after(row));
        });
    }
    parts.show(parts.count() > 0 ? 0 : -1);
    return box;
}

QWidget *IconPropertiesDialog::createCaptions()
{
    m_captionList = named(new QListWidget(this), "captionList");
    m_captionLanguageBox = languageBox("captionLanguageBox", this);
    m_captionEdit = named(new QLineEdit(this), "captionEdit");
    connect(m_captionList, &QListWidget::currentRowChanged, this, &IconPropertiesDialog::captionChosen);
    return createEditedList({
        tr("Подписи"),
        "Caption",
        m_captionList,
        m_captionLanguageBox,
        m_captionEdit,
        [this] { return m_editor.addCaption(chosenLanguage(), m_captionEdit->text()); },
        [this](int row) { return m_editor.changeCaption(row, chosenLanguage(), m_captionEdit->text()); },
        [this](int row) { return m_editor.removeCaption(row); },
        [this] { return int(m_editor.fields().captions.size()); },
        [this](int row) { showCaptions(row); },
    });
}

QWidget *IconPropertiesDialog::createFlags()
{
    auto *box = new QGroupBox(tr("Приложение в системе"), this);
    auto *form = new QFormLayout(box);
    const aiftool::IconFileFields &fields = m_editor.fields();
    m_hiddenCheck = named(new QCheckBox(tr("Скрыто (нет в списке приложений)"), box), "hiddenCheck");
    m_hiddenCheck->setChecked(fields.hidden != 0);
    m_newFileCheck = named(new QCheckBox(tr("Создаёт новые файлы"), box), "newFileCheck");
    m_newFileCheck->setChecked(fields.newFile != 0);
    m_embeddabilityBox = named(new QComboBox(box), "embeddabilityBox");
    fillValues(m_embeddabilityBox, kEmbeddability, fields.embeddability);
    form->addRow(m_hiddenCheck);
    form->addRow(m_newFileCheck);
    form->addRow(tr("Встраивание:"), m_embeddabilityBox);
    connect(m_hiddenCheck, &QCheckBox::toggled, this, [this](bool on) { m_editor.setHidden(on); });
    connect(m_newFileCheck, &QCheckBox::toggled, this, [this](bool on) { m_editor.setSupportsNewFile(on); });
    connect(m_embeddabilityBox, &QComboBox::activated, this, [this] {
        m_editor.setEmbeddability(static_cast<quint8>(m_embeddabilityBox->currentData().toUInt()));
    });
    return box;
}

QWidget *IconPropertiesDialog::createDataTypes()
{
    m_dataTypeList = named(new QListWidget(this), "dataTypeList");
    m_priorityBox = named(new QComboBox(this), "priorityBox");
    m_dataTypeEdit = named(new QLineEdit(this), "dataTypeEdit");
    m_dataTypeEdit->setPlaceholderText(QStringLiteral("text/plain"));
    connect(m_dataTypeList, &QListWidget::currentRowChanged, this, &IconPropertiesDialog::dataTypeChosen);
    showPriorities(aiftool::kPriorityNormal);
    return createEditedList({
        tr("Типы данных"),
        "DataType",
        m_dataTypeList,
        m_priorityBox,
        m_dataTypeEdit,
        [this] { return m_editor.addDataType(chosenPriority(), m_dataTypeEdit->text()); },
        [this](int row) { return m_editor.changeDataType(row, chosenPriority(), m_dataTypeEdit->text()); },
        [this](int row) { return m_editor.removeDataType(row); },
        [this] { return int(m_editor.fields().dataTypes.size()); },
        [this](int row) { showDataTypes(row); },
    });
}

QWidget *IconPropertiesDialog::createPairs()
{
    auto *box = new QGroupBox(tr("Иконки: картинка и маска"), this);
    auto *grid = new QGridLayout(box);
    m_pairList = named(new QListWidget(box), "pairList");
    grid->addWidget(m_pairList, 0, 0, 1, 2);
    QPushButton *add = named(new QPushButton(tr("Добавить из картинки..."), box), "addPairButton");
    QPushButton *remove = named(new QPushButton(tr("Убрать"), box), "removePairButton");
    grid->addWidget(add, 1, 0);
    grid->addWidget(remove, 1, 1);
    connect(add, &QPushButton::clicked, this, &IconPropertiesDialog::addPair);
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_pairList->currentRow();
        if (said(m_editor.removePair(row)))
            showPairs(std::min(row, int(m_editor.pairs().size()) - 1));
    });
    showPairs(-1);
    return box;
}

void IconPropertiesDialog::showCaptions(int selected)
{
    const QSignalBlocker quiet(m_captionList);
    m_captionList->clear();
    for (const aiftool::Caption &caption : m_editor.fields().captions)
        m_captionList->addItem(tr("%1: %2").arg(languageText(caption.language), text(caption.text)));
    m_captionList->setCurrentRow(selected);
    captionChosen(selected);
}

void IconPropertiesDialog::captionChosen(int row)
{
    const auto &captions = m_editor.fields().captions;
    if (row < 0 || row >= int(captions.size()))
        return;
    showLanguage(m_captionLanguageBox, captions[std::size_t(row)].language);
    m_captionEdit->setText(text(captions[std::size_t(row)].text));
}

void IconPropertiesDialog::showDataTypes(int selected)
{
    const QSignalBlocker quiet(m_dataTypeList);
    m_dataTypeList->clear();
    for (const aiftool::DataType &type : m_editor.fields().dataTypes)
        m_dataTypeList->addItem(tr("%1 — %2").arg(text(type.type), priorityText(type.priority)));
    m_dataTypeList->setCurrentRow(selected);
    dataTypeChosen(selected);
}

void IconPropertiesDialog::dataTypeChosen(int row)
{
    const auto &types = m_editor.fields().dataTypes;
    if (row < 0 || row >= int(types.size()))
        return;
    showPriorities(types[std::size_t(row)].priority);
    m_dataTypeEdit->setText(text(types[std::size_t(row)].type));
}

void IconPropertiesDialog::showPriorities(qint16 current)
{
    fillValues(m_priorityBox, kPriorities, current);
}

void IconPropertiesDialog::showPairs(int selected)
{
    m_pairList->clear();
    for (int i = 0; i < m_editor.pairs().size(); ++i)
        m_pairList->addItem(m_editor.pairText(i));
    m_pairList->setCurrentRow(selected);
}

void IconPropertiesDialog::addPair()
{
    const QString path =
        m_files.openFileName(tr("Картинка новой иконки"), DonorTransfers::openPictureFilter(), QString());
    if (!path.isEmpty() && said(m_editor.addPair(path)))
        showPairs(int(m_editor.pairs().size()) - 1);
}

bool IconPropertiesDialog::said(const QString &problem)
{
    m_problemLabel->setText(problem);
    return problem.isEmpty();
}

quint16 IconPropertiesDialog::chosenLanguage() const
{
    return static_cast<quint16>(m_captionLanguageBox->currentData().toUInt());
}

qint16 IconPropertiesDialog::chosenPriority() const
{
    return static_cast<qint16>(m_priorityBox->currentData().toInt());
}

void IconPropertiesDialog::accept()
{
    if (m_uidEdit && !m_editor.isReadOnly() && !said(m_editor.setUid(m_uidEdit->text())))
        return;
    QDialog::accept();
}

} // namespace pixmora
