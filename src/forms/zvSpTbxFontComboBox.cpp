#include "zvSpTbxFontComboBox.h"
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>
#include "TPopupForm.h"
#include "WindowPositions.h"
#include "zvFontList.h"
#include "zvFontUtils.h"

namespace {
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys that type text (and the caret keys left and right): the completion runs only while
// one of them is down, so deleting, pasting or a host's SetText never completes.
bool IsCharacterKey(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Space)
        return true;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).unicode() >= 0x20 && text.at(0).unicode() != 0x7F;
}

bool IsListKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}
}

// The edit hands its events to the box before (and for the mouse, after) its own handling.
class TFontNameEdit : public QLineEdit {
public:
    TFontNameEdit(TSpTbxFontComboBox* box) : QLineEdit(box), m_box(box) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (!m_box->EditKeyPress(e))
            QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent* e) override
    {
        QLineEdit::keyReleaseEvent(e);
        m_box->EditKeyRelease(e);
    }
    void focusInEvent(QFocusEvent* e) override
    {
        QLineEdit::focusInEvent(e);
        m_box->EditFocusIn(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QLineEdit::focusOutEvent(e);
        m_box->EditFocusOut(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        QLineEdit::mousePressEvent(e);
        if (e->button() == Qt::LeftButton)
            m_box->EditMousePressed();
    }
    void wheelEvent(QWheelEvent* e) override
    {
        if (!m_box->EditWheel(e))
            QLineEdit::wheelEvent(e);
    }

private:
    TSpTbxFontComboBox* m_box;
};

// The drop-down list: hovering selects the row under the pointer, a left press picks it.
// It never takes the focus, so typing goes on in the edit while it shows.
class TFontListView : public QListView {
public:
    explicit TFontListView(QWidget* parent) : QListView(parent)
    {
        setMouseTracking(true);
        viewport()->setMouseTracking(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setUniformItemSizes(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    std::function<void(int row)> OnPick;

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (at.isValid() && at != currentIndex())
            setCurrentIndex(at);
        QListView::mouseMoveEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QModelIndex at = indexAt(e->position().toPoint());
        if (e->button() != Qt::LeftButton || !at.isValid()) {
            QListView::mousePressEvent(e);
            return;
        }
        setCurrentIndex(at);
        e->accept();
        if (OnPick)
            OnPick(at.row());
    }
};

TSpTbxFontComboBox::TSpTbxFontComboBox(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new TFontNameEdit(this);
    m_edit->setObjectName(QStringLiteral("edtFontName"));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("btnDropDown"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_popup = new TPopupForm(this);
    m_popup->setObjectName(QStringLiteral("FontComboPopup"));
    // The edit keeps the focus while the list shows: typing goes on and narrows it.
    m_popup->setWindowFlag(Qt::WindowDoesNotAcceptFocus, true);
    m_popup->CloseOnDeactivate = false;
    m_popup->Topmost = true;
    m_model = new TFontListModel(this);
    m_list = new TFontListView(m_popup);
    m_list->setModel(m_model);
    m_list->setItemDelegate(new TFontRowDelegate(m_list));
    m_list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_list->OnPick = [this](int row) { PickFromList(row); };
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setSizeConstraint(QLayout::SetNoConstraint);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->setSpacing(0);
    popupLayout->addWidget(m_list, 1);
    // The user sizes the drop-down at its bottom-right edge.
    popupLayout->addWidget(new QSizeGrip(m_popup), 0, Qt::AlignBottom | Qt::AlignRight);
    m_popup->OnClose = [this](TPopupForm* popup) { m_dropDownSize = popup->size(); };

    connect(m_edit, &QLineEdit::textChanged, this, [this] { TextChanged(); });
    connect(m_button, &QToolButton::clicked, this, [this] { ButtonClicked(); });
}

TSpTbxFontComboBox::~TSpTbxFontComboBox() = default;

QLineEdit* TSpTbxFontComboBox::Edit() const
{
    return m_edit;
}

QListView* TSpTbxFontComboBox::ListView() const
{
    return m_list;
}

QString TSpTbxFontComboBox::Text() const
{
    return m_edit->text();
}

void TSpTbxFontComboBox::SetText(const QString& text)
{
    m_edit->setText(text);
    // A name set while the edit has the focus is what Esc and a failed check return to.
    if (m_edit->hasFocus())
        m_textOnEnter = text;
}

void TSpTbxFontComboBox::EnsureFontList()
{
    if (m_fontsLoaded)
        return;
    m_fontsLoaded = true;
    m_model->SetFonts(FontUtils::GetFontList());
}

void TSpTbxFontComboBox::SetFontList(const TTntStringListWin9x& fonts)
{
    m_fontsLoaded = true;
    m_model->SetFonts(fonts);
}

QStringList TSpTbxFontComboBox::Items()
{
    EnsureFontList();
    QStringList out;
    out.reserve(m_model->rowCount());
    for (int i = 0; i < m_model->rowCount(); ++i)
        out.append(m_model->Name(i));
    return out;
}

void TSpTbxFontComboBox::SetRecentFonts(const QStringList& fonts)
{
    m_recent = fonts;
    AddRecentFont(QString());
}

void TSpTbxFontComboBox::AddRecentFont(const QString& name)
{
    if (!RecentFontsEnabled)
        return;
    // The name moves to the front instead of standing twice. An empty name only rebuilds
    // the rows: the stored list keeps every entry, whatever the edit shows.
    if (!name.isEmpty()) {
        m_recent.removeIf([&](const QString& s) { return s.compare(name, Qt::CaseInsensitive) == 0; });
        while (m_recent.size() > MaxRecentFonts - 1)
            m_recent.removeLast();
        m_recent.prepend(name);
    }
    while (m_recent.size() > MaxRecentFonts)
        m_recent.removeLast();
    m_model->SetRecentRows(m_recent);
    SelectRowOfText();
}

bool TSpTbxFontComboBox::IsDroppedDown() const
{
    return m_popup->IsPopupShowing();
}

void TSpTbxFontComboBox::ClosePopup()
{
    m_popup->ClosePopup();
}

void TSpTbxFontComboBox::ButtonClicked()
{
    // The button toggles: a click while the list shows closes it.
    if (IsDroppedDown())
        ClosePopup();
    else
        DropDown();
}

void TSpTbxFontComboBox::DropDown()
{
    EnsureFontList();
    const QPoint at = m_edit->mapToGlobal(QPoint(0, m_edit->height()));
    const QRect work = ScreenNearest(m_edit->mapToGlobal(QPoint(0, 0)))->availableGeometry();
    const int width = std::max(50, std::min(m_dropDownSize.width(), work.width() / 2 - 5));
    const int height = std::max(TFontRowDelegate::RowHeight + 2,
                                std::min(m_dropDownSize.height(), work.height() / 2 - m_edit->height() - 5));
    m_popup->Popup(window(), at.x(), at.y(), width, height);
    SelectRowOfText();
    if (m_list->currentIndex().isValid())
        m_list->scrollTo(m_list->currentIndex(), QAbstractItemView::PositionAtTop);
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TSpTbxFontComboBox::SelectRowOfText()
{
    const int row = m_model->RowOf(m_edit->text());
    if (row < 0) {
        m_list->setCurrentIndex(QModelIndex());
        m_list->clearSelection();
        return;
    }
    const QModelIndex index = m_model->index(row);
    m_list->setCurrentIndex(index);
    if (IsDroppedDown())
        m_list->scrollTo(index);
}

void TSpTbxFontComboBox::TextChanged()
{
    if (m_inChange)
        return;
    m_inChange = true;
    const QString text = m_edit->text();
    if (!text.isEmpty() && m_charKeysDown > 0) {
        EnsureFontList();
        const int row = m_model->CompletionRow(text);
        if (row >= 0) {
            const QString name = m_model->Name(row);
            m_edit->setText(name);
            // The caret stays after the typed part; the completed rest is selected, so the
            // next key typed replaces it.
            m_edit->setSelection(int(name.size()), int(text.size() - name.size()));
        }
    }
    SelectRowOfText();
    m_inChange = false;
}

void TSpTbxFontComboBox::Validate()
{
    const QString trimmed = m_edit->text().trimmed();
    bool known = false;
    if (!trimmed.isEmpty()) {
        EnsureFontList();
        known = m_model->RowOf(trimmed) >= 0;
    }
    if (!known) {
        m_edit->setText(m_textOnEnter);
        m_edit->end(false);
    }
    m_selectAllPending = false;
}

void TSpTbxFontComboBox::Commit()
{
    const QString text = m_edit->text();
    AddRecentFont(text);
    // What the edit now shows is the committed font: Esc and the check on leaving return
    // to it, not to the name before the commit.
    m_textOnEnter = text;
    if (OnFontChanged)
        OnFontChanged(this, text);
}

void TSpTbxFontComboBox::PickFromList(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_edit->setText(m_model->Name(row));
    m_edit->end(false);
    try {
        m_edit->setFocus(Qt::MouseFocusReason);
    } catch (...) {
        // The pick stands even when the focus cannot move.
    }
    if (OnKeyUp)
        OnKeyUp(this, Qt::Key_Return, Qt::NoModifier);
    ClosePopup();
    Commit();
}

bool TSpTbxFontComboBox::EditKeyPress(QKeyEvent* e)
{
    const int key = e->key();
    if (IsCharacterKey(e))
        ++m_charKeysDown;
    if (IsEnter(key)) {
        // With the list showing, the row chosen in it is the pick.
        if (IsDroppedDown() && m_list->currentIndex().isValid()) {
            PickFromList(m_list->currentIndex().row());
            return true;
        }
        m_edit->end(false);
        Validate();
        const QString text = m_edit->text();
        if (text != m_textOnEnter && !text.isEmpty())
            Commit();
        ClosePopup();
        return true;
    }
    if (key == Qt::Key_Escape) {
        const bool wasShowing = IsDroppedDown();
        const bool changed = m_edit->text() != m_textOnEnter;
        ClosePopup();
        m_edit->setText(QString());
        Validate();
        // Esc that closed the list or undid typing stays here; a second one reaches the
        // dialog around the box (and cancels it).
        return wasShowing || changed;
    }
    if (IsListKey(key) && e->modifiers() == Qt::NoModifier) {
        if (!IsDroppedDown()) {
            if (key == Qt::Key_Down)
                DropDown();
            return key == Qt::Key_Down;
        }
        // The focus stays in the edit, so the arrow keys move in the list while it shows.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(m_list, &press);
        return true;
    }
    if (key == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        ButtonClicked();
        return true;
    }
    return false;
}

void TSpTbxFontComboBox::EditKeyRelease(QKeyEvent* e)
{
    if (IsCharacterKey(e) && m_charKeysDown > 0)
        --m_charKeysDown;
    if (OnKeyUp)
        OnKeyUp(this, e->key(), e->modifiers());
}

void TSpTbxFontComboBox::EditFocusIn(QFocusEvent* e)
{
    // Coming back from another window or from the drop-down is not entering the box.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    m_textOnEnter = m_edit->text();
    m_charKeysDown = 0;
    m_edit->selectAll();
}

void TSpTbxFontComboBox::EditFocusOut(QFocusEvent* e)
{
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
        return;
    ClosePopup();
    Validate();
}

void TSpTbxFontComboBox::EditMousePressed()
{
    // The first press selects the whole name; later ones place the caret.
    if (m_selectAllPending)
        return;
    m_edit->selectAll();
    m_selectAllPending = true;
}

bool TSpTbxFontComboBox::EditWheel(QWheelEvent* e)
{
    if (!IsDroppedDown())
        return false;
    QCoreApplication::sendEvent(m_list->viewport(), e);
    return true;
}
