#pragma once
// Where the reader has been: the suttas read in this run, for Back and Forward, and the place each sutta was
// left at, kept across runs in the user database. Window-free.
#include <QList>

#include <optional>

namespace Fb {
class Database;
}

namespace Reader {

struct Place {
    int idNik = 0; // collection 1..5
    int idNic = 0; // the sutta's row
    bool isValid() const { return idNik > 0 && idNic > 0; }
    bool operator==(const Place &) const = default;
};

// The suttas shown in this run, in order, with the one shown now. Showing a new sutta after going back
// drops the ones ahead, as a browser does.
class ReadingHistory {
public:
    explicit ReadingHistory(int limit = 1000) : m_limit(limit > 1 ? limit : 2) {}

    // A sutta is shown. The place shown now again (a reload, or the place Back or Forward just went to)
    // changes nothing; an invalid place is ignored.
    void visit(const Place &place);
    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index >= 0 && m_index + 1 < m_places.size(); }
    // Moves one step and returns the place to show; an invalid place when there is none.
    Place back();
    Place forward();
    // Undoes the last back() or forward() when its place could not be shown.
    void undo(int step) { m_index = qBound(0, m_index - step, int(m_places.size()) - 1); }
    Place current() const { return m_index >= 0 ? m_places[m_index] : Place(); }
    const QList<Place> &places() const { return m_places; }
    int index() const { return m_index; } // of the place shown now in places(); -1 before the first

private:
    QList<Place> m_places;
    int m_index = -1;
    int m_limit;
};

// The place in a page the reader left each sutta at, as a fraction of the page's height (0 top .. 1 end),
// for the most recently read suttas. The table is our own and is created in the user database when missing;
// every store is committed at once. All functions throw Fb::Error.
class ReadingPositions {
public:
    static constexpr int kKept = 500;

    explicit ReadingPositions(Fb::Database &db);
    void store(int idNic, double fraction);
    std::optional<double> load(int idNic);
    int count();

private:
    void ensureTable();
    Fb::Database &m_db;
    bool m_ready = false;
};

} // namespace Reader
