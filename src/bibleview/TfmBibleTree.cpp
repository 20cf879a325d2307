#include "TfmBibleTree.h"
#include <QDrag>
#include <QPainter>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <QWidgetAction>
#include "RvBibleUtil.h"
#include "RvReader.h"
#include "TBibleTreeModel.h"
#include "ISystemInput.h"
#include "TDraggedVerses.h"
#include "TMyToolPalette.h"
#include "TParsingHelper.h"
#include "TVolume.h"
#include "Ttips2.h"
#include "zvLinks.h"
#include "zvSettings.h"

namespace {

// The images of the tree: a small shape per level, green for the Old Testament and
// maroon for the New.
std::vector<QIcon> TreeImages()
{
    std::vector<QIcon> out;
    for (const QColor colour : {QColor(0x00, 0x66, 0x00), QColor(0x80, 0x00, 0x00)})
        for (int level = 0; level < 3; ++level) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(colour.darker(130));
            p.setBrush(colour.lighter(100 + 40 * level));
            const QRectF box = level == 0 ? QRectF(2.5, 1.5, 11, 13) : level == 1 ? QRectF(3.5, 3.5, 9, 9)
                                                                                  : QRectF(5.5, 5.5, 5, 5);
            if (level == 2)
                p.drawEllipse(box);
            else
                p.drawRect(box);
            p.end();
            out.emplace_back(pm);
        }
    return out;
}

} // namespace

TfmBibleTree::TfmBibleTree(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fmBibleTree"));
    m_model = new TBibleTreeModel(this);
    vt = new QTreeView(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setModel(m_model);
    vt->setHeaderHidden(true);
    vt->setUniformRowHeights(true);
    vt->setMouseTracking(true);
    vt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Drags start here, by the tree's own distance rule, not the view's.
    vt->setDragEnabled(false);
    vt->viewport()->installEventFilter(this);
    vt->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vt);

    popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("popup"));
    lblBookChapter = new QLabel(popup);
    lblBookChapter->setObjectName(QStringLiteral("lblBookChapter"));
    lblBookChapter->setTextFormat(Qt::PlainText);  // book names come from the Bible: never markup
    lblBookChapter->setAlignment(Qt::AlignCenter);
    QFont bold = lblBookChapter->font();
    bold.setBold(true);
    lblBookChapter->setFont(bold);
    auto* label = new QWidgetAction(popup);
    label->setDefaultWidget(lblBookChapter);
    popup->addAction(label);
}

TfmBibleTree::~TfmBibleTree()
{
    if (Ttips2* tips = Ttips2::Instance())
        tips->ForgetControl(this);
}

void TfmBibleTree::SetTestaments(int testaments, bool force)
{
    if (testaments == m_model->Testaments() && !force && m_model->rowCount() > 0)
        return;
    const TBCV focused = GetSelectedBcv();
    m_model->SetTestaments(testaments);
    if (focused)
        SelectVerse(focused);
}

void TfmBibleTree::SetBookNameForm(int form)
{
    m_model->SetBookNameForm(form);
}

void TfmBibleTree::SetNumberingActive(bool on)
{
    m_model->SetNumberingActive(on);
}

void TfmBibleTree::SetNumberingFormat(const QString& format)
{
    m_model->SetNumberingFormat(format);
}

void TfmBibleTree::SetGreekNumerals(bool on)
{
    m_model->SetGreekNumerals(on);
}

void TfmBibleTree::SetShowIcons(bool on)
{
    m_model->SetImages(on ? TreeImages() : std::vector<QIcon>{});
}

void TfmBibleTree::SelectVerse(TBCV bcv)
{
    const QModelIndex book = m_model->IndexOf(BcvBook(bcv));
    if (!book.isValid())
        return;
    vt->expand(book);
    const QModelIndex chapter = m_model->IndexOf(BcvBook(bcv), BcvChapter(bcv));
    if (!chapter.isValid())
        return;
    vt->expand(chapter);
    const QModelIndex verse = m_model->IndexOf(BcvBook(bcv), BcvChapter(bcv), BcvVerse(bcv));
    if (!verse.isValid())
        return;
    vt->setCurrentIndex(verse);
    vt->scrollTo(verse);
}

TBCV TfmBibleTree::GetSelectedBcv() const
{
    return TBibleTreeModel::NodeBcv(vt->currentIndex());
}

QModelIndex TfmBibleTree::LabelAt(const QPoint& pos) const
{
    const QModelIndex node = vt->indexAt(pos);
    if (!node.isValid())
        return {};
    // The label starts after the branch indentation and the picture.
    const QRect row = vt->visualRect(node);
    const int textWidth = vt->fontMetrics().horizontalAdvance(m_model->NodeText(node)) + 8 +
                          (m_model->HasImages() ? vt->iconSize().width() + 4 : 0);
    return pos.x() >= row.left() && pos.x() <= row.left() + textWidth ? node : QModelIndex();
}

bool TfmBibleTree::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == vt && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && vt->currentIndex().isValid()) {
            if (OnShowBCV)
                OnShowBCV(this, GetSelectedBcv());
            return true;
        }
        return false;
    }
    if (watched != vt->viewport())
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        return MouseDown(static_cast<QMouseEvent*>(e));
    case QEvent::MouseMove:
        return MouseMove(static_cast<QMouseEvent*>(e));
    case QEvent::MouseButtonRelease:
        return MouseUp(static_cast<QMouseEvent*>(e));
    case QEvent::Leave:
        m_tipVerse = 0;
        return false;
    default:
        return false;
    }
}

bool TfmBibleTree::MouseDown(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_mouseDown = e->position().toPoint();
    return false;
}

bool TfmBibleTree::MouseMove(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (!m_mouseDown.isNull() && (e->buttons() & Qt::LeftButton)) {
        const QPoint d = pos - m_mouseDown;
        if (std::abs(d.x()) > 9 || std::abs(d.y()) >= 10) {
            if (Ttips2* tips = Ttips2::Instance())
                tips->HideTip();
            m_mouseDown = {};
            StartDrag();
            return true;
        }
        return false;
    }
    const QModelIndex node = LabelAt(pos);
    if (Bible && TBibleTreeModel::Level(node) == 2)
        ShowVerseTip(node);
    return false;
}

bool TfmBibleTree::MouseUp(QMouseEvent* e)
{
    const QModelIndex node = LabelAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        m_mouseDown = {};
        if (node.isValid() && OnShowBCV)
            OnShowBCV(this, TBibleTreeModel::NodeBcv(node));
        return false;
    }
    if (e->button() == Qt::RightButton && node.isValid())
        if (QMenu* menu = PrepareNumberMenu(node))
            menu->popup(e->globalPosition().toPoint() + QPoint(5, 5));
    return false;
}

QMenu* TfmBibleTree::PrepareNumberMenu(const QModelIndex& node)
{
    const int level = TBibleTreeModel::Level(node);
    if (level != 0 && level != 1)
        return nullptr;
    if (!m_grid) {
        m_grid = new TMyToolPalette(popup);
        m_grid->setObjectName(QStringLiteral("grid"));
        m_grid->Alignment = Qt::AlignCenter;
        m_grid->AddToMenu(popup);
        m_grid->OnItemClick = [this](TMyToolPalette*, const QString&, int, const QVariant& data) {
            if (OnShowBCV)
                OnShowBCV(this, TBCV(data.toUInt()));
        };
    }
    m_grid->ClearItems();
    const TBCV bcv = TBibleTreeModel::NodeBcv(node);
    const int book = BcvBook(bcv), chapter = BcvChapter(bcv);
    const int count = m_model->rowCount(node);
    for (int i = 1; i <= count; ++i)
        m_grid->AddItem(QString::number(i),
                        QVariant::fromValue<uint>(level == 0 ? MakeBcv(book, i, 0) : MakeBcv(book, chapter, i)));
    m_grid->SetRowsPerColumn(count > 59 ? 10 : 5);
    QString caption = m_model->NodeText(m_model->IndexOf(book));
    if (level == 1)
        caption += u' ' + QString::number(chapter);
    lblBookChapter->setText(QStringLiteral("  ") + caption + QStringLiteral("  "));
    return popup;
}

void TfmBibleTree::ShowVerseTip(const QModelIndex& node)
{
    Ttips2* tips = Ttips2::Instance();
    const TBCV bcv = TBibleTreeModel::NodeBcv(node);
    if (!tips || !tips->IsAvailable() || (bcv == m_tipVerse && tips->ContentBible == Bible))
        return;
    m_tipVerse = bcv;
    tips->reader->Document().Clear();
    tips->PrepareContent(0);
    TParsingHelper state;
    RvBibleUtil::LoadViewOptions(state, Bible, ViewSection, GetConfig());
    RvDocument& doc = tips->reader->Document();
    RvBibleUtil::SetupStyles(doc, Bible, state);
    const int vi = BcvToVerseIndex(bcv);
    const QString heading = GlobalUtils::VerseRangeToDisplayText(vi, 1, vi) + u' ' + Bible->ShortTitle;
    doc.Main().AddText(heading, RvBibleUtil::Style::tsChapterLink, RvBibleUtil::Style::psNormal,
                       RvBibleUtil::MakeTag(ZvLinks::MakeBibleLink(MakeBcvr(bcv, bcv))));
    if (Bible->HasVerse(vi)) {
        doc.Main().AddText(QString(), RvBibleUtil::Style::tsNormal, RvBibleUtil::Style::psBibleText);
        RvBibleUtil::RenderVerse(doc, doc.Main(), bcv, 10, {}, state, Bible, {});
    }
    tips->ContentBible = Bible;
    tips->ContentRange = MakeBcvr(bcv, bcv);
    tips->ShowAt(this);
}

TDraggedVerses* TfmBibleTree::MakeDragData(const QModelIndex& node) const
{
    const int level = TBibleTreeModel::Level(node);
    if (!Bible || level < 1)
        return nullptr;
    const TBCV bcv = TBibleTreeModel::NodeBcv(node);
    std::vector<TDraggedVerse> verses;
    if (level == 1) {
        const int first = BcvToVerseIndex(MakeBcv(BcvBook(bcv), BcvChapter(bcv), 1));
        for (int i = 0; i < m_model->rowCount(node); ++i)
            verses.push_back({first + i, 0, Bible});
    } else {
        verses.push_back({BcvToVerseIndex(bcv), 0, Bible});
    }
    return new TDraggedVerses(std::move(verses));
}

void TfmBibleTree::StartDrag()
{
    // The node under the press is the one dragged: the press made it current.
    TDraggedVerses* data = MakeDragData(vt->currentIndex());
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    SystemInput().ExecDrag(drag, Qt::CopyAction);
    drag->deleteLater();
}
