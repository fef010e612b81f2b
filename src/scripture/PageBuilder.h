#pragma once
// Turns a stored sutta page into the page the reader shows: the user's colours, font, text size and
// margin, or a short notice when there is nothing to show. Window-free.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Scripture {

struct PageSettings {
    QString backgroundHtml; // the page colour as "#rrggbb"
    QString fontName;       // replaces the stored "Segoe UI"; may be empty
    int marginWidth = 0;    // 0..3 nested quotation blocks; other values count as 0
};

// The style sheet the view applies to every page: background colour and line height, CR LF lines.
QString hostStyleSheet(const QString &backgroundHtml);

struct MarginWrapper {
    QByteArray opening;
    QByteArray closing;
};
MarginWrapper marginWrapper(int width);

// Replaces every occurrence of `from` by `to`, comparing ASCII letters without regard to case.
QByteArray replaceIgnoringCase(const QByteArray &text, const QByteArray &from, const QByteArray &to);

// The stored literals that follow the user's settings: both page colours, the font, the text size.
QByteArray applyReadingSettings(const QByteArray &content, const PageSettings &settings);

// A link offered under the notice's heading: what it reads and where it points (an address of the view's own
// commands). Both are plain text.
struct PageLink {
    QString label;
    QString href;
};

// The notice page with a heading (dark red, centred, level 3), lines separated by CR. The heading is plain
// text: any markup in it shows as written. Links, when given, stand centred on a line under the heading.
QByteArray placeholderPage(const QString &heading, const QList<PageLink> &links = {});

// The heading of the notice: the "no data" text for a sutta, the node's own name for a node.
QString placeholderHeading(bool isNode, int interfaceLang, const QString &nodeNameVie, const QString &nodeNameEng);

// The page for the view: the content with the settings applied and wrapped in the margin blocks,
// or the notice page with `heading` (plain text) when the content is empty.
QByteArray buildPage(const QByteArray &content, const PageSettings &settings, const QString &heading,
                     const QList<PageLink> &links = {});

} // namespace Scripture
