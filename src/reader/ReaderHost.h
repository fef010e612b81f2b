#pragma once
// What a tool window (search, highlights, dictionary, verse popup) may ask of the main window's reader. The
// main window implements it and hands itself over as a ReaderHost when it creates such a window, so that the
// window needs neither Main.h nor the reader's widgets.
#include "reader/ReaderData.h"

#include <QString>
#include <QUrl>

class HtmlView;

class ReaderHost {
public:
    virtual ~ReaderHost() = default;

    // Shows a sutta as the tree does: loads the tree of collection idNik (1..5; any other code switches
    // nothing) unless it is the one shown, then moves the tree to the row whose ID_NIC is idNic, and the page
    // follows. False when the tree has no such row; the window then stays where it was.
    virtual bool showSutta(int idNik, int idNic) = 0;
    // The collection whose tree is shown (1..5; 0 before the first choice).
    virtual int currentCollection() const = 0;

    // The phrase marked in every page loaded from now on (the search window's phrase); empty marks nothing.
    virtual void setSearchPhrase(const QString &phrase) = 0;
    virtual QString searchPhrase() const = 0;
    void clearSearchPhrase() { setSearchPhrase(QString()); }

    // Marks every occurrence of phrase in the page shown now (case-insensitive, also inside words), with the
    // given background colour and the text colour left alone; with scroll the first one is brought into view.
    // Pages loaded later are not marked by this (only the search phrase is).
    virtual void markText(const QString &phrase, const QString &backgroundColor, bool scroll) = 0;
    // Removes the marks of markText() and of the search phrase from the page shown now.
    virtual void clearMarks() = 0;

    // The content row shown (invalid for a chapter or an empty tree) and its language now shown (0 Pali,
    // 1 Vietnamese, 2 English).
    virtual const Reader::ContentRow &qryNikayaSutas() const = 0;
    virtual int contentLanguage() const = 0;
    // The sutta whose text the view's page shows, with the address that page was loaded under (invalid row and
    // empty address for a notice, a chapter or nothing). What is captured from the page belongs to this row,
    // whatever the tree's current row says.
    virtual Reader::ContentRow pageContent(QUrl *pageUrl = nullptr) const = 0;

    // The sutta view, for what a window takes from it (the selection of a highlight capture, the word to look
    // up); a window never loads its own page there.
    virtual HtmlView *contentView() const = 0;
};
