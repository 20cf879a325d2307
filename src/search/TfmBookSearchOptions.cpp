/*
 * Builds the search options popup and turns its radio buttons into a search type and back. The
 * constructor makes the controls. The owner sets them through SetSearchType and the public check
 * boxes, then shows the frame with PopupAt. Hiding the frame ends in hideEvent, which calls
 * OnClosed, and there the owner can read GetSearchType and the boxes.
 */
#include "TfmBookSearchOptions.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include "zvBookSearchSql.h"

namespace {

template <class T>
T* Named(QWidget* parent, const char* name, const QString& caption)
{
    // Qt's parent ownership frees the widget, so callers keep plain pointers.
    auto* w = new T(caption, parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel* GroupLabel(QWidget* parent, const char* name, const QString& caption)
{
    QLabel* label = Named<QLabel>(parent, name, caption);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

TfmBookSearchOptions::TfmBookSearchOptions(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("TfmBookSearchOptions"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupLabel(this, "lblSearchFor", QStringLiteral("Search for")));
    optAny = Named<QRadioButton>(this, "optAny", QStringLiteral("Any of the words"));
    optAll = Named<QRadioButton>(this, "optAll", QStringLiteral("All words"));
    optPhrase = Named<QRadioButton>(this, "optPhrase", QStringLiteral("Exact phrase"));
    optRegEx = Named<QRadioButton>(this, "optRegEx", QStringLiteral("Regular expression"));
    // The group makes the four radio buttons exclusive; the check boxes below stay out of it and
    // combine freely.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {optAny, optAll, optPhrase, optRegEx}) {
        group->addButton(b);
        layout->addWidget(b);
    }
    layout->addWidget(GroupLabel(this, "lblMatching", QStringLiteral("Matching")));
    chkIgnoreCase = Named<QCheckBox>(this, "chkIgnoreCase", QStringLiteral("Ignore case and accents"));
    chkWholeWords = Named<QCheckBox>(this, "chkWholeWords", QStringLiteral("Whole words only"));
    layout->addWidget(chkIgnoreCase);
    layout->addWidget(chkWholeWords);
    layout->addWidget(GroupLabel(this, "lblSearchIn", QStringLiteral("Search in")));
    chkSearchSubjects = Named<QCheckBox>(this, "chkSearchSubjects", QStringLiteral("Subjects"));
    chkSearchContent = Named<QCheckBox>(this, "chkSearchContent", QStringLiteral("Topic content"));
    layout->addWidget(chkSearchSubjects);
    layout->addWidget(chkSearchContent);
    lnkClose = Named<QPushButton>(this, "lnkClose", QStringLiteral("Close"));
    lnkClose->setFlat(true);
    layout->addWidget(lnkClose, 0, Qt::AlignRight);
    // Hiding is enough here: hideEvent then does the reporting, the same way as for a click
    // outside.
    connect(lnkClose, &QPushButton::clicked, this, &QWidget::hide);
}

// Checking one button unchecks the other three through the group. A value with no case of its own
// falls to "All words".
void TfmBookSearchOptions::SetSearchType(uint8_t type)
{
    switch (type) {
    case TBookSearchOptions::AnyWord:
        optAny->setChecked(true);
        break;
    case TBookSearchOptions::Phrase:
        optPhrase->setChecked(true);
        break;
    case TBookSearchOptions::RegularExpression:
        optRegEx->setChecked(true);
        break;
    default:
        optAll->setChecked(true);
        break;
    }
}

uint8_t TfmBookSearchOptions::GetSearchType() const
{
    if (optAny->isChecked())
        return TBookSearchOptions::AnyWord;
    if (optPhrase->isChecked())
        return TBookSearchOptions::Phrase;
    if (optRegEx->isChecked())
        return TBookSearchOptions::RegularExpression;
    // Reached when optAll is checked, and also if no button is, which matches the default of
    // SetSearchType.
    return TBookSearchOptions::AllWords;
}

void TfmBookSearchOptions::PopupAt(const QPoint& globalTopLeft)
{
    // The size must be settled first, because the clamping below uses width() and height().
    adjustSize();
    QPoint at = globalTopLeft;
    if (QScreen* screen = QGuiApplication::screenAt(globalTopLeft)) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 1919 and a popup 300 wide, a wish for x = 1800 becomes 1619. If
        // the popup is larger than the area, the outer max wins and its left and top edges stay
        // visible.
        at.setX(std::max(area.left(), std::min(at.x(), area.right() - width())));
        at.setY(std::max(area.top(), std::min(at.y(), area.bottom() - height())));
    }
    move(at);
    show();
}

void TfmBookSearchOptions::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    if (OnClosed)
        OnClosed();
}
