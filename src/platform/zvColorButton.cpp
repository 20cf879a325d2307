/*
 * A tool button that shows a colour and opens a menu with a default entry, a palette grid and an
 * entry for the full colour dialog. Each choice goes through SetColor and then Changed, so the
 * OnChange handler already sees the new colour. The dialog and its custom colour lines are created
 * on first use and shared by all buttons; the host fills and stores those lines through the two
 * custom colour callbacks.
 */
#include "zvColorButton.h"
#include <QColorDialog>
#include <QCoreApplication>
#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QWidgetAction>
#include "IColorDialogRunner.h"
#include "zvAppContext.h"

namespace {

QColorDialog* SharedDialog = nullptr;
// Null until EnsureDialog has run, and freed together with the dialog.
QStringList* SharedCustomColors = nullptr;

constexpr int CustomSlots = 16;

// Slot 0 with the value 0xFF8000 gives "ColorA=FF8000". Six digits is a minimum width, so the
// 0xFFFFFFFF of an unset slot is written with all eight.
QString CustomColorLine(int slot, RvColor color)
{
    return QStringLiteral("Color") + QChar(u'A' + slot) + u'='
           + QStringLiteral("%1").arg(color, 6, 16, QLatin1Char('0')).toUpper();
}

// The dialog's custom colours (Qt keeps them for the whole process) as the text lines
// the host stores, and back.
QStringList CustomColorsFromDialog()
{
    QStringList lines;
    for (int i = 0; i < CustomSlots; ++i) {
        const QColor c = QColorDialog::customColor(i);
        lines << CustomColorLine(i, c.isValid() ? RvFromQColor(c) : 0xFFFFFFFFu);
    }
    return lines;
}

void CustomColorsToDialog(const QStringList& lines)
{
    for (const QString& line : lines) {
        const int eq = line.indexOf(u'=');
        // The slot letter sits at index 5, so the equals sign must be at 6. "ColorC=FF8000" passes
        // and yields slot 2; a line of another shape is skipped and its slot keeps its colour.
        if (eq != 6 || !line.startsWith(QLatin1String("Color"), Qt::CaseInsensitive))
            continue;
        const int slot = line.at(5).toUpper().unicode() - u'A';
        bool ok = false;
        // Text that is not hexadecimal or does not fit 32 bits clears ok, and the line is ignored.
        const uint value = line.mid(eq + 1).trimmed().toUInt(&ok, 16);
        if (!ok || slot < 0 || slot >= CustomSlots)
            continue;
        // An unused slot shows as white, as a fresh dialog has it.
        QColorDialog::setCustomColor(slot, value > 0xFFFFFFu ? QColor(Qt::white) : RvToQColor(value));
    }
}

QColorDialog& EnsureDialog()
{
    if (!SharedDialog) {
        SharedDialog = new QColorDialog();
        SharedDialog->setOption(QColorDialog::DontUseNativeDialog);
        SharedCustomColors = new QStringList(CustomColorsFromDialog());
        // Freed with the application: a widget must not outlive it.
        qAddPostRoutine([] {
            delete SharedDialog;
            // Clearing the pointers lets EnsureDialog build a new pair, should another application
            // object follow in the same process.
            SharedDialog = nullptr;
            delete SharedCustomColors;
            SharedCustomColors = nullptr;
        });
    }
    return *SharedDialog;
}

QColor ShadowColor(const QWidget* w)
{
    return w->palette().color(QPalette::Dark);
}

} // namespace

bool TZvColorButton::RunColorDialog(QColorDialog& dialog)
{
    // A runner provided in the current context takes the place of the modal loop and decides the
    // result, so the dialog need not be shown.
    if (IColorDialogRunner* runner = FindService<IColorDialogRunner>())
        return runner->Run(dialog);
    return dialog.exec() == QDialog::Accepted;
}

const std::vector<RvColor>& TZvColorButton::PaletteColors()
{
    // Built once, on the first call. The order is the order of the grid, eight colours to a row.
    static const std::vector<RvColor> colors = [] {
        static const uint rgb[] = {
            0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
            0x800000, 0xFF6600, 0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080,
            0xFF0000, 0xFF9900, 0x99CC00, 0x339966, 0x33CCCC, 0x3366FF, 0x800080, 0x969696,
            0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF, 0x993366, 0xC0C0C0,
            0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF};
        std::vector<RvColor> v;
        // Splits red, green and blue from the high byte down: 0x993300 becomes 153, 51, 0.
        for (uint c : rgb)
            v.push_back(RvRgb(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)));
        return v;
    }();
    return colors;
}

TZvColorButton::TZvColorButton(QWidget* owner) : QToolButton(owner)
{
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(false);
    setMinimumSize(48, 22);
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("pmColors"));

    FDefault = FMenu->addAction(QStringLiteral("Default"));
    FDefault->setObjectName(QStringLiteral("cmdDefault"));
    connect(FDefault, &QAction::triggered, this, [this] { DefaultClick(); });
    FMenu->addSeparator();

    auto* grid = new QWidget(FMenu);
    grid->setObjectName(QStringLiteral("palette"));
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    const auto& colors = PaletteColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        auto* cell = new QToolButton(grid);
        cell->setObjectName(QStringLiteral("color%1").arg(i));
        cell->setFixedSize(18, 18);
        cell->setAutoRaise(true);
        QPixmap swatch(12, 12);
        swatch.fill(RvToQColor(colors[i]));
        cell->setIcon(QIcon(swatch));
        // Copied so that each cell's handler holds its own colour after the loop has ended.
        const RvColor color = colors[i];
        connect(cell, &QToolButton::clicked, this, [this, color] {
            // A click on a widget embedded in a menu does not close the menu by itself. It is
            // hidden first so that it is gone before OnChange runs.
            FMenu->hide();
            PaletteClick(color);
        });
        // Cell 10 lands in row 1, column 2.
        layout->addWidget(cell, int(i / 8), int(i % 8));
    }
    auto* gridAction = new QWidgetAction(FMenu);
    gridAction->setDefaultWidget(grid);
    FMenu->addAction(gridAction);
    FMenu->addSeparator();

    FOther = FMenu->addAction(QStringLiteral("Other..."));
    FOther->setObjectName(QStringLiteral("cmdOther"));
    connect(FOther, &QAction::triggered, this, [this] { OtherClick(); });
    setMenu(FMenu);
}

void TZvColorButton::SetCaption(const QString& text)
{
    FCaption = text;
    update();
}

QString TZvColorButton::CaptionDefault() const
{
    return FDefault->text();
}

void TZvColorButton::SetCaptionDefault(const QString& text)
{
    FDefault->setText(text);
}

QString TZvColorButton::CaptionOther() const
{
    return FOther->text();
}

void TZvColorButton::SetCaptionOther(const QString& text)
{
    FOther->setText(text);
}

// Does not call OnChange; only the click handlers report a change, so a host can set the colour
// from code without hearing back.
void TZvColorButton::SetColor(RvColor color)
{
    FColor = color;
    update();
}

// Null before the first use of the dialog. In OnPopuplateCustomColors it is valid, since
// OtherClick creates the list before calling that handler.
QStringList* TZvColorButton::CustomColorsAccess()
{
    return SharedCustomColors;
}

QColorDialog* TZvColorButton::ColorDialog()
{
    return SharedDialog;
}

void TZvColorButton::Changed()
{
    if (OnChange)
        OnChange(this);
}

void TZvColorButton::DefaultClick()
{
    SetColor(FColorDefault);
    Changed();
}

void TZvColorButton::PaletteClick(RvColor color)
{
    SetColor(color);
    Changed();
}

void TZvColorButton::OtherClick()
{
    QColorDialog& dialog = EnsureDialog();
    // A colour value that converts to an invalid QColor, such as "no colour", opens the dialog on
    // white.
    const QColor current = RvToQColor(FColor);
    dialog.setCurrentColor(current.isValid() ? current : QColor(Qt::white));
    if (OnPopuplateCustomColors)
        OnPopuplateCustomColors(this);
    CustomColorsToDialog(*SharedCustomColors);
    // Taken after the stored lines went into the dialog, so turning an unset slot into white does
    // not count as a change by the user.
    const QString before = CustomColorsFromDialog().join(u'\n');
    const bool ok = RunColorDialog(dialog);
    // On cancel the shared lines stay as they were, and the next opening writes them into the
    // dialog again, over custom colours edited in the cancelled run.
    if (!ok)
        return;
    const QStringList after = CustomColorsFromDialog();
    *SharedCustomColors = after;
    // The shared lines are updated before this, so both handlers below find the new custom colours
    // through CustomColorsAccess.
    SetColor(RvFromQColor(dialog.currentColor()));
    Changed();
    if (after.join(u'\n') != before && OnCustomColorsChanged)
        OnCustomColorsChanged(this);
}

void TZvColorButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    // The style draws just the button and its arrow; the caption is painted later, over the
    // swatch.
    opt.text.clear();
    opt.icon = QIcon();
    p.drawComplexControl(QStyle::CC_ToolButton, opt);

    const int arrow = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, this);
    // Leaves four pixels free on each side, plus the arrow on the right. The extra pixel in -5 is
    // there because drawRect with a one-pixel pen paints one pixel past the rectangle's width and
    // height. At 48 by 22 with an arrow of 12, the painted swatch covers x 4 to 31 and y 4 to 17.
    const QRect swatch = rect().adjusted(4, 4, -5 - arrow, -5);
    const QColor shadow = ShadowColor(this);
    const QColor fill = RvToQColor(FColor);
    p.setPen(shadow);
    if (fill.isValid()) {
        p.setBrush(fill);
        p.drawRect(swatch);
    } else {
        // No colour: the button face, hatched.
        p.setBrush(palette().color(QPalette::Button));
        p.drawRect(swatch);
        // A pattern brush paints only its lines, so the button face from the pass before shows
        // between them.
        p.setBrush(QBrush(shadow, Qt::DiagCrossPattern));
        p.drawRect(swatch);
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(swatch, Qt::AlignCenter, FCaption);
    // Without this the last rectangle would be filled and cover the swatch and caption.
    p.setBrush(Qt::NoBrush);
    p.setPen(fill.isValid() ? fill : shadow);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
