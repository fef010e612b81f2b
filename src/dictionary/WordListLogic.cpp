/*
 * Window-free helpers for the dictionary window: captions in the interface language, the search
 * text remembered for each pair, and what each key does in the search box. All captions come from
 * one eight-entry table indexed by pair code minus one, and pick chooses between its two
 * languages. RememberedTexts keeps four slots that store fills and forPairCommand reads back.
 * classifySearchKey turns a Qt key code and a keypad flag into a SearchKey.
 */
#include "WordListLogic.h"

#include "DictionaryQueries.h"

#include <Qt>

namespace Dictionary {

namespace {

// One table row per pair code: the pair's caption in each language and, for the multi-dictionary
// button, the third language that button adds.
struct PairText {
    const char *vie;
    const char *eng;
    const char *multiVie; // null: the button keeps its caption
    const char *multiEng;
};

// Indexed by pair - 1, so entry 0 is pair 1 and entry 7 is pair 8; only entries 2 and 3 (pairs 3
// and 4) have no third language.
const PairText kPairs[8] = {
    {"Anh-Việt", "English-Vietnamese", "+ Pāli", "+ Pāli"}, {"Việt-Anh", "Vietnamese-English", "+ Pāli", "+ Pāli"},
    {"Pháp-Việt", "French-Vietnamese", nullptr, nullptr},   {"Việt-Pháp", "Vietnamese-French", nullptr, nullptr},
    {"Pāli-Việt", "Pāli-Vietnamese", "+ Anh", "+ English"}, {"Việt-Pāli", "Vietnamese-Pāli", "+ Anh", "+ English"},
    {"Anh-Pāli", "English-Pāli", "+ Việt", "+ Vietnamese"}, {"Pāli-Anh", "Pāli-English", "+ Việt", "+ Vietnamese"},
};

// Any interfaceLang of 1 or more gives the English string, so 2 is English too; 0 and negative
// values give Vietnamese.
QString pick(int interfaceLang, const char *vie, const char *eng) {
    return QString::fromUtf8(interfaceLang >= 1 ? eng : vie);
}

} // namespace

QString pairCaption(int pair, int interfaceLang) {
    if (!isPairCode(pair))
        return {};
    // isPairCode is checked first so that pair - 1 always falls inside the eight-entry table.
    return pick(interfaceLang, kPairs[pair - 1].vie, kPairs[pair - 1].eng);
}

QString multiDictionaryCaption(int pair, bool multiDict, int interfaceLang) {
    // With the flag off, every pair gets the button's own name, invalid codes included.
    if (!multiDict)
        return pick(interfaceLang, "Hiển thị nhiều từ điển", "Multi Dictionary");
    if (!isPairCode(pair) || !kPairs[pair - 1].multiVie)
        return {};
    return pick(interfaceLang, kPairs[pair - 1].multiVie, kPairs[pair - 1].multiEng);
}

QString noPairCaption(int interfaceLang) {
    return pick(interfaceLang, "Từ điển", "Dictionary");
}

QString emptyListText(int interfaceLang) {
    return pick(interfaceLang, "Không có từ nào !", "No words !");
}

void RememberedTexts::store(int pair, const QString &text) {
    // Codes other than the four listed are dropped, so pairs 3, 4, 7 and 8 keep no text.
    switch (pair) {
    case EnglishVietnamese:
        vSTextEV = text;
        break;
    case VietnameseEnglish:
        vSTextVE = text;
        break;
    case PaliVietnamese:
        vSTextPV = text;
        break;
    case VietnamesePali:
        vSTextVP = text;
        break;
    default:
        break;
    }
}

QString RememberedTexts::forPairCommand(int pair) const {
    switch (pair) {
    case VietnameseEnglish:
        return vSTextVE;
    case PaliVietnamese:
        return vSTextPV;
    case VietnamesePali:
        return vSTextVP;
    default:
        // The default covers pair 1 and also every code not listed above, 3 and 4 and out-of-range
        // codes included.
        return vSTextEV;
    }
}

SearchKey classifySearchKey(int qtKey, bool keypad) {
    switch (qtKey) {
    // Arrow and page keys move the list only when they come from the main keyboard; from the
    // keypad they are ignored.
    case Qt::Key_Down:
        return keypad ? SearchKey::Ignored : SearchKey::Down;
    case Qt::Key_Up:
        return keypad ? SearchKey::Ignored : SearchKey::Up;
    case Qt::Key_PageDown:
        return keypad ? SearchKey::Ignored : SearchKey::PageDown;
    case Qt::Key_PageUp:
        return keypad ? SearchKey::Ignored : SearchKey::PageUp;
    // These keys change the search text whether or not they come from the keypad.
    case Qt::Key_Backspace:
    case Qt::Key_Space:
    case Qt::Key_Delete:
        return SearchKey::TextKey;
    default:
        break;
    }
    if (keypad)
        return SearchKey::TextKey; // digits and operators of the numeric keypad
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return SearchKey::TextKey;
    // Punctuation and letters of other keyboards: printable characters of the Latin-1 range and beyond.
    if ((qtKey >= Qt::Key_Exclam && qtKey <= Qt::Key_AsciiTilde) || (qtKey >= 0xa0 && qtKey < 0x01000000))
        return SearchKey::TextKey;
    // What is left are control codes below Qt::Key_Exclam and Qt's special keys from 0x01000000
    // up, such as Qt::Key_Escape or the function keys.
    return SearchKey::Ignored;
}

} // namespace Dictionary
