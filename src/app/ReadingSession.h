#pragma once
// What the reader is reading, kept in one place: the collection and the row shown (a sutta with its content
// row, or a chapter), the content language, the search phrase with the marks made on the page, Back and
// Forward, and the place each sutta was left at. The main window, its tree and its page and every tool window
// observe it: they ask it to change and redraw when it says it did, and keep no copy of their own.
//
// Which rows count as the reader's choice (only those enter Back and Forward):
//  - a click or a key in the tree, Up and Down in the filter box, a collection button (the collection's first
//    row), a search hit, a highlight opened from the browser, and the start-up sutta: chosen;
//  - the row the tree lands on after a key typed in the filter box: passing. Back from a passing row returns to
//    the last chosen sutta;
//  - chapter rows are shown but never recorded: Back and Forward walk suttas only.
// A sutta asked for in another collection is shown straight away; nothing is shown on the way.
// Window-free; database errors come out through failed() and leave everything as it was.
#include "app/ReadingHistory.h"
#include "app/SuttaContent.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class ScriptureDatabase;

namespace Fb {
class Database;
}

class ReadingSession : public QObject {
    Q_OBJECT
public:
    enum class Choice {
        Chosen,  // the reader picked it: recorded for Back and Forward
        Passing, // shown on the way (the filter's first row): not recorded
    };
    enum Change {
        CollectionChanged = 0x01,
        RowChanged = 0x02,      // another row, or the same one read again: its page is built anew
        LanguageChanged = 0x04, // the content language: the page is built anew
        SearchPhraseChanged = 0x08,
        MarksChanged = 0x10,
        HistoryChanged = 0x20,
    };
    Q_DECLARE_FLAGS(Changes, Change)

    // A passage marked on the page shown, in its background colour.
    struct Mark {
        QString text;
        QString colour;
        bool operator==(const Mark &) const = default;
    };
    // The names of the row shown: a sutta's (English falls back to Pali, as the tree shows it) or a chapter's.
    struct Names {
        QString pal;
        QString vie;
        QString eng;
    };

    // scripture: its connection and the content-language option. userDatabase: where reading positions are
    // kept; null when the user database is not open (places are then not kept).
    ReadingSession(ScriptureDatabase &scripture, Fb::Database *userDatabase, QObject *parent = nullptr);
    ~ReadingSession() override;

    // The collection shown (1..5; 0 before the first; a stored code outside 1..5 shows nothing).
    int collection() const { return m_collection; }
    // The tree's row number shown: a sutta's ID_NIC, a chapter's row from 3000 up, 0 for none.
    int row() const { return m_row; }
    bool isChapter() const;
    // The sutta's row; invalid for a chapter or nothing.
    const Reader::ContentRow &content() const { return m_content; }
    const Names &names() const { return m_names; }
    // The content language (0 Pali, 1 Vietnamese, 2 English, 3 the Pali beside its translation).
    int language() const;
    // Whether the page shows the sutta's own text, not a notice that this language has none.
    bool showsText() const { return m_content.valid && m_content.hasContent(language()); }
    // The sutta shown as a place of the history (invalid for a chapter or nothing).
    Reader::Place place() const;

    // Shows a sutta of collection idNik (any other code: the collection shown). False, and nothing changes, when
    // the collection has no such sutta.
    bool showSutta(int idNik, int idNic, Choice choice = Choice::Chosen);
    // Shows a row of the tree of a collection: a sutta, a chapter, or 0 for none (an empty tree).
    bool showRow(int collection, int row, Choice choice);
    // Reads the row shown again (the options changed how it is shown).
    void reload();

    bool canGoBack() const;
    bool canGoForward() const;
    // False when there is nowhere to go or the place cannot be shown; the history then stays where it was.
    bool goBack();
    bool goForward();
    const Reader::ReadingHistory &history() const { return m_history; }

    // Switches the content language and stores it as the option.
    void setLanguage(int lang);

    // The phrase marked in every page loaded from now on (the search window's); empty marks nothing.
    QString searchPhrase() const { return m_searchPhrase; }
    void setSearchPhrase(const QString &phrase);
    void clearSearchPhrase() { setSearchPhrase(QString()); }

    // Passages marked on the page of the row shown (case-insensitive, also inside words), kept until another row
    // is shown; the page marks them again whenever it is built anew.
    const QList<Mark> &marks() const { return m_marks; }
    void addMark(const QString &text, const QString &colour);
    // Takes every mark off the page shown, the search phrase's included (the phrase still marks later pages).
    void clearMarks();
    // Whether the search phrase is to be marked on the page shown (false once clearMarks() took it off).
    bool marksSearchPhrase() const { return !m_searchPhrase.isEmpty() && !m_phraseCleared; }

    // Where the reader left a sutta's page, as a fraction of its height; nothing when unknown or not kept.
    std::optional<double> readingPosition(int idNic);
    void storeReadingPosition(int idNic, double fraction);

signals:
    void changed(ReadingSession::Changes what);
    // A database error the reader should hear of; what was shown stays.
    void failed(const QString &message);

private:
    bool walk(int step);
    bool show(int collection, int row, const Reader::ContentRow &content, const Names &names, Choice choice);
    std::optional<Reader::ContentRow> fetch(int idNic);
    Reader::ReadingPositions *positions();

    ScriptureDatabase &m_scripture;
    Fb::Database *m_userDatabase;
    bool m_started = false; // a row has been shown
    int m_collection = 0;
    int m_row = 0;
    Reader::ContentRow m_content;
    Names m_names;
    QString m_searchPhrase;
    bool m_phraseCleared = false;
    QList<Mark> m_marks;
    Reader::ReadingHistory m_history;
    bool m_walking = false;
    std::unique_ptr<Reader::ReadingPositions> m_positions;
    bool m_positionsFailed = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ReadingSession::Changes)
