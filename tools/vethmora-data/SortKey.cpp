#include "SortKey.h"

namespace Data {

SortLanguage headwordLanguage(int dictType)
{
    switch (dictType) {
    case 5:
    case 8: return SortLanguage::Pali;
    case 2:
    case 4:
    case 6: return SortLanguage::Vietnamese;
    default: return SortLanguage::Latin;
    }
}

QByteArray sortKey(SortLanguage, const QString &word)
{
    // Plain case-folded order; the language orders come with the importers.
    return word.toCaseFolded().normalized(QString::NormalizationForm_C).toUtf8().left(250);
}

}  // namespace Data
