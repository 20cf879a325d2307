#pragma once
// The study editors' formatting toolbar `tlbxFormat`: the editor action set
// (`actLstBVFormatting`) pointed at the active study pane's editor, the font name and size
// boxes, and two colour drop-downs (highlight and text colour) with predefined and recently
// used colours. Commands a module does not allow are hidden (not the user's own module) or
// disabled (a reading plan). The recent colours and the drop-downs' colours live in
// `general` (fmt.bkv.backcolor.recent, fmt.bkv.forecolor.recent, fmt.bkv.backcolor.selected,
// fmt.bkv.forecolor.selected); each recent list keeps at most MaxRecentColors entries.
#include <functional>
#include <QObject>
#include <QStringList>
#include "zvColor.h"

class QAction;
class QComboBox;
class TSpTbxFontComboBox;
class QMenu;
class QToolBar;
class QToolButton;
class RvEditor;
class TColorPalette;
class TMainReaderForm;
class TRvActionSet;
class TfmBookView;

class TEditFmtToolbar : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxRecentColors = 24;
    enum class TChoice { Button, Palette, Recent };

    explicit TEditFmtToolbar(TMainReaderForm* main);

    QToolBar* tlbxFormat = nullptr;
    TRvActionSet* Actions = nullptr;
    QAction* rvActionInsertHyperlink = nullptr;
    QAction* rvActionInsertPicture1 = nullptr;
    // The font name box, with the recent fonts and drop-down size the window keeps.
    TSpTbxFontComboBox* cmbFonts = nullptr;
    QComboBox* cmbFontsSize = nullptr;
    QAction* cmbFontsAction = nullptr;
    QAction* cmbFontsSizeAction = nullptr;

    struct TColorDrop {
        bool Back = true;
        QAction* Action = nullptr;
        QToolButton* Button = nullptr;
        QMenu* Menu = nullptr;
        QAction* NoneItem = nullptr;
        TColorPalette* Palette = nullptr;
        TColorPalette* Used = nullptr;
        QAction* UsedItem = nullptr;
        QAction* OtherItem = nullptr;
        QAction* ClearItem = nullptr;
        TColor Color = clNone;
    };
    TColorDrop BackDrop;  // cmdFmtBackColorBKV
    TColorDrop ForeDrop;  // cmdFmtForeColorBKV
    QStringList RecentBackColors;
    QStringList RecentForeColors;

    // Raised while the boxes show the caret's style, and while a font is applied (so the
    // caret's style-change echo is ignored).
    bool UpdatingFontBoxes = false;
    static bool ApplyingFontChange;

    // Points the actions at the active study pane's editor and shows what its module
    // allows; without keep, Select All and Copy follow the focus again.
    void BindEditToolbar(bool keep);
    // The caret's text style of the editor shown in the font boxes and check marks.
    void ShowEditorTextStyle(RvEditor* editor);
    // The colour drop-downs' commands.
    void ApplyColor(TColorDrop& drop, TChoice choice);
    void ApplyNoColor(TColorDrop& drop);
    void OtherColor(TColorDrop& drop);
    void ClearRecent(TColorDrop& drop);
    void DropDownPopup(TColorDrop& drop);
    // The font name and size boxes' commands.
    void cmbFontsFontChanged(const QString& name);
    // The size box's text on Enter: a whole number applies, clamped to 1..1638.
    void ApplySizeText(const QString& text);
    void SetFontSize(int points);
    // Asks for a picture file and puts the picture at the caret of the pane's editor (the
    // user's own modules only); a file too big, too many pixels or no picture at all is
    // refused with a message before it is decoded. True when a picture went in.
    bool InsertPictureFromFile(TfmBookView* pane);

    // The list with the colour's number in front, once, cut to MaxRecentColors.
    static QStringList WithRecentColor(QStringList list, TColor colour);
    // A size box text as points: false for a text that is no whole number.
    static bool ParseFontSize(const QString& text, int& points);

    // recent.fonts and the drop-down's size, written when the window closes.
    void SaveFontBox();

private:
    void CreateColorDrop(TColorDrop& drop, bool back);
    void SetDropColor(TColorDrop& drop, TColor colour);
    void SaveColors();
    RvEditor* ActiveEditor() const;
    bool EditorEmpty(RvEditor* editor) const;
    TMainReaderForm* m_main;
};
