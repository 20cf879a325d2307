#include "TVerseSelectEdit.h"
#include <QAction>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <optional>
#include "IBibleMenuFactory.h"
#include "TPopupForm.h"
#include "zvAppContext.h"
#include "zvMessages.h"

namespace {
// Time of the last mouse press on any verse edit: two presses on such edits within
// 300 ms select the whole text, wherever the first one landed.
std::optional<quint64> g_lastPress;
const quint64 SelectAllInterval = 300;

// Rows of one fixed height.
class TFixedRowDelegate : public QStyledItemDelegate {
public:
    TFixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }

private:
    int m_height;
};

bool IsFunctionKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F35;
}

bool IsListKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
}

TVSEListBox::TVSEListBox(QWidget* parent) : QListWidget(parent)
{
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TVSEListBox::mouseMoveEvent(QMouseEvent* e)
{
    // Hovering selects the row under the pointer, as in a drop-down list.
    if (QListWidgetItem* item = itemAt(e->position().toPoint()))
        setCurrentItem(item);
    QListWidget::mouseMoveEvent(e);
}

void TVSEListBox::mouseReleaseEvent(QMouseEvent* e)
{
    QListWidget::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && currentRow() >= 0 && itemAt(e->position().toPoint()) && OnPick)
        OnPick();
}

TVerseSelectEdit::TVerseSelectEdit(QWidget* parent) : QLineEdit(parent)
{
    m_popup = new TPopupForm(this);
    // The suggestions never take the focus from the edit, so typing goes on while the
    // list shows and a click on it does not close it before the pick.
    m_popup->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    m_list = new TVSEListBox(m_popup);
    // The drop-down's height comes from its rows, not from the list's own minimum.
    m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_itemHeight = QFontMetrics(m_list->font()).height() + 4;
    m_list->setItemDelegate(new TFixedRowDelegate(m_itemHeight, m_list));
    m_list->OnPick = [this] { PickFromList(); };
    if (IBibleMenuFactory* factory = FindService<IBibleMenuFactory>())
        m_menu = factory->CreateBibleMenu(this);
    if (m_menu) {
        m_button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
        m_button->setObjectName(QStringLiteral("btnDropDown"));
        connect(m_button, &QAction::triggered, this, &TVerseSelectEdit::DropDown);
    }
}

void TVerseSelectEdit::DropDown()
{
    // A press on the button closes the suggestions before the picker opens.
    ClosePopup();
    if (m_menu) {
        m_menu->move(mapToGlobal(QPoint(0, height())));
        m_menu->show();
    }
}

TVerseSelectEdit::~TVerseSelectEdit() = default;

void TVerseSelectEdit::ClosePopup()
{
    m_popup->ClosePopup();
}

bool TVerseSelectEdit::GetPopupVisible() const
{
    return m_popup->isVisible();
}

void TVerseSelectEdit::SetTextEx(const QString& text)
{
    m_items.Clear();
    m_list->clear();
    setText(text);
}

void TVerseSelectEdit::VerseClicked(uint16_t bi, uint16_t ci, uint16_t vi)
{
    if (OnVerseClick)
        OnVerseClick(this, bi, ci, vi);
}

int TVerseSelectEdit::PopupHeight() const
{
    return std::min(m_itemHeight, m_items.Count()) * m_itemHeight + 2;
}

void TVerseSelectEdit::Populate()
{
    TSuggestionList found;
    if (OnPopulate)
        OnPopulate(this, text(), found);
    // No suggestions for the new text: a drop-down that shows stays as it is, but the
    // suggestions are gone, so Enter or a click cannot pick a text that no longer fits.
    m_items = found;
    if (found.IsEmpty())
        return;
    m_list->clear();
    m_list->addItems(m_items.Texts());
    ShowOrResizePopup();
    setFocus(Qt::OtherFocusReason);
}

void TVerseSelectEdit::ShowOrResizePopup()
{
    if (!m_popup->isVisible()) {
        m_popup->CloseOnDeactivate = false;
        m_popup->Topmost = true;
        const QFontMetrics fm(m_list->font());
        int widest = 0;
        for (const QString& s : m_items.Texts())
            widest = std::max(widest, fm.horizontalAdvance(s));
        const int extra = style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                          + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QPoint at = mapToGlobal(QPoint(0, height()));
        m_popup->Popup(window(), at.x(), at.y(), std::max(widest + extra, width()), PopupHeight());
    } else if (m_items.Count() * m_itemHeight + 2 != m_popup->height()) {
        m_popup->SetPopupHeight(PopupHeight());
    }
}

void TVerseSelectEdit::PickWithEnter()
{
    const int i = std::max(0, m_list->currentRow());
    if (!text().isEmpty())
        setText(m_items.Strings(i));
    ClosePopup();
    end(false);
    QCoreApplication::postEvent(this, new TZvMessageEvent(ZvMessages::WM_VSE_SELECT_ITEM, quintptr(i), 0));
}

void TVerseSelectEdit::PickFromList()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= m_items.Count())
        return;
    setText(m_items.Strings(row));
    end(false);
    setFocus(Qt::MouseFocusReason);
    // The host sees the pick as an Enter, as if it had been typed.
    if (OnKeyUp)
        OnKeyUp(this, Qt::Key_Return, Qt::NoModifier);
    ClosePopup();
    if (OnSelectedItem)
        OnSelectedItem(this, m_items, row);
}

bool TVerseSelectEdit::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_VSE_SELECT_ALL) {
        selectAll();
        return true;
    }
    if (e->type() == ZvMessages::WM_VSE_SELECT_ITEM) {
        const int i = int(static_cast<TZvMessageEvent*>(e)->WParam);
        if (OnSelectedItem && i < m_items.Count())
            OnSelectedItem(this, m_items, i);
        return true;
    }
    return QLineEdit::event(e);
}

void TVerseSelectEdit::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (IsEnter(key) && !m_items.IsEmpty()) {
        PickWithEnter();
        e->accept();
        return;
    }
    if (key == Qt::Key_Escape && GetPopupVisible()) {
        ClosePopup();
        e->accept();
        return;
    }
    if (IsListKey(key)) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &press);
        QCoreApplication::sendEvent(m_list, &release);
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TVerseSelectEdit::keyReleaseEvent(QKeyEvent* e)
{
    QLineEdit::keyReleaseEvent(e);
    const int key = e->key();
    if (OnKeyUp)
        OnKeyUp(this, key, e->modifiers());
    if (key == Qt::Key_Escape) {
        ClosePopup();
        e->accept();
        return;
    }
    // Letting go of Ctrl, Shift or Alt after a shortcut changed nothing typed: the
    // suggestions for the text the box shows (the passage being read) must not open.
    const bool modifier = key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt
                          || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
    if (IsListKey(key) || IsFunctionKey(key) || key == Qt::Key_Tab || modifier)
        return;
    if (IsEnter(key) && !m_items.IsEmpty()) {
        e->accept();
        return;
    }
    if (text().isEmpty())
        ClosePopup();
    else
        Populate();
}

void TVerseSelectEdit::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    const quint64 now = e->timestamp();
    if (g_lastPress && now >= *g_lastPress && now - *g_lastPress < SelectAllInterval)
        QCoreApplication::postEvent(this, new TZvMessageEvent(ZvMessages::WM_VSE_SELECT_ALL, 0, 0));
    g_lastPress = now;
}

void TVerseSelectEdit::wheelEvent(QWheelEvent* e)
{
    if (GetPopupVisible()) {
        QCoreApplication::sendEvent(m_list->viewport(), e);
        return;
    }
    QLineEdit::wheelEvent(e);
}

void TVerseSelectEdit::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    ClosePopup();
}
