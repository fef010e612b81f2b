#pragma once
// Markup from outside sources (text templates, dictionary entries) reduced to what a page of text needs.
// Every tag that survives is rebuilt from a small allow-list of elements and attributes; everything else
// is escaped text, or dropped: scripts, styles and frames with their content, comments, event handlers and
// every reference to something outside the page (only in-page "#fragment" links stay). A style attribute keeps
// only declarations that shape text where it stands (no position, z-index, transform, float, shadow, outline,
// negative margin or size of the view), with small lengths.

#include <QByteArray>
#include <QByteArrayView>

namespace Data::Import {

class HtmlSanitizer {
public:
    // Cleans one piece of a page (UTF-8). Pieces are read one after another: an element whose content is
    // dropped may span pieces, but a tag is expected to end in the piece where it starts; one that does not
    // is repaired at the piece's next ">" or dropped.
    QByteArray clean(QByteArrayView piece);

private:
    QByteArray m_dropUntil; // name of the element whose content is being dropped, up to its closing tag
};

// One whole page or fragment.
QByteArray sanitizeHtml(QByteArrayView html);

} // namespace Data::Import
