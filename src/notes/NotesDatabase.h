#pragma once
// The user data module: NIKAYACLIENT.FDB, the program's only writable store (favourites, highlights). Every
// change is committed as it is made.
#include "HighlightDataSet.h"
#include "firebird/Firebird.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// One SUTTA_LIST row: a sutta's identity, names and favourite flag.
struct FavSuttaRow {
    bool found = false;
    int nikSut = 0;
    int nicSut = 0;
    QString nameVie;
    QString namePal;
    QString nameEng;
    int favouriteSut = 0;
};

class NotesDatabase : public QObject {
    Q_OBJECT
public:
    explicit NotesDatabase(QObject *parent = nullptr);
    ~NotesDatabase() override;

    Fb::Database dbClientNikaya;
    Fb::Transaction trClientNikaya{dbClientNikaya};
    bool vIsOKClients = false; // decided once at creation
    QString vDefFocusSQL;      // the highlight list's designed select text, kept once the connection is open

    // The highlights, with their sutta's names: what the capture appends to and the browser lists.
    Notes::HighlightDataSet *highlights = nullptr;

    // Statement texts as designed.
    static const QString kFavSelectSQL;
    static const QString kFavUpdateSQL;
    static const QString kFavRefreshSQL;
    static const QString kHighlightSelectSql;
    static const QString kHighlightInsertSql;
    static const QString kHighlightUpdateSql;
    static const QString kHighlightDeleteSql;
    static const QString kHighlightRefreshSql;
    static const QString kHighlightNumberSql;

    // The SUTTA_LIST row of a sutta, by NIC_SUT alone (found false when there is none). Throws Fb::Error.
    FavSuttaRow qryFavSuttaLocate(int nicSut);
    // Writes a row found by its old key, and commits. Throws Fb::Error.
    void qryFavSuttaPost(const FavSuttaRow &row, int oldNikSut, int oldNicSut);
    // Adds a row, and commits. Throws Fb::Error.
    void qryFavSuttaInsert(const FavSuttaRow &row);
    // FAVOURITE_SUT of every sutta that has a non-zero one, by NIC_SUT: one query for a whole tree.
    // Throws Fb::Error.
    QHash<int, int> favouriteFlags();

    // Handlers of the highlights dataset.
    void onNewHighlight(Notes::HighlightRow &row);
    void beforeHighlightSave(Notes::HighlightRow &row);
    bool beforeHighlightDelete();
    // The sutta label of a highlight row in the interface language.
    QString qryFocusNAME_SUT_VIEGetText(const Notes::HighlightRow &row) const;

    // The deletion question: true to go ahead. The windows' layer installs it; without one nothing is deleted.
    std::function<bool()> confirmDelete;

private:
    void DataModuleCreate();
};

namespace Notes {

// "(prefix" + name + ")": the prefix by collection and interface language (0 Vietnamese, 1 English), the name
// Vietnamese, or in English the English one, else the Pali one.
QString suttaLabel(int nikSut, const QString &nameVie, const QString &namePal, const QString &nameEng,
                   int interfaceLang);

// The number the next saved highlight takes: the highest one plus one, 1 for an empty table.
int nextHighlightNumber(const QVariant &maxIdFoc);

} // namespace Notes
