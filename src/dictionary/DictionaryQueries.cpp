#include "DictionaryQueries.h"

namespace Dictionary {

bool isPairCode(int code) {
    return Scripture::isDictionaryPair(code);
}

QString wordListSql() {
    return QStringLiteral(R"(SELECT
    e.WORD_NAME,
    e.DICT_TYPE
FROM
    SP_GET_LIST_WORDS(:A_DICT) e)");
}

QString wordListWhereClause() {
    return QStringLiteral(" (e.WORD_NAME starting with :SEARCHTEXT) or  (e.WORD_NAME starting with :SEARCHTEXT_MIXER)");
}

QString wordListSql(bool searchText) {
    if (!searchText)
        return wordListSql();
    return wordListSql() + QStringLiteral("\nWHERE") + wordListWhereClause();
}

QString wordContentSql() {
    return QStringLiteral(R"(select E.WORD_CONTENT, E.WORD_CONTENT_2
from SP_GET_WORD_CONTENT(:DICT_TYPE, :WORD_NAME, :MULTI_DICT) E)");
}

QString checkWordSql() {
    return QStringLiteral(R"(select sp.result
from sp_check_word(:TYPE_DICT, :A_WORD) sp)");
}

QString inflectedWordsSql() {
    return QStringLiteral(R"(select e.WORD_NAME
from SP_GET_INFLECTED_WORDS(:A_DICT, :A_FORM) e)");
}

QString listSearchSql() {
    return QStringLiteral("execute procedure SP_SET_LIST_SEARCH(:SEARCHTEXT, :SEARCHTEXT_MIXER)");
}

QString trimControls(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString lowerAsciiLetters(const QString &text) {
    QString out = text;
    for (QChar &c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return out;
}

SearchParams searchParams(const QString &boxText) {
    SearchParams p;
    p.trimmed = trimControls(boxText);
    if (p.trimmed.isEmpty())
        return p;
    p.searchText = lowerAsciiLetters(p.trimmed);
    // The first character (a whole code point) upper-cased as Unicode says; the rest as typed.
    const qsizetype firstLength = boxText.at(0).isHighSurrogate() && boxText.size() > 1 ? 2 : 1;
    p.mixer = boxText.left(firstLength).toUpper() + boxText.mid(firstLength);
    return p;
}

QString checkSpelling(int pair, const QString &word) {
    return pair == EnglishVietnamese ? lowerAsciiLetters(word) : word.toUpper();
}

QString inflectionKey(const QString &form) {
    QString key = trimControls(form).normalized(QString::NormalizationForm_C).toLower();
    key.replace(QChar(0x1E43), QChar(0x1E41)); // ṃ -> ṁ
    return key;
}

namespace {

// The pairs whose headwords are Pali, the current group's own first: where an inflected form is looked for.
QList<int> paliPairsFor(int currentPair) {
    switch (currentPair) {
    case PaliVietnamese:
    case VietnamesePali:
        return {PaliVietnamese, PaliEnglish};
    case EnglishPali:
    case PaliEnglish:
        return {PaliEnglish, PaliVietnamese};
    default:
        return {};
    }
}

bool inGroup(int currentPair, int pair) {
    return (currentPair + 1) / 2 == (pair + 1) / 2;
}

} // namespace

LookupChoice chooseLookup(int currentPair, const QString &text, const CheckWord &check,
                          const InflectedWords &inflected) {
    LookupChoice choice;
    choice.text = text;
    auto found = [&](int pair) { return check(pair, checkSpelling(pair, text)); };
    switch (currentPair) {
    case EnglishVietnamese:
    case VietnameseEnglish:
        if (found(EnglishVietnamese)) {
            choice.pair = EnglishVietnamese;
        } else if (!text.isEmpty() && text.right(1).toLower() == QLatin1String("s")) {
            // An English plural: the singular is taken without a further check.
            choice.text.chop(1);
            choice.pair = EnglishVietnamese;
        } else if (found(VietnameseEnglish)) {
            choice.pair = VietnameseEnglish;
        }
        return choice;
    case PaliVietnamese:
    case VietnamesePali:
        if (found(PaliVietnamese))
            choice.pair = PaliVietnamese;
        else if (found(VietnamesePali))
            choice.pair = VietnamesePali;
        break;
    case EnglishPali:
    case PaliEnglish:
        if (found(EnglishPali))
            choice.pair = EnglishPali;
        else if (found(PaliEnglish))
            choice.pair = PaliEnglish;
        break;
    default:
        return choice;
    }
    if (choice.pair != 0 || text.isEmpty())
        return choice;
    // No headword in the group: the words of a sutta are inflected, their headwords are stems. The group's own
    // Pali pair is asked first, then the other one, where the word may also be a headword as it stands.
    for (int pair : paliPairsFor(currentPair)) {
        if (!inGroup(currentPair, pair) && found(pair)) {
            choice.pair = pair;
            return choice;
        }
        const QStringList stems = inflected ? inflected(pair, text) : QStringList();
        if (!stems.isEmpty()) {
            choice.pair = pair;
            choice.stems = stems;
            return choice;
        }
    }
    return choice;
}

void setListSearch(Fb::Database &db, Fb::Transaction &tr, const SearchParams &params) {
    // A text longer than a headword matches nothing; the list walks the pair then, as it does without texts.
    const bool usable = !params.trimmed.isEmpty() && params.searchText.size() <= kMaxHeadwordLength &&
                        params.mixer.size() <= kMaxHeadwordLength;
    Fb::Statement st(db, tr);
    st.prepare(listSearchSql());
    st.setParam(QStringLiteral("SEARCHTEXT"), usable ? params.searchText : QString());
    st.setParam(QStringLiteral("SEARCHTEXT_MIXER"), usable ? params.mixer : QString());
    st.execute();
}

bool checkWord(Fb::Database &db, Fb::Transaction &tr, int pair, const QString &spelledWord) {
    if (spelledWord.size() > kMaxHeadwordLength)
        return false;
    Fb::Statement st(db, tr);
    st.prepare(checkWordSql());
    st.setParam(QStringLiteral("TYPE_DICT"), pair);
    st.setParam(QStringLiteral("A_WORD"), spelledWord);
    st.execute();
    const bool found = st.fetch() && !st.isNull(0) && st.value(0).toLongLong() == 1;
    st.close();
    return found;
}

QString wordContent(Fb::Database &db, Fb::Transaction &tr, int pair, const QString &wordName, bool multiDict) {
    if (wordName.isEmpty() || wordName.size() > kMaxHeadwordLength)
        return {};
    Fb::Statement st(db, tr);
    st.prepare(wordContentSql());
    st.setParam(QStringLiteral("DICT_TYPE"), pair);
    st.setParam(QStringLiteral("WORD_NAME"), wordName);
    st.setParam(QStringLiteral("MULTI_DICT"), multiDict ? 1 : 0);
    st.execute();
    const QString content = st.fetch() ? st.asString(QStringLiteral("WORD_CONTENT")) : QString();
    st.close();
    return content;
}

QStringList inflectedWords(Fb::Database &db, Fb::Transaction &tr, int pair, const QString &form) {
    const QString key = inflectionKey(form);
    if (key.isEmpty() || key.size() > kMaxHeadwordLength)
        return {};
    Fb::Statement st(db, tr);
    st.prepare(inflectedWordsSql());
    st.setParam(QStringLiteral("A_DICT"), pair);
    st.setParam(QStringLiteral("A_FORM"), key);
    st.execute();
    QStringList words;
    while (st.fetch())
        words << st.asString(QStringLiteral("WORD_NAME"));
    return words;
}

} // namespace Dictionary
