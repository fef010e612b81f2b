/*
 * Generates a sample scripture, dictionary and set of inflected forms for the data tool, built
 * from constant tables with no outside input. sampleScripture walks five collections. For each, it
 * numbers book and chapter tree rows from 1001 and fills each chapter with up to ten suttas, whose
 * names and HTML pages are put together from kWords by arithmetic on the sutta id. It then adds
 * two appendix rows and the Dhammapada verses. sampleDictionary crosses eighteen senses with six
 * language pairs and adds entries that test the word list, and sampleInflections lists forms with
 * ranks. Each function builds its result afresh, so they need no order of calls.
 */
#include "SampleData.h"

#include <QStringList>

namespace Data {

namespace {

// One concept in three languages; every generated title, chapter name and verse picks two or three
// of these by an index taken modulo kWordCount.
struct Word {
    const char *pali;
    const char *vie;
    const char *eng;
};

// Name parts for the generated sutta titles.
const Word kWords[] = {
    {"Dhamma", "Pháp", "the Teaching"},
    {"Sīla", "Giới", "Virtue"},
    {"Samādhi", "Định", "Stillness"},
    {"Paññā", "Tuệ", "Wisdom"},
    {"Mettā", "Từ Tâm", "Kindness"},
    {"Karuṇā", "Bi Mẫn", "Compassion"},
    {"Muditā", "Hỷ", "Gladness"},
    {"Upekkhā", "Xả", "Equanimity"},
    {"Sati", "Niệm", "Mindfulness"},
    {"Vīriya", "Tinh Tấn", "Energy"},
    {"Saddhā", "Tín", "Faith"},
    {"Dāna", "Bố Thí", "Giving"},
    {"Khanti", "Nhẫn Nại", "Patience"},
    {"Sacca", "Chân Thật", "Truth"},
    {"Magga", "Đạo Lộ", "the Path"},
    {"Dukkha", "Khổ", "Suffering"},
    {"Anicca", "Vô Thường", "Impermanence"},
    {"Khandha", "Uẩn", "the Heaps"},
    {"Jhāna", "Thiền", "Absorption"},
    {"Bodhi", "Giác Ngộ", "Awakening"},
    {"Gāma", "Làng", "the Village"},
    {"Vana", "Rừng", "the Forest"},
    {"Nadī", "Sông", "the River"},
    {"Pabbata", "Núi", "the Mountain"},
    {"Dīpa", "Ngọn Đèn", "the Lamp"},
    {"Rukkha", "Cây", "the Tree"},
    {"Canda", "Trăng", "the Moon"},
    {"Megha", "Mây", "the Cloud"},
    {"Nāvā", "Thuyền", "the Boat"},
    {"Setu", "Cầu", "the Bridge"},
    {"Ratana", "Ngọc Báu", "the Jewel"},
    {"Āloka", "Ánh Sáng", "the Light"},
};
// The table holds 32 entries, so every index below is taken modulo 32; adding or removing a word
// changes every generated name and text.
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

// The literals here are UTF-8 with Pali and Vietnamese diacritics, so they must go through
// fromUtf8 to keep those letters.
QString u(const char *s) {
    return QString::fromUtf8(s);
}

// "the Path and Energy" reads as a title once its first letter is a capital.
QString title(QString s) {
    // Only the first character changes, so "the Path and Energy" becomes "The Path and Energy" and
    // the rest keeps its case; an empty string comes back as it was.
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

// A collection's id, its names in three languages, and one sutta count per book; books may have at
// most four entries, since book names come from the four-entry tables below.
struct CollectionInfo {
    int idNik;
    const char *pali;
    const char *vie;
    const char *eng;
    QList<int> books; // suttas per book; each book is split into chapters of up to ten suttas
};

// Entry b of each table names the b-th book of a collection in that language.
const char *kBookPali[] = {"Mūla", "Majjhima", "Upari", "Pacchima"};
const char *kBookVie[] = {"Phần Đầu", "Phần Giữa", "Phần Cuối", "Phần Sau"};
const char *kBookEng[] = {"The First Part", "The Middle Part", "The Last Part", "The Later Part"};

// Wraps a heading and paragraphs in an HTML page with CRLF line ends and returns UTF-8 bytes. The
// text is inserted unescaped, so the bold tags, links and anchors in the sample paragraphs reach
// the page as markup; whiteBlock only gives the inner div a white background.
QByteArray page(const QString &heading, const QStringList &paragraphs, bool whiteBlock) {
    QString html = QStringLiteral(
        "<html>\r\n<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" /></head>\r\n"
        "<body bgcolor=\"#FFFFF0\">\r\n<font face=\"Segoe UI\">\r\n");
    html += whiteBlock ? QStringLiteral("<div style=\"background-color: #ffffff; font-size: 150%\">\r\n")
                       : QStringLiteral("<div style=\"font-size: 150%\">\r\n");
    html += QStringLiteral("<h3 align=\"center\">%1</h3>\r\n").arg(heading);
    for (const QString &p : paragraphs)
        html += QStringLiteral("<p>%1</p>\r\n").arg(p);
    html += QStringLiteral("</div>\r\n</font>\r\n</body>\r\n</html>\r\n");
    return html.toUtf8();
}

// n is the sutta's idNic, not its number within the collection, so the "(Mẫu số n)" tag shows the
// id; the bold tag splits a word so the reader meets markup inside a word.
QStringList paliText(int n, const Word &a, const Word &b) {
    return {
        QStringLiteral("Evaṃ me sutaṃ. Ekaṃ samayaṃ bhagavā %1 viharati. (Mẫu số %2)").arg(u(a.pali)).arg(n),
        QStringLiteral("Tatra kho bhagavā bhikkhū āmantesi: „<b>dham</b>maṃ vo, bhikkhave, desessāmi, %1 ca %2 ca.“")
            .arg(u(a.pali).toLower(), u(b.pali).toLower()),
        QStringLiteral("Idamavoca bhagavā. Attamanā te bhikkhū bhagavato bhāsitaṃ abhinanduṃ.")};
}

// Five paragraphs: the fourth holds an outside link and a link to the anchor "cuoi", which the
// fifth defines, so one page carries both kinds of link.
QStringList vieText(int n, const Word &a, const Word &b) {
    return {QStringLiteral("Như vầy tôi nghe. Một thời Thế Tôn trú ở khu rừng gần làng, và nói về %1. (Bài mẫu số %2)")
                .arg(u(a.vie).toLower())
                .arg(n),
            QStringLiteral("Này các Tỷ-kheo, Ta sẽ giảng cho các ông về <b>Chánh</b> Pháp, về %1 và %2. Hãy lắng nghe, "
                           "hãy khéo tác ý, Ta sẽ giảng.")
                .arg(u(a.vie).toLower(), u(b.vie).toLower()),
            QStringLiteral("Đức Thế Tôn thuyết giảng như vậy. Các Tỷ-kheo ấy hoan hỷ, tín thọ lời Thế Tôn dạy."),
            QStringLiteral("Xem thêm <a href=\"https://example.org/kinh/%1\">bản chú giải trực tuyến</a> "
                           "hoặc <a href=\"#cuoi\">phần cuối</a>.")
                .arg(n),
            QStringLiteral("<a name=\"cuoi\"></a>Hết bài kinh.")};
}

// The English page has no links, only the bold tag splitting a word.
QStringList engText(int n, const Word &a, const Word &b) {
    return {QStringLiteral("So I have heard. At one time the Buddha was staying near a village, and spoke about %1. "
                           "(Sample number %2)")
                .arg(u(a.eng).toLower())
                .arg(n),
            QStringLiteral("Mendicants, I will teach you the <b>Dham</b>ma: %1 and %2. Listen and pay close attention, "
                           "I will speak.")
                .arg(u(a.eng).toLower(), u(b.eng).toLower()),
            QStringLiteral("That is what the Buddha said. Satisfied, the mendicants were happy with what he said.")};
}

// The longest sample text, for timing a large page.
QByteArray longPage(const Word &a, const Word &b) {
    // 1500 numbered paragraphs repeating one sentence with the two words' Vietnamese names; only
    // the sutta whose idNic is 100 gets this page.
    QStringList paragraphs;
    for (int i = 1; i <= 1500; ++i)
        paragraphs << QStringLiteral(
                          "%1. Này các Tỷ-kheo, vị ấy sống quán %2 trên %3, nhiệt tâm, tỉnh giác, chánh niệm, "
                          "để chế ngự tham ưu ở đời. Đây là con đường độc nhất đưa đến thanh tịnh.")
                          .arg(i)
                          .arg(u(a.vie).toLower(), u(b.vie).toLower());
    return page(QStringLiteral("Kinh Dài Mẫu"), paragraphs, false);
}

// Ids of our own texts, told apart from any imported text's.
QString sampleUid(int idNik, int number) {
    // idNik must be 0 to 5, the table's six entries; for example (2, 10) gives "sample:mn10".
    static const char *codes[] = {"", "dn", "mn", "an", "sn", "kn"};
    return QStringLiteral("sample:%1%2").arg(QLatin1String(codes[idNik])).arg(number);
}

// A few citations of our own texts, for the search's references: one text per row, a row that holds a range,
// and the two-number forms.
QStringList sampleReferences(int idNik, int number) {
    struct Ref {
        int idNik;
        int number;
        const char *refs;
    };
    // Found by a linear scan on (idNik, number); a match yields a one-item list holding the whole
    // citation text, e.g. (3, 14) gives {"an4.10"}, and every other sutta gets an empty list.
    static const Ref refs[] = {
        {1, 1, "dn1"},      {1, 16, "dn16"},       {2, 10, "mn10"},    {2, 118, "mn118"},
        {3, 1, "an1.1-10"}, {3, 14, "an4.10"},     {4, 11, "sn56.11"}, {4, 12, "sn56.12-20"},
        {5, 1, "dhp1-20"},  {5, 10, "dhp179-196"}, {5, 45, "snp1.8"},
    };
    for (const Ref &r : refs)
        if (r.idNik == idNik && r.number == number)
            return {QString::fromLatin1(r.refs)};
    return {};
}

} // namespace

// Fills tree rows, suttas and verses in one pass, tree rows always before the suttas that point at
// them, so a reader of data.tree sees each parent before its children.
ScriptureRows sampleScripture() {
    const QList<CollectionInfo> collections = {
        {1, "Dīgha Nikāya", "Trường Bộ Kinh", "Long Discourses", {13, 10, 11}},
        {2, "Majjhima Nikāya", "Trung Bộ Kinh", "Middle Discourses", {50, 50, 52}},
        {3, "Aṅguttara Nikāya", "Tăng Chi Bộ Kinh", "Numbered Discourses", {20, 15}},
        {4, "Saṃyutta Nikāya", "Tương Ưng Bộ Kinh", "Linked Discourses", {40, 36}},
        {5, "Khuddaka Nikāya", "Tiểu Bộ Kinh", "Minor Collection", {40, 40, 39}},
    };

    ScriptureRows data;
    for (const CollectionInfo &c : collections) {
        // Tree ids restart at 1001 for each collection, so a tree row is known by idNik with
        // idNit, not by idNit alone.
        int nextNode = 1000;
        // Sutta ids start at the first value of the pair randomStartRange returns for the
        // collection and run on without a gap through all its books and chapters, while number
        // restarts at 1 per collection.
        int idNic = randomStartRange(c.idNik).first;
        int number = 1;
        for (int b = 0; b < c.books.size(); ++b) {
            TreeRow book;
            book.idNik = c.idNik;
            book.idNit = ++nextNode;
            book.namePal = QStringLiteral("%1 %2").arg(u(kBookPali[b]), u(c.pali));
            book.nameVie = QStringLiteral("%1 %2").arg(u(c.vie), u(kBookVie[b]));
            book.nameEng = QStringLiteral("%1, %2").arg(u(c.eng), u(kBookEng[b]));
            data.tree << book;
            int left = c.books[b];
            int chapter = 0;
            // Cuts the book into chapters of ten, with the last one holding the rest: a book of 13
            // gives chapters of 10 and 3, and one of 52 gives five of 10 and one of 2.
            while (left > 0) {
                const int size = qMin(10, left);
                left -= size;
                // The chapter's word mixes collection, book and chapter. For idNik 1, book 0 and
                // chapter 0 the index is 7, which gives "Upekkhā Vagga", "Phẩm Xả" and "The
                // Chapter on Equanimity".
                const Word &cw = kWords[(c.idNik * 7 + b * 3 + chapter) % kWordCount];
                TreeRow vagga;
                vagga.idNik = c.idNik;
                vagga.idNit = ++nextNode;
                vagga.parentNik = c.idNik;
                vagga.parentNit = book.idNit;
                vagga.namePal = QStringLiteral("%1 Vagga").arg(u(cw.pali));
                vagga.nameVie = QStringLiteral("Phẩm %1").arg(u(cw.vie));
                vagga.nameEng = QStringLiteral("The Chapter on %1").arg(u(cw.eng));
                data.tree << vagga;
                ++chapter;
                for (int s = 0; s < size; ++s, ++idNic, ++number) {
                    // Both words come from the id. For idNic 100, a is kWords[100 % 32 = 4]
                    // (Mettā) and w2 is kWords[(3 + 500) % 32 = 23] (Pabbata), giving
                    // "Mettāpabbata Sutta" and "Kinh Từ Tâm và Núi".
                    const Word &a = kWords[idNic % kWordCount];
                    const Word &w2 = kWords[(idNic / kWordCount + idNic * 5) % kWordCount];
                    SuttaRow r;
                    r.idNic = idNic;
                    r.idNik = c.idNik;
                    r.idNit = vagga.idNit;
                    r.numberNic = number;
                    r.uids = {sampleUid(c.idNik, number)};
                    r.references = sampleReferences(c.idNik, number);
                    r.namePal = QStringLiteral("%1%2 Sutta").arg(u(a.pali), u(w2.pali).toLower());
                    r.nameVie = QStringLiteral("Kinh %1 và %2").arg(u(a.vie), u(w2.vie));
                    // Leaving nameEng null here also skips the English page below, because that
                    // test is on isNull.
                    if (idNic % 7 != 3) // some suttas have no English name
                        r.nameEng = title(QStringLiteral("%1 and %2").arg(u(a.eng), u(w2.eng)));
                    // The white block alternates with the id: the Pali page has it on even ids,
                    // the Vietnamese page on odd ids, and the English page on multiples of three.
                    r.contentPal = page(r.namePal, paliText(idNic, a, w2), idNic % 2 == 0);
                    r.contentVie = page(r.nameVie, vieText(idNic, a, w2), idNic % 2 == 1);
                    if (!r.nameEng.isNull())
                        r.contentEng = page(r.nameEng, engText(idNic, a, w2), idNic % 3 == 0);
                    // Some texts are missing in one language: stored null or stored empty.
                    if (idNic % 11 == 4)
                        r.contentEng = QByteArray();
                    // QByteArray("") is empty but not null, unlike QByteArray(), so stored-empty
                    // and stored-null texts both occur. The tests are independent: id 4 loses its
                    // English page, id 6 keeps an empty Vietnamese one.
                    if (idNic % 13 == 6)
                        r.contentVie = QByteArray("");
                    if (idNic % 17 == 9)
                        r.contentPal = QByteArray();
                    // Ids ending in 5 also get a second Vietnamese translation on a page of its
                    // own.
                    if (idNic % 10 == 5)
                        r.contentVieOther =
                            page(r.nameVie + QStringLiteral(" (bản dịch khác)"),
                                 {QStringLiteral("Tôi nghe như vầy. Một thuở nọ Đức Phật ngụ tại khu rừng, dạy về %1.")
                                      .arg(u(a.vie).toLower()),
                                  QStringLiteral("Bản dịch thứ hai này dùng lời văn khác cho cùng bài kinh số %1.")
                                      .arg(idNic)},
                                 false);
                    // This runs after the empty-text tests, so id 100 always ends with the long
                    // page whatever they set.
                    if (idNic == 100)
                        r.contentVie = longPage(a, w2);
                    data.suttas << r;
                }
            }
        }
        // A late addition beyond the random-start ranges, in a nested chapter of its own.
        if (c.idNik == 5) {
            TreeRow extra;
            extra.idNik = 5;
            extra.idNit = ++nextNode;
            extra.parentNik = 5;
            // In collection 5, 1003 is the second chapter of the first book: book 1001, then
            // chapters 1002 and 1003 for suttas 1 to 20. The appendix thus nests under a chapter,
            // and its own idNit comes out as 1016, the next node after the last book's chapters.
            extra.parentNit = 1003;
            extra.namePal = QStringLiteral("Parivāra Vagga");
            extra.nameVie = QStringLiteral("Phẩm Phụ Lục");
            extra.nameEng = QStringLiteral("The Appendix");
            data.tree << extra;
            for (int i = 0; i < 2; ++i) {
                const Word &a = kWords[(20 + i) % kWordCount];
                SuttaRow r;
                // Ids count on from kFirstFreeIdNic and numbers run 120 and 121. These rows get no
                // references and use one word for both slots of each text.
                r.idNic = kFirstFreeIdNic + i;
                r.idNik = 5;
                r.idNit = extra.idNit;
                r.numberNic = 120 + i;
                r.uids = {sampleUid(5, r.numberNic)};
                r.namePal = QStringLiteral("%1 Gāthā").arg(u(a.pali));
                r.nameVie = QStringLiteral("Kệ %1").arg(u(a.vie));
                r.nameEng = QStringLiteral("Verses on %1").arg(u(a.eng));
                r.contentPal = page(r.namePal, paliText(r.idNic, a, a), false);
                r.contentVie = page(r.nameVie, vieText(r.idNic, a, a), false);
                r.contentEng = page(r.nameEng, engText(r.idNic, a, a), false);
                data.suttas << r;
            }
        }
    }

    // Dhammapada: 423 verses in 26 chapters of the traditional sizes.
    const int sizes[26] = {20, 12, 11, 16, 16, 14, 10, 16, 13, 17, 11, 10, 12,
                           18, 12, 12, 14, 21, 17, 17, 16, 14, 14, 26, 23, 41};
    const char *chapters[26][3] = {
        {"Phẩm Song Yếu", "Yamakavagga", "Pairs"},
        {"Phẩm Không Phóng Dật", "Appamādavagga", "Heedfulness"},
        {"Phẩm Tâm", "Cittavagga", "The Mind"},
        {"Phẩm Hoa", "Pupphavagga", "Flowers"},
        {"Phẩm Ngu", "Bālavagga", "The Fool"},
        {"Phẩm Hiền Trí", "Paṇḍitavagga", "The Wise"},
        {"Phẩm A-la-hán", "Arahantavagga", "The Perfected"},
        {"Phẩm Ngàn", "Sahassavagga", "Thousands"},
        {"Phẩm Ác", "Pāpavagga", "Wickedness"},
        {"Phẩm Hình Phạt", "Daṇḍavagga", "The Rod"},
        {"Phẩm Già", "Jarāvagga", "Old Age"},
        {"Phẩm Tự Ngã", "Attavagga", "Oneself"},
        {"Phẩm Thế Gian", "Lokavagga", "The World"},
        {"Phẩm Phật Đà", "Buddhavagga", "The Awakened"},
        {"Phẩm An Lạc", "Sukhavagga", "Happiness"},
        {"Phẩm Hỷ Ái", "Piyavagga", "The Beloved"},
        {"Phẩm Phẫn Nộ", "Kodhavagga", "Anger"},
        {"Phẩm Cấu Uế", "Malavagga", "Stains"},
        {"Phẩm Pháp Trụ", "Dhammaṭṭhavagga", "The Just"},
        {"Phẩm Đạo", "Maggavagga", "The Path"},
        {"Phẩm Tạp Lục", "Pakiṇṇakavagga", "Miscellaneous"},
        {"Phẩm Địa Ngục", "Nirayavagga", "Hell"},
        {"Phẩm Voi", "Nāgavagga", "The Elephant"},
        {"Phẩm Tham Ái", "Taṇhāvagga", "Craving"},
        {"Phẩm Tỳ-kheo", "Bhikkhuvagga", "The Mendicant"},
        {"Phẩm Bà-la-môn", "Brāhmaṇavagga", "The Brahmin"},
    };
    // Verse numbers run through all chapters without restarting, and noChapter counts from 1:
    // verse 21 is the first verse of chapter 2.
    int verse = 1;
    for (int ch = 0; ch < 26; ++ch) {
        for (int i = 0; i < sizes[ch]; ++i, ++verse) {
            // For verse 1, a is Sīla (index 1), b is Saddhā ((7 + 3) % 32 = 10) and the third word
            // is Khanti (index 12), so the Pali line starts "sīlañ ca saddhāñ ca".
            const Word &a = kWords[verse % kWordCount];
            const Word &b = kWords[(verse * 7 + 3) % kWordCount];
            VerseRow v;
            v.noPhc = verse;
            v.noChapter = ch + 1;
            // The three-argument arg fills %1 to %3 and leaves %4 for the chained arg, which puts
            // the verse number in the closing bracket.
            v.contentVie =
                QStringLiteral(
                    "Ai sống với %1 và %2,\nNhư %3 giữa đêm dài,\nTâm người ấy an tịnh,\nKhông sầu muộn, không "
                    "lo. (%4)")
                    .arg(u(a.vie).toLower(), u(b.vie).toLower(), u(kWords[(verse + 11) % kWordCount].vie).toLower())
                    .arg(verse);
            v.contentPali = QStringLiteral("%1ñ ca %2ñ ca,\nyo sevati sadā naro,\nso ve sukhaṃ upeti,\nna socati na "
                                           "jīyati. (%3)")
                                .arg(u(a.pali).toLower(), u(b.pali).toLower())
                                .arg(verse);
            v.contentEng =
                QStringLiteral("Whoever lives with %1 and %2,\nlike %3 in the long night,\nthat person is at peace,\n"
                               "free of sorrow, free of fear. (%4)")
                    .arg(u(a.eng).toLower(), u(b.eng).toLower(), u(kWords[(verse + 11) % kWordCount].eng).toLower())
                    .arg(verse);
            // Each chapters row is ordered Vietnamese, Pali, English, unlike the pali, vie, eng
            // order of Word.
            v.chapterVie = u(chapters[ch][0]);
            v.chapterPali = u(chapters[ch][1]);
            v.chapterEng = u(chapters[ch][2]);
            data.verses << v;
        }
    }
    return data;
}

// Each sense becomes six entries, one per language pair in each direction between Pali, Vietnamese
// and English: 18 × 6 = 108. One sub-list entry and ten headword tests follow, for 119 entries in
// all.
QList<DictEntry> sampleDictionary() {
    struct Sense {
        const char *pali;
        const char *vie;
        const char *eng;
        const char *pos;
        const char *examplePali;
        const char *exampleVie;
        const char *exampleEng;
    };
    const Sense senses[] = {
        {"dhamma", "pháp", "teaching", "m.", "dhammaṃ deseti", "thuyết pháp", "teaches the Dhamma"},
        {"sīla", "giới", "virtue", "nt.", "sīlaṃ rakkhati", "giữ giới", "keeps the precepts"},
        {"samādhi", "định", "stillness", "m.", "samādhiṃ bhāveti", "tu tập định", "develops stillness"},
        {"paññā", "tuệ", "wisdom", "f.", "paññāya passati", "thấy với trí tuệ", "sees with wisdom"},
        {"mettā", "từ", "kindness", "f.", "mettaṃ bhāveti", "tu tập tâm từ", "develops kindness"},
        {"sati", "niệm", "mindfulness", "f.", "satiṃ upaṭṭhapeti", "an trú niệm", "establishes mindfulness"},
        {"buddha", "phật", "awakened one", "m.", "buddhaṃ saraṇaṃ gacchāmi", "con xin quy y Phật",
         "I go for refuge to the Buddha"},
        {"saṅgha", "tăng", "community", "m.", "saṅghassa dānaṃ deti", "cúng dường chư Tăng", "gives to the community"},
        {"nibbāna", "niết-bàn", "quenching", "nt.", "nibbānaṃ sacchikaroti", "chứng ngộ niết-bàn",
         "realises quenching"},
        {"magga", "đạo", "path", "m.", "maggaṃ bhāveti", "tu tập con đường", "develops the path"},
        {"dukkha", "khổ", "suffering", "nt.", "dukkhaṃ pajānāti", "biết rõ khổ", "understands suffering"},
        {"anicca", "vô thường", "impermanent", "adj.", "sabbe saṅkhārā aniccā", "các hành là vô thường",
         "all conditions are impermanent"},
        {"bhikkhu", "tỳ-kheo", "mendicant", "m.", "bhikkhū āmantesi", "gọi các tỳ-kheo", "addressed the mendicants"},
        {"gāma", "làng", "village", "m.", "gāmaṃ pavisati", "đi vào làng", "enters the village"},
        {"ñāṇa", "trí", "knowledge", "nt.", "ñāṇadassanaṃ", "tri kiến", "knowledge and vision"},
        {"ṭhāna", "xứ", "place", "nt.", "ṭhānaṃ vijjati", "trường hợp này có xảy ra", "this is possible"},
        {"ākāsa", "hư không", "space", "m.", "ākāsānañcāyatanaṃ", "không vô biên xứ",
         "the dimension of infinite space"},
        {"khanti", "nhẫn nại", "patience", "f.", "khanti paramaṃ tapo", "nhẫn nại là khổ hạnh tối thượng",
         "patience is the highest austerity"},
    };
    auto entry = [](int pair, const QString &head, const QString &pos, const QString &meaning, const QString &example,
                    const QString &exampleMeaning, const QString &note) {
        DictEntry e;
        e.dictType = pair;
        e.wordName = head;
        // The multi-argument arg replaces every occurrence of a placeholder, so the meaning fills
        // both the "*" line and the "+" half of the "-" line. For dhamma in PaliEnglish the lines
        // are "@m.", "*teaching", "-dhamma+teaching", "=dhammaṃ deseti+teaches the Dhamma", "#Ghi
        // chú" and the note.
        e.content = QStringLiteral("@%1\r\n*%2\r\n-%3+%2\r\n=%4+%5\r\n#%6\r\n%7")
                        .arg(pos, meaning, head, example, exampleMeaning, QStringLiteral("Ghi chú"), note);
        return e;
    };
    QList<DictEntry> list;
    for (const Sense &s : senses) {
        const QString pali = u(s.pali), vie = u(s.vie), eng = u(s.eng), pos = u(s.pos);
        const QString note = QStringLiteral("Mục từ mẫu của Vethmora.");
        list << entry(PaliVietnamese, pali, pos, vie, u(s.examplePali), u(s.exampleVie), note);
        list << entry(PaliEnglish, pali, pos, eng, u(s.examplePali), u(s.exampleEng), note);
        // Vietnamese and English headwords get a fixed tag, "dt." or "n.", whatever pos the sense
        // has.
        list << entry(VietnamesePali, vie, QStringLiteral("dt."), pali, u(s.exampleVie), u(s.examplePali), note);
        list << entry(VietnameseEnglish, vie, QStringLiteral("dt."), eng, u(s.exampleVie), u(s.exampleEng), note);
        list << entry(EnglishPali, eng, QStringLiteral("n."), pali, u(s.exampleEng), u(s.examplePali), note);
        list << entry(EnglishVietnamese, eng, QStringLiteral("n."), vie, u(s.exampleEng), u(s.exampleVie), note);
    }
    // An entry with a sub-list under a "!" line.
    DictEntry idiom;
    idiom.dictType = PaliEnglish;
    idiom.wordName = QStringLiteral("kusala");
    // Unlike the generated entries, this one has a "!" line followed by further "-" and "=" lines,
    // and a second "*" meaning after them.
    idiom.content = QStringLiteral("@adj.\r\n*skilful, wholesome\r\n-kusala+skilful\r\n!idioms\r\n-kusalaṃ karoti\r\n"
                                   "=kusalaṃ karoti+does good\r\n*merit\r\n-kusalakamma+a good deed");
    list << idiom;
    // Headwords the word list and the look-up must tell apart: capitals, an "s" ending, a vocative that is a
    // headword of its own, and the characters a prefix search must take literally.
    auto plain = [](int pair, const QString &head, const QString &content) {
        DictEntry e;
        e.dictType = pair;
        e.wordName = head;
        e.content = content;
        return e;
    };
    // "bhikkhave" is also listed in sampleInflections as a form of bhikkhu, so looking it up finds
    // both a headword and a form.
    list << plain(PaliEnglish, QStringLiteral("bhikkhave"), QStringLiteral("@ind.\r\n*vocative\r\n-mendicants!"));
    list << plain(PaliEnglish, QStringLiteral("Buddhaghosa"),
                  QStringLiteral("@m.\r\n*proper name\r\n-the commentator Buddhaghosa"));
    list << plain(EnglishVietnamese, QStringLiteral("Buddha"), QStringLiteral("@n.\r\n*Phật\r\n-đức Phật"));
    list << plain(EnglishVietnamese, QStringLiteral("buddhas"), QStringLiteral("@n. pl.\r\n*chư Phật"));
    // Each of these pairs with a headword that would also match if "%" or "_" were read as
    // wildcards: "100% pure" with "100 years", and "snake_case" with "snakes".
    list << plain(EnglishVietnamese, QStringLiteral("100% pure"), QStringLiteral("*hoàn toàn tinh khiết"));
    list << plain(EnglishVietnamese, QStringLiteral("100 years"), QStringLiteral("*một trăm năm"));
    list << plain(EnglishVietnamese, QStringLiteral("snake_case"), QStringLiteral("*kiểu viết nối bằng gạch dưới"));
    list << plain(EnglishVietnamese, QStringLiteral("snakes"), QStringLiteral("*những con rắn"));
    // "Đà Lạt" and "đà" share a first syllable and differ only by a capital and by what follows
    // it.
    list << plain(VietnameseEnglish, QStringLiteral("Đà Lạt"), QStringLiteral("*a city in the highlands"));
    list << plain(VietnameseEnglish, QStringLiteral("đà"), QStringLiteral("*momentum"));
    return list;
}

// Fourteen rows; a form may appear more than once with different words and ranks, as "bhikkhave"
// does with bhikkhave at 1 and bhikkhu at 2.
QList<InflectionRow> sampleInflections() {
    // Forms as the texts write them ("ṁ") and as other editions do ("ṃ").
    const struct {
        const char *form;
        const char *word;
        int rank;
    } rows[] = {
        {"dhammaṁ", "dhamma", 1},      {"dhammo", "dhamma", 1},     {"dhammesu", "dhamma", 1}, {"dhammā", "dhamma", 1},
        {"bhikkhave", "bhikkhave", 1}, {"bhikkhave", "bhikkhu", 2}, {"bhikkhū", "bhikkhu", 1}, {"buddhaṃ", "buddha", 1},
        {"saṅghassa", "saṅgha", 1},    {"gāmaṁ", "gāma", 1},        {"kusalaṁ", "kusala", 1},  {"satiṁ", "sati", 1},
        {"ñāṇena", "ñāṇa", 1},         {"nibbānaṁ", "nibbāna", 1},
    };
    QList<InflectionRow> list;
    // Each row's literals are converted from UTF-8 and appended in table order as an InflectionRow
    // of form, word and rank.
    for (const auto &r : rows)
        list.append({u(r.form), u(r.word), r.rank});
    return list;
}

} // namespace Data
