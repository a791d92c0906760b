#include "ui/SettingsDialog.h"

#include "platform/FileDialogs.h"
#include "ui/DesignFont.h"
#include "ui/MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace pixmora {

namespace {

QLabel *heading(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont font = designFont(label->font(), 16, true);
    font.setUnderline(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #ff00ff"));
    return label;
}

// The options' texts are a little larger than the dialog's own.
template <typename Widget> Widget *smallFont(Widget *w, const char *name = nullptr)
{
    w->setFont(designFont(w->font(), 13));
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    return w;
}

QGridLayout *grid(const QMargins &margins)
{
    auto *layout = new QGridLayout;
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

} // namespace

SettingsDialog::SettingsDialog(MainWindow &form)
    : QDialog(&form, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setModal(true);
    setFont(designFont(font(), 11));

    auto *sections = new QVBoxLayout(this);
    sections->setContentsMargins(0, 0, 8, 4);
    sections->setSpacing(0);
    sections->addWidget(heading(this, tr("Выбор графического редактора")), 0, Qt::AlignHCenter);
    sections->addSpacing(8);
    sections->addLayout(createEditorChoice());
    sections->addSpacing(12);
    sections->addWidget(heading(this, tr("Настройки  создания иконок")), 0, Qt::AlignHCenter);
    sections->addSpacing(7);
    sections->addLayout(createIconOptions());
    sections->addLayout(createLanguageChoice());
    sections->addStretch();
    // Its design size at the design font, or what a longer text or a larger font needs beyond it.
    setMinimumSize(layout()->minimumSize().expandedTo(QSize(ClientWidth, ClientHeight)));
    resize(ClientWidth, ClientHeight);

    for (QWidget *w : std::initializer_list<QWidget *>{m_correctedPaletteCheck, m_effectTransparencyCheck,
                                                       m_enlargeSmallPicturesCheck, m_smoothingSlider, m_donorLimitBox,
                                                       m_donorLimit97Button, m_donorLimit208Button, m_languageBox})
        w->setCursor(Qt::PointingHandCursor);
}

// Five paint program paths, each with its browse button and the choice among them.
QLayout *SettingsDialog::createEditorChoice()
{
    auto *rows = grid(QMargins(16, 0, 0, 0));
    rows->setVerticalSpacing(7);
    rows->setColumnMinimumWidth(1, 3);
    rows->setColumnMinimumWidth(3, 5);
    rows->setColumnStretch(0, 1);
    m_editorChoice = new QButtonGroup(this);
    for (int n = 1; n <= 5; ++n) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("GraphicEditor%1").arg(n));
        field->setMinimumSize(353, 21);
        m_fields[n - 1] = field;

        auto *button = new QPushButton(tr("обзор"), this);
        button->setObjectName(QStringLiteral("BrowseButton%1").arg(n));
        // Narrower than the style's buttons, as designed, but never narrower than its word.
        button->setFixedSize(std::max(41, fontMetrics().horizontalAdvance(button->text()) + 8),
                             std::max(25, fontMetrics().height() + 8));
        connect(button, &QPushButton::clicked, this, [this, n] { onBrowseClicked(n); });
        m_buttons[n - 1] = button;

        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("EditorChoiceButton%1").arg(n));
        radio->setFixedSize(17, 17);
        m_editorChoice->addButton(radio, n);
        connect(radio, &QRadioButton::clicked, this, &SettingsDialog::onEditorChosen);
        m_radios[n - 1] = radio;

        rows->addWidget(field, n - 1, 0, Qt::AlignVCenter);
        rows->addWidget(button, n - 1, 2);
        rows->addWidget(radio, n - 1, 4, Qt::AlignVCenter);
    }
    return rows;
}

// The icon-making options: the palette, the transparency effect, the smoothing depth, the donor
// size limit and small pictures enlarged.
QLayout *SettingsDialog::createIconOptions()
{
    m_correctedPaletteCheck = smallFont(new QCheckBox(tr("Исправленная палитра"), this), "correctedPaletteCheck");
    m_correctedPaletteCheck->setToolTip(tr("Подключить дополнительную палитру\nпозволяющую избежать глюков с цветами"));
    m_effectTransparencyCheck = smallFont(new QCheckBox(tr("Эффект прозрачности"), this), "effectTransparencyCheck");
    m_effectTransparencyCheck->setToolTip(tr("Установка эффекта прозрачности"));
    m_enlargeSmallPicturesCheck =
        smallFont(new QCheckBox(tr("Увеличивать маленькие картинки"), this), "enlargeSmallPicturesCheck");
    m_enlargeSmallPicturesCheck->setToolTip(tr("Показывать маленькие картинки увеличенными\nв целое число раз"));

    m_smoothingDepthLabel = smallFont(new QLabel(this), "smoothingDepthLabel");
    // Room for either of its texts.
    QSize depthRoom(220, 16);
    for (const int depth : {0, 9}) {
        m_smoothingDepthLabel->setText(smoothingText(depth));
        depthRoom = depthRoom.expandedTo(m_smoothingDepthLabel->sizeHint());
    }
    m_smoothingDepthLabel->setMinimumSize(depthRoom);
    m_smoothingSlider = new QSlider(Qt::Horizontal, this);
    m_smoothingSlider->setObjectName(QStringLiteral("smoothingSlider"));
    m_smoothingSlider->setRange(0, 9);
    m_smoothingSlider->setValue(3);
    m_smoothingSlider->setPageStep(1);
    m_smoothingSlider->setFixedSize(171, 16);
    m_smoothingSlider->setToolTip(tr("Настройка глубины сглаживания краев"));
    connect(m_smoothingSlider, &QSlider::valueChanged, this, &SettingsDialog::showSmoothingDepth);

    m_donorLimitLabel = smallFont(new QLabel(tr("Ограничение\n     размера"), this));
    m_donorLimitLabel->setToolTip(tr("Максимальный размер донорных\nкартинок (маски и иконки)"));

    auto *options = grid(QMargins(24, 0, 0, 0));
    options->setColumnMinimumWidth(0, 225);
    options->addWidget(m_correctedPaletteCheck, 0, 0);
    options->addWidget(m_effectTransparencyCheck, 0, 1, 1, 2);
    options->setRowMinimumHeight(1, 3);
    options->addWidget(m_smoothingDepthLabel, 2, 0);
    options->addLayout(createDonorLimit(), 1, 1, 4, 2);
    options->addWidget(m_smoothingSlider, 3, 0);
    options->setRowMinimumHeight(4, 6);
    options->addWidget(m_enlargeSmallPicturesCheck, 5, 0, 1, 3);
    options->setColumnStretch(3, 1);
    return options;
}

// The largest side a loaded donor picture keeps: two choices in a small box beside their caption.
QLayout *SettingsDialog::createDonorLimit()
{
    m_donorLimitBox = new QGroupBox(this);
    m_donorLimitBox->setToolTip(tr("Выбор максимального размера\nдонорных картинок (маски и иконки)"));
    m_donorLimit97Button = new QRadioButton(tr("97х97"), m_donorLimitBox);
    m_donorLimit97Button->setObjectName(QStringLiteral("donorLimit97Button"));
    m_donorLimit97Button->setChecked(true);
    m_donorLimit208Button = new QRadioButton(tr("208х208"), m_donorLimitBox);
    m_donorLimit208Button->setObjectName(QStringLiteral("donorLimit208Button"));
    for (QRadioButton *choice : {m_donorLimit97Button, m_donorLimit208Button})
        choice->setFixedHeight(std::max(17, fontMetrics().height() + 3));
    auto *choices = new QVBoxLayout(m_donorLimitBox);
    choices->setContentsMargins(3, 0, 2, 0);
    choices->setSpacing(0);
    choices->addWidget(m_donorLimit97Button);
    choices->addWidget(m_donorLimit208Button);
    // Wider than the 73 pixels once planned: "208х208" must fit in the fonts of this platform.
    m_donorLimitBox->setMinimumSize(m_donorLimitBox->minimumSizeHint().expandedTo(QSize(86, 44)));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(1, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_donorLimitLabel, 0, Qt::AlignTop);
    row->addStretch();
    row->addWidget(m_donorLimitBox, 0, Qt::AlignTop);
    return row;
}

QLayout *SettingsDialog::createLanguageChoice()
{
    m_languageLabel = smallFont(new QLabel(tr("Язык:"), this), "languageLabel");

    m_languageBox = new QComboBox(this);
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    m_languageBox->setMinimumSize(140, 22);
    m_languageBox->setToolTip(tr("Язык программы: меняется при следующем запуске"));
    // Each language is named in itself, so that a reader of either finds it.
    m_languageBox->addItem(tr("Автоматически"), static_cast<int>(LanguageChoice::Automatic));
    m_languageBox->addItem(QStringLiteral("Русский"), static_cast<int>(LanguageChoice::Russian));
    m_languageBox->addItem(QStringLiteral("English"), static_cast<int>(LanguageChoice::English));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(24, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_languageLabel);
    row->addWidget(m_languageBox);
    row->addStretch();
    return row;
}

void SettingsDialog::showOptions(const EditorOptions &options)
{
    m_options = options;
    takeOptions();
}

void SettingsDialog::showFor(const EditorOptions &options)
{
    m_options = options;
    move(m_form.x(), m_form.y() + 100);
    resize(m_form.width(), ClientHeight);
    setWindowTitle(tr("Настройки  (%1)").arg(m_form.shownTitle()));
    exec();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    takeOptions();
}

void SettingsDialog::takeOptions()
{
    m_effectTransparencyCheck->setChecked(m_options.effectTransparency);
    m_correctedPaletteCheck->setChecked(m_options.correctedPalette);
    m_enlargeSmallPicturesCheck->setChecked(m_options.enlargeSmallPictures);
    m_smoothingSlider->setValue(m_options.smoothingDepth);
    m_languageBox->setCurrentIndex(m_languageBox->findData(static_cast<int>(m_options.language)));
    for (int n = 1; n <= 5; ++n)
        m_fields[n - 1]->setText(m_options.paintProgramPaths[static_cast<std::size_t>(n - 1)]);
    const int number = m_options.graphicEditorNumber;
    if (number >= 1 && number <= 5)
        m_radios[number - 1]->setChecked(true);
    showSmoothingDepth();
}

QString SettingsDialog::smoothingText(int depth)
{
    return depth > 0 ? tr("  Сглаживаемых краев = %1").arg(depth) : tr("Не сглаживать края маски");
}

void SettingsDialog::showSmoothingDepth()
{
    m_smoothingDepthLabel->setText(smoothingText(m_smoothingSlider->value()));
}

// Records the number alone. The path is read from the field at closing, so text typed after the
// choice still counts.
void SettingsDialog::onEditorChosen()
{
    for (int n = 1; n <= 5; ++n) {
        if (m_radios[n - 1]->isChecked())
            m_options.graphicEditorNumber = n;
    }
}

void SettingsDialog::onBrowseClicked(int tag)
{
    const QString chosen = m_form.fileDialogs().openFileName(QString(), QString(), QString());
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    m_fields[tag - 1]->setText(QFileInfo(chosen).absoluteFilePath());
}

void SettingsDialog::done(int result)
{
    // Runs before the base class hides the dialog and ends exec. The result code is not consulted,
    // so Escape applies the edits too.
    applyOptions();
    QDialog::done(result);
}

void SettingsDialog::applyOptions()
{
    m_options.effectTransparency = m_effectTransparencyCheck->isChecked();
    m_options.correctedPalette = m_correctedPaletteCheck->isChecked();
    m_options.enlargeSmallPictures = m_enlargeSmallPicturesCheck->isChecked();
    m_options.smoothingDepth = m_smoothingSlider->value();
    m_options.language = static_cast<LanguageChoice>(m_languageBox->currentData().toInt());

    // Only one of the five fields can name the editor: with none chosen there is no path.
    const int number = m_options.graphicEditorNumber;
    m_options.graphicEditorPath = number >= 1 && number <= 5 ? m_fields[number - 1]->text() : QString();

    if (m_donorLimit97Button->isChecked())
        m_options.maxDonorSize = 97;
    else if (m_donorLimit208Button->isChecked())
        m_options.maxDonorSize = 208;

    for (int n = 1; n <= 5; ++n)
        m_options.paintProgramPaths[static_cast<std::size_t>(n - 1)] = m_fields[n - 1]->text();
    emit optionsApplied(m_options);
}

} // namespace pixmora
