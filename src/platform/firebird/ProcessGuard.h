#pragma once
// How a process that holds embedded databases ends.
//
// The client library installs TERM and INT handlers of its own at its first attach; they start an engine
// shutdown that races the program's own detach and can spin with the locks held. And exit() while
// attachments are open runs the library's exit-time shutdown against them, with the same result.
// A program that uses the databases calls these instead of living with either.
#include <functional>

class QObject;

namespace Fb {

// Makes TERM and INT run `handler` on the thread of `context` (through the event loop) instead of the client
// library's shutdown. Call once before the first attach (with a QCoreApplication present), and call
// reinstallTerminationHandlers() after the first attach, which replaces the library's handlers again.
void handleTermination(QObject *context, std::function<void()> handler);
void reinstallTerminationHandlers();

// From now on, a process that exits while a database is still attached ends at once instead of running the
// client library's exit-time shutdown. Every change is committed as it is made, so nothing is lost.
void guardExitWhileAttached();

} // namespace Fb
