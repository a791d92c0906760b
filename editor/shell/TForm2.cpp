/*
 * Builds a fixed-height modal settings dialog from hand-placed widgets and keeps it in step with
 * the main window it holds a reference to. The constructor creates the widgets, then FormCreate
 * fills the paths and the editor number from the settings file. On showing, the checkboxes and the
 * slider are copied in from the main window; on closing, done copies them back along with the
 * chosen path and size limit. The editor number skips that round trip: a click on a path's radio
 * button writes it to the main window at once.
 */
#include "shell/TForm2.h"

#include "core/roundtrip/PaintProgram.h"
#include "core/settings/Settings.h"
#include "core/settings/WindowSettings.h"
#include "platform/FileDialogs.h"
#include "shell/TForm1.h"

#include <QAction>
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

// The dialog has no layout, so the label must size itself; adjustSize comes after the font is set
// because it measures the text in the current font.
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

const QString section = QString::fromLatin1(Settings::Section);

} // namespace

TForm2::TForm2(TForm1 &form)
    : QDialog(&form, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_form(form)
{
    setObjectName(QStringLiteral("TForm2"));
    setModal(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // Only the height is fixed: Setting1Click still changes the width to match the main window.
    setFixedHeight(ClientHeight);
    resize(ClientWidth, ClientHeight);

    Label2 = heading(this, 82, 0, QStringLiteral("Выбор графического редактора"));

    m_editorChoice = new QButtonGroup(this);
    for (int n = 1; n <= 5; ++n) {
        // Rows are 32 pixels apart: for n = 3 step is 64, which puts the field at y 93, its button
        // at 91 and its radio button at 95.
        const int step = 32 * (n - 1);
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("GraphicEditor%1").arg(n));
        field->setGeometry(16, 29 + step, 353, 21);
        m_fields[n - 1] = field;

        auto *button = new QPushButton(QStringLiteral("обзор"), this);
        button->setObjectName(QStringLiteral("Button%1").arg(n));
        button->setGeometry(372, 27 + step, 41, 25);
        // n is captured by value, since the loop variable is gone by the time of a click; it
        // reaches Button1Click as the tag.
        connect(button, &QPushButton::clicked, this, [this, n] { Button1Click(n); });
        m_buttons[n - 1] = button;

        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(n));
        radio->setGeometry(418, 31 + step, 17, 17);
        m_editorChoice->addButton(radio, n);
        // clicked, unlike toggled, is not emitted by setChecked, so restoring the choice in
        // FormCreate does not run the handler.
        connect(radio, &QRadioButton::clicked, this, &TForm2::RadioButton1Click);
        m_radios[n - 1] = radio;
    }
    // The first field's starting text: the usual paint program of this system.
    m_fields[0]->setText(defaultPaintProgram());

    Label3 = heading(this, 99, 192, QStringLiteral("Настройки  создания иконок"));

    CorrectedPalette = new QCheckBox(QStringLiteral("Исправленная палитра"), this);
    CorrectedPalette->setToolTip(QStringLiteral("Подключить дополнительную палитру\nпозволяющую избежать глюков с цветами"));
    smallFont(CorrectedPalette);
    CorrectedPalette->move(24, 218);
    CorrectedPalette->adjustSize();

    EffectTransparency0 = new QCheckBox(QStringLiteral("Эффект прозрачности"), this);
    EffectTransparency0->setToolTip(QStringLiteral("Установка эффекта прозрачности"));
    smallFont(EffectTransparency0);
    EffectTransparency0->move(249, 218);
    EffectTransparency0->adjustSize();

    Label1 = new QLabel(this);
    smallFont(Label1);
    Label1->setGeometry(24, 243, 220, 16);

    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setRange(0, 9);
    TrackBar1->setValue(3);
    TrackBar1->setPageStep(1);
    TrackBar1->setGeometry(25, 259, 171, 16);
    TrackBar1->setToolTip(QStringLiteral("Настройка глубины сглаживания краев"));
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm2::TrackBar1Change);

    Label4 = new QLabel(QStringLiteral("Ограничение\n     размера"), this);
    smallFont(Label4);
    Label4->setToolTip(QStringLiteral("Максимальный размер донорных\nкартинок (маски и иконки)"));
    Label4->move(250, 239);
    Label4->adjustSize();

    GroupBox1 = new QGroupBox(this);
    // Wider than the 73 pixels once planned: "208х208" must fit in the fonts of this platform.
    GroupBox1->setGeometry(344, 232, 86, 44);
    GroupBox1->setToolTip(QStringLiteral("Выбор максимального размера\nдонорных картинок (маски и иконки)"));
    RadioButton6 = new QRadioButton(QStringLiteral("97х97"), GroupBox1);
    RadioButton6->setGeometry(6, 4, 78, 18);
    RadioButton6->setChecked(true);
    RadioButton7 = new QRadioButton(QStringLiteral("208х208"), GroupBox1);
    RadioButton7->setGeometry(6, 22, 78, 18);

    for (QWidget *w : std::initializer_list<QWidget *>{CorrectedPalette, EffectTransparency0, TrackBar1,
                                                       GroupBox1, RadioButton6, RadioButton7})
        w->setCursor(Qt::PointingHandCursor);

    // Must follow the creation of the fields and radio buttons and the default text of field 1,
    // all of which FormCreate uses.
    FormCreate();

    connect(form.Setting1, &QAction::triggered, this, &TForm2::Setting1Click);
    // The main window saves the five fields when it closes.
    form.graphicEditorField = [this](int n) {
        return n >= 1 && n <= 5 ? m_fields[n - 1]->text() : QString();
    };
}

void TForm2::FormCreate()
{
    Settings &settings = m_form.settingsFile();
    // The text already in each field is passed as the fallback, so field 1 keeps the default paint
    // program when no path is stored.
    for (int n = 1; n <= 5; ++n)
        m_fields[n - 1]->setText(settings.readString(section, graphicEditorRoadKey(n), m_fields[n - 1]->text()));

    m_form.GraphicEditorNumber =
        settings.readInteger(section, QStringLiteral("NumberGraphicEditor"), m_form.GraphicEditorNumber);
    // A number outside 1..5 leaves all five radio buttons unchecked, and unless one is clicked
    // FormClose then hands over an empty path.
    const int number = m_form.GraphicEditorNumber;
    if (number >= 1 && number <= 5)
        m_radios[number - 1]->setChecked(true);
}

void TForm2::Setting1Click()
{
    move(m_form.x(), m_form.y() + 100);
    resize(m_form.width(), ClientHeight);
    setWindowTitle(QStringLiteral("Настройки  (") + m_form.windowTitle() + QLatin1Char(')'));
    // Blocks in its own event loop until done() has run; position, width and title are therefore
    // set before it, from the main window's present state.
    exec();
}

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TForm2::FormActivate()
{
    EffectTransparency0->setChecked(m_form.EffectTransparency0->isChecked());
    CorrectedPalette->setChecked(m_form.CorrectedPalette->isChecked());
    TrackBar1->setValue(m_form.TrackBar1->value());
    // Called directly because valueChanged is silent when the value stays the same: if both
    // sliders stand at 3 on the first show, Label1 would remain empty.
    TrackBar1Change();
}

void TForm2::TrackBar1Change()
{
    const int p = TrackBar1->value();
    Label1->setText(p > 0 ? QStringLiteral("  Сглаживаемых краев = %1").arg(p)
                          : QStringLiteral("Не сглаживать края маски"));
}

void TForm2::RadioButton1Click()
{
    for (int n = 1; n <= 5; ++n) {
        if (m_radios[n - 1]->isChecked())
            m_form.GraphicEditorNumber = n;
    }
}

void TForm2::Button1Click(int tag)
{
    const QString chosen = m_form.fileDialogs().openFileName(this, QString(), QString());
    // A cancelled choice, a folder or a path that does not exist leaves the field unchanged.
    if (chosen.isEmpty() || !QFileInfo(chosen).isFile())
        return;
    m_fields[tag - 1]->setText(QFileInfo(chosen).absoluteFilePath());
}

void TForm2::done(int result)
{
    // Comes first because QDialog::done hides the dialog and ends exec(); the main window thus has
    // its values before Setting1Click returns.
    FormClose();
    QDialog::done(result);
}

void TForm2::FormClose()
{
    m_form.EffectTransparency0->setChecked(EffectTransparency0->isChecked());
    m_form.CorrectedPalette->setChecked(CorrectedPalette->isChecked());
    m_form.TrackBar1->setValue(TrackBar1->value());

    // Only one of the five fields can name the editor: with none chosen there is no path.
    const int number = m_form.GraphicEditorNumber;
    m_form.GraphicEditorPath = number >= 1 && number <= 5 ? m_fields[number - 1]->text() : QString();

    if (RadioButton6->isChecked())
        m_form.MaxDonorSize = 97;
    else if (RadioButton7->isChecked())
        m_form.MaxDonorSize = 208;
}

} // namespace pixmora
