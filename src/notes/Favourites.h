#pragma once
// Favourite suttas: the marker the tree shows beside each row, and the command that marks and unmarks.
// Window-free.
#include "app/SuttaContent.h"

#include <QHash>

class NotesDatabase;

namespace Notes {

// The tree's marker (FAV_SUTTA) from a sutta's FAVOURITE_SUT (0 without a SUTTA_LIST row) and its
// HAS_OTHER_CONTENT: 0 none, 1 favourite, 2 favourite with a second translation, 3 second translation only.
int favMarker(int favouriteSut, int hasOtherContent);

// The markers of one tree load, read with one query before the rows arrive. While the user database is not
// open (or the read failed) every row keeps marker 0, the second-translation marker included.
class FavouriteMarkers {
public:
    explicit FavouriteMarkers(NotesDatabase *clients) : m_clients(clients) {}
    // Reads the favourite flags afresh; false (and no markers) when they cannot be read.
    bool reload();
    // Sets a tree row's marker from its sutta number and HAS_OTHER_CONTENT; leaves it alone when the flags could
    // not be read.
    void calcFields(int idNic, int hasOtherContent, int &favSutta) const;

private:
    NotesDatabase *m_clients;
    QHash<int, int> m_flags;
    bool m_ok = false;
};

// Marks the sutta as a favourite, or unmarks it when it is one, in its SUTTA_LIST row; a missing row is
// added first with the sutta's identity and names. Returns the new FAVOURITE_SUT; nothing is done (and -1
// returned) for an invalid content row (a chapter). Throws Fb::Error.
int toggleFavourite(NotesDatabase &clients, const Reader::ContentRow &sutta);

} // namespace Notes
