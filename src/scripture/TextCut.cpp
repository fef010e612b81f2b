/*
 * Cuts text at the last grapheme boundary within maxLength, using Qt's boundary finder.
 */
#include "TextCut.h"

#include <QTextBoundaryFinder>

namespace Scripture {

QString cutAtCharacter(const QString &text, qsizetype maxLength) {
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= 0)
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(maxLength);
    // With "a" at unit 4, U+0306 at unit 5 and maxLength 5, position 5 splits the cluster, so the
    // cut goes back to 4.
    qsizetype cut = graphemes.isAtBoundary() ? maxLength : graphemes.toPreviousBoundary();
    if (cut <= 0) {
        // One over-long cluster: keep whole code points of it.
        cut = maxLength;
        if (text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
            --cut;
    }
    return text.left(cut);
}

} // namespace Scripture
