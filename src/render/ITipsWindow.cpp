#include "ITipsWindow.h"
#include "zvLinks.h"

namespace PopupTips {

ITipsWindow* Window = nullptr;

bool IsCommandLinkTag(const QByteArray& tag)
{
    // Every "zv://" part counts: "zv://" [kind "."] name ["?" query] ["#" anchor].
    for (const QByteArray& part : tag.split('|')) {
        const QByteArray trimmed = part.trimmed();
        if (!trimmed.startsWith(ZvLinks::Scheme))
            continue;
        QByteArray target = trimmed.mid(int(qstrlen(ZvLinks::Scheme)));
        const qsizetype end = target.indexOf('?') >= 0 ? target.indexOf('?') : target.indexOf('#');
        if (end >= 0)
            target.truncate(end);
        if (const qsizetype hash = target.indexOf('#'); hash >= 0)
            target.truncate(hash);
        const QByteArray name = target.mid(target.indexOf('.') + 1).toLower();
        if (name == ZvLinks::NameCmd || target.toLower() == ZvLinks::NameCmd)
            return true;
    }
    return false;
}

} // namespace PopupTips
