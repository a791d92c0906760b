#include "ui/SettingsDialog.h"

#include "platform/FileDialogs.h"
#include "ui/MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace pixmora {

namespace {

QLabel *heading(QWidget *parent, int x, int y, const QString &text)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(true);
    font.setPixelSize(16);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #ff00ff"));
    label->move(x, y);
    label->adjustSize();
    return label;
}

void smallFont(QWidget *w)
{
    QFont font = w->font();
    font.setPixelSize(13);
    w->setFont(font);
}

} // namespace

SettingsDialog::SettingsDialog(MainWindow &form)
    : QDialog(&form, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_form(form)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setModal(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFixedHeight(ClientHeight);
    resize(ClientWidth, ClientHeight);

    m_editorChoiceHeading = heading(this, 82, 0, tr("Выбор графического редактора"));

    m_editorChoice = new QButtonGroup(this);
    for (int n = 1; n <= 5; ++n) {
        const int step = 32 * (n - 1);
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("GraphicEditor%1").arg(n));
        field->setGeometry(16, 29 + step, 353, 21);
        m_fields[n - 1] = field;

        auto *button = new QPushButton(tr("обзор"), this);
        button->setObjectName(QStringLiteral("BrowseButton%1").arg(n));
        button->setGeometry(372, 27 + step, 41, 25);
        connect(button, &QPushButton::clicked, this, [this, n] { onBrowseClicked(n); });
        m_buttons[n - 1] = button;

        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("EditorChoiceButton%1").arg(n));
        radio->setGeometry(418, 31 + step, 17, 17);
        m_editorChoice->addButton(radio, n);
        connect(radio, &QRadioButton::clicked, this, &SettingsDialog::onEditorChosen);
        m_radios[n - 1] = radio;
    }

    m_iconOptionsHeading = heading(this, 99, 192, tr("Настройки  создания иконок"));

    m_correctedPaletteCheck = new QCheckBox(tr("Исправленная палитра"), this);
    m_correctedPaletteCheck->setObjectName(QStringLiteral("correctedPaletteCheck"));
    m_correctedPaletteCheck->setToolTip(tr("Подключить дополнительную палитру\nпозволяющую избежать глюков с цветами"));
    smallFont(m_correctedPaletteCheck);
    m_correctedPaletteCheck->move(24, 218);
    m_correctedPaletteCheck->adjustSize();

    m_effectTransparencyCheck = new QCheckBox(tr("Эффект прозрачности"), this);
    m_effectTransparencyCheck->setObjectName(QStringLiteral("effectTransparencyCheck"));
    m_effectTransparencyCheck->setToolTip(tr("Установка эффекта прозрачности"));
    smallFont(m_effectTransparencyCheck);
    m_effectTransparencyCheck->move(249, 218);
    m_effectTransparencyCheck->adjustSize();

    m_enlargeSmallPicturesCheck = new QCheckBox(tr("Увеличивать маленькие картинки"), this);
    m_enlargeSmallPicturesCheck->setObjectName(QStringLiteral("enlargeSmallPicturesCheck"));
    m_enlargeSmallPicturesCheck->setToolTip(tr("Показывать маленькие картинки увеличенными\nв целое число раз"));
    smallFont(m_enlargeSmallPicturesCheck);
    m_enlargeSmallPicturesCheck->move(24, 281);
    m_enlargeSmallPicturesCheck->adjustSize();

    m_smoothingDepthLabel = new QLabel(this);
    m_smoothingDepthLabel->setObjectName(QStringLiteral("smoothingDepthLabel"));
    smallFont(m_smoothingDepthLabel);
    m_smoothingDepthLabel->setGeometry(24, 243, 220, 16);

    m_smoothingSlider = new QSlider(Qt::Horizontal, this);
    m_smoothingSlider->setObjectName(QStringLiteral("smoothingSlider"));
    m_smoothingSlider->setRange(0, 9);
    m_smoothingSlider->setValue(3);
    m_smoothingSlider->setPageStep(1);
    m_smoothingSlider->setGeometry(25, 259, 171, 16);
    m_smoothingSlider->setToolTip(tr("Настройка глубины сглаживания краев"));
    connect(m_smoothingSlider, &QSlider::valueChanged, this, &SettingsDialog::showSmoothingDepth);

    m_donorLimitLabel = new QLabel(tr("Ограничение\n     размера"), this);
    smallFont(m_donorLimitLabel);
    m_donorLimitLabel->setToolTip(tr("Максимальный размер донорных\nкартинок (маски и иконки)"));
    m_donorLimitLabel->move(250, 239);
    m_donorLimitLabel->adjustSize();

    m_donorLimitBox = new QGroupBox(this);
    // Wider than the 73 pixels once planned: "208х208" must fit in the fonts of this platform.
    m_donorLimitBox->setGeometry(344, 232, 86, 44);
    m_donorLimitBox->setToolTip(tr("Выбор максимального размера\nдонорных картинок (маски и иконки)"));
    m_donorLimit97Button = new QRadioButton(tr("97х97"), m_donorLimitBox);
    m_donorLimit97Button->setObjectName(QStringLiteral("donorLimit97Button"));
    m_donorLimit97Button->setGeometry(6, 4, 78, 18);
    m_donorLimit97Button->setChecked(true);
    m_donorLimit208Button = new QRadioButton(tr("208х208"), m_donorLimitBox);
    m_donorLimit208Button->setObjectName(QStringLiteral("donorLimit208Button"));
    m_donorLimit208Button->setGeometry(6, 22, 78, 18);

    buildLanguageChoice();

    for (QWidget *w : std::initializer_list<QWidget *>{m_correctedPaletteCheck, m_effectTransparencyCheck,
                                                       m_enlargeSmallPicturesCheck, m_smoothingSlider, m_donorLimitBox,
                                                       m_donorLimit97Button, m_donorLimit208Button, m_languageBox})
        w->setCursor(Qt::PointingHandCursor);
}

void SettingsDialog::buildLanguageChoice()
{
    m_languageLabel = new QLabel(tr("Язык:"), this);
    m_languageLabel->setObjectName(QStringLiteral("languageLabel"));
    smallFont(m_languageLabel);
    m_languageLabel->move(24, 308);
    m_languageLabel->adjustSize();

    m_languageBox = new QComboBox(this);
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    m_languageBox->setGeometry(m_languageLabel->geometry().right() + 8, 305, 140, 22);
    m_languageBox->setToolTip(tr("Язык программы: меняется при следующем запуске"));
    // Each language is named in itself, so that a reader of either finds it.
    m_languageBox->addItem(tr("Автоматически"), static_cast<int>(LanguageChoice::Automatic));
    m_languageBox->addItem(QStringLiteral("Русский"), static_cast<int>(LanguageChoice::Russian));
    m_languageBox->addItem(QStringLiteral("English"), static_cast<int>(LanguageChoice::English));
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
    setWindowTitle(tr("Настройки  (%1)").arg(m_form.windowTitle()));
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

void SettingsDialog::showSmoothingDepth()
{
    const int p = m_smoothingSlider->value();
    m_smoothingDepthLabel->setText(p > 0 ? tr("  Сглаживаемых краев = %1").arg(p) : tr("Не сглаживать края маски"));
}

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
