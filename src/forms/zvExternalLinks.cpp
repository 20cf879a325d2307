/*
 * Turns a click on a reader's item into an address and passes it on to be opened. InstallItemLinks
 * puts a filter on the viewport; the filter finds the item under the mouse, ItemLinkTarget picks a
 * candidate from its tag or text, and OpenExternalLink completes a bare web address and gives it
 * to SafeOpener. The patterns in ItemLinkTarget only select text, so a match alone does not mean
 * that the address may be opened.
 */
#include "zvExternalLinks.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include "RvBibleUtilVerse.h"
#include "RvReader.h"
#include "zvSafeOpener.h"

bool OpenExternalLink(const QString& text)
{
    QString address = text.trimmed();
    if (address.isEmpty())
        return false;
    // A bare "www." address has no scheme of its own; one that carries any scheme keeps
    // it, so "www.x:..." cannot smuggle another scheme past the check.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive) && !scheme.match(address).hasMatch())
        address.prepend(QLatin1String("http://"));
    return SafeOpener::OpenExternal(address);
}

QString ItemLinkTarget(const QByteArray& tag, const QString& text, bool hyperlinkStyle, const TItemLinkRule& rule)
{
    static const QRegularExpression withSlashes(QStringLiteral("([a-zA-Z0-9]{1,10}://.*)|(www.*)"),
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression anyScheme(QStringLiteral("([a-zA-Z0-9]{1,10}:(//)?.*)|(www.*)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QByteArray tagText = RvBibleUtil::TagText(tag);
    const QString source = tagText.isEmpty() ? text : QString::fromUtf8(tagText);
    const QRegularExpressionMatch m = (rule.SlashesRequired ? withSlashes : anyScheme).match(source);
    if (m.hasMatch())
        return m.captured(0).trimmed();
    // The fallback takes the item's text even when a tag was read. With SlashesRequired, a
    // hyperlink reading "mailto:x" matches no pattern and is returned whole here.
    if (rule.HyperlinkText && hyperlinkStyle)
        return text.trimmed();
    return {};
}

namespace {

// Watches the reader's client area for clicks on items.
class TItemLinkFilter : public QObject {
public:
    // The view is the parent, so the filter is destroyed with it and m_view stays valid while
    // events arrive.
    TItemLinkFilter(RvReader& view, const TItemLinkRule& rule) : QObject(&view), Rule(rule), m_view(view)
    {
        setObjectName(FilterName());
    }
    static QString FilterName() { return QStringLiteral("zvItemLinks"); }
    TItemLinkRule Rule;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease)
            return false;
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            return false;
        const QPoint at = me->position().toPoint();
        if (e->type() == QEvent::MouseButtonPress) {
            // Kept for the release, which counts as a click only while the horizontal and vertical
            // distances together stay below the drag distance: 3 across and 4 down make 7.
            m_pressAt = at;
            if (Rule.OnPress)
                OpenAt(at);
            return false;
        }
        // A drag that selected text is no click.
        if (!Rule.OnPress && (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            OpenAt(at);
        return false;
    }

private:
    void OpenAt(const QPoint& at)
    {
        const RvHit hit = m_view.HitTest(at, true);
        if (!hit.Valid() || !hit.part->ValidIndex(hit.item))
            return;
        const RvItem& item = hit.part->Item(hit.item);
        // The count is checked before the style is fetched, so a style number past the end of the
        // table means no hyperlink.
        const bool hyperlink = item.IsText() && item.styleNo < m_view.Style().TextStyleCount()
                               && m_view.Style().Text(item.styleNo).jump;
        const QString target = ItemLinkTarget(item.tag, item.IsText() ? item.text : QString(), hyperlink, Rule);
        if (!target.isEmpty())
            OpenExternalLink(target);
    }

    RvReader& m_view;
    QPoint m_pressAt;
};

} // namespace

void InstallItemLinks(RvReader& view, const TItemLinkRule& rule)
{
    // The filter class has no meta object of its own: it is found by its name.
    if (auto* existing = view.findChild<QObject*>(TItemLinkFilter::FilterName(), Qt::FindDirectChildrenOnly)) {
        // The cast relies on no other direct child of the view bearing this name. Changing the
        // rule in place avoids a second filter, which would open an address twice.
        static_cast<TItemLinkFilter*>(existing)->Rule = rule;
        return;
    }
    auto* filter = new TItemLinkFilter(view, rule);
    view.viewport()->installEventFilter(filter);
}
