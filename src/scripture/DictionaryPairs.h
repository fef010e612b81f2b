#pragma once
// The pairs of the dictionary database and its longest headword, as the program reads them and the data tool
// writes them. Qt Core only.

namespace Scripture {

// Pair codes (DICT_TYPE): headword language first, explanation language second.
enum DictionaryPair {
    EnglishVietnamese = 1,
    VietnameseEnglish = 2,
    FrenchVietnamese = 3,
    VietnameseFrench = 4,
    PaliVietnamese = 5,
    VietnamesePali = 6,
    EnglishPali = 7,
    PaliEnglish = 8,
};

constexpr bool isDictionaryPair(int code) {
    return code >= EnglishVietnamese && code <= PaliEnglish;
}

// The longest headword (WORD_NAME, and an inflected form's key) the database holds, in characters.
constexpr int kMaxHeadwordLength = 63;

} // namespace Scripture
