#include "ui/NewIconFileDialog.h"

#include "core/common/UserDialogs.h"
#include "core/iconfile/IconFileProperties.h"
#include "core/pipeline/FileOps.h"
#include "core/workspace/DonorTransfers.h"
#include "core/workspace/WorkspaceRules.h"
#include "ui/IconFileWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pixmora {

namespace {

template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Two choices of which one is taken, the first at the start.
void exclusive(QRadioButton *first, QRadioButton *second)
{
    first->setChecked(true);
    auto *group = new QButtonGroup(first->parent());
    group->addButton(first);
    group->addButton(second);
}

QSpinBox *sideBox(const char *name, QWidget *parent)
{
    auto *box = named(new QSpinBox(parent), name);
    box->setRange(MinSide, MaxSide);
    return box;
}

} // namespace

NewIconFileDialog::NewIconFileDialog(UserDialogs &files, QWidget *parent)
    : QDialog(parent)
    , m_files(files)
{
    setObjectName(QStringLiteral("newIconFileDialog"));
    setWindowTitle(tr("Новый файл иконки"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createIdentity());
    layout->addWidget(createIcon());
    m_problemLabel = problemLabel(this);
    layout->addWidget(m_problemLabel);
    auto *buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &NewIconFileDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewIconFileDialog::reject);
    layout->addWidget(buttons);
    showPreset(0);
}

QWidget *NewIconFileDialog::createIdentity()
{
    auto *box = new QGroupBox(tr("Приложение"), this);
    auto *form = new QFormLayout(box);
    m_uidEdit = named(new QLineEdit(box), "uidEdit");
    m_uidEdit->setPlaceholderText(QStringLiteral("0x10005B91"));
    form->addRow(tr("UID приложения:"), m_uidEdit);
    m_captionEdit = named(new QLineEdit(box), "captionEdit");
    form->addRow(tr("Подпись:"), m_captionEdit);
    m_languageBox = languageBox("languageBox", box);
    form->addRow(tr("Язык подписи:"), m_languageBox);

    auto *kinds = new QVBoxLayout;
    m_unicodeButton = named(new QRadioButton(tr("Unicode (Symbian OS 6 — 8, Series 60, UIQ)"), box), "unicodeButton");
    m_epocR5Button = named(new QRadioButton(tr("EPOC R5, 8-битный текст (Psion, Series 5)"), box), "epocR5Button");
    exclusive(m_unicodeButton, m_epocR5Button);
    kinds->addWidget(m_unicodeButton);
    kinds->addWidget(m_epocR5Button);
    form->addRow(tr("Вид файла:"), kinds);
    return box;
}

QWidget *NewIconFileDialog::createIcon()
{
    auto *box = new QGroupBox(tr("Иконка"), this);
    auto *form = new QFormLayout(box);
    m_sizeBox = named(new QComboBox(box), "sizeBox");
    for (const IconSizePreset &preset : iconSizePresets())
        m_sizeBox->addItem(tr("%1 x %2 — %3")
                               .arg(preset.size.width())
                               .arg(preset.size.height())
                               .arg(QCoreApplication::translate("NewIconFile", preset.use)));
    m_sizeBox->addItem(tr("Другой размер"));
    form->addRow(tr("Размер:"), m_sizeBox);
    auto *sides = new QHBoxLayout;
    m_widthBox = sideBox("widthBox", box);
    m_heightBox = sideBox("heightBox", box);
    sides->addWidget(m_widthBox);
    sides->addWidget(new QLabel(QStringLiteral("x"), box));
    sides->addWidget(m_heightBox);
    sides->addStretch();
    form->addRow(QString(), sides);
    connect(m_sizeBox, &QComboBox::activated, this, &NewIconFileDialog::showPreset);
    connect(m_widthBox, &QSpinBox::valueChanged, this, &NewIconFileDialog::showSizeTyped);
    connect(m_heightBox, &QSpinBox::valueChanged, this, &NewIconFileDialog::showSizeTyped);

    m_blankButton = named(new QRadioButton(tr("Пустая: белая картинка, непрозрачная маска"), box), "blankButton");
    m_pictureButton = named(new QRadioButton(tr("Из картинки (PNG с прозрачностью и другие):"), box), "pictureButton");
    exclusive(m_blankButton, m_pictureButton);
    form->addRow(m_blankButton);
    form->addRow(m_pictureButton);
    auto *picture = new QHBoxLayout;
    m_picturePathEdit = named(new QLineEdit(box), "picturePathEdit");
    auto *browse = named(new QPushButton(tr("Обзор..."), box), "browseButton");
    connect(browse, &QPushButton::clicked, this, &NewIconFileDialog::choosePicture);
    connect(m_picturePathEdit, &QLineEdit::textEdited, m_pictureButton, [this] { m_pictureButton->setChecked(true); });
    picture->addWidget(m_picturePathEdit, 1);
    picture->addWidget(browse);
    form->addRow(QString(), picture);
    return box;
}

void NewIconFileDialog::showPreset(int index)
{
    const auto presets = iconSizePresets();
    if (index < 0 || index >= int(presets.size()))
        return;
    const QSignalBlocker quietWidth(m_widthBox);
    const QSignalBlocker quietHeight(m_heightBox);
    m_widthBox->setValue(presets[std::size_t(index)].size.width());
    m_heightBox->setValue(presets[std::size_t(index)].size.height());
}

// A size typed names its preset when it is one, else "another size".
void NewIconFileDialog::showSizeTyped()
{
    const QSize typed(m_widthBox->value(), m_heightBox->value());
    const auto presets = iconSizePresets();
    int index = int(presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        if (presets[i].size == typed)
            index = int(i);
    }
    m_sizeBox->setCurrentIndex(index);
}

void NewIconFileDialog::choosePicture()
{
    const QString path = m_files.openFileName(tr("Картинка новой иконки"), DonorTransfers::openPictureFilter(),
                                              m_picturePathEdit->text());
    if (path.isEmpty())
        return;
    m_picturePathEdit->setText(path);
    m_pictureButton->setChecked(true);
}

NewIconRequest NewIconFileDialog::request() const
{
    NewIconRequest request;
    request.uid = parseUid(m_uidEdit->text()).value_or(0);
    request.caption = m_captionEdit->text();
    request.language = static_cast<quint16>(m_languageBox->currentData().toUInt());
    request.epocR5 = m_epocR5Button->isChecked();
    request.size = QSize(m_widthBox->value(), m_heightBox->value());
    if (m_pictureButton->isChecked())
        request.picturePath = m_picturePathEdit->text();
    return request;
}

void NewIconFileDialog::accept()
{
    const NewIconRequest asked = request();
    QString problem = NewIconFile(asked).problem();
    if (problem.isEmpty() && m_pictureButton->isChecked())
        problem = asked.picturePath.isEmpty() ? tr("Выберите файл картинки") : unreadableReason(asked.picturePath);
    m_problemLabel->setText(problem);
    if (problem.isEmpty())
        QDialog::accept();
}

} // namespace pixmora
