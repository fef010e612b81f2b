#pragma once
// Helpers for the labels that show a verse: plain text (database text is never read as markup) and sized to the
// lines they hold.
#include <QString>

class QLabel;
class QWidget;

namespace VerseLabels {

// A label for verse text: plain text, word-wrapped, transparent, with the given alignment.
QLabel *make(QWidget *parent, const char *objectName, Qt::Alignment alignment);

// The colour the Pali verse shows in wherever a verse stands.
void setPaliColour(QLabel *label);

// Sizes a label to its text: as wide as its longest line, but never wider than maxWidth (longer lines wrap at
// word boundaries), and as high as its lines then are. Returns nothing; read the label's size after.
void fitToText(QLabel *label, int maxWidth);

} // namespace VerseLabels
