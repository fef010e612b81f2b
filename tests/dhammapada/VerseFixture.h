#pragma once
// A small scripture database with a handful of Dhammapada verses: 1-3 in chapter 1, 5 in chapter 2 (4 is a gap),
// 421-423 in chapter 26. Verses run over several lines; one holds text that looks like markup, one has no English.
#include "DataStore.h"
#include "dhammapada/VerseData.h"
#include "firebird/Firebird.h"
#include "scripture/Scripture.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace VerseFixture {

inline Dhammapada::Verse verse(int no, int chapter, const QString &vie, const QString &pali, const QString &eng) {
    Dhammapada::Verse v;
    v.noPhc = no;
    v.noChapter = chapter;
    v.contentVie = vie;
    v.contentPali = pali;
    v.contentEng = eng;
    switch (chapter) {
    case 1:
        v.chapterVie = QStringLiteral("Phẩm Song Yếu");
        v.chapterPali = QStringLiteral("Yamakavagga");
        v.chapterEng = QStringLiteral("Pairs");
        break;
    case 2:
        v.chapterVie = QStringLiteral("Phẩm Không Phóng Dật");
        v.chapterPali = QStringLiteral("Appamādavagga");
        v.chapterEng = QStringLiteral("Heedfulness");
        break;
    default:
        v.chapterVie = QStringLiteral("Phẩm Bà-la-môn");
        v.chapterPali = QStringLiteral("Brāhmaṇavagga");
        v.chapterEng = QStringLiteral("The Brahmin");
        break;
    }
    return v;
}

inline QList<Dhammapada::Verse> verses() {
    return {
        verse(1, 1, QStringLiteral("Ý dẫn đầu các pháp,\nÝ làm chủ, ý tạo;"),
              QStringLiteral("Manopubbaṅgamā dhammā,\nmanoseṭṭhā manomayā;"),
              QStringLiteral("Intention shapes experiences;\nintention is first.")),
        verse(2, 1, QStringLiteral("Nếu với ý thanh tịnh,\nAn lạc bước theo sau,"),
              QStringLiteral("Manasā ce pasannena,\nTato naṁ sukhamanveti,"),
              QStringLiteral("<b>If with pure intent</b>\nhappiness follows you &amp; stays")),
        verse(3, 1, QStringLiteral("Nó mắng tôi, đánh tôi,\nNó thắng tôi, cướp tôi."),
              QStringLiteral("Akkocchi maṁ avadhi maṁ,\najini maṁ ahāsi me;"), QString()),
        verse(5, 2, QStringLiteral("Với hận diệt hận thù,\nĐời này không thể có,"),
              QStringLiteral("Na hi verena verāni,\nsammantīdha kudācanaṁ;"),
              QStringLiteral("For never is hatred\nsettled by hatred;")),
        verse(421, 26, QStringLiteral("Người không có sở hữu,\nQuá, hiện, vị lai gì,"),
              QStringLiteral("Yassa pure ca pacchā ca,\nmajjhe ca natthi kiñcanaṁ;"),
              QStringLiteral("Someone who has nothing\nbefore or after or in between,")),
        verse(422, 26, QStringLiteral("Bậc trâu chúa, thù thắng,\nBậc anh hùng, đại sĩ,"),
              QStringLiteral("Usabhaṁ pavaraṁ vīraṁ,\nmahesiṁ vijitāvinaṁ;"),
              QStringLiteral("The leader of the herd, excellent, heroic,\nthe great hermit, the victor,")),
        verse(423, 26,
              QStringLiteral("Ai biết được đời trước,\nThấy thiên giới, đọa xứ,\nĐạt được sanh diệt tận,\n"
                             "Thắng trí, tự viên thành,\nBậc Mâu-ni hoàn hảo,\nMọi viên mãn thành tựu,\n"
                             "Ta gọi Bà-la-môn."),
              QStringLiteral("Pubbenivāsaṁ yo vedi,\nsaggāpāyañca passati,\nAtho jātikkhayaṁ patto,\n"
                             "abhiññāvosito muni;\nSabbavositavosānaṁ,\ntamahaṁ brūmi brāhmaṇaṁ."),
              QStringLiteral("Someone who knows their past lives, and sees heaven and places of loss,\nand has "
                             "attained the ending of rebirth,\nthat sage has perfect insight and has completed "
                             "the spiritual journey;\nthey have completed all that needs to be completed:\n"
                             "that’s who I call a brahmin.")),
    };
}

// The database written into a temporary folder and opened as the program opens its scripture.
class Database {
    QTemporaryDir m_dir; // first made, last gone: the file outlives the attachment

public:
    Database() {
        path = QDir(m_dir.path()).filePath(Scripture::kScriptureFile);
        Data::createDatabase(path, QDir(Data::sqlDir()).filePath(QStringLiteral("nikaya.sql")));
        Fb::ConnectParams params;
        params.path = path;
        params.password = Scripture::kDefaultDbPassword;
        {
            Fb::Database writer;
            writer.attach(params);
            Fb::Transaction tr(writer);
            tr.start();
            Fb::Statement st(writer, tr);
            st.prepare(QStringLiteral(
                "insert into PHAP_CU (NO_PHC, NO_CHAPTER, CONTENT_PHC, CONTENT_PHC_PALI, CONTENT_PHC_ENG, "
                "CHAPTER_PHC, CHAPTER_PHC_PALI, CHAPTER_PHC_ENG) values (:NO, :CH, :VIE, :PALI, :ENG, :CVIE, "
                ":CPALI, :CENG)"));
            for (const Dhammapada::Verse &v : verses()) {
                st.setParam(QStringLiteral("NO"), v.noPhc);
                st.setParam(QStringLiteral("CH"), v.noChapter);
                st.setParam(QStringLiteral("VIE"), v.contentVie);
                st.setParam(QStringLiteral("PALI"), v.contentPali);
                // A verse without English holds null, as an import of a missing translation may leave it.
                st.setParam(QStringLiteral("ENG"), v.contentEng.isEmpty() ? QVariant() : QVariant(v.contentEng));
                st.setParam(QStringLiteral("CVIE"), v.chapterVie);
                st.setParam(QStringLiteral("CPALI"), v.chapterPali);
                st.setParam(QStringLiteral("CENG"), v.chapterEng);
                st.execute();
            }
            tr.commit();
            writer.detach();
        }
        db.attach(params);
        tr.start();
    }

    QString path;
    Fb::Database db;
    Fb::Transaction tr{db, Fb::Transaction::Access::ReadOnly};
};

} // namespace VerseFixture
