#pragma once
// Where the help commands point: the user guide beside the executable and the maker's update page. Window-free.
#include <QString>
#include <QUrl>

namespace About {

QString userGuideFileName(); // "UserGuide.pdf"
// The user guide in the program's folder (appPath, with or without a trailing separator).
QUrl userGuideUrl(const QString &appPath);

// The update-information page: the setting "UpdateInfoUrl" of the options key when it holds a web address
// (http or https with a host), otherwise the maker's page. Anything else in the setting is never handed
// to the desktop, which would open a file or start a program for it.
QUrl updateInfoUrl();
QUrl defaultUpdateInfoUrl();
QString updateInfoValueName(); // "UpdateInfoUrl"

} // namespace About
