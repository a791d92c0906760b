// The main window's controls, one small factory per group, each returning a laid-out widget; the
// constructor puts them side by side. At the design font they take the places and sizes the
// window was drawn with; a longer text or a larger font makes a part, and the window, larger.
#include "ui/MainWindow.h"

#include "core/pipeline/ListingParser.h"
#include "core/workspace/WorkspaceRules.h"
#include "ui/DesignFont.h"
#include "ui/Icons.h"
#include "ui/ImageArea.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include <iterator>

namespace pixmora {

namespace {

void handCursor(QWidget *w)
{
    w->setCursor(Qt::PointingHandCursor);
}

template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QBoxLayout *tight(QBoxLayout *layout, const QMargins &margins = {})
{
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

// The small flat buttons beside and below the picture areas: an icon and a hint, no text.
QToolButton *flatButton(IconKind glyph, const QString &hint, QSize size = QSize(23, 16))
{
    auto *button = new QToolButton;
    button->setFixedSize(size);
    button->setAutoRaise(true);
    button->setIcon(drawnIcon(glyph));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(hint);
    handCursor(button);
    return button;
}

// A 97 x 97 picture area in a one-pixel box, so that it shows where it is while empty.
QFrame *framed(ImageArea *area)
{
    area->setFixedSize(DonorAreaSide, DonorAreaSide);
    handCursor(area);
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    tight(new QVBoxLayout(frame))->addWidget(area);
    frame->setFixedSize(frame->sizeHint());
    return frame;
}

// A row of widgets placed at design offsets from the row's left edge (a widget sits further
// right when the one before it has grown).
QHBoxLayout *rowAt(const QList<std::pair<int, QWidget *>> &placed)
{
    auto *row = tight(new QHBoxLayout);
    int x = 0;
    for (const auto &[left, widget] : placed) {
        row->addSpacing(left - x);
        row->addWidget(widget);
        x = left + widget->minimumWidth();
    }
    row->addStretch();
    return static_cast<QHBoxLayout *>(row);
}

// Keeps a group box's first row at one place below its top edge, whether the box shows a caption
// or not: the box gives its rows more room when a caption appears, the layout less.
class RowsBelowCaption : public QObject
{
public:
    RowsBelowCaption(QGroupBox *box, int firstRowTop)
        : QObject(box)
        , m_box(box)
        , m_firstRowTop(firstRowTop)
    {
        box->installEventFilter(this);
        place();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::ContentsRectChange)
            place();
        return false;
    }

private:
    void place()
    {
        QMargins margins = m_box->layout()->contentsMargins();
        margins.setTop(std::max(0, m_firstRowTop - m_box->contentsRect().top()));
        m_box->layout()->setContentsMargins(margins);
        // At once: the box has just laid its rows out with the margin of the other case.
        m_box->layout()->activate();
    }

    QGroupBox *m_box;
    int m_firstRowTop;
};

} // namespace

void MainWindow::buildMenu()
{
    m_mainMenu = named(menuBar()->addMenu(tr("Меню")), "mainMenu");

    struct Entry
    {
        QMenu *menu;
        IconKind icon;
        const char *text;
        const char *name;
    };
    named(m_mainMenu->addAction(tr("Новый файл иконки")), "newIconFileAction");
    QMenu *load = named(m_mainMenu->addMenu(drawnIcon(IconKind::LoadMenu), tr("Загрузить")), "loadMenu");
    QMenu *save = named(m_mainMenu->addMenu(drawnIcon(IconKind::SaveMenu), tr("Сохранить")), "saveMenu");
    m_iconFilePropertiesAction = named(m_mainMenu->addAction(tr("Свойства файла иконки")), "iconFilePropertiesAction");
    // A disabled entry says why in its tool tip.
    m_mainMenu->setToolTipsVisible(true);
    const Entry entries[] = {
        {load, IconKind::LoadIcon, QT_TR_NOOP("Иконку (*.aif)"), "openIconFileAction"},
        {load, IconKind::LoadPicture, QT_TR_NOOP("Картинку (*.bmp)"), "openPictureAction"},
        {load, IconKind::LoadMask, QT_TR_NOOP("Маску (*.bmp)"), "openMaskAction"},
        {load, IconKind::LoadMbm, QT_TR_NOOP("Файл (*.mbm)"), "openMbmFileAction"},
        {load, IconKind::LoadMif, QT_TR_NOOP("Масштабируемые иконки (*.mif)"), "openMifFileAction"},
        {save, IconKind::SaveIcon, QT_TR_NOOP("Иконку (*.aif)"), "saveIconFileAction"},
        {save, IconKind::SavePicture, QT_TR_NOOP("Картинку (*.bmp)"), "savePictureAction"},
        {save, IconKind::SaveMask, QT_TR_NOOP("Маску (*.bmp)"), "saveMaskAction"},
        {save, IconKind::SaveMbm, QT_TR_NOOP("Файл (*.mbm)"), "saveMbmFileAction"},
    };
    for (const Entry &e : entries)
        named(e.menu->addAction(drawnIcon(e.icon), tr(e.text)), e.name);
    m_saveIconFileAction = save->findChild<QAction *>(QStringLiteral("saveIconFileAction"));
    m_saveMbmFileAction = save->findChild<QAction *>(QStringLiteral("saveMbmFileAction"));

    named(m_mainMenu->addAction(tr("Экспорт иконки в PNG...")), "exportIconAsPngAction");
    named(m_mainMenu->addAction(tr("Экспорт всех в PNG...")), "exportAllAsPngAction");
    m_exportSvgAction = named(m_mainMenu->addAction(tr("Экспорт иконки в SVG...")), "exportIconAsSvgAction");
    QAction *preview = named(m_mainMenu->addAction(tr("Просмотр")), "previewAction");
    connect(preview, &QAction::triggered, this, &MainWindow::showPreview);
    m_recentMenu = named(m_mainMenu->addMenu(tr("Недавние файлы")), "recentFilesMenu");
    m_recentMenu->setEnabled(false);

    m_settingsAction = named(m_mainMenu->addAction(drawnIcon(IconKind::Settings), tr("Настройки")), "settingsAction");
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::showSettings);
    QAction *exit = named(m_mainMenu->addAction(drawnIcon(IconKind::Exit), tr("  Выход")), "exitAction");
    connect(exit, &QAction::triggered, this, &MainWindow::close);

    m_aboutAction = named(menuBar()->addAction(tr("Инфо")), "aboutAction");
}

// Two columns and the tool bar: the list over the picture areas; the depth, size and mask
// option boxes over the information panel.
QWidget *MainWindow::createClient()
{
    auto *client = new QWidget;
    client->setMinimumSize(ClientWidth, ClientHeight);
    auto *columns = tight(new QHBoxLayout(client), QMargins(7, 1, 3, 8));

    auto *left = tight(new QVBoxLayout);
    left->addSpacing(3);
    left->addLayout(rowAt({{1, createBitmapList()}}));
    left->addSpacing(7);
    left->addWidget(createPictureAreas());
    left->addStretch();
    columns->addLayout(left);
    columns->addSpacing(12);

    auto *right = new QGridLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->setHorizontalSpacing(4);
    right->addWidget(createDepthBox(), 0, 0);
    right->addWidget(createSizeBox(), 1, 0);
    right->addWidget(createMaskOptionsBox(), 2, 0);
    right->addWidget(createToolBar(), 0, 1, 3, 1, Qt::AlignTop);
    right->setRowMinimumHeight(3, 7);
    right->addWidget(createInfoPanel(), 4, 0, 1, 2);
    // The panel takes what the column leaves, and at least its design height.
    right->setRowMinimumHeight(4, m_infoPanel->minimumHeight());
    right->setRowStretch(4, 1);
    columns->addLayout(right);
    return client;
}

QWidget *MainWindow::createToolBar()
{
    auto *toolBar = named(new QWidget, "toolBar");
    auto *buttons = tight(new QVBoxLayout(toolBar), QMargins(2, 7, 3, 3));
    struct Entry
    {
        const char *name;
        IconKind icon;
        const char *hint;
    };
    const Entry entries[] = {
        {"openIconFileButton", IconKind::LoadIcon, QT_TR_NOOP("Загрузить иконку (*.aif)")},
        {"saveIconFileButton", IconKind::SaveIcon, QT_TR_NOOP("Сохранить иконку (*.aif)")},
        {"openPictureButton", IconKind::LoadPicture, QT_TR_NOOP("Загрузить картинку (*.bmp)")},
        {"savePictureButton", IconKind::SavePicture, QT_TR_NOOP("Сохранить картинку (*.bmp)")},
        {"openMaskButton", IconKind::LoadMask, QT_TR_NOOP("Загрузить маску (*.bmp)")},
        {"saveMaskButton", IconKind::SaveMask, QT_TR_NOOP("Сохранить маску (*.bmp)")},
        {"openMbmFileButton", IconKind::LoadMbm, QT_TR_NOOP("Загрузить файл (*.mbm)")},
        {"saveMbmFileButton", IconKind::SaveMbm, QT_TR_NOOP("Сохранить файл (*.mbm)")},
        {"openMifFileButton", IconKind::LoadMif, QT_TR_NOOP("Загрузить масштабируемые иконки (*.mif)")},
        {"settingsButton", IconKind::Settings, QT_TR_NOOP("Настройки")},
    };
    for (const Entry &e : entries) {
        auto *button = named(new QToolButton, e.name);
        button->setFixedSize(31, 30);
        button->setIcon(drawnIcon(e.icon));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(true);
        button->setToolTip(tr(e.hint));
        handCursor(button);
        buttons->addWidget(button);
    }
    return toolBar;
}

QWidget *MainWindow::createBitmapList()
{
    m_bitmapList = named(new QListWidget, "bitmapList");
    m_bitmapList->setToolTip(tr("Содержание mbm файла"));
    m_bitmapList->setFont(designFont(m_bitmapList->font(), 10));
    handCursor(m_bitmapList->viewport());
    // Wide enough for the widest line a bitmap can have.
    const QString widest = listLine({QSize(176, 208), 32, ColourKind::ColourWithAlpha}, 999);
    const int text = m_bitmapList->fontMetrics().horizontalAdvance(widest) + 2 * m_bitmapList->frameWidth() + 4;
    m_bitmapList->setMinimumSize(std::max(241, text), 172);
    m_bitmapList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return m_bitmapList;
}

QGroupBox *MainWindow::createDepthBox()
{
    m_depthBox = named(new QGroupBox, "depthBox");
    m_depthBox->setToolTip(tr("Битность рисунков mbm файла"));
    m_depthBox->setMinimumSize(181, 210);
    auto *buttons = tight(new QVBoxLayout(m_depthBox), QMargins(7, 0, 4, 0));
    m_depthButtons = named(new QButtonGroup(this), "depthButtons");
    const char *names[] = {"monochrome1Button", "monochrome2Button", "monochrome4Button",  "monochrome8Button",
                           "colour4Button",     "colour8Button",     "colour12Button",     "colour16Button",
                           "colour24Button",    "colour32Button",    "colour32AlphaButton"};
    static_assert(std::size(names) == DepthChoiceCount);
    for (int i = 0; i < DepthChoiceCount; ++i) {
        const int id = i + 1;
        auto *radio = named(new QRadioButton(tr(depthChoice(id).caption)), names[i]);
        // The buttons stand 17 pixels apart at the design font, closer than the style would put them.
        radio->setFixedHeight(std::max(17, fontMetrics().height() + 3));
        handCursor(radio);
        m_depthButtons->addButton(radio, id);
        buttons->addWidget(radio);
    }
    buttons->addStretch();
    // The caption comes and goes with the selection; the buttons stay where it leaves them room.
    m_depthBox->setTitle(depthGroupCaption(0));
    new RowsBelowCaption(m_depthBox, m_depthBox->contentsRect().top());
    m_depthBox->setTitle(QString());
    return m_depthBox;
}

QWidget *MainWindow::createPictureAreas()
{
    m_pictureArea = named(new ImageArea, "pictureArea");
    m_pictureArea->setToolTip(tr("Картинка файла иконки"));
    m_maskArea = named(new ImageArea, "maskArea");
    m_maskArea->setToolTip(tr("Маска файла иконки"));
    m_donorPictureArea = named(new ImageArea, "donorPictureArea");
    m_donorPictureArea->setToolTip(tr("Область редактирования картинки (донорная картинка)"));
    m_donorMaskArea = named(new ImageArea, "donorMaskArea");
    m_donorMaskArea->setToolTip(tr("Область редактирования маски (донорная маска)"));

    // Between an area and its donor: copy to the donor, and the donor back.
    const auto arrows = [](QToolButton *toDonor, QToolButton *fromDonor) {
        auto *column = tight(new QVBoxLayout);
        column->addSpacing(33);
        column->addWidget(toDonor);
        column->addSpacing(2);
        column->addWidget(fromDonor);
        column->addStretch();
        return column;
    };
    const auto pairRow = [&arrows](ImageArea *area, ImageArea *donor, QToolButton *toDonor, QToolButton *fromDonor) {
        auto *row = tight(new QHBoxLayout);
        row->addWidget(framed(area));
        row->addSpacing(11);
        row->addLayout(arrows(toDonor, fromDonor));
        row->addSpacing(11);
        row->addWidget(framed(donor));
        row->addStretch();
        return row;
    };

    auto *areas = new QWidget;
    auto *rows = tight(new QVBoxLayout(areas));
    rows->addLayout(pairRow(
        m_pictureArea, m_donorPictureArea,
        named(flatButton(IconKind::ArrowRight, tr("Скопировать картинку в донорную часть")), "pictureToDonorButton"),
        named(flatButton(IconKind::ArrowLeft, tr("Скопировать донорную картинку в основную")),
              "donorToPictureButton")));
    rows->addSpacing(11);
    rows->addLayout(rowAt(
        {{33,
          named(flatButton(IconKind::Swap, tr("Замена местами основной иконки с маской"), QSize(34, 16)),
                "swapPictureAndMaskButton")},
         {182,
          named(flatButton(IconKind::MakeMask, tr("Создать донорную маску из донорной картинки")), "makeMaskButton")},
         {205,
          named(flatButton(IconKind::NokiaMask, tr("Создать донорную маску (тип Nokia) из донорной картинки")),
                "makeNokiaMaskButton")}}));
    rows->addSpacing(10);
    rows->addLayout(pairRow(
        m_maskArea, m_donorMaskArea,
        named(flatButton(IconKind::ArrowRight, tr("Скопировать маску в донорную часть")), "maskToDonorButton"),
        named(flatButton(IconKind::ArrowLeft, tr("Скопировать донорную маску в основную")), "donorToMaskButton")));
    return areas;
}

QGroupBox *MainWindow::createSizeBox()
{
    m_sizeBox = named(new QGroupBox, "sizeBox");
    m_sizeBox->setToolTip(tr("Поле для изменения размера\nвыделенной картинки"));
    m_sizeBox->setMinimumSize(181, 40);
    handCursor(m_sizeBox);

    // Each number sits in a small window-coloured box, with its two step buttons beside it.
    const auto sizeLabel = [this](const char *name, const QString &hint) {
        auto *label = named(new QLabel(QStringLiteral("000")), name);
        label->setMinimumSize(34, 20);
        label->setAlignment(Qt::AlignCenter);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setToolTip(hint);
        return label;
    };
    m_sizeStepButtons = named(new QButtonGroup(this), "sizeStepButtons");
    m_sizeStepButtons->setExclusive(false);
    const auto steps = [this](const char *up, const QString &upHint, int upTag, const char *down,
                              const QString &downHint, int downTag) {
        auto *column = tight(new QVBoxLayout);
        for (const auto &[name, glyph, hint, tag] : {std::tuple(up, IconKind::StepUp, upHint, upTag),
                                                     std::tuple(down, IconKind::StepDown, downHint, downTag)}) {
            QToolButton *button = named(flatButton(glyph, hint, QSize(14, 10)), name);
            button->setIconSize(QSize(8, 8));
            // Held, it steps again every 200 ms, as long as the press lasts.
            button->setAutoRepeat(true);
            button->setAutoRepeatDelay(200);
            button->setAutoRepeatInterval(200);
            m_sizeStepButtons->addButton(button, tag);
            column->addWidget(button);
        }
        column->addStretch();
        return column;
    };
    m_widthLabel = sizeLabel("widthLabel", tr("Ширина картинки"));
    m_heightLabel = sizeLabel("heightLabel", tr("Высота картинки"));
    auto *cross = new QLabel(tr("Х"));
    cross->setMinimumSize(20, 20);
    cross->setAlignment(Qt::AlignCenter);

    auto *row = tight(new QHBoxLayout(m_sizeBox), QMargins(24, 6, 4, 0));
    row->addWidget(m_widthLabel, 0, Qt::AlignTop);
    row->addSpacing(1);
    row->addLayout(
        steps("widenButton", tr("Увеличить ширину картинки"), 1, "narrowButton", tr("Уменьшить ширину картинки"), 2));
    row->addSpacing(3);
    row->addWidget(cross, 0, Qt::AlignTop);
    row->addSpacing(2);
    row->addWidget(m_heightLabel, 0, Qt::AlignTop);
    row->addSpacing(1);
    row->addLayout(
        steps("heightenButton", tr("Увеличить высоту картинки"), 3, "lowerButton", tr("Уменьшить высоту картинки"), 4));
    row->addStretch();
    return m_sizeBox;
}

QGroupBox *MainWindow::createMaskOptionsBox()
{
    auto *box = named(new QGroupBox, "maskOptionsBox");
    box->setFont(designFont(box->font(), 10));
    box->setMinimumSize(181, 66);

    m_effectTransparencyCheck = named(new QCheckBox(tr("Эффект прозрачности")), "effectTransparencyCheck");
    m_effectTransparencyCheck->setMinimumHeight(18);
    m_effectTransparencyCheck->setToolTip(tr("Установка эффекта прозрачности"));
    handCursor(m_effectTransparencyCheck);

    m_smoothingDepthLabel = named(new QLabel, "smoothingDepthLabel");
    m_smoothingDepthLabel->setMinimumHeight(16);

    m_smoothingSlider = named(new QSlider(Qt::Horizontal), "smoothingSlider");
    m_smoothingSlider->setFixedHeight(18);
    m_smoothingSlider->setRange(0, 9);
    m_smoothingSlider->setValue(3);
    m_smoothingSlider->setPageStep(1);
    m_smoothingSlider->setTickPosition(QSlider::TicksBelow);
    m_smoothingSlider->setToolTip(tr("Настройка глубины сглаживания краев"));
    handCursor(m_smoothingSlider);

    // The caption and the slider stand a little further in than the check box.
    const auto indented = [](QWidget *widget) {
        auto *row = tight(new QHBoxLayout, QMargins(2, 0, 0, 0));
        row->addWidget(widget);
        return row;
    };
    auto *options = tight(new QVBoxLayout(box), QMargins(1, 2, 3, 1));
    options->addWidget(m_effectTransparencyCheck);
    options->addLayout(indented(m_smoothingDepthLabel));
    options->addSpacing(2);
    options->addLayout(indented(m_smoothingSlider));
    options->addStretch();
    return box;
}

QWidget *MainWindow::createInfoPanel()
{
    m_infoPanel = named(new QPlainTextEdit, "infoPanel");
    m_infoPanel->setMinimumHeight(94);
    // As large as the column leaves it: its own wish is a much larger box.
    m_infoPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_infoPanel->setToolTip(tr("Информационная панель"));
    // A log: read, selected and copied, never typed into.
    m_infoPanel->setReadOnly(true);
    m_infoPanel->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_infoPanel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_infoPanel->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return m_infoPanel;
}

} // namespace pixmora
