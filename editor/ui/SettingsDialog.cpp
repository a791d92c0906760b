#include "ui/SettingsDialog.h"

#include "platform/FileDialogs.h"
#include "ui/MainWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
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
    : QDialog(&form, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_form(form)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setModal(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    setFixedHeight(ClientHeight);
    resize(ClientWidth, ClientHeight);

    editorChoiceHeading = heading(this, 82, 0, QStringLiteral("Выбор графического редактора"));

    m_editorChoice = new QButtonGroup(this);
    for (int n = 1; n <= 5; ++n) {
        const int step = 32 * (n - 1);
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("GraphicEditor%1").arg(n));
        field->setGeometry(16, 29 + step, 353, 21);
        m_fields[n - 1] = field;

        auto *button = new QPushButton(QStringLiteral("обзор"), this);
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

    iconOptionsHeading = heading(this, 99, 192, QStringLiteral("Настройки  создания иконок"));

    correctedPaletteCheck = new QCheckBox(QStringLiteral("Исправленная палитра"), this);
    correctedPaletteCheck->setToolTip(QStringLiteral("Подключить дополнительную палитру\nпозволяющую избежать глюков с цветами"));
    smallFont(correctedPaletteCheck);
    correctedPaletteCheck->move(24, 218);
    correctedPaletteCheck->adjustSize();

    effectTransparencyCheck = new QCheckBox(QStringLiteral("Эффект прозрачности"), this);
    effectTransparencyCheck->setToolTip(QStringLiteral("Установка эффекта прозрачности"));
    smallFont(effectTransparencyCheck);
    effectTransparencyCheck->move(249, 218);
    effectTransparencyCheck->adjustSize();

    smoothingDepthLabel = new QLabel(this);
    smallFont(smoothingDepthLabel);
    smoothingDepthLabel->setGeometry(24, 243, 220, 16);

    smoothingSlider = new QSlider(Qt::Horizontal, this);
    smoothingSlider->setRange(0, 9);
    smoothingSlider->setValue(3);
    smoothingSlider->setPageStep(1);
    smoothingSlider->setGeometry(25, 259, 171, 16);
    smoothingSlider->setToolTip(QStringLiteral("Настройка глубины сглаживания краев"));
    connect(smoothingSlider, &QSlider::valueChanged, this, &SettingsDialog::showSmoothingDepth);

    donorLimitLabel = new QLabel(QStringLiteral("Ограничение\n     размера"), this);
    smallFont(donorLimitLabel);
    donorLimitLabel->setToolTip(QStringLiteral("Максимальный размер донорных\nкартинок (маски и иконки)"));
    donorLimitLabel->move(250, 239);
    donorLimitLabel->adjustSize();

    donorLimitBox = new QGroupBox(this);
    // Wider than the 73 pixels once planned: "208х208" must fit in the fonts of this platform.
    donorLimitBox->setGeometry(344, 232, 86, 44);
    donorLimitBox->setToolTip(QStringLiteral("Выбор максимального размера\nдонорных картинок (маски и иконки)"));
    donorLimit97Button = new QRadioButton(QStringLiteral("97х97"), donorLimitBox);
    donorLimit97Button->setGeometry(6, 4, 78, 18);
    donorLimit97Button->setChecked(true);
    donorLimit208Button = new QRadioButton(QStringLiteral("208х208"), donorLimitBox);
    donorLimit208Button->setGeometry(6, 22, 78, 18);

    for (QWidget *w : std::initializer_list<QWidget *>{correctedPaletteCheck, effectTransparencyCheck, smoothingSlider,
                                                       donorLimitBox, donorLimit97Button, donorLimit208Button})
        w->setCursor(Qt::PointingHandCursor);

}

void SettingsDialog::setEditorPaths(const QStringList &paths, int number)
{
    for (int n = 1; n <= 5 && n <= paths.size(); ++n)
        m_fields[n - 1]->setText(paths[n - 1]);
    if (number >= 1 && number <= 5)
        m_radios[number - 1]->setChecked(true);
}

void SettingsDialog::showFor(const EditorOptions &options)
{
    m_options = options;
    move(m_form.x(), m_form.y() + 100);
    resize(m_form.width(), ClientHeight);
    setWindowTitle(QStringLiteral("Настройки  (") + m_form.windowTitle() + QLatin1Char(')'));
    exec();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    takeOptions();
}

void SettingsDialog::takeOptions()
{
    effectTransparencyCheck->setChecked(m_options.effectTransparency);
    correctedPaletteCheck->setChecked(m_options.correctedPalette);
    smoothingSlider->setValue(m_options.smoothingDepth);
    showSmoothingDepth();
}

void SettingsDialog::showSmoothingDepth()
{
    const int p = smoothingSlider->value();
    smoothingDepthLabel->setText(p > 0 ? QStringLiteral("  Сглаживаемых краев = %1").arg(p)
                          : QStringLiteral("Не сглаживать края маски"));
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
    const QString chosen = m_form.fileDialogs().openFileName(this, QString(), QString());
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
    m_options.effectTransparency = effectTransparencyCheck->isChecked();
    m_options.correctedPalette = correctedPaletteCheck->isChecked();
    m_options.smoothingDepth = smoothingSlider->value();

    // Only one of the five fields can name the editor: with none chosen there is no path.
    const int number = m_options.graphicEditorNumber;
    m_options.graphicEditorPath = number >= 1 && number <= 5 ? m_fields[number - 1]->text() : QString();

    if (donorLimit97Button->isChecked())
        m_options.maxDonorSize = 97;
    else if (donorLimit208Button->isChecked())
        m_options.maxDonorSize = 208;

    QStringList paths;
    for (const QLineEdit *field : m_fields)
        paths << field->text();
    emit editorPathsApplied(paths);
    emit optionsApplied(m_options);
}

} // namespace pixmora
