#pragma once
// The rich-text editor: the reader plus editing, protected items and undo. While the
// user edits, the QTextDocument is the truth; Document() reads the edits back into the
// model (so parts and items obtained before an edit are stale afterwards). Typed text
// takes the style and tag of the item it extends, except at the end of a link or any
// tagged run: there it goes on as plain text, so a link never grows by what follows it.
// Enter starts a paragraph of the same style, Shift+Enter a new line. Text of a style
// with modify or delete protection, and paragraphs of a read-only style, refuse the
// edits that would change them.
//
// Item operations (tagging, style conversion, checkpoints, picture size and tag) run as
// named undo groups on the QTextDocument's own undo stack, so Undo and Redo restore them
// exactly, typing included. Clipboard and drops take the native stream first, then RTF,
// HTML and plain text; they never open a file (dropped file addresses are refused).
#include <functional>
#include "RvReader.h"

class QMimeData;

class RvEditor : public RvReader {
    Q_OBJECT
public:
    explicit RvEditor(QWidget* parent = nullptr);

    RvDocument& Document() override;
    void Format() override;
    // The style sheet without reading the edits back (editing never replaces the sheet),
    // for item operations that run many times over one document.
    RvStyleSheet& StyleSheet() { return m_doc->Style(); }

    bool Modified() const;
    void SetModified(bool modified);
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();

    // Edits at the caret (replacing the selection); false when protection refuses.
    bool InsertText(const QString& text);
    bool DeleteSelection();
    // Formatting of the selection (or the caret's item) with a style of the sheet.
    void ApplyTextStyle(int styleNo);
    void ApplyParaStyle(int paraNo);
    // True when changing [from, to) of the QTextDocument is refused by protection;
    // an empty range asks about inserting at `from`.
    bool IsProtected(int from, int to) const;

    // ---- named undo groups (RvEditorUndo.cpp)
    // Every change between Begin and End undoes as one step under the name. Groups nest;
    // the outermost one names the step.
    void BeginUndoGroup(const QString& name);
    void EndUndoGroup();
    // Name of the step Undo / Redo would take back or bring back; empty for typing.
    QString UndoName() const;
    QString RedoName() const;

    // ---- item operations, each one named undo group; false when nothing was changed
    // (no selection, protected text, an item that cannot take the change).
    // The selection becomes a link to `target`: every text in it gets the tag and, through
    // `convert` (old style -> new style), a link style; without one, a copy of its own
    // style made a link that names the old style as its next style.
    bool TagSelection(const QByteArray& target, const std::function<int(int)>& convert = {},
                      const QString& undoName = QStringLiteral("Insert hyperlink"));
    // Every text of the selection takes the style `convert` gives for its old one; its tag
    // and checkpoint stay.
    bool ConvertSelectionStyles(const std::function<int(int)>& convert,
                                const QString& undoName = QStringLiteral("Change style"));
    // Puts a checkpoint on an item (replacing its checkpoint), or takes it away.
    bool SetCheckpoint(const RvPart* part, int item, const RvCheckpoint& checkpoint,
                       const QString& undoName = QStringLiteral("Checkpoint"));
    bool RemoveCheckpoint(const RvPart* part, int item,
                          const QString& undoName = QStringLiteral("Remove checkpoint"));
    // A picture's shown size in pixels at 96 dpi (0 = natural).
    bool SetPictureSize(const RvPart* part, int item, int width, int height,
                        const QString& undoName = QStringLiteral("Picture size"));
    // An item's tag (text runs, pictures and other objects).
    bool SetItemTag(const RvPart* part, int item, const QByteArray& tag,
                    const QString& undoName = QStringLiteral("Change tag"));

    // ---- character formatting (RvEditorFontStyle.cpp): the selection's text becomes bold,
    // italic or underlined, or stops being so when the text at the selection's start
    // already is; links and tags stay. One named undo step. Protected text changes its look
    // too (protection keeps the words, not how they look). Without a selection the flag
    // goes to what is typed next at the caret (until the caret moves or the text changes);
    // false where nothing may be typed. Ctrl+B, Ctrl+I and Ctrl+U run them.
    enum class FontFlag { Bold, Italic, Underline };
    bool ToggleFontFlag(FontFlag flag);

    // ---- text and paragraph formatting of the selection (RvEditorFormat.cpp): each one
    // named undo step; false without a selection or when nothing changes. Protected text
    // and read-only paragraphs change their look too; list markers, being text, are refused
    // there. Text runs keep their links and tags; paragraphs their other properties.
    bool SetSelectionFontName(const QString& name, int charset = -1);
    bool SetSelectionFontSize(int halfPoints);
    // Every run grows (or shrinks) by whole points, never below 1 point.
    bool GrowSelectionFont(int points);
    bool SetSelectionColor(RvColor color);
    bool SetSelectionBackColor(RvColor color);
    // Superscript or subscript, or back to normal when the selection's start already is.
    bool ToggleSelectionVAlign(RvVAlign align);
    // The paragraphs the selection (or the caret) touches.
    bool SetParagraphAlignment(RvAlign align);
    // The left indent moves by step pixels, kept within 0..maxIndent.
    bool ChangeParagraphIndent(int step, int maxIndent);
    // Bullets or numbering: the document keeps a list as its marker text at each
    // paragraph's start ("\x2022\t", "1.\t", ...) with a hanging indent, as rich text
    // readers without list objects show lists, so a list survives every save. When every
    // touched paragraph already carries the kind's marker, the markers go instead.
    bool ToggleParagraphList(bool numbered);
    // The list the paragraphs carry (the kind of the marker at the selection's first
    // paragraph) and the first number of a numbered one.
    enum class ListKind { None, Bullets, Numbers };
    ListKind CurrentListKind();
    int CurrentListStart();
    // Every paragraph the selection touches becomes an item of the kind (numbers counting
    // up from startFrom) or loses its marker; one named undo step; false when protection
    // refuses or every paragraph already is so.
    bool SetParagraphList(ListKind kind, int startFrom, const QString& undoName);
    // The paragraph style at the selection's start (what the paragraph dialogs open on).
    RvParaStyle CurrentParaStyle();
    // Changes the paragraphs the selection touches through fn (a copy of each one's style,
    // fn answering whether it changed it); one named undo step, nested groups join the
    // outer one. False when no paragraph changed.
    bool EditParagraphs(const std::function<bool(RvParaStyle&)>& fn, const QString& undoName);
    // The alignment of the paragraph at the caret.
    RvAlign CurrentAlignment();
    // The text style at the caret (the one typing would take).
    int CurrentTextStyle() const;

    // ---- clipboard (RvEditorClipboard.cpp)
    static const QString NativeMimeType;
    // The selection as the native stream, RTF and plain text (null when nothing is selected).
    QMimeData* SelectionMimeData() const;
    // Inserts clipboard or drop content at the caret (as a paste does); false when nothing
    // could be inserted.
    bool PasteMimeData(const QMimeData& data);
    // Puts a picture at the caret the way a pasted one is put there (the paste hooks
    // see it), as one undo step "Insert picture"; false where nothing may be inserted.
    bool InsertPicture(std::shared_ptr<const RvPicture> picture);

    // ---- saving (RvEditorSave.cpp): the document's bytes with unused styles and tags
    // carrying `dropTagMark` (search marks) cleaned away, made from a copy: the live
    // document, its selection and its undo history stay as they are.
    // The tag without the mark; the "|" that joined the mark to the tag goes with it, so a
    // link's target reads as it did before the marking.
    static QByteArray TagWithoutMark(QByteArray tag, const QByteArray& mark);
    QByteArray ContentBytes(bool native, const QByteArray& dropTagMark = {});
    QString ContentText(const QByteArray& dropTagMark = {});

    // ---- hooks for the pane that owns the editor
    std::function<void(const QPoint& client, Qt::MouseButton button, Qt::KeyboardModifiers mods)> OnMouseRelease;
    std::function<void(const QPoint& client)> OnRightClick;
    std::function<void(const QPoint& client)> OnDoubleClick;
    std::function<void(Qt::FocusReason reason)> OnFocusOut;
    // Before any paste or drop; clearing doDefault cancels it.
    std::function<void(const QMimeData& data, bool& doDefault)> OnBeforePaste;
    // After a paste or drop: the items [first, last] of `part` hold the inserted content
    // (first > last when it went into an existing item).
    std::function<void(RvPart& part, int first, int last, bool dropped)> OnAfterPaste;
    // Sees every key first; answering true swallows it.
    std::function<bool(QKeyEvent& e)> OnKeyFilter;

protected:
    void SyncModel() override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    QMimeData* createMimeDataFromSelection() const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool RangeForKey(const QKeyEvent* e, int& from, int& to) const;
    // May the caret insert here? With setFormat, moves the insertion format off protected
    // text, and off the end of a link or tagged run; a format chosen for the next typing
    // at this caret (TypingFormat) wins over both.
    bool PrepareInsert(QTextCursor& c, bool setFormat = true);
    bool InsertAllowed(QTextCursor& c, bool setFormat);
    // The format chosen for what is typed next at the caret, while the caret and the text
    // are as they were when it was chosen.
    bool HasTypingFormat(const QTextCursor& c) const;
    void SetTypingFormat(const QTextCharFormat& format);
    // The format typed text takes after a link or tagged run: its plain style, no tag.
    QTextCharFormat PlainFormatAfter(const QTextCharFormat& f);
    QTextCharFormat StyleFormat(int styleNo) const;
    int NewItemKey() { return ++m_itemKey; }
    bool ToggleTypingFlag(FontFlag flag);

    // Undo support.
    void OnUndoCommandAdded();
    // Runs fn on the formats of the text fragments in [from, to) (objects when
    // withObjects); fn answers whether it changed the format. Returns the changes made.
    int EditFormats(int from, int to, bool withObjects, const std::function<bool(QTextCharFormat&)>& fn);
    bool EditItem(const RvPart* part, int item, const QString& undoName,
                  const std::function<bool(QTextCharFormat&)>& fn);
    bool InsertRich(RvDocument& content);
    // The selection's text styles through fn (a copy of each run's style); with no
    // selection in an empty editor, style 0 itself changes.
    bool EditTextStyles(const std::function<void(RvTextStyle&)>& fn, const QString& undoName);
    bool InsertPasted(const QMimeData& data);

    int m_synced = -1;
    int m_itemKey = 1 << 28;  // keys of items made while editing, above any layout's own
    int m_groupDepth = 0;
    QString m_groupName;
    // Names of the undo steps, in stack order; m_undoIndex steps can be undone. The
    // editor's own Undo and Redo (the keys too) keep the index in line.
    std::vector<QString> m_undoNames;
    size_t m_undoIndex = 0;
    bool m_dropping = false;
    QTextCharFormat m_typingFormat;
    int m_typingPos = -1;
    int m_typingRevision = -1;
};
