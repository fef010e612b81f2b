#pragma once
// The toolkit's own texts (print, preview and save dialogs, dialog buttons, the edit menu of text boxes) in the
// interface language: our Vietnamese translation for the Vietnamese interface, the built-in English otherwise.
#include <QString>

namespace ToolkitLanguage {

// The file of the toolkit's Vietnamese texts, without its ".qm".
inline const QString kVietnameseFile = QStringLiteral("qtbase_vi");

// Makes the toolkit speak the interface language (0 Vietnamese, anything else English). The Vietnamese texts are
// looked for in `appFolder`/translations, then among the toolkit's own translations. Returns whether Vietnamese
// texts are in use afterwards; without the file the toolkit keeps English, which the log says once.
bool apply(int interfaceLang, const QString &appFolder);

} // namespace ToolkitLanguage
