#include "zvSpTbxFontCombo.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include "WindowPositions.h"
#include "zvFontUtils.h"
#include "zvMessages.h"

namespace {
// Each item in its own face at the box's size; rows as high as their face needs.
class TFaceItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = Face(option->font, index.data(Qt::DisplayRole).toString());
        option->fontMetrics = QFontMetrics(option->font);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics fm(Face(option.font, index.data(Qt::DisplayRole).toString()));
        return QSize(size.width(), std::max(size.height(), fm.height() + 4));
    }

private:
    static QFont Face(const QFont& base, const QString& family)
    {
        QFont font = base;
        if (!family.isEmpty())
            font.setFamilies({family});
        return font;
    }
};

bool OpensDropDown(const QComboBox* combo, const QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress)
        return true;
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(e);
    if (key->key() == Qt::Key_F4)
        return true;
    if ((key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) && (key->modifiers() & Qt::AltModifier))
        return true;
    return !combo->isEditable() && key->key() == Qt::Key_Space;
}
}

TDelegate::TDelegate(QComboBox* combo) : QObject(combo), m_combo(combo)
{
    setObjectName(QStringLiteral("FontDelegate"));
}

TDelegate* TDelegate::Attach(QComboBox* combo)
{
    if (auto* existing = combo->findChild<TDelegate*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* delegate = new TDelegate(combo);
    combo->setItemDelegate(new TFaceItemDelegate(combo));
    combo->view()->setMinimumWidth(DropDownWidth);
    combo->installEventFilter(delegate);
    if (combo->lineEdit())
        combo->lineEdit()->installEventFilter(delegate);
    // The list's window shows inside showPopup; watching it lets the delegate fit it.
    combo->view()->window()->installEventFilter(delegate);
    return delegate;
}

void TDelegate::LoadFonts()
{
    if (m_fontsLoaded || !m_combo)
        return;
    m_fontsLoaded = true;
    const QString shown = m_combo->currentText();
    const QStringList names = FontUtils::GetFontList().ToStringList();
    const QSignalBlocker block(m_combo);
    m_combo->clear();
    m_combo->addItems(names);
    const int at = m_combo->findText(shown, Qt::MatchFixedString);
    m_combo->setCurrentIndex(at);
    if (m_combo->isEditable())
        m_combo->setEditText(shown);
}

bool TDelegate::eventFilter(QObject* watched, QEvent* e)
{
    // Only presses, keys and showing concern the delegate. Other events (the focus
    // leaving) also come while the box is being destroyed, when it is no combo box any
    // more and must not be used as one.
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::Show)
        return QObject::eventFilter(watched, e);
    if (m_combo) {
        if ((watched == m_combo || watched == m_combo->lineEdit()) && OpensDropDown(m_combo, e))
            LoadFonts();
        else if (watched == m_combo->view()->window() && e->type() == QEvent::Show)
            // The box places its list after showing it; fit it once that is done.
            QCoreApplication::postEvent(this, new TZvMessageEvent(ZvMessages::WM_FIT_DROPDOWN, 0, 0));
    }
    return QObject::eventFilter(watched, e);
}

bool TDelegate::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_FIT_DROPDOWN) {
        if (m_combo && m_combo->view()->window()->isVisible())
            FitDropDown(m_combo->view()->window());
        return true;
    }
    return QObject::event(e);
}

void TDelegate::FitDropDown(QWidget* dropDown)
{
    const QRect g = dropDown->geometry();
    const QRect screen = ScreenNearest(g.topLeft())->geometry();
    if (g.right() > screen.right())
        dropDown->move(screen.right() - g.width() + 1, g.top());
}
