/*
 * Sorts a link into three actions: web addresses with a host open externally, a fragment of the
 * current page stays, and anything else is blocked.
 */
#include "LinkPolicy.h"

namespace Reader {

LinkAction linkAction(const QUrl &target, const QUrl &current) {
    if (!target.isValid())
        return LinkAction::Block;
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return target.host().isEmpty() ? LinkAction::Block : LinkAction::OpenExternally;
    // Both fragments are dropped before comparing, so a link to page#a from page#b stays.
    if (target.hasFragment() && current.isValid() && !current.isEmpty() &&
        target.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment))
        return LinkAction::Stay;
    return LinkAction::Block;
}

} // namespace Reader
