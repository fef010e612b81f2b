#pragma once
// What happens to a link the user follows in a page the program built. Window-free.
#include <QUrl>

#include <functional>

namespace Reader {

enum class LinkAction {
    OpenExternally, // a web address: the user's browser opens it, the page stays
    Stay,           // a jump within the page shown: the view follows it
    Block,          // anything else: nothing happens
};

// Only real web addresses (scheme http or https with a host) leave the program; an address that merely
// contains "http" somewhere (a local file, a mail or script address) is never handed to the desktop.
// `current` is the address of the page shown; a link to a fragment of it stays in the view.
LinkAction linkAction(const QUrl &target, const QUrl &current);

// What a view's owner does with a link the user clicked: a web address goes to openExternally (when set) and
// the view stays; a jump within the page goes ahead; anything else goes nowhere. Returns whether the view's own
// navigation is cancelled.
bool followClickedLink(const QUrl &target, const QUrl &current,
                       const std::function<void(const QUrl &)> &openExternally);

} // namespace Reader
