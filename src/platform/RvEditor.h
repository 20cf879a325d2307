#pragma once
// The rich-text editor: the reader plus editing, protected items and undo. While the
// user edits, the QTextDocument is the truth; Document() reads the edits back into the
// model (so parts and items obtained before an edit are stale afterwards). Typed text
// takes the style and tag of the item it extends; Enter starts a paragraph of the
// same style, Shift+Enter a new line. Text of a style with modify or delete protection,
// and paragraphs of a read-only style, refuse the edits that would change them.
#include "RvReader.h"

class RvEditor : public RvReader {
    Q_OBJECT
public:
    explicit RvEditor(QWidget* parent = nullptr);

    RvDocument& Document() override;
    void Format() override;

    bool Modified() const;
    void SetModified(bool modified);
    bool CanUndo() const;
    void Undo() { undo(); }
    void Redo() { redo(); }

    // Edits at the caret (replacing the selection); false when protection refuses.
    bool InsertText(const QString& text);
    bool DeleteSelection();
    // Formatting of the selection (or the caret's item) with a style of the sheet.
    void ApplyTextStyle(int styleNo);
    void ApplyParaStyle(int paraNo);
    // True when changing [from, to) of the QTextDocument is refused by protection;
    // an empty range asks about inserting at `from`.
    bool IsProtected(int from, int to) const;

protected:
    void SyncModel() override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool RangeForKey(const QKeyEvent* e, int& from, int& to) const;
    // May the caret insert here? Moves the insertion format off protected text.
    bool PrepareInsert(QTextCursor& c);
    int m_synced = -1;
};
