#pragma once
// Citations of suttas as readers write them ("MN 10", "sn 56.11", "dhp 183") and the references each sutta
// row holds: the source's ids of its texts ("mn10", "an1.1-10", "dhp179-196"), so that a citation leads to
// the row that holds the cited text, also where small texts share a row. Window-free.
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace Scripture {

// A citation: a book of the Sutta Pitaka and one or two numbers ("sn 56.11": book "sn", 56, 11).
struct Citation {
    QString book; // lower case: "dn", "mn", "sn", "an", "kp", "dhp", "ud", "iti", "snp", ...
    int first = 0;
    int second = -1; // -1 when the citation has one number

    // As it is usually printed: "MN 10", "SN 56.11", "Dhp 183".
    QString label() const;
};

// Reads a phrase as a citation: a book code of the Sutta Pitaka in any case, blanks or a dot allowed before
// the number, and a second number after ".", ":" or ",". Nothing else may stand in the phrase. std::nullopt
// when it is no citation.
std::optional<Citation> parseCitation(const QString &phrase);

// A reference as stored: a book, an optional chapter (the "56" of "sn56.11") and a range of numbers.
struct TextReference {
    QString book;
    int chapter = -1;
    int first = 0;
    int last = 0;
};

// Reads a stored reference ("mn10", "an1.1-10", "dhp179-196", "sn12.72-81"); std::nullopt for anything else.
std::optional<TextReference> parseTextReference(const QString &reference);

class ReferenceIndex {
public:
    // Adds what a sutta row holds; a reference that does not read as one is left out.
    void add(const QString &reference, int idNic);
    bool isEmpty() const { return m_byBook.isEmpty(); }

    // The sutta row that holds the cited text, 0 when none. A citation with two numbers needs a reference with
    // that chapter; one with one number takes a reference without chapter that covers it, else the first text
    // of the chapter of that number ("sn 56" gives the row of the first text of SN 56).
    int find(const Citation &citation) const;

private:
    struct Entry {
        TextReference reference;
        int idNic = 0;
    };
    QHash<QString, QList<Entry>> m_byBook;
};

} // namespace Scripture
