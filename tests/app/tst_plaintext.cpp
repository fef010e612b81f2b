// Names, headwords, titles and samples from the databases, and texts from a language file, show as the text they
// are in every window: a hint, label or title holding markup shows the markup as written and reads no file it names.
// The databases here hold such names; each is reached the way the user reaches it (a hint over its cell, the label
// of the row, the window's title).
#include "../reader/ReaderTestSupport.h"
#include "DataStore.h"
#include "SampleData.h"
#include "about/AboutDialog.h"
#include "dhammapada/DhammapadaWindow.h"
#include "dictionary/DictionaryLookup.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/WordListModel.h"
#include "localization/Localization.h"
#include "notes/HighlightDataSet.h"
#include "notes/HighlightsWindow.h"
#include "notes/NotesDatabase.h"
#include "reader/CollectionTreeModel.h"
#include "reader/OtherTranslationPage.h"
#include "reader/OtherTranslationWindow.h"
#include "reader/SearchWindow.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTableView>
#include <QToolTip>
#include <QTreeView>
#include <QWindow>

#include <sys/inotify.h>
#include <unistd.h>

using namespace ReaderTest;

namespace {

// A picture in a folder of its own, and whether anything opened a file there since the last look.
class FileProbe {
public:
    // Saves a 40×40 red picture into the probe's own temporary folder before the watch starts, so
    // writing the picture is never counted as an open; the inotify watch then reports each later
    // open or read of any file in that folder.
    FileProbe() {
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(picturePath());
        // Non-blocking, so that opened() can drain the queue and return instead of waiting when no
        // event is pending.
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(m_dir.path()).constData(), IN_OPEN | IN_ACCESS);
    }
    ~FileProbe() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Needs both a working watch and the saved picture; initTestCase fails the whole run if either
    // is missing.
    bool ok() const { return m_fd >= 0 && QFile::exists(picturePath()); }
    QString picturePath() const { return m_dir.filePath(QStringLiteral("p.png")); }
    // Reads every queued event until read() fails on the empty non-blocking queue, and reports
    // whether there was at least one. Because it drains the queue, each call also resets the
    // probe: tests call it once, ignoring the result, to drop earlier events.
    bool opened() const {
        char buffer[4096];
        bool any = false;
        while (::read(m_fd, buffer, sizeof buffer) > 0)
            any = true;
        return any;
    }

private:
    QTemporaryDir m_dir;
    int m_fd = -1;
};

// One probe per process, made on first call and shared by every test and by the hostile data, so
// each piece of markup names the same watched picture.
FileProbe &probe() {
    static FileProbe p;
    return p;
}

// Markup that names the probe's picture; the length fits a headword (63 characters).
QString markup() {
    // If any widget treats this as rich text, the toolkit loads the image from the src path, and
    // the probe sees that file opened; read as plain text, nothing is loaded.
    return QStringLiteral("<img src=\"%1\"><b>x</b>").arg(probe().picturePath());
}

constexpr int kSutta = 5; // a sutta of the first collection with a second translation
// A word found only in the sentence added to the sutta's text, so a search for it yields exactly
// one result.
const QString kFound = QStringLiteral("zzmarker");

// The sutta's stored name. " [*]" is the toolkit's placeholder for a window's modified mark, so
// the title test also shows whether the name reaches the title unchanged.
QString suttaName() {
    return markup() + QStringLiteral(" [*]");
}

// The sample databases with markup in the names of a chapter, a sutta and a Dhammapada chapter, in a sentence of
// the sutta's text (as the importer stores text: escaped), in a headword of every pair, and in a highlight's title.
QString hostileDataDir() {
    // Built once per process; the made flag makes every later call return the same folder without
    // writing again.
    static QTemporaryDir dir;
    static bool made = false;
    if (made)
        return dir.path();
    made = true;
    Data::ScriptureRows rows = Data::sampleScripture();
    rows.tree[0].nameVie = markup() + QStringLiteral(" phẩm");
    for (Data::SuttaRow &s : rows.suttas)
        if (s.idNic == kSutta) {
            s.nameVie = suttaName();
            // The sentence is stored HTML-escaped, so a correct display unescapes it back to the
            // literal markup; the search test expects exactly that.
            s.contentVie.replace("</body>", "<p>" + kFound.toUtf8() + " " + markup().toHtmlEscaped().toUtf8() +
                                                " hết.</p></body>");
        }
    // Every verse row of the first verse's chapter gets the markup, so the chapter name reads the
    // same whichever of its rows supplies it.
    const int chapter = rows.verses.first().noChapter;
    for (Data::VerseRow &v : rows.verses)
        if (v.noChapter == chapter)
            v.chapterVie = markup();
    const QString folder = dir.path();
    Data::writeScripture(QDir(folder).filePath(QStringLiteral("NIKAYA.FDB")), rows);
    Data::syncClientDatabase(QDir(folder).filePath(QStringLiteral("NIKAYACLIENT.FDB")), rows);
    QList<Data::DictEntry> entries = Data::sampleDictionary();
    // The set keeps each pair type once, so one markup headword is added per pair and each
    // dictionary the window can open holds one.
    QSet<int> pairs;
    for (const Data::DictEntry &e : entries)
        pairs << e.dictType;
    for (int pair : pairs)
        entries << Data::DictEntry{pair, markup(), QStringLiteral("*x"), QString()};
    Data::writeDictionary(QDir(folder).filePath(QStringLiteral("PALIDICT.FDB")), entries, {},
                          Data::sampleInflections());
    // The skin resource file is copied beside the databases, so the data folder is complete for
    // the modules.
    QFile::copy(QStringLiteral(VETHMORA_SOURCE_DIR "/data/skins/AllSkins.skinres"),
                QDir(folder).filePath(QStringLiteral("AllSkins.skinres")));
    return folder;
}

// The hint the view shows over a cell when the mouse rests there.
QLabel *hintOver(QAbstractItemView *view, const QModelIndex &index) {
    // Hides any earlier hint, so the search below cannot return a leftover label.
    QToolTip::hideText();
    // Scrolling first keeps the cell's rectangle inside the viewport; the synthetic ToolTip help
    // event at its centre is the same event a resting mouse sends, and the view shows the hint
    // while handling it.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    // The hint is a visible top-level QLabel of window type ToolTip; nullptr means no hint
    // appeared.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *label = qobject_cast<QLabel *>(w); label && label->windowType() == Qt::ToolTip && label->isVisible())
            return label;
    return nullptr;
}

// A label shows its text as written: plain text, or text that holds nothing the toolkit reads as markup.
bool showsAsWritten(const QLabel *label) {
    // An AutoText label renders rich text when Qt::mightBeRichText says so, so only PlainText, or
    // AutoText whose text fails that check, counts as shown as written.
    return label->textFormat() == Qt::PlainText ||
           (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// The modules over the hostile data with a fresh settings folder; messages are recorded, never shown.
class HostileSession {
public:
    HostileSession() {
        // Settings go to a fresh folder per session, so no test reads or changes the user's
        // settings or another session's.
        qputenv("XDG_CONFIG_HOME", m_config.filePath("config").toUtf8());
        GlobalInterfaceLang = 0;
        GlobalFontName = QStringLiteral("Segoe UI");
        // Every message is recorded as "title|text" and answered No, so no modal box blocks a
        // test; hintsOverCells expects the record to stay empty.
        Dialogs::setHook([this](const QString &title, const QString &text) {
            messages << title + "|" + text;
            return QMessageBox::No;
        });
        // Each session works on copies: a highlight one test adds is no other test's.
        const QDir from(hostileDataDir());
        for (const QString &name : from.entryList(QDir::Files)) {
            QFile::copy(from.filePath(name), m_data.filePath(name));
            // The copies get owner read and write explicitly, so each session can write to its own
            // databases, for example inserting highlights.
            QFile::setPermissions(m_data.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        // False when the modules could not be made; every test checks it before opening a window.
        ok = Startup::createDataModules(&m_owner, m_data.path());
    }
    ~HostileSession() {
        // The window goes first, while the data modules it works on still exist, and the message
        // hook is cleared last.
        window.reset();
        Startup::destroyDataModules();
        Dialogs::setHook({});
    }
    // Replaces any earlier main window; returns nullptr if the window was never exposed, which
    // each caller verifies.
    MainWindow *openShown() {
        window.reset(Startup::createMainWindow());
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? window.get() : nullptr;
    }

    bool ok = false;
    QStringList messages;
    std::unique_ptr<MainWindow> window;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_data;
    QObject m_owner;
};

// Windows are found by object name among visible top-level widgets; nullptr if none is open.
QWidget *topLevel(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void hintsOverCells_data();
    void hintsOverCells();
    void suttaLabel();
    void otherTranslationTitle();
    void languageFileTexts();
    void messageBoxes();
};

// Builds the probe and the hostile data once, before any test, and checks that the markup fits the
// 63-character limit.
void TestPlainText::initTestCase() {
    QVERIFY(probe().ok());
    QVERIFY(!hostileDataDir().isEmpty());
    QVERIFY(markup().size() <= 63);
}

// Closes every visible window except hints, then waits 50 ms so the closes are processed before
// the next test opens its own.
void TestPlainText::cleanup() {
    QToolTip::hideText();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isWindow() && w->isVisible() && w->windowType() != Qt::ToolTip)
            w->close();
    QTest::qWait(50);
}

// Each row names one window; hintsOverCells branches on this string to reach that window's cell.
void TestPlainText::hintsOverCells_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("tree") << "tree";
    QTest::newRow("search results") << "search";
    QTest::newRow("dictionary word list") << "dictionary";
    QTest::newRow("highlights browser") << "highlights";
    QTest::newRow("Dhammapada chapters") << "dhammapada";
}

void TestPlainText::hintsOverCells() {
    QFETCH(QString, window);
    HostileSession s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    probe().opened(); // from here on

    QAbstractItemView *view = nullptr;
    QModelIndex index;
    // Most windows show the markup alone; the tree and search branches replace the expected text.
    QString expected = markup();
    if (window == "tree") {
        QVERIFY(w->treePane()->LocateSutta(kSutta));
        view = w->suttaTree;
        // The tree cell is the sutta's name column in the row holding kSutta; the hint there shows
        // the full stored name.
        index = w->treePane()->treeModel()->indexOfRow(w->treePane()->treeModel()->findIdNic(kSutta),
                                                       Reader::CollectionTreeModel::ColNameVie);
        expected = suttaName();
    } else if (window == "search") {
        w->acSearchSutas->trigger();
        auto *f = qobject_cast<SearchWindow *>(topLevel(QStringLiteral("frmSearchSutas")));
        QVERIFY(f);
        f->edSearchText->setText(kFound);
        QTest::keyClick(f->edSearchText, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(f->mdSearchResult->rowCount(), 1, kTimeout);
        view = f->gSutas;
        index = f->mdSearchResult->index(0, SearchResultModel::ColSampleText);
        // The escaped sentence must come back unescaped at the start of the hint. The whole hint
        // then becomes the expected text, since the sample may hold more after it.
        expected = kFound + QLatin1Char(' ') + markup() + QStringLiteral(" hết.");
        QVERIFY2(index.data(Qt::ToolTipRole).toString().startsWith(expected),
                 qPrintable(index.data(Qt::ToolTipRole).toString()));
        expected = index.data(Qt::ToolTipRole).toString();
    } else if (window == "dictionary") {
        w->acDictionary->trigger();
        DictionaryWindow *d = DictionaryLookup::findDictionaryWindow();
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // Typing "<img" narrows the word list; the wait lasts until the first row is the markup
        // headword.
        QTest::keyClicks(d->edSearchWord, QStringLiteral("<img"));
        QTRY_VERIFY_WITH_TIMEOUT(d->qryWords->rowCount() > 0 &&
                                     d->qryWords->index(0, 0).data(Qt::DisplayRole).toString() == markup(),
                                 kTimeout);
        view = d->gWords;
        index = d->qryWords->index(0, 0);
    } else if (window == "highlights") {
        NotesDatabase *clients = Modules::notesDatabase();
        // A highlight titled with the markup is written straight into the client database before
        // the browser opens, so it is loaded with the rest; recordCount confirms it is the only
        // one.
        Fb::executeImmediate(clients->dbClientNikaya, clients->trClientNikaya,
                             QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, "
                                            "NIK_SUT, NIC_SUT) values (1, :T, :X, 1, 1, :NIC)"),
                             {{QStringLiteral("T"), markup()},
                              {QStringLiteral("X"), QByteArray("<p>passage</p>")},
                              {QStringLiteral("NIC"), kSutta}});
        w->acOrganization->trigger();
        auto *b = qobject_cast<HighlightsWindow *>(topLevel(QStringLiteral("frmFocusHighlight")));
        QVERIFY(b);
        QVERIFY(QTest::qWaitForWindowExposed(b));
        QCOMPARE(clients->highlights->recordCount(), 1);
        view = b->highlightGrid;
        index = clients->highlights->index(0, Notes::HighlightDataSet::ColTitle);
    } else if (window == "dhammapada") {
        w->acPhapCu->trigger();
        auto *p = qobject_cast<DhammapadaWindow *>(topLevel(QStringLiteral("frmPhapCu")));
        QVERIFY(p);
        QVERIFY(QTest::qWaitForWindowExposed(p));
        view = p->gChapters;
        index = p->gChapters->model()->index(0, DhammapadaWindow::ColChapterVie);
    }
    QVERIFY(view && index.isValid());
    QTest::qWait(50); // the view has painted its cells
    QLabel *hint = hintOver(view, index);
    QVERIFY(hint);
    // Checked before the text: had the hint rendered the markup, the picture would already have
    // been read.
    QVERIFY2(!probe().opened(), "the picture named in the hint was read");
    QCOMPARE(hint->text(), expected);
    QVERIFY(showsAsWritten(hint));
    QCOMPARE(s.messages, QStringList());
}

// The highlight's own title is plain here, so the markup reaches the label only through the
// sutta's name. QTRY_VERIFY waits until the label is filled, and contains allows other text around
// the name.
void TestPlainText::suttaLabel() {
    HostileSession s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    probe().opened();

    // The highlights browser names the highlight's sutta under its passage.
    NotesDatabase *clients = Modules::notesDatabase();
    Fb::executeImmediate(clients->dbClientNikaya, clients->trClientNikaya,
                         QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, "
                                        "NIK_SUT, NIC_SUT) values (1, 'title', :X, 1, 1, :NIC)"),
                         {{QStringLiteral("X"), QByteArray("<p>passage</p>")}, {QStringLiteral("NIC"), kSutta}});
    w->acOrganization->trigger();
    auto *b = qobject_cast<HighlightsWindow *>(topLevel(QStringLiteral("frmFocusHighlight")));
    QVERIFY(b);
    QVERIFY(QTest::qWaitForWindowExposed(b));
    QTRY_VERIFY(b->edSuttaName->text().contains(suttaName()));
    QTest::qWait(50);
    QVERIFY2(!probe().opened(), "the picture named in the label was read");
    QVERIFY(showsAsWritten(b->edSuttaName));
}

void TestPlainText::otherTranslationTitle() {
    // The second translation's window is titled with the sutta's name, as written.
    HostileSession s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(kSutta));
    // The action becomes enabled only after the located sutta is loaded, so triggering it earlier
    // could open nothing.
    QTRY_VERIFY(w->acOtherTranslate->isEnabled());
    w->acOtherTranslate->trigger();
    QWidget *other = topLevel(Reader::otherTranslationWindowName(kSutta));
    QVERIFY(other);
    QVERIFY(other->windowHandle());
    // The platform window's title is checked, as it stands after the toolkit has processed the
    // widget's title.
    QVERIFY2(other->windowHandle()->title().startsWith(suttaName()), qPrintable(other->windowHandle()->title()));
}

void TestPlainText::languageFileTexts() {
    // A language file's captions are text too: the about window's names show them as written.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Hostile.lng")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // All three captions of the about window's section are set to the markup.
    file.write(("LANGID=1033\nLANGNAME=Hostile\n[frmGioithieu]\n00000002=" + markup() + "\n00000003=" + markup() +
                "\n00000004=" + markup() + "\n")
                   .toUtf8());
    file.close();
    LanguageManager *manager = LanguageManager::instance();
    QCOMPARE(manager->scan(folder.path()), 1);
    QVERIFY(manager->setCurrentLanguage(1));
    probe().opened();
    {
        // The block destroys the dialog before the interface language is set back to the first
        // one.
        AboutDialog about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::qWait(50);
        QVERIFY2(!probe().opened(), "the picture named in a caption was read");
        for (QLabel *label : {about.lbVethmora, about.lbVersion, about.lbCopyright}) {
            QCOMPARE(label->text(), markup());
            QVERIFY2(showsAsWritten(label), qPrintable(label->objectName()));
        }
    }
    manager->setCurrentLanguage(0);
}

// With the hook cleared, real message boxes appear. The answer lambda, queued with a zero timer,
// runs inside the modal box's own event loop: it records the box's text and format, then clicks
// No, or Ok when there is no No.
void TestPlainText::messageBoxes() {
    // A message names what went wrong, a database's error text or a sutta's name included: shown as written.
    Dialogs::setHook({});
    QString shown;
    bool plain = false;
    auto answer = [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown = box->text();
        plain = box->textFormat() == Qt::PlainText ||
                (box->textFormat() == Qt::AutoText && !Qt::mightBeRichText(box->text()));
        QAbstractButton *button =
            box->button(QMessageBox::No) ? box->button(QMessageBox::No) : box->button(QMessageBox::Ok);
        if (button)
            button->click();
    };
    probe().opened();
    // The timer must be queued before the call, since the call does not return until the box is
    // closed.
    QTimer::singleShot(0, answer);
    Dialogs::plainMessage(markup());
    QVERIFY2(!probe().opened(), "the picture named in the message was read");
    QCOMPARE(shown, markup());
    QVERIFY(plain);
    // Cleared so the second comparison shows that the question's box set the text itself.
    shown.clear();
    QTimer::singleShot(0, answer);
    // The result is No because the lambda clicks No.
    QCOMPARE(Dialogs::question(nullptr, QStringLiteral("t"), markup()), QMessageBox::No);
    QVERIFY2(!probe().opened(), "the picture named in the question was read");
    QCOMPARE(shown, markup());
    QVERIFY(plain);
}

int main(int argc, char *argv[]) {
    // The scheme is registered before the application object is made.
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestPlainText t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_plaintext.moc"
