/*
 * Arithmetic for the popup schedule: it counts the whole minutes since the start time against the
 * interval.
 */
#include "PopupSchedule.h"

namespace Dhammapada {

int effectivePopupTime(int popupTime) {
    return popupTime > 0 ? popupTime : kDefaultPopupTime;
}

QDateTime nextRunTime(const QDateTime &runTime) {
    return runTime.addMSecs(kPopupTickMs);
}

bool popupDue(const QDateTime &startTime, const QDateTime &runTime, bool active, int popupTime) {
    if (!active)
        return false;
    const qint64 minutes = startTime.secsTo(runTime) / 60;
    // Minute 0 never fires; with an interval of 30, minutes 30, 60 and 90 do, and minute 45 does
    // not.
    return minutes > 0 && minutes % effectivePopupTime(popupTime) == 0;
}

} // namespace Dhammapada
