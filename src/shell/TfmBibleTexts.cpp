/*
 * Shows the Bible texts as a list that can be checked, reordered and sorted, with one default
 * entry, and edits title, font and size in place. A click on an editable cell posts an event to
 * the frame, whose handler opens the editor; the delegate fills it, writes the result to the model
 * and reports the start and end of the edit through OnEditing. EndEdit is the shared way out,
 * keeping the value with true and dropping it with false. Filling, moving and sorting drop an open
 * edit before they touch the rows.
 */
#include "TfmBibleTexts.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include "TLangManager.h"
#include "zvFontUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvMessages.h"
#include "zvSpTbxFontComboBox.h"

namespace {

// The posted request to edit a cell; the persistent index follows the row through sorts
// and moves, and is invalid once the row is gone.
class TEditNodeEvent : public QEvent {
public:
    explicit TEditNodeEvent(const QModelIndex& index) : QEvent(ZvMessages::WM_EDIT_TREE_NODE), Index(index) {}
    QPersistentModelIndex Index;
};

// Pixels; the row height goes into the tree's style sheet.
constexpr int RowHeight = 20;
constexpr int VisibleColumnWidth = 40;

// Looks at Shift, Ctrl and Alt only, so a keypad key, which carries a modifier of its own, still
// counts as plain.
bool NoModifiers(const QKeyEvent* e)
{
    return !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

// ---------------------------------------------------------------------------------------
// The in-place editors

TBibleTextsDelegate::TBibleTextsDelegate(QTreeView* view) : QStyledItemDelegate(view), m_view(view) {}

// Stands for an empty font name in the list. setEditorData shows it for an empty value and
// setModelData turns it back into one, so all three places must build the text here.
QString TBibleTextsDelegate::DefaultFontEntry()
{
    return QStringLiteral("--") + Translate("rc_msg_use_def_font") + QStringLiteral("--");
}

// Returns null for the other columns before m_editor is set or OnEditing is called, so a start is
// reported only for a real editor; destroyEditor reports the matching end. The method is const in
// Qt's interface, hence the casts where a handler has to call EndEdit.
QWidget* TBibleTextsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    QWidget* editor = nullptr;
    switch (index.column()) {
    case TBibleTextsModel::ColTitle: {
        auto* edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("edtTitle"));
        edit->setFrame(false);
        editor = edit;
        break;
    }
    case TBibleTextsModel::ColFont: {
        auto* box = new TSpTbxFontComboBox(parent);
        box->setObjectName(QStringLiteral("cmbFont"));
        box->RecentFontsEnabled = false;
        // The first entry stands for "no font of its own": the pane's default font.
        TTntStringListWin9x fonts;
        fonts.Add(DefaultFontEntry());
        const TTntStringListWin9x& installed = FontUtils::GetFontList();
        for (int i = 0; i < installed.Count(); ++i)
            fonts.Add(installed.Strings(i));
        box->SetFontList(fonts);
        // Enter, once the box has taken the name, ends the edit and keeps it.
        QPointer<TSpTbxFontComboBox> guard(box);
        box->OnKeyUp = [this, guard](QObject*, int key, Qt::KeyboardModifiers) {
            if (guard && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_editor == guard)
                const_cast<TBibleTextsDelegate*>(this)->EndEdit(true);
        };
        // The keyboard focus is in the box's inner line, so its key presses and focus changes must
        // be watched there and not on the box alone.
        box->Edit()->installEventFilter(const_cast<TBibleTextsDelegate*>(this));
        editor = box;
        break;
    }
    case TBibleTextsModel::ColSize: {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("cmbSize"));
        for (int size = TBibleTextsModel::MinFontSize; size <= TBibleTextsModel::MaxFontSize; ++size)
            box->addItem(TBibleTextsModel::SizeText(size), size);
        // Lets the list show the whole range of sizes without scrolling.
        box->setMaxVisibleItems(box->count());
        // Choosing an entry ends the edit with it.
        QPointer<QComboBox> guard(box);
        auto* self = const_cast<TBibleTextsDelegate*>(this);
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // filling the box in setEditorData does not end the edit at once.
        connect(box, &QComboBox::activated, self, [self, guard] {
            if (guard && self->m_editor == guard)
                self->EndEdit(true);
        });
        editor = box;
        break;
    }
    default: return nullptr;
    }
    m_editor = editor;
    if (OnEditing)
        OnEditing(true);
    return editor;
}

void TBibleTextsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<TSpTbxFontComboBox*>(editor)) {
        const QString font = index.data(Qt::EditRole).toString();
        box->SetText(font.isEmpty() ? DefaultFontEntry() : font);
        box->Edit()->selectAll();
        // The list drops down once the box is shown and has the keyboard.
        QPointer<TSpTbxFontComboBox> guard(box);
        QTimer::singleShot(0, box, [guard] {
            if (guard && guard->isVisible()) {
                guard->Edit()->setFocus();
                guard->DropDown();
                guard->Edit()->selectAll();
            }
        });
    } else if (auto* sizes = qobject_cast<QComboBox*>(editor)) {
        // A size that is not in the list gives index -1, which leaves the box without a choice;
        // setModelData then writes nothing and the stored size stays.
        sizes->setCurrentIndex(sizes->findData(index.data(Qt::EditRole).toInt()));
        QPointer<QComboBox> guard(sizes);
        // Waits for the event loop, because the view shows the editor only after filling it. If
        // the edit has ended by then, the guard is null or the box is hidden, and no list opens.
        QTimer::singleShot(0, sizes, [guard] {
            if (guard && guard->isVisible())
                guard->showPopup();
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
        edit->selectAll();
    }
}

void TBibleTextsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<TSpTbxFontComboBox*>(editor)) {
        const QString text = box->Text();
        // The default entry is stored as an empty name; other text loses its surrounding blanks,
        // so " Arial " is stored as "Arial".
        model->setData(index, text == DefaultFontEntry() ? QString() : text.trimmed(), Qt::EditRole);
    } else if (auto* sizes = qobject_cast<QComboBox*>(editor)) {
        if (sizes->currentIndex() >= 0)
            model->setData(index, sizes->currentData(), Qt::EditRole);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
    }
}

void TBibleTextsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex&) const
{
    // Over the whole width of the column, at least as high as the editor wants.
    QRect r = option.rect;
    // With a row of 20 pixels and an editor that wants 26, the editor is 26 high and covers the
    // top of the row below.
    r.setHeight(std::max(r.height(), editor->sizeHint().height()));
    editor->setGeometry(r);
}

// The common end of an edit, reached through the view after closeEditor. The font box's list is
// closed first, while the box still exists.
void TBibleTextsDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<TSpTbxFontComboBox*>(editor))
        box->ClosePopup();
    // Cleared before OnEditing reports the end, so a handler that calls EndEdit finds nothing left
    // to close.
    if (m_editor == editor)
        m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
    if (OnEditing)
        OnEditing(false);
}

// Does nothing when no edit is open, so callers need not test first.
void TBibleTextsDelegate::EndEdit(bool commit)
{
    QWidget* editor = m_editor;
    if (!editor)
        return;
    // The value has to be committed before closing, since closeEditor makes the view dispose of
    // the editor that setModelData reads from.
    if (commit)
        Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    // Gives the keyboard back to the list, so that the arrow keys go on working there.
    if (m_view)
        m_view->setFocus();
}

// The default Bible has its title and description underlined and its text in the highlight colour;
// the current row is bold. The base call comes first because it fills the option from the model,
// and these changes go on top.
void TBibleTextsDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool current = m_view && m_view->currentIndex().row() == index.row();
    if (index.data(TBibleTextsModel::IsDefaultRole).toBool()) {
        if (index.column() == TBibleTextsModel::ColTitle || index.column() == TBibleTextsModel::ColDescription)
            option->font.setUnderline(true);
        // Left out on the current row, where text in the highlight colour could vanish against a
        // highlighted background.
        if (!current)
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Highlight));
    }
    if (current)
        option->font.setBold(true);
}

// Sees events of the view's editor and of the font box's inner line. Returning true consumes the
// event; false lets the widget handle it.
bool TBibleTextsDelegate::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* editor = m_editor;
    // The base filter takes what it watches for the view's editor, so only that editor may
    // reach it: the font box's inner line is watched too and outlives the ended edit.
    if (!editor)
        return false;
    const bool inFontBox = watched != editor && editor->isAncestorOf(qobject_cast<QWidget*>(watched));
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F4 ends the edit and keeps the value in whichever editor is open.
        if (key->key() == Qt::Key_F4) {
            EndEdit(true);
            return true;
        }
        if (auto* sizes = qobject_cast<QComboBox*>(editor); sizes && watched == sizes && NoModifiers(key)
                                                             && !sizes->view()->isVisible()) {
            // With the list closed these keys belong to the list of Bibles.
            const int k = key->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                EndEdit(true);
                return true;
            }
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                EndEdit(true);
                // The edit ends first, then a copy of the key goes to the tree, so one press of
                // Down both stores the size and moves to the next row. The original is consumed
                // and does not change the size.
                QKeyEvent copy(QEvent::KeyPress, k, key->modifiers());
                QApplication::sendEvent(m_view, &copy);
                return true;
            }
        }
        // With the list open, Esc is left to the box; with the list closed, it drops the edit.
        if (inFontBox && key->key() == Qt::Key_Escape && !static_cast<TSpTbxFontComboBox*>(editor)->IsDroppedDown()) {
            EndEdit(false);
            return true;
        }
    }
    if (inFontBox) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the box (not for its own list) ends the edit and keeps the name.
            QPointer<QWidget> guard(editor);
            // Checked only after the focus change is complete, when focusWidget names the new
            // holder. By then the edit may have ended or another editor may be open, which the
            // comparison with m_editor catches.
            QTimer::singleShot(0, this, [this, guard] {
                auto* box = qobject_cast<TSpTbxFontComboBox*>(guard.data());
                QWidget* focus = QApplication::focusWidget();
                if (box && m_editor == box && !box->IsDroppedDown() && !(focus && box->isAncestorOf(focus)))
                    EndEdit(true);
            });
        }
        return false;
    }
    // Qt's own editor keys and focus handling apply to the title line and the size box, which are
    // the view's editors themselves.
    return watched == editor && QStyledItemDelegate::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// The frame

TfmBibleTexts::TfmBibleTexts(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmBibles"));
    m_model = new TBibleTextsModel(this);
    vt = new QTreeView(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setModel(m_model);
    vt->setRootIsDecorated(false);
    vt->setUniformRowHeights(true);
    vt->setAllColumnsShowFocus(true);
    vt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vt->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view opens no editor by itself; edits start from CellClicked through the posted event.
    vt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view does not take ownership of a delegate; this one is freed as the tree's child.
    vt->setItemDelegate(m_delegate = new TBibleTextsDelegate(vt));
    vt->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(RowHeight));
    QHeaderView* header = vt->header();
    header->setSectionsClickable(true);
    // No arrow is shown until a header click sorts the list. The view's own sorting stays off, so
    // the arrow is only a picture of what SortByColumn did.
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(TBibleTextsModel::ColVisible, QHeaderView::Fixed);
    header->resizeSection(TBibleTextsModel::ColVisible, VisibleColumnWidth);
    header->resizeSection(TBibleTextsModel::ColTitle, 120);
    header->resizeSection(TBibleTextsModel::ColDescription, 260);
    header->resizeSection(TBibleTextsModel::ColFont, 150);
    header->resizeSection(TBibleTextsModel::ColSize, 60);
    header->setTextElideMode(Qt::ElideRight);
    connect(header, &QHeaderView::sectionClicked, this, &TfmBibleTexts::SortByColumn);
    connect(vt, &QTreeView::clicked, this, &TfmBibleTexts::CellClicked);
    // Scrolling moves the rows away under an open editor: the edit is dropped.
    for (QScrollBar* bar : {vt->verticalScrollBar(), vt->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { m_delegate->EndEdit(false); });
    // Tests the frame's own OnEditing at the time of the call, so its owner may set or replace it
    // after construction.
    m_delegate->OnEditing = [this](bool editing) {
        if (OnEditing)
            OnEditing(editing);
    };

    // Makes the row whose check mark changes the current and only selected row.
    m_model->OnCheckChanging = [this](int row) {
        const QModelIndex first = m_model->index(row, 0);
        vt->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    m_model->OnDefaultUncheckRefused = [this] {
        AppMessageBox(Translate("rc_msg_default_always_visible"), MB_OK | MB_ICONEXCLAMATION, this);
    };

    tlbx = new QToolBar(this);
    tlbx->setObjectName(QStringLiteral("tlbx"));
    tlbx->setOrientation(Qt::Vertical);
    // Creates an action, puts it on the side bar and uses one text as both caption and tooltip.
    // The frame owns the action, and run is called without the checked flag.
    auto action = [this](const char* name, const QString& text, QStyle::StandardPixmap icon, auto&& run) {
        auto* a = new QAction(style()->standardIcon(icon), text, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, run);
        tlbx->addAction(a);
        return a;
    };
    actUp = action("actUp", QStringLiteral("Move Up selected"), QStyle::SP_ArrowUp, [this] { MoveSelected(-1); });
    actDown = action("actDown", QStringLiteral("Move Down selected"), QStyle::SP_ArrowDown, [this] { MoveSelected(1); });
    actSelAll = action("actSelAll", QStringLiteral("Check all/selected"), QStyle::SP_DialogApplyButton,
                       [this] { CheckRows(true); });
    actDelAll = action("actDelAll", QStringLiteral("Uncheck all/selected"), QStyle::SP_DialogCancelButton,
                       [this] { CheckRows(false); });
    cmdSetAsDefault = new QPushButton(QStringLiteral("Set as default"), this);
    cmdSetAsDefault->setObjectName(QStringLiteral("cmdSetAsDefault"));
    // Keeps Enter in a surrounding dialog from pressing this button.
    cmdSetAsDefault->setAutoDefault(false);
    connect(cmdSetAsDefault, &QPushButton::clicked, this, &TfmBibleTexts::SetCurrentAsDefault);

    auto* side = new QVBoxLayout;
    side->addWidget(tlbx);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(vt, 1);
    top->addLayout(side);
    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(top, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdSetAsDefault);
    bottom->addStretch(1);
    all->addLayout(bottom);

    // Comes last, when the actions and child widgets exist; the destructor takes the frame off the
    // manager again.
    if (LangManager())
        LangManager()->AddForm(this);
}

TfmBibleTexts::~TfmBibleTexts()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

// An open edit is dropped first, as its row is about to be replaced. The sort column goes back to
// -1, which matches no header, so the next header click sorts ascending.
void TfmBibleTexts::Fill(const TVolumes& volumes, TVolume* defaultVolume)
{
    m_delegate->EndEdit(false);
    m_model->Fill(volumes, defaultVolume);
    m_sortColumn = -1;
    vt->header()->setSortIndicatorShown(false);
}

// A volume that is not in the list leaves selection and scroll position untouched.
void TfmBibleTexts::SelectBible(const TVolume* volume)
{
    const int row = m_model->RowOf(volume);
    if (row < 0)
        return;
    const QModelIndex index = m_model->index(row, 0);
    vt->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    vt->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QList<int> TfmBibleTexts::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : vt->selectionModel()->selectedRows())
        rows.append(i.row());
    // The selection model promises no order, while MoveSelected relies on ascending rows.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Moves the selected rows by one place. With at most one row selected, the current row is moved
// instead, and without a current row nothing moves.
void TfmBibleTexts::MoveSelected(int delta)
{
    m_delegate->EndEdit(false);
    QList<int> rows = SelectedRows();
    if (rows.size() <= 1) {
        rows.clear();
        if (vt->currentIndex().isValid())
            rows.append(vt->currentIndex().row());
    }
    // Up: from the top row down; down: from the bottom row up, so rows keep their order.
    if (delta > 0)
        std::reverse(rows.begin(), rows.end());
    for (int row : rows)
        m_model->MoveRow(row, delta);
    if (vt->currentIndex().isValid())
        vt->scrollTo(vt->currentIndex());
    vt->viewport()->update();
}

// Works on the selection only from two rows up. A single selected row counts as no selection,
// since a plain click leaves one: with 12 Bibles and one selected, all 12 change; with 3 selected,
// those 3.
void TfmBibleTexts::CheckRows(bool checked)
{
    QList<int> rows = SelectedRows();
    if (rows.size() < 2) {
        rows.clear();
        for (int r = 0; r < m_model->rowCount(); ++r)
            rows.append(r);
    }
    // The rows were collected beforehand, so a selection change during the loop does not alter
    // which ones are handled.
    for (int row : rows)
        m_model->SetChecked(row, checked);  // the default Bible's row refuses to go
    vt->viewport()->update();
}

// Goes by the current row, not the selection, so several selected rows still give one default.
void TfmBibleTexts::SetCurrentAsDefault()
{
    const QModelIndex current = vt->currentIndex();
    if (!current.isValid())
        return;
    m_model->SetDefaultRow(current.row());
    vt->viewport()->update();
    // The click may have moved the focus to the button; this returns it to the list.
    vt->setFocus();
}

void TfmBibleTexts::SortByColumn(int column)
{
    m_delegate->EndEdit(false);
    // Repeated clicks on one header alternate: ascending, descending, ascending. A click on
    // another header starts with ascending, so the old column must be compared before it is
    // overwritten.
    m_sortOrder = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder;
    m_sortColumn = column;
    m_model->sort(column, m_sortOrder);
    vt->header()->setSortIndicatorShown(true);
    vt->header()->setSortIndicator(column, m_sortOrder);
}

// Posting lets the tree finish with the click before an editor opens over the cell. The event
// queue owns and deletes the event.
void TfmBibleTexts::CellClicked(const QModelIndex& index)
{
    if (index.isValid() && (m_model->flags(index) & Qt::ItemIsEditable))
        QCoreApplication::postEvent(this, new TEditNodeEvent(index));
}

bool TfmBibleTexts::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_EDIT_TREE_NODE) {
        const QPersistentModelIndex index = static_cast<TEditNodeEvent*>(e)->Index;
        // By delivery the row may be gone or another edit may be open; the request is then dropped
        // but still counts as handled.
        if (index.isValid() && !m_delegate->CurrentEditor())
            vt->edit(index);
        return true;
    }
    return QWidget::event(e);
}
