#include "SortKey.h"

#include "DataModel.h"

#include <QHash>

namespace Data {

SortLanguage headwordLanguage(int dictType) {
    switch (dictType) {
    case PaliVietnamese:
    case PaliEnglish:
        return SortLanguage::Pali;
    case VietnameseEnglish:
    case VietnameseFrench:
    case VietnamesePali:
        return SortLanguage::Vietnamese;
    default:
        return SortLanguage::Latin;
    }
}

namespace {

// A key is a primary part (one token per letter), a separator, then a secondary part (one byte per
// letter: tone or accent). Letters weigh 0x10 and up; blanks and hyphens weigh less than any letter
// so that "ba ba" sorts before "bab"; any other character weighs 0xE0 followed by its code point, so
// it sorts after every letter. The separator 0x01 is below all of them: a prefix sorts first.
constexpr char kSeparator = 0x01;
constexpr char kBlank = 0x02;
constexpr char kHyphen = 0x03;
constexpr uchar kLetterBase = 0x10;
constexpr uchar kOther = 0xE0;
constexpr int kMaxKey = 250;

struct Token {
    QByteArray primary; // 1 or 4 bytes
    char secondary = 0x02;
};

void appendOther(QList<Token> &tokens, char32_t cp) {
    Token t;
    t.primary.append(char(kOther));
    t.primary.append(char((cp >> 16) & 0xFF));
    t.primary.append(char((cp >> 8) & 0xFF));
    t.primary.append(char(cp & 0xFF));
    tokens.append(t);
}

bool isBlank(char32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0;
}
bool isHyphen(char32_t cp) {
    return cp == '-' || cp == 0x2010 || cp == 0x2011 || cp == 0x2013;
}

// Blanks and hyphens sort the same way in every language; true when cp was one of them.
bool appendSeparator(QList<Token> &tokens, char32_t cp) {
    if (isBlank(cp))
        tokens.append({QByteArray(1, kBlank)});
    else if (isHyphen(cp))
        tokens.append({QByteArray(1, kHyphen)});
    else
        return false;
    return true;
}

QByteArray assemble(const QList<Token> &tokens) {
    QByteArray primary;
    QByteArray secondary;
    for (const Token &t : tokens) {
        if (primary.size() + t.primary.size() > kMaxKey)
            return primary; // the primary part alone fills the key: cut at a token boundary
        primary += t.primary;
        secondary += t.secondary;
    }
    QByteArray key = primary;
    key += kSeparator;
    key += secondary;
    return key.left(kMaxKey);
}

// Each letter of an alphabet (a string, for letters like "kh") weighs its position in it.
QHash<QString, int> letterWeights(const QStringList &alphabet) {
    QHash<QString, int> h;
    for (int i = 0; i < alphabet.size(); ++i)
        h.insert(alphabet[i], i);
    return h;
}

// Pali: a ā i ī u ū e o k kh g gh ṅ c ch j jh ñ ṭ ṭh ḍ ḍh ṇ t th d dh n p ph b bh m y r l v s h ḷ ṃ.
QList<Token> paliTokens(const QString &word) {
    static const QStringList letters = {
        QStringLiteral("a"), QStringLiteral("ā"),  QStringLiteral("i"), QStringLiteral("ī"), QStringLiteral("u"),
        QStringLiteral("ū"), QStringLiteral("e"),  QStringLiteral("o"), QStringLiteral("k"), QStringLiteral("kh"),
        QStringLiteral("g"), QStringLiteral("gh"), QStringLiteral("ṅ"), QStringLiteral("c"), QStringLiteral("ch"),
        QStringLiteral("j"), QStringLiteral("jh"), QStringLiteral("ñ"), QStringLiteral("ṭ"), QStringLiteral("ṭh"),
        QStringLiteral("ḍ"), QStringLiteral("ḍh"), QStringLiteral("ṇ"), QStringLiteral("t"), QStringLiteral("th"),
        QStringLiteral("d"), QStringLiteral("dh"), QStringLiteral("n"), QStringLiteral("p"), QStringLiteral("ph"),
        QStringLiteral("b"), QStringLiteral("bh"), QStringLiteral("m"), QStringLiteral("y"), QStringLiteral("r"),
        QStringLiteral("l"), QStringLiteral("v"),  QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("ḷ"),
        QStringLiteral("ṃ")};
    static const QHash<QString, int> weights = letterWeights(letters);

    // Case-fold, compose, and read the older niggahita ṁ as ṃ.
    QString w = word.toCaseFolded().normalized(QString::NormalizationForm_C);
    w.replace(QChar(0x1E41), QChar(0x1E43));
    const QList<uint> cps = w.toUcs4();
    QList<Token> tokens;
    for (int i = 0; i < cps.size(); ++i) {
        const char32_t cp = cps[i];
        if (appendSeparator(tokens, cp))
            continue;
        const QString one = QString::fromUcs4(&cp, 1);
        if (i + 1 < cps.size() && cps[i + 1] == 'h') {
            const auto it = weights.constFind(one + QLatin1Char('h'));
            if (it != weights.constEnd()) {
                tokens.append({QByteArray(1, char(kLetterBase + *it))});
                ++i;
                continue;
            }
        }
        const auto it = weights.constFind(one);
        if (it != weights.constEnd())
            tokens.append({QByteArray(1, char(kLetterBase + *it))});
        else
            appendOther(tokens, cp);
    }
    return tokens;
}

// Splits a case-folded letter into its base letter and its combining marks (canonical decomposition).
// Decompositions are remembered: a dictionary asks for the same few hundred letters again and again.
void decompose(char32_t cp, char32_t &base, QList<char32_t> &marks) {
    thread_local QHash<char32_t, QList<char32_t>> cache;
    auto it = cache.constFind(cp);
    if (it == cache.constEnd()) {
        QList<char32_t> parts;
        for (const uint p : QString::fromUcs4(&cp, 1).normalized(QString::NormalizationForm_D).toUcs4())
            parts.append(p);
        if (parts.isEmpty())
            parts.append(cp);
        it = cache.insert(cp, parts);
    }
    base = it->first();
    marks = it->mid(1);
}

// Vietnamese: a ă â b c d đ e ê g h i k l m n o ô ơ p q r s t u ư v x y (with f j w z at their Latin
// places for loan words); tones level, grave, hook, tilde, acute, dot are the secondary key.
QList<Token> vietnameseTokens(const QString &word) {
    static const QStringList letters = {
        QStringLiteral("a"), QStringLiteral("ă"), QStringLiteral("â"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d"), QStringLiteral("đ"), QStringLiteral("e"), QStringLiteral("ê"), QStringLiteral("f"),
        QStringLiteral("g"), QStringLiteral("h"), QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k"),
        QStringLiteral("l"), QStringLiteral("m"), QStringLiteral("n"), QStringLiteral("o"), QStringLiteral("ô"),
        QStringLiteral("ơ"), QStringLiteral("p"), QStringLiteral("q"), QStringLiteral("r"), QStringLiteral("s"),
        QStringLiteral("t"), QStringLiteral("u"), QStringLiteral("ư"), QStringLiteral("v"), QStringLiteral("w"),
        QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    static const QHash<QString, int> weights = letterWeights(letters);

    const QList<uint> cps = word.toCaseFolded().normalized(QString::NormalizationForm_C).toUcs4();
    QList<Token> tokens;
    QList<char32_t> marks;
    for (const uint c : cps) {
        const char32_t cp = c;
        if (appendSeparator(tokens, cp))
            continue;
        char32_t base;
        decompose(cp == 0x0110 ? 0x0111 : cp, base, marks);
        QList<char32_t> letterMarks;
        int tone = 0;
        for (const char32_t m : marks) {
            switch (m) {
            case 0x0300:
                tone = 1;
                break; // grave: huyền
            case 0x0309:
                tone = 2;
                break; // hook above: hỏi
            case 0x0303:
                tone = 3;
                break; // tilde: ngã
            case 0x0301:
                tone = 4;
                break; // acute: sắc
            case 0x0323:
                tone = 5;
                break; // dot below: nặng
            default:
                letterMarks.append(m);
            }
        }
        QString letter = QString::fromUcs4(&base, 1);
        for (const char32_t m : letterMarks)
            letter += QString::fromUcs4(&m, 1);
        letter = letter.normalized(QString::NormalizationForm_C);
        const auto it = weights.constFind(letter);
        if (it != weights.constEnd()) {
            tokens.append({QByteArray(1, char(kLetterBase + *it)), char(0x02 + tone)});
        } else {
            appendOther(tokens, cp);
        }
    }
    return tokens;
}

// Latin: case-folded letters a..z, accents as the secondary key; æ œ ß count as their letters.
QList<Token> latinTokens(const QString &word) {
    QString folded = word.toCaseFolded();
    folded.replace(QChar(0x00E6), QLatin1String("ae"));
    folded.replace(QChar(0x0153), QLatin1String("oe"));
    folded.replace(QChar(0x00DF), QLatin1String("ss"));
    const QList<uint> cps = folded.normalized(QString::NormalizationForm_C).toUcs4();
    QList<Token> tokens;
    QList<char32_t> marks;
    for (const uint c : cps) {
        const char32_t cp = c;
        if (appendSeparator(tokens, cp))
            continue;
        char32_t base;
        decompose(cp, base, marks);
        if (base >= 'a' && base <= 'z') {
            // Accents in a fixed order: none first, then by the mark's code point.
            char accent = 0x02;
            if (!marks.isEmpty())
                accent = char(0x03 + (marks.first() - 0x0300) % 0x70);
            tokens.append({QByteArray(1, char(kLetterBase + (base - 'a'))), accent});
        } else if (base >= '0' && base <= '9') {
            // Digits before letters, as word lists usually show them.
            tokens.append({QByteArray(1, char(0x04 + (base - '0')))});
        } else {
            appendOther(tokens, cp);
        }
    }
    return tokens;
}

} // namespace

QByteArray sortKey(SortLanguage language, const QString &word) {
    switch (language) {
    case SortLanguage::Pali:
        return assemble(paliTokens(word));
    case SortLanguage::Vietnamese:
        return assemble(vietnameseTokens(word));
    case SortLanguage::Latin:
        break;
    }
    return assemble(latinTokens(word));
}

} // namespace Data
