#include "localization/Localization.h"
#include "platform/fileio/SpecialFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QByteArray utf16le(const QString &text) {
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

const QByteArray kEnglish = "; English texts of the test window\n"
                            "LANGID=1033\n"
                            "LANGNAME=English\n"
                            "\n"
                            "[frmTest]\n"
                            "00000001=&Open\n"
                            "00000002=Open a book\n"
                            "00000003=Test window\n"
                            "00000004=Name\n"
                            "99999999=A number no window registers\n";

} // namespace

class TestLocalization : public QObject {
    Q_OBJECT
private slots:
    void languageFile_data();
    void languageFile();
    void languageList();
    void refusedFileSkipped_data();
    void refusedFileSkipped();
    void retranslatesLiveWindows();
    void rejectsBadRegistrations();
    void sectionTextReadsBack();
};

// Each file is scanned alone; a file that gives an entry is made current and one text looked up.
void TestLocalization::languageFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<quint32>("languageId");
    QTest::addColumn<QString>("section");
    QTest::addColumn<quint32>("number");
    QTest::addColumn<QString>("expected"); // null: no text

    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919 + 13) % 256));
    binary.insert(100, QByteArray("\0LANGID=1033\0", 13));

    QTest::newRow("empty") << QByteArray() << false << 0u << "" << 0u << QString();
    QTest::newRow("binary garbage") << binary << false << 0u << "" << 0u << QString();
    QTest::newRow("no LANGID") << QByteArray("[frmMain]\n00000001=Open\n") << false << 0u << "" << 0u << QString();
    QTest::newRow("LANGID 0") << QByteArray("LANGID=0\n[frmMain]\n00000001=Open\n") << false << 0u << "" << 0u
                              << QString();
    QTest::newRow("LANGID of the default")
        << QByteArray("LANGID=1066\n[frmMain]\n00000001=Mở\n") << false << 0u << "" << 0u << QString();
    QTest::newRow("LANGID not a number") << QByteArray("LANGID=abc\n[frmMain]\n00000001=Open\n") << false << 0u << ""
                                         << 0u << QString();
    QTest::newRow("LANGID empty") << QByteArray("LANGID=\n[frmMain]\n00000001=Open\n") << false << 0u << "" << 0u
                                  << QString();
    QTest::newRow("LANGID only inside a window section")
        << QByteArray("[frmMain]\nLANGID=1033\n00000001=Open\n") << false << 0u << "" << 0u << QString();

    QTest::newRow("plain") << kEnglish << true << 1033u << "frmTest" << 2u << "Open a book";
    QTest::newRow("hexadecimal LANGID") << QByteArray("LANGID=0x0409\n[frmMain]\n00000001=Open\n") << true << 1033u
                                        << "frmMain" << 1u << "Open";
    QTest::newRow("header section") << QByteArray("[$LANGUAGE]\nLANGID=1036\n[frmMain]\n00000001=Ouvrir\n") << true
                                    << 1036u << "frmMain" << 1u << "Ouvrir";
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBFLANGID=1033\n[frmMain]\n00000001=Tr\xC3\xAD"
                                                         "ch \xC4\x91o\xe1\xba\xa1n\n")
                                           << true << 1033u << "frmMain" << 1u << QString::fromUtf8("Trích đoạn");
    QTest::newRow("UTF-16LE byte order mark")
        << utf16le(QString::fromUtf8("LANGID=1033\r\n[frmMain]\r\n00000001=Kinh Tương Ưng\r\n")) << true << 1033u
        << "frmMain" << 1u << QString::fromUtf8("Kinh Tương Ưng");
    QTest::newRow("CRLF line ends") << QByteArray("LANGID=1033\r\n[frmMain]\r\n00000001=Open\r\n") << true << 1033u
                                    << "frmMain" << 1u << "Open";
    QTest::newRow("escapes") << QByteArray("LANGID=1033\n[frmMain]\n00000001=One\\nTwo\\tTab \\\\n \\q\n") << true
                             << 1033u << "frmMain" << 1u << "One\nTwo\tTab \\n \\q";
    QTest::newRow("text kept as written") << QByteArray("LANGID=1033\n[frmMain]\n00000001= a = b ; not a comment \n")
                                          << true << 1033u << "frmMain" << 1u << " a = b ; not a comment ";
    QTest::newRow("empty text") << QByteArray("LANGID=1033\n[frmMain]\n00000001=\n") << true << 1033u << "frmMain" << 1u
                                << "";
    QTest::newRow("duplicate section merged, later wins")
        << QByteArray("LANGID=1033\n[frmMain]\n00000001=First\n00000002=Kept\n[frmOther]\n00000001=Other\n"
                      "[frmMain]\n00000001=Second\n")
        << true << 1033u << "frmMain" << 1u << "Second";
    QTest::newRow("duplicate section keeps earlier numbers")
        << QByteArray("LANGID=1033\n[frmMain]\n00000001=First\n00000002=Kept\n[frmMain]\n00000001=Second\n") << true
        << 1033u << "frmMain" << 2u << "Kept";
    QTest::newRow("section name case") << QByteArray("LANGID=1033\n[FRMMAIN]\n00000001=Open\n") << true << 1033u
                                       << "frmMain" << 1u << "Open";
    QTest::newRow("constants ignored") << QByteArray("LANGID=1033\n[$CONSTANTS]\n00000001=Constant\n") << true << 1033u
                                       << "$CONSTANTS" << 1u << QString();
    QTest::newRow("constants do not leak into a window")
        << QByteArray("LANGID=1033\n[frmMain]\n[$CONSTANTS]\n00000001=Constant\n") << true << 1033u << "frmMain" << 1u
        << QString();
    QTest::newRow("only eight-digit numbers")
        << QByteArray("LANGID=1033\n[frmMain]\n0000001=Seven digits\n000000001=Nine digits\nabcdefgh=Letters\n") << true
        << 1033u << "frmMain" << 1u << QString();
    QTest::newRow("comment line") << QByteArray("LANGID=1033\n[frmMain]\n  ;00000001=Commented\n") << true << 1033u
                                  << "frmMain" << 1u << QString();
    QTest::newRow("other window's section") << kEnglish << true << 1033u << "frmOther" << 1u << QString();

    const QByteArray longText(2 * 1024 * 1024, 'x');
    QTest::newRow("very long line") << QByteArray("LANGID=1033\n[frmMain]\n00000001=" + longText + "\n") << true
                                    << 1033u << "frmMain" << 1u << QString::fromLatin1(longText);
}

void TestLocalization::languageFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, listed);
    QFETCH(quint32, languageId);
    QFETCH(QString, section);
    QFETCH(quint32, number);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("Case.lng"), bytes);

    LanguageManager manager;
    manager.setDefaultLanguage(1066);
    QCOMPARE(manager.scan(dir.path()), listed ? 1 : 0);
    QCOMPARE(manager.count(), listed ? 2 : 1);
    QCOMPARE(manager.languageId(0), 1066u);
    if (!listed)
        return;
    QCOMPARE(manager.languageId(1), languageId);
    QVERIFY(manager.setCurrentLanguage(1));
    const std::optional<QString> text = manager.translation(section, number);
    if (expected.isNull()) {
        QVERIFY2(!text, qPrintable(text.value_or(QString())));
    } else {
        QVERIFY(text.has_value());
        QCOMPARE(*text, expected);
    }
}

void TestLocalization::languageList() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("b_English.lng"), "LANGID=1033\n");
    writeFile(dir.filePath("a_French.lng"), "LANGID=1036\n");
    writeFile(dir.filePath("c_Vietnamese.lng"), "LANGID=1066\n");
    writeFile(dir.filePath("d_British.LNG"), "LANGID=2057\n");
    writeFile(dir.filePath("e_Unknown.lng"), "LANGID=9999\n");
    writeFile(dir.filePath("f_Named.lng"), "LANGID=9998\nLANGNAME=Pāli\n");
    writeFile(dir.filePath("g_Broken.lng"), "LANGID=x\n");
    writeFile(dir.filePath("English.txt"), "LANGID=1033\n");
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    writeFile(dir.filePath("sub/German.lng"), "LANGID=1031\n");

    LanguageManager manager;
    QCOMPARE(manager.count(), 1);
    QCOMPARE(manager.languageName(0), QString("Vietnamese"));
    QCOMPARE(manager.scan(dir.path(), "*.lng"), 5);

    const QList<quint32> ids = {1066, 1036, 1033, 2057, 9999, 9998};
    const QStringList names = {
        "Vietnamese", "French", "English", "English (United Kingdom)", "Language 9999", QString::fromUtf8("Pāli")};
    QCOMPARE(manager.count(), ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        QCOMPARE(manager.languageId(i), ids[i]);
        QCOMPARE(manager.languageName(i), names[i]);
    }
    QVERIFY(manager.filePath(0).isEmpty());
    QVERIFY(manager.filePath(2).endsWith("b_English.lng"));
    QCOMPARE(manager.languageId(ids.size()), 0u);
    QVERIFY(manager.languageName(-1).isEmpty());

    QCOMPARE(manager.currentIndex(), 0);
    QVERIFY(!manager.setCurrentLanguage(ids.size()));
    QVERIFY(!manager.setCurrentLanguage(-1));
    QCOMPARE(manager.currentIndex(), 0);
    QVERIFY(manager.setCurrentLanguageId(1033));
    QCOMPARE(manager.currentIndex(), 2);
    QVERIFY(!manager.setCurrentLanguageId(1031));

    // A scan of a folder without language files leaves the default language alone.
    QTemporaryDir empty;
    QCOMPARE(manager.scan(empty.path()), 0);
    QCOMPARE(manager.count(), 1);
    QCOMPARE(manager.currentIndex(), 0);
    QCOMPARE(manager.scan(dir.filePath("missing")), 0);
}

// What is not a regular language file of sane size is skipped like a broken one, at once.
void TestLocalization::refusedFileSkipped_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("symlink to /dev/zero") << "endless";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("larger than 4 MB") << "large";
}

void TestLocalization::refusedFileSkipped() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("a_English.lng"), kEnglish);
    const QString bad = dir.filePath("b_French.lng");
    if (kind == "large") {
        writeFile(bad, "LANGID=1036\n[frmMain]\n00000001=" + QByteArray(4 * 1024 * 1024, 'x') + "\n");
    } else {
        if (!SpecialFiles::kAvailable)
            QSKIP("no devices or FIFOs here");
        QVERIFY(SpecialFiles::make(kind, bad));
    }

    const SpecialFiles::Watchdog watchdog;
    QVERIFY(!LanguageFile::read(bad));
    LanguageManager manager;
    QCOMPARE(manager.scan(dir.path()), 1);
    QCOMPARE(manager.languageId(1), 1033u);
}

void TestLocalization::retranslatesLiveWindows() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath("English.lng"), kEnglish);
    LanguageManager manager;
    manager.setDefaultLanguage(1066);
    QCOMPARE(manager.scan(dir.path()), 1);
    QSignalSpy changed(&manager, &LanguageManager::languageChanged);

    const QString open = QString::fromUtf8("&Mở");
    const QString openTip = QString::fromUtf8("Mở một cuốn sách");
    const QString title = QString::fromUtf8("Cửa sổ thử");
    const QString nameColumn = QString::fromUtf8("Tên");
    const QString untranslated = QString::fromUtf8("Chưa dịch");

    struct Window {
        QMainWindow window;
        QAction *acOpen;
        QTreeWidget *tree;
        QLabel *label;
        LanguageController *languageTexts;
    };
    auto makeWindow = [&](Window &w) {
        w.window.setObjectName("frmTest");
        w.window.setWindowTitle(title);
        w.acOpen = new QAction(open, &w.window);
        w.acOpen->setObjectName("acOpen");
        w.acOpen->setToolTip(openTip);
        w.tree = new QTreeWidget(&w.window);
        w.tree->setHeaderLabels({nameColumn, "ID"});
        w.label = new QLabel(untranslated, &w.window);
        w.languageTexts = new LanguageController(&w.window, &manager);
        QTreeWidget *tree = w.tree;
        QVERIFY(w.languageTexts->add(1, w.acOpen, "text"));
        QVERIFY(w.languageTexts->add(2, w.acOpen, "toolTip"));
        QVERIFY(w.languageTexts->add(3, &w.window, "windowTitle"));
        QVERIFY(w.languageTexts->add(
            4, [tree](const QString &text) { tree->headerItem()->setText(0, text); }, nameColumn, "tree.column0"));
        QVERIFY(w.languageTexts->add(5, w.label, "text"));
    };

    Window first;
    makeWindow(first);
    QCOMPARE(first.acOpen->text(), open);
    const QList<LanguageController::Property> props = first.languageTexts->properties();
    QCOMPARE(props.size(), 5);
    QCOMPARE(props[0].number, 1u);
    QCOMPARE(props[0].description, QString("acOpen.text"));
    QCOMPARE(props[3].description, QString("tree.column0"));
    QCOMPARE(props[4].number, 5u);

    QVERIFY(manager.setCurrentLanguage(1));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QCOMPARE(first.acOpen->text(), QString("&Open"));
    QCOMPARE(first.acOpen->toolTip(), QString("Open a book"));
    QCOMPARE(first.window.windowTitle(), QString("Test window"));
    QCOMPARE(first.tree->headerItem()->text(0), QString("Name"));
    QCOMPARE(first.tree->headerItem()->text(1), QString("ID"));
    QCOMPARE(first.label->text(), untranslated); // the file has no text for it

    // A window opened while English is current starts in English.
    {
        Window second;
        makeWindow(second);
        QCOMPARE(second.acOpen->text(), QString("&Open"));
        QCOMPARE(second.window.windowTitle(), QString("Test window"));
        QCOMPARE(second.tree->headerItem()->text(0), QString("Name"));
        QCOMPARE(*second.languageTexts->designedText(1), open);

        // Back to the designed language: both windows follow at once.
        QVERIFY(manager.setCurrentLanguage(0));
        QCOMPARE(changed.size(), 2);
        for (Window *w : {&first, &second}) {
            QCOMPARE(w->acOpen->text(), open);
            QCOMPARE(w->acOpen->toolTip(), openTip);
            QCOMPARE(w->window.windowTitle(), title);
            QCOMPARE(w->tree->headerItem()->text(0), nameColumn);
        }
    }

    // A closed window's controller is gone; switching must not reach it.
    QVERIFY(manager.setCurrentLanguage(1));
    QCOMPARE(first.acOpen->text(), QString("&Open"));

    // Something else set a text in between: apply() puts the current language back.
    first.acOpen->setText("Changed");
    first.languageTexts->apply();
    QCOMPARE(first.acOpen->text(), QString("&Open"));

    // The section follows the window's name.
    first.window.setObjectName("frmRenamed");
    first.languageTexts->apply();
    QCOMPARE(first.acOpen->text(), open);
    first.languageTexts->setSectionName("frmTest");
    QCOMPARE(first.acOpen->text(), QString("&Open"));

    // A rescan starts again from the designed language.
    QCOMPARE(manager.scan(dir.path()), 1);
    QCOMPARE(manager.currentIndex(), 0);
    QCOMPARE(first.acOpen->text(), open);
}

void TestLocalization::rejectsBadRegistrations() {
    LanguageManager manager;
    QWidget window;
    window.setObjectName("frmTest");
    auto *languageTexts = new LanguageController(&window, &manager);
    QLabel label("Nhãn", &window);
    QVERIFY(languageTexts->add(1, &label, "text"));
    QVERIFY(!languageTexts->add(1, &label, "toolTip"));        // number taken
    QVERIFY(!languageTexts->add(2, &label, "noSuchProperty")); // unknown property
    QVERIFY(!languageTexts->add(3, nullptr, "text"));
    QVERIFY(!languageTexts->add(4, std::function<void(const QString &)>(), "x"));
    QCOMPARE(languageTexts->properties().size(), 1);
    QVERIFY(!languageTexts->designedText(2).has_value());

    // A target destroyed before the controller is skipped.
    {
        QLabel gone("Tạm", &window);
        QVERIFY(languageTexts->add(5, &gone, "text"));
    }
    languageTexts->apply();
}

// The starting point of a translation, written by a controller, reads back as its designed texts.
void TestLocalization::sectionTextReadsBack() {
    LanguageManager manager;
    QWidget window;
    window.setObjectName("frmTest");
    auto *languageTexts = new LanguageController(&window, &manager);
    const QStringList texts = {QString::fromUtf8("Dòng một\nDòng hai"), "Tab\there", "C:\\path\\n", "  spaced  ", ""};
    for (int i = 0; i < texts.size(); ++i)
        QVERIFY(languageTexts->add(
            quint32(i + 1), [](const QString &) {}, texts[i], QString("item %1\nsecond line").arg(i)));

    const QByteArray file = "LANGID=1033\n" + languageTexts->sectionText().toUtf8();
    const LanguageFile parsed = LanguageFile::parse(file);
    QCOMPARE(parsed.languageId(), 1033u);
    QCOMPARE(parsed.textCount("frmTest"), int(texts.size()));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(parsed.text("frmTest", quint32(i + 1)).value_or("<missing>"), texts[i]);
    QVERIFY(languageTexts->sectionText().contains("\n00000003=C:\\\\path\\\\n\n"));
}

QTEST_MAIN(TestLocalization)
#include "tst_localization.moc"
