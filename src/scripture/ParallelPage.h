#pragma once
// The Pali text beside its translation, segment by segment. The importer wraps every segment's text in a
// span named by the segment's id (`<span data-seg="mn10:1.2">`), the same id in the root text and in each
// translation; rows pair the two by that id. Window-free.
#include <QByteArray>
#include <QList>

namespace Scripture {

struct Segment {
    QByteArray id;
    QByteArray text; // as stored: escaped text, never markup
    int heading = 0; // 1..6 when the segment stands in a heading of that level
};

// The segments of a stored page in page order. Only what lies between a segment's start tag and the next
// tag is taken, so whatever else a page holds never reaches the paired page.
QList<Segment> segmentsOf(const QByteArray &page);

struct ParallelRow {
    QByteArray left;  // the Pali segment's text, empty where the Pali lacks it
    QByteArray right; // the translation's, empty where the translation lacks it
    int heading = 0;
};

// One row per segment in the Pali order. A segment only the translation has gets a row of its own after
// the row of the translation segment before it. Rows with no text on either side are left out; an id
// repeated on one side joins its text to the row it already has.
QList<ParallelRow> pairSegments(const QList<Segment> &pali, const QList<Segment> &translation);

// The two-column page: rows side by side, stacked one under the other when the window is narrow. It carries
// the same literals as an imported page (page colour, font, text size), so the reader's settings apply to
// it as to any other. A side without segment ids (older imports, the sample) gives the two texts one after
// the other; an empty side gives the other one alone; both empty give an empty page.
QByteArray parallelPage(const QByteArray &pali, const QByteArray &translation);

} // namespace Scripture
