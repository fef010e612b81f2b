#pragma once
// The left-hand pane of the main window: the five collection buttons, the filter box and the tree of the
// collection shown. It stands on the reading session's row: a click or a key in the tree, a collection button and
// the filter ask the session to show a row, and whatever the session shows (a search hit, Back, Forward) the tree
// moves to, loading another collection when it must.
#include "app/ReadingSession.h"
#include "reader/ReaderData.h"

#include <QWidget>

#include <functional>

class QAction;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QToolButton;
class QTreeView;
class ScriptureDatabase;

namespace Reader {
class CollectionTreeModel;
class NameColumnFitter;
} // namespace Reader

class CollectionTreePane : public QWidget {
    Q_OBJECT
public:
    // The window's commands the pane carries out; the window owns them.
    struct Commands {
        QAction *collections[5] = {}; // acDN .. acKN
        QAction *names[3] = {};       // acNamePAL, acNameVIE, acNameENG
        QAction *showNumbers = nullptr;
        QAction *expand = nullptr;
        QAction *collapse = nullptr;
        QAction *versePopup = nullptr; // a double click in the filter box
        QMenu *contextMenu = nullptr;
    };

    // scripture: the connection and the start options.
    CollectionTreePane(const Commands &commands, ReadingSession &session, ScriptureDatabase &scripture,
                       QWidget *parent = nullptr);

    QString vDefTreeSuttaSQL; // the tree query's designed text
    // Computes a tree row's calculated fields (the favourite marker) as the rows arrive; the
    // favourites feature installs it. Without it every marker is 0.
    Reader::CalcFieldsHook qryTreeSutasCalcFields;
    // Runs once before each tree load, so the markers are read with one query per load, not one per row.
    std::function<void()> qryTreeSutasBeforeOpen;
    // Until the window's first show the first load stands on the start sutta of the options.
    bool startingUp = true;

    // Loads the start collection and shows the row it stands on, as chosen by the reader; from then on the tree
    // follows the session.
    void start(int collection);
    // Loads the tree of a collection for the filter box; while starting up it stands on the start sutta, else on
    // its first row. The session is not told: the callers decide what the reader chose.
    void LoadNikayaTree(int collection);
    // The filter box changed: the tree is loaded again and its first row shown, on the way.
    void LoadContentData();
    // Reads the tree again (the favourite markers changed), standing on the same row.
    void reloadMarkers();
    // Shows the name column of one language only (0 Pali, 1 Vietnamese, 2 English; others none).
    void ViewSuttaName(int aLang);
    // Moves the tree to the row with this ID_NIC (exact match), as a click would; false, and the tree unmoved,
    // when it has none.
    bool LocateSutta(int idNic);
    // The tree query's rows in query order, and the current one (null when the tree is empty).
    const QList<Reader::TreeRow> &treeRows() const;
    const Reader::TreeRow *currentTreeRow() const;
    int currentTreeQueryRow() const;
    Reader::CollectionTreeModel *treeModel() const { return m_treeModel; }
    bool nameColumnShown(int aLang) const;
    // Shows or hides one name column without touching the name commands (the interface language does this).
    void setNameColumnShown(int aLang, bool shown);
    bool numberColumnShown() const;
    // Checks the button of a collection (none for a code outside 1..5) without running its command.
    void pressCollectionButton(int nikaya);
    QToolButton *collectionButton(int nikaya) const;

    QLineEdit *edFilterSutta = nullptr;
    QTreeView *suttaTree = nullptr;

signals:
    // The tree's current row moved, whoever moved it.
    void currentRowChanged();
    void failed(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls(const Commands &commands);
    void selectCollection(int nikaya);
    void loadAndShow(int collection, ReadingSession::Choice choice);
    // The tree's current row moved (a click, a key): the session shows it.
    void dsTreeSutasDataChange();
    // The session changed: the tree stands on its row, in its collection.
    void followSession(ReadingSession::Changes what);
    void moveTreeRow(int delta);
    void edFilterSuttaKeyUp(int key);
    void updateTreeColumn();

    ReadingSession &m_session;
    ScriptureDatabase &m_scripture;
    QAction *m_names[3] = {};
    QAction *m_versePopup = nullptr;
    Reader::CollectionTreeModel *m_treeModel = nullptr;
    Reader::NameColumnFitter *m_nameColumnFitter = nullptr;
    QButtonGroup *m_collectionGroup = nullptr;
    int m_treeCollection = 0;        // the collection the tree holds
    QString m_loadedFilterText;      // the filter box's text when the tree was last loaded
    bool m_followingSession = false; // the tree moves to the session's row: no request of the reader's
};
