#include "LinkPolicy.h"

namespace Reader {

LinkAction linkAction(const QUrl &target, const QUrl &current) {
    if (!target.isValid())
        return LinkAction::Block;
    const QString scheme = target.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return target.host().isEmpty() ? LinkAction::Block : LinkAction::OpenExternally;
    if (target.hasFragment() && current.isValid() && !current.isEmpty() &&
        target.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment))
        return LinkAction::Stay;
    return LinkAction::Block;
}

bool followClickedLink(const QUrl &target, const QUrl &current,
                       const std::function<void(const QUrl &)> &openExternally) {
    switch (linkAction(target, current)) {
    case LinkAction::OpenExternally:
        if (openExternally)
            openExternally(target);
        return true;
    case LinkAction::Stay:
        return false;
    case LinkAction::Block:
        break;
    }
    return true;
}

} // namespace Reader
