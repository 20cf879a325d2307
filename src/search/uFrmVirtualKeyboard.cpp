// The on-screen keyboard's keys and its height.
#include "uFrmVirtualKeyboard.h"
#include <QScreen>
#include <QLayout>
#include <QVBoxLayout>
#include "RvReader.h"
#include "TVolume.h"
#include "WindowPositions.h"
#include "zvLanguage.h"

namespace {
constexpr RvColor Blue = RvRgb(0, 0, 255);
constexpr RvColor Maroon = RvRgb(128, 0, 0);
constexpr RvColor Yellow = RvRgb(255, 255, 0);

RvTextStyle KeyStyle(const char* name, int points)
{
    RvTextStyle s;
    s.name = QString::fromLatin1(name);
    // Sizes are kept in half points: 14 points are stored as 28.
    s.sizeHalfPt = points * 2;
    s.color = Blue;
    s.jump = true;
    s.hoverColor = Maroon;
    s.hoverBackColor = Yellow;
    return s;
}

void SetStyles(RvStyleSheet& sheet)
{
    RvTextStyle footer;
    footer.name = QStringLiteral("Footer");
    footer.color = Blue;
    footer.underline = RvUnderline::Single;
    footer.jump = true;
    RvTextStyle space;
    space.name = QStringLiteral("Space");
    // The order must match TStyle, whose values index this list: key 0, footer 1, space 2,
    // diacritic 3.
    sheet.TextStyles = {KeyStyle("Normal text", 14), footer, space, KeyStyle("Diacritic", 24)};
    RvParaStyle left;
    RvParaStyle right;
    right.alignment = RvAlign::Right;
    // Referred to by position as well: 0, left, starts a row of keys and 1, right, holds the
    // command links.
    sheet.ParaStyles = {left, right};
}
}  // namespace

TfrmVirtualKeyboard::TfrmVirtualKeyboard(QWidget* parent) : TPopupForm(parent)
{
    setObjectName(QStringLiteral("frmVirtualKeyboard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    // The height follows the keys and the work area, not the view's own minimum.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    lblTop = new QLabel(this);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    lblTop->setTextFormat(Qt::PlainText);  // names the Bible: never markup
    lblTop->setAlignment(Qt::AlignCenter);
    rv = new RvReader(this);
    rv->setObjectName(QStringLiteral("rv"));
    rv->setFrameShape(QFrame::NoFrame);
    SetStyles(rv->Style());
    // The tag is read as a signed number, so -1 and -2 pass through like character codes; a tag
    // that is no number is ignored. OnKey is looked up at the click, so the owner may set it after
    // construction.
    rv->OnJump = [this](RvPart&, int, const QByteArray& tag) {
        bool ok = false;
        const int key = tag.toInt(&ok);
        if (ok && OnKey)
            OnKey(key);
    };
    layout->addWidget(lblTop);
    layout->addWidget(rv, 1);
}

int TfrmVirtualKeyboard::FitHeight(int wanted, int top, int workAreaBottom)
{
    if (top + wanted <= workAreaBottom)
        return wanted;
    // With the top at 700, 300 wanted and the bottom at 900, the result is 200. With the top at
    // 895 only 5 would remain, so the minimum of 10 wins and the window reaches past the bottom.
    return std::max(10, workAreaBottom - top);
}

void TfrmVirtualKeyboard::SetupForVolume(TVolume* volume, const QString& fallbackFont)
{
    lblTop->setText(Translate("rc_search_vkeyb") + QStringLiteral(" (") + volume->ShortTitle.trimmed() + u')');
    const QString letters = volume->GetLetters();
    rv->Clear();
    RvStyleSheet& sheet = rv->Style();
    const QString preferred = volume->GetPreferredFont();
    // Set on every call, because the style sheet outlives the Bible it was last filled for.
    for (int style : {int(StyleKey), int(StyleDiacritic)})
        sheet.TextStyles[size_t(style)].fontName = preferred.isEmpty() ? fallbackFont : preferred;
    RvPart& keys = rv->Document().Main();
    bool newRow = true;
    // Going by code points keeps a character outside the basic plane as one key instead of two
    // surrogate halves.
    for (const char32_t code : letters.toUcs4()) {
        // The character 0 separates the rows of keys.
        if (code == 0) {
            newRow = true;
            continue;
        }
        const QString text = QString::fromUcs4(&code, 1);
        const QByteArray tag = QByteArray::number(uint(code));
        // Paragraph style 0 opens a new row and -1 continues the current one. The flag is used up
        // by the next key, so several separators in a row leave no empty rows.
        const int para = newRow ? 0 : -1;
        newRow = false;
        if (QChar::category(code) == QChar::Mark_NonSpacing) {
            // A combining mark alone would sit on nothing: blanks give it room and a
            // target the size of a key.
            keys.AddText(u' ' + text + u' ', StyleDiacritic, para, tag);
        } else {
            keys.AddText(text, StyleKey, para, tag);
            // The gap between keys is added without a tag and in its own style.
            keys.AddText(QStringLiteral(" "), StyleSpace, -1);
        }
    }
    keys.AddText(Translate("rc_search_vkeyb_delete"), StyleFooter, 1, QByteArray::number(KeyDelete));
    keys.AddText(Translate("rc_search_vkeyb_close"), StyleFooter, 1, QByteArray::number(KeyClose));
    // The keys wrap at the width the window has now, shown or not.
    layout()->activate();
    // The document height read next is that of this layout, so formatting has to come first.
    rv->Format();
    const int wanted = rv->DocumentHeight() + lblTop->sizeHint().height() + 10;
    const QRect work = ScreenNearest(pos())->availableGeometry();
    // QRect::bottom() is the last row inside the rectangle: an area of 1040 rows from 0 has bottom
    // 1039, so 1 is added to get the edge.
    resize(width(), FitHeight(wanted, y(), work.bottom() + 1));
}
