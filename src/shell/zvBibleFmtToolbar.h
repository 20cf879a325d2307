#pragma once
// The Bible-text formatting toolbar `tlbxFmt`: marks the selected words of one verse in the
// active Bible pane with a background colour, a text colour, bold, italic or one of three
// underlines, stored as highlight rows of the pane's highlights file for the Bible the
// pane shows, and switches the display of these marks. Each colour kind keeps its last
// colour in `general` (fmt.backclr, fmt.foreclr, fmt.uclr, fmt.udashedclr, fmt.udottedclr)
// and its recently used colours in the highlights file under the same names.
//
// A mark goes into the Bible the selection was measured on (the active pane's current
// Bible), whatever another pane reported last. A store that fails (a read-only or broken
// highlights file) is reported; nothing is left half done or disabled.
#include <array>
#include <functional>
#include <QObject>
#include <QPointer>
#include "zvColor.h"

class QAction;
class QColorDialog;
class QMenu;
class QToolBar;
class QToolButton;
class TColorPalette;
class TMainReaderForm;
class TfmBibleView;

class TBibleFmtToolbar : public QObject {
    Q_OBJECT
public:
    // The five colour kinds, in toolbar order.
    enum TKind { BackColor, ForeColor, Underline, UnderlineDashed, UnderlineDotted, KindCount };
    // What a formatting command chose.
    enum class TChoice { Button, Palette, Recent, None, Other };

    explicit TBibleFmtToolbar(TMainReaderForm* main);

    QToolBar* tlbxFmt = nullptr;
    QAction* actFmtToggle = nullptr;
    QAction* actFmtBold = nullptr;
    QAction* actFmtItalic = nullptr;
    QAction* actFmtUnderlineNone = nullptr;  // shared by the three underline kinds

    // One colour drop-down: its button's action, its menu's entries and the colour the
    // button applies.
    struct TDropDown {
        TKind Kind = BackColor;
        const char* Key = "";  // the `general` key and the recent list's name
        QAction* Action = nullptr;
        QToolButton* Button = nullptr;
        QMenu* Menu = nullptr;
        QAction* NoneItem = nullptr;
        TColorPalette* Palette = nullptr;
        TColorPalette* Used = nullptr;
        QAction* UsedItem = nullptr;
        QAction* UsedLabel = nullptr;
        QAction* OtherItem = nullptr;
        QAction* ClearItem = nullptr;
        TColor Color = clNone;
    };
    const TDropDown& DropDown(TKind kind) const { return m_drop[size_t(kind)]; }

    // The one handler of every formatting command: the kind's choice, or bold (kind 4) and
    // italic (kind 5) with no colour kind.
    void FormatColor(TKind kind, TChoice choice);
    void FormatFlag(bool bold);
    // The display of user formatting in the active pane follows the toggle (when the user
    // switched it); the formatting commands are on only for a single-Bible view.
    void actFmtToggleExecute(bool byUser);
    // A Bible pane reported a view change: the toggle shows the active pane's choice.
    void ViewChanged(TfmBibleView* sender);
    // Opening a drop-down: its recent colours from the active pane's highlights file.
    void cmdFmtUnderlinePopup(TKind kind);
    // "Clear 'last used colors'...": after the user agrees, the kind's recent list goes.
    void actFmtForeColorClearExecute(TKind kind);

    // The value stored for a colour of the kind: "#RRGGBB", the underline's width and line
    // with it, "_tag_no_value_" for no colour.
    static QByteArray MarkValue(TKind kind, TColor colour);
    // The highlight kind stored for a colour kind (1 underline, 2 background, 3 text).
    static uint8_t MarkKind(TKind kind);
    // The button's picture: a bar of the colour (or a frame for no colour) under the sign.
    static QIcon ButtonIcon(TKind kind, TColor colour);

private:
    void CreateDropDown(TKind kind, const char* name, const QString& caption, const QString& hint);
    void SetButtonColor(TDropDown& d, TColor colour);
    void UpdateEnabled();
    // Stores the mark over the active pane's selection; false when nothing was stored.
    bool ApplyMark(uint8_t kind, const QByteArray& value);
    void AddRecent(const TDropDown& d, TColor colour);
    bool RunOtherColor(TDropDown& d, TColor& chosen);

    TMainReaderForm* m_main;
    std::array<TDropDown, KindCount> m_drop;
    bool m_suppress = false;
};
