#include "platform/fileio/SpecialFiles.h"
#include "skins/Skins.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSet>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

namespace {

QString realSkinFile() {
    return QStringLiteral(VETHMORA_SOURCE_DIR "/data/skins/AllSkins.skinres");
}

double luminance(const QColor &c) {
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A window with the widgets the skins' style sheets address, so their rules get parsed and used.
struct SampleWindow {
    QMainWindow window;
    SampleWindow() {
        window.menuBar()->addMenu("Menu")->addAction("Item");
        QToolBar *bar = window.addToolBar("Tools");
        bar->addAction("Tool")->setCheckable(true);
        bar->addWidget(new QLabel("Label"));
        auto *splitter = new QSplitter(&window);
        auto *tree = new QTreeWidget(splitter);
        tree->setHeaderLabels({"Name", "Number"});
        auto *tabs = new QTabWidget(splitter);
        auto *group = new QGroupBox("Group");
        auto *edit = new QLineEdit(group);
        edit->setPlaceholderText("Search");
        new QSpinBox(group);
        tabs->addTab(group, "One");
        tabs->addTab(new QWidget, "Two");
        window.setCentralWidget(splitter);
        window.statusBar()->showMessage("Ready");
        window.resize(500, 300);
        window.show();
    }
};

} // namespace

class TestSkins : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void duplicateNameFirstWins();
    void paletteDerivesDisabledText();
    void missingFile();
    void refusedFile_data();
    void refusedFile();
    void realCollection();
    void everySkinAppliesAndStaysReadable();
    void applyChangesTheApplication();
    void labelColours_data();
    void labelColours();
    void interfaceFont();
};

void TestSkins::parse_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names"); // empty: the file must fail
    QTest::addColumn<QString>("error");     // part of the message when it fails

    const QByteArray good = "; two skins\n"
                            "[skin Alpha]\n"
                            "palette.Window = #102030\n"
                            "palette.Text = #fff\n"
                            "stylesheet = QToolBar { border: none; }\n"
                            "    QMenu { color: #000000; }\n"
                            "\n"
                            "\tQLineEdit { padding: 2px; }\n"
                            "palette.Base = #80ffffff\n"
                            "[end]\n"
                            "# another comment\n"
                            "[SKIN Beta Two]\n"
                            "palette.Disabled.Text = #123456\n"
                            "[End]\n";

    QTest::newRow("good") << good << QStringList{"Alpha", "Beta Two"} << QString();
    QTest::newRow("byte order mark and CRLF")
        << QByteArray("\xEF\xBB\xBF[skin A]\r\npalette.Window = #ffffff\r\n[end]\r\n") << QStringList{"A"} << QString();
    QTest::newRow("skin without colours") << QByteArray("[skin Plain]\n[end]\n") << QStringList{"Plain"} << QString();

    QTest::newRow("empty file") << QByteArray() << QStringList() << "holds no skin";
    QTest::newRow("only comments") << QByteArray("; nothing\n\n# here\n") << QStringList() << "holds no skin";
    QTest::newRow("text outside a skin") << QByteArray("palette.Window = #ffffff\n[skin A]\n[end]\n") << QStringList()
                                         << "line 1: text outside";
    QTest::newRow("unknown key") << QByteArray("[skin A]\ncolour = #ffffff\n[end]\n") << QStringList()
                                 << "line 2: unknown key";
    QTest::newRow("no equals sign") << QByteArray("[skin A]\npalette.Window #ffffff\n[end]\n") << QStringList()
                                    << "line 2: expected key = value";
    QTest::newRow("unknown role") << QByteArray("[skin A]\npalette.Windows = #ffffff\n[end]\n") << QStringList()
                                  << "line 2: unknown palette role \"Windows\"";
    QTest::newRow("role out of range") << QByteArray("[skin A]\npalette.NColorRoles = #ffffff\n[end]\n")
                                       << QStringList() << "unknown palette role";
    QTest::newRow("unknown group") << QByteArray("[skin A]\npalette.Greyed.Text = #ffffff\n[end]\n") << QStringList()
                                   << "line 2: unknown colour group";
    QTest::newRow("named colour") << QByteArray("[skin A]\npalette.Window = white\n[end]\n") << QStringList()
                                  << "line 2: \"white\" is not a colour";
    QTest::newRow("five hex digits") << QByteArray("[skin A]\n\npalette.Window = #12345\n[end]\n") << QStringList()
                                     << "line 3: \"#12345\" is not a colour";
    QTest::newRow("no end") << QByteArray("[skin A]\npalette.Window = #ffffff\n") << QStringList()
                            << "line 1: skin \"A\" has no [end]";
    QTest::newRow("no end before the next skin")
        << QByteArray("[skin A]\n[skin B]\n[end]\n") << QStringList() << "line 1: skin \"A\" has no [end]";
    QTest::newRow("end without skin") << QByteArray("[end]\n") << QStringList() << "line 1: [end] without a skin";
    QTest::newRow("empty name") << QByteArray("[skin   ]\n[end]\n") << QStringList() << "line 1: a skin needs a name";
    QTest::newRow("unknown section") << QByteArray("[theme A]\n[end]\n") << QStringList() << "unknown section";
    QTest::newRow("unclosed header") << QByteArray("[skin A\n[end]\n") << QStringList() << "line 1";
    QTest::newRow("unbalanced style sheet")
        << QByteArray("[skin A]\nstylesheet =\n  QMenu { color: #000;\n  QToolBar { }\n[end]\n") << QStringList()
        << "line 2: unbalanced braces";
    QTest::newRow("stray closing brace") << QByteArray("[skin A]\nstylesheet = QMenu { }\n }\n[end]\n") << QStringList()
                                         << "unbalanced braces";
    QTest::newRow("braces in comments and strings")
        << QByteArray("[skin A]\nstylesheet =\n  /* { */ QLabel[text=\"}\"] { color: #000; }\n[end]\n")
        << QStringList{"A"} << QString();
    QTest::newRow("second style sheet") << QByteArray(
                                               "[skin A]\nstylesheet = QMenu { }\nstylesheet = QToolBar { }\n[end]\n")
                                        << QStringList() << "line 3: skin \"A\" has a second style sheet";
    QTest::newRow("fault after good skins")
        << QByteArray("[skin A]\n[end]\n[skin B]\npalette.Window = #zzzzzz\n[end]\n") << QStringList() << "line 4";
}

void TestSkins::parse() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("AllSkins.skinres");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    SkinManager manager;
    const bool ok = manager.load(path);
    if (names.isEmpty()) {
        QVERIFY(!ok);
        QVERIFY2(manager.errorString().contains(error), qPrintable(manager.errorString()));
        QVERIFY(manager.errorString().contains(path));
        QVERIFY(manager.names().isEmpty());
        QCOMPARE(manager.count(), 0);
        return;
    }
    QVERIFY2(ok, qPrintable(manager.errorString()));
    QVERIFY(manager.errorString().isEmpty());
    QCOMPARE(manager.names(), names);

    if (QTest::currentDataTag() == QLatin1String("good")) {
        const Skin *alpha = manager.skin("Alpha");
        QVERIFY(alpha);
        QCOMPARE(alpha->styleSheet, QString("QToolBar { border: none; }\n"
                                            "    QMenu { color: #000000; }\n"
                                            "\n"
                                            "\tQLineEdit { padding: 2px; }\n"));
        const QPalette p = alpha->palette();
        QCOMPARE(p.color(QPalette::Window), QColor("#102030"));
        QCOMPARE(p.color(QPalette::Inactive, QPalette::Window), QColor("#102030"));
        QCOMPARE(p.color(QPalette::Text), QColor("#ffffff"));
        QCOMPARE(p.color(QPalette::Base), QColor::fromRgba(0x80ffffff)); // after the style sheet ended
        QCOMPARE(manager.skin("Beta Two")->palette().color(QPalette::Disabled, QPalette::Text), QColor("#123456"));
        QVERIFY(!manager.skin("alpha")); // names are case-sensitive
    }
}

void TestSkins::duplicateNameFirstWins() {
    SkinManager manager;
    QVERIFY(manager.loadFromData("[skin A]\npalette.Window = #111111\n[end]\n"
                                 "[skin B]\n[end]\n"
                                 "[skin A]\npalette.Window = #222222\n[end]\n"
                                 "[skin C]\n[end]\n"));
    QCOMPARE(manager.names(), (QStringList{"A", "B", "C"}));
    QCOMPARE(manager.skin("A")->palette().color(QPalette::Window), QColor("#111111"));
}

void TestSkins::paletteDerivesDisabledText() {
    Skin skin;
    skin.name = "Dark";
    skin.colours = {{-1, QPalette::Window, QColor("#202020")},
                    {-1, QPalette::WindowText, QColor("#f0f0f0")},
                    {-1, QPalette::Base, QColor("#101010")},
                    {-1, QPalette::Text, QColor("#e0e0e0")}};
    const QPalette p = skin.palette();
    // Disabled text lies between the text and its background: dimmer than the text, yet not the
    // Fusion default's dark grey that would vanish on a dark window.
    for (auto [text, background] :
         {std::pair{QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base}}) {
        const QColor disabled = p.color(QPalette::Disabled, text);
        QVERIFY(disabled.lightness() < p.color(QPalette::Active, text).lightness());
        QVERIFY(disabled.lightness() > p.color(QPalette::Active, background).lightness() + 40);
    }
    QCOMPARE(p.color(QPalette::Disabled, QPalette::Base), QColor("#202020"));
}

void TestSkins::missingFile() {
    SkinManager manager;
    QVERIFY(manager.loadFromData("[skin A]\n[end]\n"));
    QCOMPARE(manager.count(), 1);
    const QString path = QDir::tempPath() + "/no-such-folder-vethmora/AllSkins.skinres";
    QVERIFY(!manager.load(path));
    QVERIFY(manager.errorString().contains(path));
    QVERIFY(manager.names().isEmpty());
    QVERIFY(!manager.apply("A"));

    QTemporaryDir dir;
    QVERIFY(!manager.load(dir.path())); // a folder is not a skin file
    QVERIFY(!manager.errorString().isEmpty());
}

// A device, a FIFO or an oversized file in place of the collection fails at once like a broken file.
void TestSkins::refusedFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("symlink to /dev/zero") << "endless";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("larger than 16 MB") << "large";
}

void TestSkins::refusedFile() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("AllSkins.skinres");
    if (kind == "large") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray comment = "; " + QByteArray(1021, 'x') + "\n";
        for (int i = 0; i < 16 * 1024; ++i)
            file.write(comment);
        file.write("[skin A]\n[end]\n");
    } else {
        if (!SpecialFiles::kAvailable)
            QSKIP("no devices or FIFOs here");
        QVERIFY(SpecialFiles::make(kind, path));
    }

    SkinManager manager;
    QVERIFY(manager.loadFromData("[skin A]\n[end]\n"));
    const SpecialFiles::Watchdog watchdog;
    QVERIFY(!manager.load(path));
    QVERIFY(manager.errorString().contains(path));
    QVERIFY(manager.names().isEmpty());
}

void TestSkins::realCollection() {
    SkinManager manager;
    QVERIFY2(manager.load(realSkinFile()), qPrintable(manager.errorString()));
    const QStringList names = manager.names();
    QVERIFY(names.size() >= 28);
    QCOMPARE(names.at(15), QString("Office2007Blue"));
    QCOMPARE(names.at(24), QString("Office2010Blue"));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());

    // Every skin gives the whole set of roles the windows rely on.
    const QList<QPalette::ColorRole> roles = {QPalette::Window,
                                              QPalette::WindowText,
                                              QPalette::Base,
                                              QPalette::AlternateBase,
                                              QPalette::Text,
                                              QPalette::Button,
                                              QPalette::ButtonText,
                                              QPalette::Highlight,
                                              QPalette::HighlightedText,
                                              QPalette::ToolTipBase,
                                              QPalette::ToolTipText,
                                              QPalette::Link,
                                              QPalette::PlaceholderText,
                                              QPalette::Mid,
                                              QPalette::Dark,
                                              QPalette::Light};
    for (const QString &name : names) {
        const Skin *skin = manager.skin(name);
        QSet<int> given;
        for (const Skin::Colour &c : skin->colours)
            if (c.group < 0)
                given.insert(c.role);
        for (QPalette::ColorRole role : roles)
            QVERIFY2(given.contains(role), qPrintable(name + " lacks a role"));
        QVERIFY2(!skin->styleSheet.trimmed().isEmpty(), qPrintable(name));
        QVERIFY2(!skin->styleSheet.contains("font"), qPrintable(name + ": fonts belong to the windows"));
    }
}

void TestSkins::everySkinAppliesAndStaysReadable() {
    SkinManager manager;
    QVERIFY2(manager.load(realSkinFile()), qPrintable(manager.errorString()));
    SampleWindow sample;
    // Qt reports a style sheet it cannot parse only as a warning, when it polishes a widget.
    QTest::failOnWarning(QRegularExpression("style ?sheet", QRegularExpression::CaseInsensitiveOption));

    const QStringList names = manager.names();
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        QVERIFY2(manager.apply(name), qPrintable(name));
        QCOMPARE(manager.currentName(), name);
        QCOMPARE(qApp->styleSheet(), manager.skin(name)->styleSheet);
        sample.window.repaint();
        QCoreApplication::processEvents();

        const QPalette p = QApplication::palette();
        QCOMPARE(p.color(QPalette::Window), manager.skin(name)->palette().color(QPalette::Window));
        QCOMPARE(sample.window.palette().color(QPalette::Window), p.color(QPalette::Window));
        const struct {
            QPalette::ColorRole text, background;
        } pairs[] = {{QPalette::WindowText, QPalette::Window},
                     {QPalette::Text, QPalette::Base},
                     {QPalette::Text, QPalette::AlternateBase},
                     {QPalette::ButtonText, QPalette::Button},
                     {QPalette::HighlightedText, QPalette::Highlight},
                     {QPalette::ToolTipText, QPalette::ToolTipBase},
                     {QPalette::Link, QPalette::Base}};
        for (const auto &pair : pairs) {
            const double ratio = contrast(p.color(pair.text), p.color(pair.background));
            QVERIFY2(ratio >= 4.5, qPrintable(QString("%1: roles %2 on %3 contrast %4")
                                                  .arg(name)
                                                  .arg(pair.text)
                                                  .arg(pair.background)
                                                  .arg(ratio)));
        }
        // Accent labels wear the label colour of the skin's number on the window colour.
        const QColor label = labelColorForSkin(i + 1);
        if (label.isValid()) {
            const double ratio = contrast(label, p.color(QPalette::Window));
            QVERIFY2(ratio >= 3.0, qPrintable(QString("%1: label colour contrast %2").arg(name).arg(ratio)));
        }
    }
}

void TestSkins::applyChangesTheApplication() {
    SkinManager manager;
    manager.restoreDefault();
    QCOMPARE(manager.currentName(), QString());
    QVERIFY(qApp->styleSheet().isEmpty());
    const QColor defaultWindow = QApplication::palette().color(QPalette::Window);
    QCOMPARE(defaultWindow, QStyleFactory::create("Fusion")->standardPalette().color(QPalette::Window));

    QWidget openBefore;
    openBefore.show();
    QVERIFY(!manager.apply("Office2010Blue")); // nothing loaded yet
    QVERIFY2(manager.load(realSkinFile()), qPrintable(manager.errorString()));
    QVERIFY(manager.apply("Office2010Blue"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor("#dfe9f5"));
    QCOMPARE(openBefore.palette().color(QPalette::Window), QColor("#dfe9f5"));
    QWidget openedAfter;
    QCOMPARE(openedAfter.palette().color(QPalette::Window), QColor("#dfe9f5"));
    QCOMPARE(QApplication::style()->name().compare("fusion", Qt::CaseInsensitive) == 0 ||
                 qApp->style()->inherits("QStyleSheetStyle"),
             true);

    // An unknown name keeps the skin on screen.
    QVERIFY(!manager.apply("NoSuchSkin"));
    QCOMPARE(manager.currentName(), QString("Office2010Blue"));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor("#dfe9f5"));

    QVERIFY(manager.apply("Darkroom"));
    QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);

    manager.restoreDefault();
    QCOMPARE(QApplication::palette().color(QPalette::Window), defaultWindow);
    QVERIFY(qApp->styleSheet().isEmpty());
}

void TestSkins::labelColours_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("colour"); // empty: none
    QTest::newRow("1") << 1 << "#557eb4";
    QTest::newRow("5") << 5 << "#ebe9ed";
    QTest::newRow("11") << 11 << "#197cd3";
    QTest::newRow("16") << 16 << "#00209d";
    QTest::newRow("25") << 25 << "#374d84";
    QTest::newRow("26") << 26 << "#ab851f";
    QTest::newRow("28") << 28 << "#00209d";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("29") << 29 << "";
    QTest::newRow("-1") << -1 << "";
}

void TestSkins::labelColours() {
    QFETCH(int, number);
    QFETCH(QString, colour);
    const QColor c = labelColorForSkin(number);
    if (colour.isEmpty())
        QVERIFY(!c.isValid());
    else
        QCOMPARE(c.name(), colour);
}

void TestSkins::interfaceFont() {
    const QFont font = ::interfaceFont();
    QCOMPARE(font.family(), QString("Segoe UI"));
    QCOMPARE(font.pointSize(), 10);
    QVERIFY(font.styleStrategy() & QFont::PreferAntialias);

    QFont plain("Tahoma", 8);
    plain.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferQuality));
    setFontAntialiased(plain);
    QVERIFY(plain.styleStrategy() & QFont::PreferAntialias);
    QVERIFY(!(plain.styleStrategy() & QFont::NoAntialias));
    QVERIFY(plain.styleStrategy() & QFont::PreferQuality); // other wishes kept
    QCOMPARE(plain.family(), QString("Tahoma"));
    QCOMPARE(plain.pointSize(), 8);

    QLabel label("x");
    QFont labelFont = label.font();
    labelFont.setStyleStrategy(QFont::NoAntialias);
    label.setFont(labelFont);
    setFontAntialiased(&label);
    QVERIFY(label.font().styleStrategy() & QFont::PreferAntialias);
}

QTEST_MAIN(TestSkins)
#include "tst_skins.moc"
