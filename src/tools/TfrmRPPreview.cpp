/*
 * Holds two pop-up forms: a table that lists sessions with their passages, and an editor with an
 * amount, a unit and a cycle option for each passage line. LoadSchedule hands the sessions to the
 * model, which formats a cell only when the view asks for it; closing the pop-up empties the
 * model. LoadLines builds the editor's rows and GetParams reads them back in the same order. In
 * both forms the close link only calls OnCloseClicked, if it is set, so the owner decides what
 * closing means.
 */
#include "TfrmRPPreview.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "WindowUtils.h"
#include "zvLanguage.h"
#include "zvLinkLabel.h"

namespace {

TLinkLabel* CloseLink(QWidget* parent)
{
    auto* link = new TLinkLabel(QStringLiteral("Close"), parent, "lblClose");
    link->setAlignment(Qt::AlignRight);
    return link;
}

// The range is taken by value, so collapsing it to chapters leaves the model's own data alone. A
// range that cannot be shown gives an empty cell, because an exception must not escape into the
// view that asked for the text.
QString PassageDisplay(TBCVR r)
{
    try {
        CollapseBcvrToChapters(r);
        return GlobalUtils::BcvrToDisplayText(r, 3);
    } catch (const std::exception&) {
        return {};
    }
}

struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- the preview's rows ------------------------------------------------------------------------

void TRPPreviewModel::SetSchedule(std::vector<QDate> dates, TBCVRsArray sessions)
{
    beginResetModel();
    // Must be worked out before the moves below, which empty the arguments. Dates count only if
    // there is one for each session: 30 dates for 30 sessions give dated rows, while 29 or none
    // give "Session 1", "Session 2" and so on.
    m_dated = !sessions.empty() && dates.size() == sessions.size();
    m_dates = std::move(dates);
    m_sessions = std::move(sessions);
    // The longest session sets the width: sessions of 1, 3 and 2 passages give 3 passage columns,
    // and columnCount adds the leading one to make 4.
    m_passageColumns = 0;
    for (const TBCVRs& s : m_sessions)
        m_passageColumns = std::max(m_passageColumns, int(s.size()));
    endResetModel();
}

void TRPPreviewModel::Clear()
{
    SetSchedule({}, {});
}

int TRPPreviewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_sessions.size());
}

int TRPPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_passageColumns;
}

QVariant TRPPreviewModel::data(const QModelIndex& index, int role) const
{
    // The row check also covers m_dates, because m_dated is true only when both lists have the
    // same length.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= int(m_sessions.size()))
        return {};
    const size_t row = size_t(index.row());
    if (index.column() == 0) {
        if (m_dated)
            return QLocale::system().toString(m_dates[row], QLocale::ShortFormat);
        return QStringLiteral("Session %1").arg(index.row() + 1);
    }
    const TBCVRs& session = m_sessions[row];
    // Column 1 is passage 0. A session shorter than the widest one leaves its remaining cells
    // empty.
    const size_t k = size_t(index.column() - 1);
    return k < session.size() ? PassageDisplay(session[k]) : QString();
}

QVariant TRPPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (section == 0)
        return m_dated ? QStringLiteral("Date") : QStringLiteral("Sessions");
    return QStringLiteral("Passage %1").arg(section);
}

// ---- the preview ------------------------------------------------------------------------------

TfrmRPPreview::TfrmRPPreview(QWidget* parent)
    : TPopupForm(parent)
{
    setObjectName(QStringLiteral("frmRPPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    lst = new QTableView(this);
    lst->setObjectName(QStringLiteral("lst"));
    m_model = new TRPPreviewModel(lst);
    lst->setModel(m_model);
    lst->setSelectionBehavior(QAbstractItemView::SelectRows);
    lst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lst->verticalHeader()->hide();
    // Rows of one height need no measuring: long plans list at once.
    lst->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lst->verticalHeader()->setDefaultSectionSize(lst->fontMetrics().height() + 4);
    lst->setWordWrap(false);
    layout->addWidget(lst, 1);
    lblClose = CloseLink(this);
    connect(lblClose, &TLinkLabel::clicked, this, [this] {
        if (OnCloseClicked)
            OnCloseClicked();
    });
    layout->addWidget(lblClose);
    resize(520, 360);
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmRPPreview::LoadSchedule(const std::vector<QDate>& dates, const TBCVRsArray& sessions)
{
    TWaitCursor wait;
    Utils::LockRedraw(lst, true);
    // Unlocks the list on every way out. It is declared after the wait cursor and so destroyed
    // first: drawing is allowed again before the cursor goes back to normal.
    struct TUnlock {
        QWidget* w;
        ~TUnlock() { Utils::LockRedraw(w, false); }
    } unlock{lst};
    m_model->SetSchedule(dates, sessions);
    // Widths from the font, not from every row: the first column fits a date or
    // "Session n" of the last row, the passage columns take 100 pixels or their caption.
    const QFontMetrics fm(lst->font());
    // Session numbers grow, so the last row has the longest label: with 120 sessions "Session 120"
    // is measured.
    const QString widest = m_model->rowCount() > 0
                               ? m_model->data(m_model->index(m_model->rowCount() - 1, 0), Qt::DisplayRole).toString()
                               : QString();
    lst->setColumnWidth(0, std::max(fm.horizontalAdvance(widest), fm.horizontalAdvance(QStringLiteral("Sessions"))) + 16);
    for (int c = 1; c < m_model->columnCount(); ++c)
        lst->setColumnWidth(c, std::max(100, fm.horizontalAdvance(QStringLiteral("Passage %1").arg(c)) + 16));
}

// The rows are dropped on closing, so LoadSchedule has to run again before the next showing.
void TfrmRPPreview::DoPopupClosed()
{
    TPopupForm::DoPopupClosed();
    m_model->Clear();
}

// ---- the amounts per passage line ------------------------------------------------------------

TfrmMultiPassages::TfrmMultiPassages(QWidget* parent)
    : TPopupForm(parent)
{
    setObjectName(QStringLiteral("frmMultiPassages"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* pnl = new QFrame(this);
    pnl->setObjectName(QStringLiteral("pnl"));
    outer->addWidget(pnl);
    auto* layout = new QVBoxLayout(pnl);
    lblTop = new QLabel(QStringLiteral("How many verses/chapter do you want to read each time from each passage?"), pnl);
    lblTop->setObjectName(QStringLiteral("lblTop"));
    layout->addWidget(lblTop);
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(5);
    layout->addLayout(m_grid);
    lbl0 = new QLabel(QStringLiteral("Passage"), pnl);
    lbl0->setObjectName(QStringLiteral("lbl0"));
    spin0 = new QSpinBox(pnl);
    spin0->setObjectName(QStringLiteral("spin0"));
    spin0->setRange(1, 9999);
    spin0->setValue(3);
    cmb0 = new QComboBox(pnl);
    cmb0->setObjectName(QStringLiteral("cmb0"));
    cmb0->addItems({QStringLiteral("chapter(s)"), QStringLiteral("verse(s)")});
    chk0 = new QCheckBox(QStringLiteral("Cycle if needed"), pnl);
    chk0->setObjectName(QStringLiteral("chk0"));
    chk0->setChecked(true);
    // Row 0 is permanent. LoadLines adds further rows behind it, taking their parent, unit texts
    // and cycle caption from its widgets.
    m_rows.push_back({lbl0, spin0, cmb0, chk0});
    m_grid->addWidget(lbl0, 0, 0);
    m_grid->addWidget(spin0, 0, 1);
    m_grid->addWidget(cmb0, 0, 2);
    m_grid->addWidget(chk0, 0, 3);
    m_grid->setColumnStretch(4, 1);
    lblClose = CloseLink(pnl);
    connect(lblClose, &TLinkLabel::clicked, this, [this] {
        if (OnCloseClicked)
            OnCloseClicked();
    });
    layout->addWidget(lblClose);
    if (LangManager())
        LangManager()->AddForm(this);
    // Adding items to the empty combo has already selected the first one, so this acts only if the
    // index was lost during AddForm. GetParams relies on the index to tell verses from chapters.
    if (cmb0->currentIndex() < 0)
        cmb0->setCurrentIndex(0);
}

// Deletes rows from the end until only the permanent one is left. The row is copied before
// pop_back, as a reference to it would dangle. Deleting a widget also takes it out of the grid.
void TfrmMultiPassages::ClearCreatedRows()
{
    while (m_rows.size() > 1) {
        const TRow row = m_rows.back();
        m_rows.pop_back();
        for (QWidget* w : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.spin),
                           static_cast<QWidget*>(row.combo), static_cast<QWidget*>(row.cycle)})
            delete w;
    }
}

// The spin box limits the amount to its range of 1 to 9999, so 0 would show as 1. Index 1 stands
// for verses, as in GetParams.
void TfrmMultiPassages::ApplyParam(const TRow& row, const TPassageReadParam& p)
{
    row.spin->setValue(p.Amount);
    row.combo->setCurrentIndex(p.InVerses ? 1 : 0);
    row.cycle->setChecked(p.Cycle);
}

void TfrmMultiPassages::LoadLines(const TBCVRsArray& lines, const TPassageReadParams& amounts)
{
    ClearCreatedRows();
    m_lineCount = int(lines.size());
    // Amounts are used only if there is one for each line. With 3 lines and 2 amounts, all three
    // rows get the defaults.
    const bool useAmounts = amounts.size() == lines.size();
    auto caption = [](const TBCVRs& line) {
        try {
            return GlobalUtils::BcvrsToDisplayText(line, 3) + u':';
        } catch (const std::exception&) {
            return QStringLiteral(":");
        }
    };
    // Read from the first combo and not written out again, so created rows show the same texts
    // even if AddForm has changed them.
    QStringList units;
    for (int i = 0; i < cmb0->count(); ++i)
        units << cmb0->itemText(i);
    for (int i = 0; i < m_lineCount; ++i) {
        TRow row = m_rows.front();
        if (i > 0) {
            QWidget* pnl = lbl0->parentWidget();
            row.label = new QLabel(pnl);
            row.spin = new QSpinBox(pnl);
            row.spin->setRange(1, 9999);
            row.combo = new QComboBox(pnl);
            row.combo->addItems(units);
            row.cycle = new QCheckBox(chk0->text(), pnl);
            m_grid->addWidget(row.label, i, 0);
            m_grid->addWidget(row.spin, i, 1);
            m_grid->addWidget(row.combo, i, 2);
            m_grid->addWidget(row.cycle, i, 3);
            m_rows.push_back(row);
        }
        row.label->setText(caption(lines[size_t(i)]));
        ApplyParam(row, useAmounts ? amounts[size_t(i)] : TPassageReadParam{});
    }
    adjustSize();
}

TPassageReadParams TfrmMultiPassages::GetParams() const
{
    TPassageReadParams params;
    // With no lines loaded the permanent row still exists, but m_lineCount is 0 and the result is
    // empty. A row with 3, the second unit and a checked box gives {3, true, true}.
    for (int i = 0; i < m_lineCount && i < int(m_rows.size()); ++i) {
        const TRow& row = m_rows[size_t(i)];
        params.push_back({row.spin->value(), row.combo->currentIndex() == 1, row.cycle->isChecked()});
    }
    return params;
}
