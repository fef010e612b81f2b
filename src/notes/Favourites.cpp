/*
 * Maps favourite flags and second-translation information to tree markers, and flips a sutta's
 * favourite flag in the user database. FavouriteMarkers::reload fills a map from sutta number to
 * flag once per tree load, and calcFields then passes each row through favMarker. toggleFavourite
 * flips FAVOURITE_SUT on a row it finds and posts it, or inserts a missing row already set to 1.
 */
#include "Favourites.h"

#include "NotesDatabase.h"
#include "app/Logging.h"
#include "scripture/TextCut.h"

namespace Notes {

int favMarker(int favouriteSut, int hasOtherContent) {
    // Examples: (1, 1) gives 2 and (0, 1) gives 3. Every other pair returns favouriteSut
    // unchanged, so (1, 0) gives 1.
    if (hasOtherContent == 1) {
        if (favouriteSut == 1)
            return 2;
        if (favouriteSut == 0)
            return 3;
    }
    return favouriteSut;
}

bool FavouriteMarkers::reload() {
    // Cleared before any check, so a failed reload leaves no stale markers behind.
    m_flags.clear();
    m_ok = false;
    if (!m_clients || !m_clients->vIsOKClients)
        return false;
    try {
        m_flags = m_clients->favouriteFlags();
        m_ok = true;
    } catch (const Fb::Error &e) {
        // The tree loads all the same, without markers.
        qCWarning(lcCore) << "Favourite markers could not be read:" << e.message();
    }
    return m_ok;
}

void FavouriteMarkers::calcFields(int idNic, int hasOtherContent, int &favSutta) const {
    // A sutta missing from the map counts as flag 0, so a sutta that has only a second translation
    // still gets marker 3.
    if (m_ok)
        favSutta = favMarker(m_flags.value(idNic, 0), hasOtherContent);
}

int toggleFavourite(NotesDatabase &clients, const Reader::ContentRow &sutta) {
    if (!sutta.valid)
        return -1;
    FavSuttaRow row = clients.qryFavSuttaLocate(sutta.idNic);
    if (!row.found) {
        // The user database should list every sutta; one it misses is added, already marked.
        row.found = true;
        row.nikSut = sutta.idNik;
        row.nicSut = sutta.idNic;
        // The names are cut to kNameLength before they are stored.
        row.nameVie = Scripture::cutAtCharacter(sutta.nameVie, Scripture::kNameLength);
        row.namePal = Scripture::cutAtCharacter(sutta.namePal, Scripture::kNameLength);
        row.nameEng = Scripture::cutAtCharacter(sutta.nameEng, Scripture::kNameLength);
        row.favouriteSut = 1;
        clients.qryFavSuttaInsert(row);
        return row.favouriteSut;
    }
    // The row's old keys go with the post, so it can address the row as it was found.
    const int oldNik = row.nikSut;
    const int oldNic = row.nicSut;
    // 1 becomes 0; any other value becomes 1.
    row.favouriteSut = row.favouriteSut == 1 ? 0 : 1;
    clients.qryFavSuttaPost(row, oldNik, oldNic);
    return row.favouriteSut;
}

} // namespace Notes
