/*
 * Checks scripture rows in memory against the numbering and key rules and collects every breach as
 * a readable message instead of stopping at the first. Tree rows are checked first: collection
 * range, duplicate nodes, parent pairing, then parent resolution, then cycles. The node set built
 * there is reused to check each sutta's node. The tree keys per collection are shared with the
 * sutta pass, so a sutta key that equals a node key is caught. Verses are checked only when there
 * are any.
 */
#include "DataCheck.h"

#include "scripture/TextCut.h"

#include <QHash>
#include <QSet>

namespace Data {

namespace {

using ::Scripture::kNameLength;

// The key is the two numbers written one after the other in decimal, e.g. collection 1 node 23
// gives "123".
QString nodeKey(int nik, int nit) {
    return QString::number(nik) + QString::number(nit);
}

QString describe(const TreeRow &r) {
    return QStringLiteral("NIKAYA_TREE row (ID_NIK %1, ID_NIT %2, \"%3\")").arg(r.idNik).arg(r.idNit).arg(r.namePal);
}

QString describe(const SuttaRow &r) {
    return QStringLiteral("NIKAYA_CONTENT row ID_NIC %1 (ID_NIK %2, \"%3\")").arg(r.idNic).arg(r.idNik).arg(r.namePal);
}

} // namespace

// This never throws and never stops early. An empty ScriptureRows yields no problems, because the
// verse count is checked only when verses exist.
QStringList checkScripture(const ScriptureRows &data) {
    QStringList problems;

    // Tree keys per collection: key -> description of the row that owns it.
    QHash<int, QHash<QString, QString>> keys;
    // The set is filled during the first pass, so the parent checks below need this complete set
    // and have to run in a second pass.
    QSet<QPair<int, int>> nodes;
    for (const TreeRow &r : data.tree) {
        if (r.idNik < 1 || r.idNik > 5)
            problems << describe(r) + QStringLiteral(": collection must be 1 to 5");
        if (nodes.contains({r.idNik, r.idNit}))
            problems << describe(r) + QStringLiteral(": node number used twice in the collection");
        nodes.insert({r.idNik, r.idNit});
        // Only a half-set parent is reported here. A row with both parts empty is top-level.
        if (r.parentNik.has_value() != r.parentNit.has_value())
            problems << describe(r) +
                            QStringLiteral(": parent collection and parent node must both be set or both be empty");
        // Within one collection node keys share the prefix, so distinct node numbers give distinct keys.
        keys[r.idNik].insert(nodeKey(r.idNik, r.idNit), describe(r));
    }
    for (const TreeRow &r : data.tree) {
        if (!r.parentNik || !r.parentNit)
            continue;
        // Only the first failing rule is reported for each row, in the order collection,
        // existence, self.
        if (*r.parentNik != r.idNik)
            problems << describe(r) + QStringLiteral(": parent lies in another collection");
        else if (!nodes.contains({*r.parentNik, *r.parentNit}))
            problems << describe(r) + QStringLiteral(": parent node %1 does not exist").arg(*r.parentNit);
        else if (*r.parentNit == r.idNit)
            problems << describe(r) + QStringLiteral(": node is its own parent");
        // A parent key equal to "-1" would also mark a top-level row; integers cannot concatenate to it.
    }
    // Cycles: follow parents; a chain longer than the node count loops.
    QHash<QPair<int, int>, QPair<int, int>> parentOf;
    for (const TreeRow &r : data.tree)
        if (r.parentNik && r.parentNit)
            parentOf.insert({r.idNik, r.idNit}, {*r.parentNik, *r.parentNit});
    // From each node the parent chain is followed. A chain without a loop has fewer steps than
    // there are rows. For example, with rows A→B and B→A the steps reach 3, which is more than the
    // 2 rows, so both are reported. A node whose chain runs into a loop is reported as well.
    for (const TreeRow &r : data.tree) {
        QPair<int, int> at{r.idNik, r.idNit};
        int steps = 0;
        while (parentOf.contains(at) && steps <= data.tree.size()) {
            at = parentOf.value(at);
            ++steps;
        }
        if (steps > data.tree.size())
            problems << describe(r) + QStringLiteral(": its parents form a cycle");
    }

    QSet<int> idNics;
    QHash<QString, int> uidOwner;
    QHash<QString, int> referenceOwner;
    for (const SuttaRow &r : data.suttas) {
        for (const QString &uid : r.uids) {
            if (uid.isEmpty() || uid.size() > kMaxUidLength)
                problems << describe(r) + QStringLiteral(": text id \"%1\" is empty or longer than %2 characters")
                                              .arg(uid)
                                              .arg(kMaxUidLength);
            else if (uidOwner.contains(uid))
                problems << describe(r) + QStringLiteral(": text id \"%1\" already belongs to ID_NIC %2")
                                              .arg(uid)
                                              .arg(uidOwner.value(uid));
            // The first owner is overwritten, so a third use of a text id names the second row as
            // its owner.
            uidOwner.insert(uid, r.idNic);
        }
        for (const QString &ref : r.references) {
            if (ref.isEmpty() || ref.size() > kMaxUidLength)
                problems << describe(r) + QStringLiteral(": reference \"%1\" is empty or longer than %2 characters")
                                              .arg(ref)
                                              .arg(kMaxUidLength);
            else if (referenceOwner.contains(ref))
                problems << describe(r) + QStringLiteral(": reference \"%1\" already leads to ID_NIC %2")
                                              .arg(ref)
                                              .arg(referenceOwner.value(ref));
            referenceOwner.insert(ref, r.idNic);
        }
        // The sutta checks do not stop at the first breach, so one row can produce several
        // messages.
        if (r.idNic < 1 || r.idNic > kMaxIdNic)
            problems << describe(r) + QStringLiteral(": ID_NIC must be 1 to %1").arg(kMaxIdNic);
        if (idNics.contains(r.idNic))
            problems << describe(r) + QStringLiteral(": ID_NIC used twice");
        idNics.insert(r.idNic);
        if (r.idNik < 1 || r.idNik > 5)
            problems << describe(r) + QStringLiteral(": collection must be 1 to 5");
        if (!nodes.contains({r.idNik, r.idNit}))
            problems << describe(r) +
                            QStringLiteral(": its node %1 does not exist in collection %2").arg(r.idNit).arg(r.idNik);
        if (r.nameVie.size() > kNameLength || r.namePal.size() > kNameLength || r.nameEng.size() > kNameLength)
            problems << describe(r) + QStringLiteral(": a name is longer than %1 characters").arg(kNameLength);
        // A sutta key is its ID_NIC followed by its node key. Sutta 1 under node (1, 123) gives
        // "11123", which is the same as the key of node (1, 1123). This check reports that clash.
        const QString key = QString::number(r.idNic) + nodeKey(r.idNik, r.idNit);
        auto &inCollection = keys[r.idNik];
        if (inCollection.contains(key))
            problems << describe(r) + QStringLiteral(": tree key %1 already belongs to %2").arg(key, inCollection[key]);
        inCollection.insert(key, describe(r));
    }
    // Tree names are checked last, so their messages follow every sutta message.
    for (const TreeRow &r : data.tree)
        if (r.nameVie.size() > kNameLength || r.namePal.size() > kNameLength || r.nameEng.size() > kNameLength)
            problems << describe(r) + QStringLiteral(": a name is longer than %1 characters").arg(kNameLength);

    if (!data.verses.isEmpty()) {
        QSet<int> numbers;
        for (const VerseRow &v : data.verses) {
            if (v.noPhc < 1 || v.noPhc > kVerseCount)
                problems << QStringLiteral("PHAP_CU row NO_PHC %1: verse numbers run from 1 to %2")
                                .arg(v.noPhc)
                                .arg(kVerseCount);
            if (numbers.contains(v.noPhc))
                problems << QStringLiteral("PHAP_CU row NO_PHC %1: verse number used twice").arg(v.noPhc);
            numbers.insert(v.noPhc);
        }
        // The count is of distinct numbers, including ones out of range. For example, verses
        // 1..422 plus a duplicate 5 give 422 and are reported.
        if (numbers.size() != kVerseCount)
            problems << QStringLiteral("PHAP_CU: %1 verses given, %2 expected").arg(numbers.size()).arg(kVerseCount);
    }
    return problems;
}

} // namespace Data
