#pragma once
// Where failures that the program deliberately rides over are reported: one category per library, so a
// user or a developer can switch them on or off (QT_LOGGING_RULES) without a log file of our own.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCore) // "vethmora.core": data modules and settings
Q_DECLARE_LOGGING_CATEGORY(lcUi)   // "vethmora.ui": windows
