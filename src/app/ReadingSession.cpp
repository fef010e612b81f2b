/*
 * Keeps the reader's current state and turns each request to show a row into one changed() signal
 * whose flags say what moved. showSutta() and showRow() fetch the sutta's content row or the
 * chapter row from the scripture connection, then hand it to show(), which compares it with the
 * row held, records chosen suttas in the history and emits. goBack() and goForward() go through
 * walk(), which sets m_walking so show() reports a history change without recording the step
 * again. A database error becomes failed() before show() runs, so nothing held changes. The
 * reading-positions store is made on first use and given up for the rest of the run after its
 * first error.
 */
#include "ReadingSession.h"

#include "Logging.h"
#include "ScriptureDatabase.h"
#include "SettingsStore.h"
#include "firebird/Firebird.h"
#include "registry/Registry.h"
#include "scripture/Scripture.h"

ReadingSession::ReadingSession(ScriptureDatabase &scripture, Fb::Database *userDatabase, QObject *parent)
    : QObject(parent), m_scripture(scripture), m_userDatabase(userDatabase) {}

ReadingSession::~ReadingSession() = default;

bool ReadingSession::isChapter() const {
    // Rows from kFirstNodeRow up are chapters, so any row below it, 0 included, counts as a sutta
    // or nothing.
    return m_row >= Scripture::kFirstNodeRow;
}

int ReadingSession::language() const {
    return m_scripture.vLanguageSutta;
}

Reader::Place ReadingSession::place() const {
    return m_content.valid ? Reader::Place{m_content.idNik, m_content.idNic} : Reader::Place{};
}

// Turns a database error into failed() and an empty result, so callers only test for nullopt; a
// returned row whose valid flag is false is not an error here.
std::optional<Reader::ContentRow> ReadingSession::fetch(int idNic) {
    try {
        return Reader::fetchContentRow(m_scripture.dbNikaya, m_scripture.trNikaya, idNic);
    } catch (const Fb::Error &e) {
        emit failed(e.message());
        return std::nullopt;
    }
}

bool ReadingSession::showSutta(int idNik, int idNic, Choice choice) {
    // Any idNik that is not a collection code stands for the collection shown now: showSutta(0,
    // 42) while collection 2 is shown looks for sutta 42 in collection 2.
    const int collection = Scripture::isCollection(idNik) ? idNik : m_collection;
    // Chapter rows and non-positive ids are refused before any database call.
    if (idNic <= 0 || idNic >= Scripture::kFirstNodeRow)
        return false;
    const std::optional<Reader::ContentRow> content = fetch(idNic);
    // A sutta that exists but lies in another collection than the one asked for is refused, so the
    // collection recorded and the content shown always agree.
    if (!content || !content->valid || content->idNik != collection)
        return false;
    return show(collection, idNic, *content, {}, choice);
}

bool ReadingSession::showRow(int collection, int row, Choice choice) {
    // Row 0 or below is the empty tree: it is shown with an empty content row and no names.
    if (row <= 0)
        return show(collection, 0, {}, {}, choice);
    if (row < Scripture::kFirstNodeRow) {
        const std::optional<Reader::ContentRow> content = fetch(row);
        if (!content)
            return false;
        // A row the tree lists but the table no longer holds shows as a sutta without text.
        return show(collection, row, *content, {}, choice);
    }
    // Chapter rows are numbered from kFirstNodeRow, so the chapter's own index is the row minus
    // that; with the first node row at 3000, row 3004 asks for chapter 4.
    try {
        const Reader::ChapterRow chapter = Reader::fetchChapterRow(m_scripture.dbNikaya, m_scripture.trNikaya,
                                                                   collection, row - Scripture::kFirstNodeRow);
        return show(collection, row, {}, {chapter.namePal, chapter.nameVie, chapter.nameEng}, choice);
    } catch (const Fb::Error &e) {
        emit failed(e.message());
        return false;
    }
}

// The one place the shown state changes. It works out the Change flags by comparing with what is
// held, stores the new row, records history, and emits once only when some flag is set. It always
// returns true; the callers' false comes from their own checks.
bool ReadingSession::show(int collection, int row, const Reader::ContentRow &content, const Names &names,
                          Choice choice) {
    Changes what;
    // The first row shown is news even when it is none at all: the page has to say so.
    if (collection != m_collection || !m_started)
        what |= CollectionChanged;
    // A new row, or the same row number in another collection, clears the marks and the
    // phrase-cleared flag; MarksChanged is added only when there were marks to take away.
    if (row != m_row || collection != m_collection || !m_started) {
        what |= RowChanged;
        if (!m_marks.isEmpty())
            what |= MarksChanged;
        m_marks.clear();
        m_phraseCleared = false;
    }
    m_started = true;
    m_collection = collection;
    m_row = row;
    // Content and names are replaced only on a row change. A valid sutta takes its names from its
    // content row, with English falling back to Pali when empty; a chapter keeps the names passed
    // in.
    if (what & RowChanged) {
        m_content = content;
        m_names = names;
        if (m_content.valid)
            m_names = {m_content.namePal, m_content.nameVie,
                       m_content.nameEng.isEmpty() ? m_content.namePal : m_content.nameEng};
    }
    // A walk always reports HistoryChanged, because back() or forward() has already moved the
    // index, or Back returned to the last chosen sutta.
    if (m_walking)
        what |= HistoryChanged;
    // Only chosen, valid suttas shown outside a walk enter the history. The flag is set only when
    // visit() moved the index or changed the list's size, so showing the current place again adds
    // nothing.
    if (choice == Choice::Chosen && !m_walking && m_content.valid) {
        const int before = m_history.index();
        const qsizetype count = m_history.places().size();
        m_history.visit(place());
        if (m_history.index() != before || m_history.places().size() != count)
            what |= HistoryChanged;
    }
    if (what)
        emit changed(what);
    return true;
}

// Fetches the sutta's row again; a chapter or nothing has no valid content, so only the signal
// goes out. If the fetch fails, failed() has already been sent and no changed() follows.
void ReadingSession::reload() {
    if (m_content.valid) {
        const std::optional<Reader::ContentRow> content = fetch(m_content.idNic);
        if (!content)
            return;
        m_content = *content;
    }
    emit changed(RowChanged);
}

bool ReadingSession::canGoBack() const {
    const Reader::Place last = m_history.current();
    // True even with no earlier history entry when the row shown is not the last chosen sutta,
    // such as a passing row reached through the filter box.
    return (last.isValid() && last != place()) || m_history.canGoBack();
}

bool ReadingSession::canGoForward() const {
    return m_history.canGoForward();
}

bool ReadingSession::goBack() {
    return walk(-1);
}

bool ReadingSession::goForward() {
    return walk(1);
}

bool ReadingSession::walk(int step) {
    // From a row shown on the way, Back first returns to the last sutta the reader chose.
    const Reader::Place last = m_history.current();
    // With history [A, B] at index 1 and a passing row C shown, Back targets B without moving the
    // index; a second Back calls back() and reaches A.
    const bool toLast = step < 0 && last.isValid() && last != place();
    const Reader::Place target = toLast ? last : step < 0 ? m_history.back() : m_history.forward();
    if (!target.isValid())
        return false;
    m_walking = true;
    // The default Choice::Chosen is passed, but m_walking keeps show() from recording the place
    // again.
    const bool shown = showSutta(target.idNik, target.idNic);
    m_walking = false;
    // Puts the index back when the target could not be shown; the toLast case never moved it, so
    // there is nothing to undo.
    if (!shown && !toLast)
        m_history.undo(step);
    return shown;
}

void ReadingSession::setLanguage(int lang) {
    // The option in memory changes and the signal goes out before the registry write, so a failed
    // write is reported but the page still uses the new language.
    m_scripture.vLanguageSutta = lang;
    emit changed(LanguageChanged);
    try {
        SettingsStore::WriteLanguageSutta(lang);
    } catch (const Reg::Error &e) {
        emit failed(e.message());
    }
}

void ReadingSession::setSearchPhrase(const QString &phrase) {
    if (phrase == m_searchPhrase)
        return;
    m_searchPhrase = phrase;
    emit changed(SearchPhraseChanged);
}

void ReadingSession::addMark(const QString &text, const QString &colour) {
    const Mark mark{text, colour};
    if (text.isEmpty() || m_marks.contains(mark))
        return;
    m_marks << mark;
    emit changed(MarksChanged);
}

void ReadingSession::clearMarks() {
    m_marks.clear();
    m_phraseCleared = true;
    emit changed(MarksChanged);
}

Reader::ReadingPositions *ReadingSession::positions() {
    // The store is made lazily on first use; it stays null without a user database or after an
    // error.
    if (m_positions || m_positionsFailed || !m_userDatabase)
        return m_positions.get();
    m_positions = std::make_unique<Reader::ReadingPositions>(*m_userDatabase);
    return m_positions.get();
}

std::optional<double> ReadingSession::readingPosition(int idNic) {
    Reader::ReadingPositions *kept = positions();
    if (!kept)
        return std::nullopt;
    try {
        return kept->load(idNic);
    } catch (const Fb::Error &e) {
        // Reading goes on without remembered places; said once in the log, not in the reader's way.
        qCWarning(lcCore) << "The reading position could not be read:" << e.message();
        // Dropping the store and setting the flag makes later calls return nothing without
        // touching the database again, so the warning is logged once.
        m_positions.reset();
        m_positionsFailed = true;
        return std::nullopt;
    }
}

void ReadingSession::storeReadingPosition(int idNic, double fraction) {
    Reader::ReadingPositions *kept = positions();
    if (!kept)
        return;
    try {
        kept->store(idNic, fraction);
    } catch (const Fb::Error &e) {
        qCWarning(lcCore) << "The reading position could not be stored:" << e.message();
        m_positions.reset();
        m_positionsFailed = true;
    }
}
