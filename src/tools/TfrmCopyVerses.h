#pragma once
// Copying verses: the entry points every verse-copy command goes through (a direct copy
// with the saved templates, or the copy dialog while Ctrl is held), the one copy kept for
// the clipboard, and the dialog in which the user picks the verses, the Bible, the header
// and footer and the templates around each verse, with a live preview.
//
// The dialog works in two modes: a single range (the user picks the first and last verse
// and the Bible; header and footer apply) and a list (single verses, each with its own
// Bible, given by an entry point; range, Bible and header/footer controls are disabled).
#include <QDialog>
#include <functional>
#include <memory>
#include "TVerseCopyMimeData.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QToolButton;
class QAction;
class QGroupBox;
class RvReader;
class TBibleMenu;

class TfrmCopyVerses : public QDialog {
    Q_OBJECT
public:
    // ---- Entry points -------------------------------------------------------------
    // One range (the Bible pane): the dialog while Ctrl is held (and no shortcut copy
    // runs), else a direct copy with the saved templates; the flags keep the saved header
    // or footer out of a direct copy.
    static void CopyRange(const TVolumes& volumes, const TBCVR& range, bool noHeader, bool noFooter);
    // A list of ranges, range i from Bible i (the first Bible beyond the list): the dialog
    // while Ctrl is held and Shift is not, else a direct copy without header or footer.
    static void CopyRanges(const TVolumes& volumes, const TBCVRs& ranges);
    // The main window's "Copy verses..." command: the dialog for the range and Bible.
    static void ShowDialog(const TBCVR& range, TVolume* bible, const TVolumes& choices);
    // Keeps the job and offers its formats on the clipboard, rendering nothing. With no
    // format to offer the clipboard is emptied.
    static void PlaceOnClipboard(const TVerseCopyJob& job);
    // Renders the kept job (empty without one).
    static QByteArray RenderJob(VerseCopy::TRenderKind kind);
    // Before the Bibles are freed at exit: when the clipboard still holds our copy, it is
    // replaced by its rendered form, which the desktop's clipboard manager can take over.
    static void RenderOwnedCopy();

    // The kept job of the last placement (null before the first).
    static std::shared_ptr<const TVerseCopyJob> CurrentJob();
    // One single-verse range per verse of the ranges, and the Bible of each in step:
    // verse j of range i comes from Bible i (the first Bible when there are fewer).
    static void ExpandToVerses(const TVolumes& volumes, const TBCVRs& ranges, TVolumes& outVolumes,
                               TBCVRs& outRanges);
    // The one dialog, created when first needed.
    static TfrmCopyVerses* Instance();
    static TfrmCopyVerses* Existing();
    static void FreeInstance();

    // ---- The dialog ----------------------------------------------------------------
    explicit TfrmCopyVerses(QWidget* parent = nullptr);
    ~TfrmCopyVerses() override;

    // Fills the dialog for a show: range, Bible, the pane settings section whose view
    // options the preview uses, and the Bibles to choose from.
    void PrepareDialog(const TBCVR& range, TVolume* bible, const QByteArray& section, const TVolumes& choices);
    // List mode: single-verse ranges, each with its Bible.
    void SetList(const TVolumes& volumes, const TBCVRs& list);
    bool IsListMode() const { return !m_list.empty(); }
    int FromVerse() const { return m_from; }
    int ToVerse() const { return m_to; }
    TVolume* ChosenBible() const { return m_bible; }
    void RefreshPreview();
    // How many verses the preview shows at most.
    static constexpr int PreviewMaxVerses = 51;

    QGroupBox* groupStep1 = nullptr;
    QToolButton* sbFrom = nullptr;
    QToolButton* sbTo = nullptr;
    QLabel* lblRangeCount = nullptr;
    QLabel* lblRangeHint = nullptr;
    QToolButton* cmdResetRange = nullptr;
    QGroupBox* groupStep2 = nullptr;
    QComboBox* cmbVol = nullptr;
    QCheckBox* chkAlias = nullptr;
    QGroupBox* groupStep3 = nullptr;
    QCheckBox* chkHeader = nullptr;
    QLabel* lblHeaderFormat = nullptr;
    QLineEdit* txtHeaderFormat = nullptr;
    QToolButton* cmdHeaderFormat = nullptr;
    QCheckBox* chkFooter = nullptr;
    QLabel* lblFooterFormat = nullptr;
    QLineEdit* txtFooterFormat = nullptr;
    QToolButton* cmdFooterFormat = nullptr;
    QLabel* lblHeaderFormatTip = nullptr;
    QGroupBox* groupStep4 = nullptr;
    QComboBox* cmbFormats = nullptr;
    QComboBox* FormatPatterns = nullptr;
    QLineEdit* txtBefore = nullptr;
    QLineEdit* txtAfter = nullptr;
    QLineEdit* txtChapter = nullptr;
    QToolButton* cmdFmtBefore = nullptr;
    QToolButton* cmdFmtAfter = nullptr;
    QToolButton* cmdFmtChapter = nullptr;
    QLabel* lblVerseFormatTip = nullptr;
    QLabel* lblPreview = nullptr;
    RvReader* reader = nullptr;
    QPushButton* cmdAdvOptions = nullptr;
    QMenu* popupAdvOptions = nullptr;
    QSpinBox* optFontSize = nullptr;
    QSpinBox* optHeaderFontSize = nullptr;
    QSpinBox* optFooterFontSize = nullptr;
    QAction* optFontSizeItem = nullptr;
    QAction* optHeaderFontSizeItem = nullptr;
    QAction* optFooterFontSizeItem = nullptr;
    QAction* cmdBoldNonVerse = nullptr;
    QAction* cmdAsTextOnly = nullptr;
    QAction* cmdRefsOnly = nullptr;
    QAction* cmdNoStep4ForSingleVerses = nullptr;
    // What of the Bible's own markup stays out of the copy.
    QAction* cmdNoStrongs = nullptr;
    QAction* cmdNoMorph = nullptr;
    QAction* cmdNoParaMarks = nullptr;
    QMenu* popupFormat = nullptr;
    QMenu* popupFormatHeader = nullptr;
    QLabel* lblQuickHelpTitle = nullptr;
    QLabel* lblQuickHelp = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdCopyAndClose = nullptr;
    QPushButton* cmdCancel = nullptr;
    TBibleMenu* BibleMenu() const { return m_bibleMenu; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    QMenu* BuildAdvancedMenu();
    void BuildPlaceholderMenus();
    void cmbFormatsChange();
    void TemplateEdited();
    void cmdCopyClick(QPushButton* button);
    void WriteSettings();
    void UpdateRangeControls();
    void UpdateAdvancedItems();
    void SetFrom(int verseIndex);
    void SetTo(int verseIndex);
    void StepRange(QToolButton* button, int delta);
    void OpenBibleMenu(QToolButton* button);
    void ResetRange();
    void cmbVolChange(int index);
    void ShowQuickHelp();
    void InsertPlaceholder(const QString& placeholder);
    TVerseCopyJob MakeJob() const;

    QByteArray m_section;
    TVolume* m_bible = nullptr;
    TVolumes m_choices;
    TVolumes m_listVolumes;
    TBCVRs m_list;
    int m_from = 0;
    int m_to = 0;
    bool m_updating = false;
    TBibleMenu* m_bibleMenu = nullptr;
    QToolButton* m_menuButton = nullptr;         // the range button whose menu is open
    QToolButton* m_placeholderButton = nullptr;  // the placeholder button whose menu is open
};
