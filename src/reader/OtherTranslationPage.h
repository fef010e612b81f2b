#pragma once
// The page of the second-translation window: the stored text with the reader's font, text size and margin.
// Unlike the main view it keeps the colours the text names itself. Window-free.
#include "scripture/PageBuilder.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace Reader {

// The window's name for a sutta: one window per sutta is found by it.
QString otherTranslationWindowName(int idNic);
// The window's caption: the sutta's Vietnamese name and the same suffix in every interface language.
QString otherTranslationCaption(const QString &nameVie);

// The page for the stored second translation, or nothing when the text is blank: the window then stays empty.
// The background colour of `settings` is not used here (it goes to the host style sheet).
std::optional<QByteArray> otherTranslationPage(const QByteArray &stored, const Scripture::PageSettings &settings);

} // namespace Reader
