#include "PlainToolTips.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolTip>
#include <QWidget>

namespace {
// Whether rich text would load something: a tag with an attribute that names a file or
// carries style (a picture, a style sheet, a background), or a style block. A text
// already escaped (Qt::convertFromPlainText) has no such tag and stays as it is.
bool LoadsResources(const QString& tip)
{
    static const QRegularExpression tag(QStringLiteral(R"(<[^>]*\b(src|href|background|style)\s*=|<\s*style\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return Qt::mightBeRichText(tip) && tip.contains(tag);
}

// The item view whose viewport the widget is, or null.
QAbstractItemView* ViewOfViewport(QWidget* w)
{
    auto* view = qobject_cast<QAbstractItemView*>(w->parentWidget());
    return view && view->viewport() == w ? view : nullptr;
}
}

TPlainToolTips::TPlainToolTips()
{
    qApp->installEventFilter(this);
}

TPlainToolTips::~TPlainToolTips()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

QString PlainToolTip(const QString& text)
{
    if (text.isEmpty())
        return text;
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Paragraphs and line breaks are markup to Qt's guess; everything else is escaped.
    return Qt::convertFromPlainText(lines, Qt::WhiteSpaceNormal);
}

bool TPlainToolTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    // A tip that loads nothing goes its usual way, with whatever the widget itself does
    // with it.
    const auto show = [help, w](const QString& tip, const QRect& rect) {
        if (!LoadsResources(tip))
            return false;
        QToolTip::showText(help->globalPos(), PlainToolTip(tip), w, rect, w->toolTipDuration());
        return true;
    };
    if (!w->toolTip().isEmpty())
        return show(w->toolTip(), QRect());
    if (auto* menu = qobject_cast<QMenu*>(w)) {
        const QAction* action = menu->toolTipsVisible() ? menu->actionAt(help->pos()) : nullptr;
        return action && show(action->toolTip(), menu->actionGeometry(const_cast<QAction*>(action)));
    }
    QAbstractItemView* view = ViewOfViewport(w);
    if (!view || view->property(OwnPlainToolTipsProperty).toBool())
        return false;
    const QModelIndex index = view->indexAt(help->pos());
    return index.isValid() && show(index.data(Qt::ToolTipRole).toString(), view->visualRect(index));
}
