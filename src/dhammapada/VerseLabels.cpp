/*
 * Creates and sizes the labels that show verse text. make gives a plain-text, word-wrapping,
 * see-through label. fitToText measures the label's wrapped text in its own font to set its width
 * and height.
 */
#include "VerseLabels.h"

#include <QFontMetrics>
#include <QLabel>

namespace VerseLabels {

QLabel *make(QWidget *parent, const char *objectName, Qt::Alignment alignment) {
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

void setPaliColour(QLabel *label) {
    label->setStyleSheet(QStringLiteral("QLabel { color: #800000; }"));
}

void fitToText(QLabel *label, int maxWidth) {
    // A width below 1 is raised to 1 so the measuring box is never empty.
    maxWidth = qMax(1, maxWidth);
    const QMargins margins = label->contentsMargins();
    const int frame = margins.left() + margins.right() + 2 * label->margin();
    const QFontMetrics metrics(label->font());
    const QRect lines = metrics.boundingRect(QRect(0, 0, qMax(1, maxWidth - frame), 1 << 20),
                                             int(label->alignment()) | Qt::TextWordWrap, label->text());
    // Italic letters lean past their advance: a little room keeps the last one whole.
    const int slack = metrics.averageCharWidth() / 2 + 2;
    // An empty label gets a size of 0 by 0; otherwise the width is the text plus the margins plus
    // the slack, capped at maxWidth.
    const int width = label->text().isEmpty() ? 0 : qMin(maxWidth, lines.width() + frame + slack);
    label->resize(width, width > 0 ? label->heightForWidth(width) : 0);
}

} // namespace VerseLabels
