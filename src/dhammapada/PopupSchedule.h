#pragma once
// When the verse popup falls due. The main window's minute timer advances its run time by one minute per tick
// (never from the clock) and asks here after every tick. Window-free.
#include <QDateTime>

namespace Dhammapada {

constexpr int kPopupTickMs = 60000;   // the main window's timer
constexpr int kDefaultPopupTime = 30; // minutes between popups unless the settings say otherwise

// The minutes the schedule counts with: an interval of 0 or less (which the options dialog never stores, but a
// hand-edited setting may hold) is taken as the default rather than dividing by it.
int effectivePopupTime(int popupTime);

// The run time after one more tick.
QDateTime nextRunTime(const QDateTime &runTime);

// Whether a popup is due at this run time: the feature is on and the whole minutes since the start are a
// positive multiple of the interval. Counted from the start, so a changed interval applies at the next tick.
bool popupDue(const QDateTime &startTime, const QDateTime &runTime, bool active, int popupTime);

} // namespace Dhammapada
