// The about window and the help commands: the window's contents, links in its page handed to the browser,
// no reload, the update link and its setting, the user guide beside the executable, the main window's three
// commands, and the English language file covering this and the other two new windows.
#include "about/AboutDialog.h"
#include "about/AboutLinks.h"
#include "app/OptionsDialog.h"
#include "localization/Localization.h"
#include "reader/OtherTranslationWindow.h"
#include "reader/ReaderTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace ReaderTest;

namespace {

// Pumps the event loop in 10 ms steps until the callback fills the result or kTimeout passes,
// giving an invalid QVariant on timeout. The callback holds the shared_ptr, so a late reply writes
// into live storage, not into a finished frame.
QVariant eval(HtmlView *view, const QString &script) {
    auto result = std::make_shared<std::optional<QVariant>>();
    view->runScript(script, [result](const QVariant &v) { *result = v; });
    QElapsedTimer t;
    t.start();
    while (!result->has_value() && t.elapsed() < kTimeout)
        QTest::qWait(10);
    return result->value_or(QVariant());
}

// Centre of the first link to href in the page, in the engine view's coordinates.
QPoint linkCentre(HtmlView *view, const QString &href) {
    // Scrolls the link into view first so its first client rectangle lies in the viewport, then
    // returns that rectangle's centre in CSS pixels, or null when no link has that href.
    const QVariantList xy = eval(view, QStringLiteral("(function () { var a = document.querySelector('a[href=\"%1\"]');"
                                                      " if (!a) return null; a.scrollIntoView();"
                                                      " var b = a.getClientRects()[0];"
                                                      " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
                                           .arg(href))
                                .toList();
    // No link, or no reply before the timeout, gives (-1, -1), which callers test with x() >= 0.
    if (xy.size() != 2)
        return QPoint(-1, -1);
    // CSS pixels become widget pixels by the zoom: at 1.25, a centre at x 100 is clicked at 125.
    const qreal zoom = view->appliedZoomFactor();
    return QPoint(qRound(xy[0].toDouble() * zoom), qRound(xy[1].toDouble() * zoom));
}

// A modal dialog's exec blocks its caller, so work on the dialog has to come from a timer firing
// inside the dialog's event loop. The timer polls every 20 ms and is stopped before act runs, so
// act runs once.
void whenModalOpens(const std::function<void(QWidget *)> &act) {
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget *d = QApplication::activeModalWidget(); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

void setUpdateSetting(const QVariant &value) {
    Reg::RegKey key(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), true);
    // An integer is stored as an integer value, so the "a number" row tests a setting of the wrong
    // type; anything else is stored as a string.
    if (value.typeId() == QMetaType::Int)
        key.writeInteger(About::updateInfoValueName(), value.toInt());
    else
        key.writeString(About::updateInfoValueName(), value.toString());
}

const QString kSourceLang = QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang/English.lng");

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    // englishAboutPage rescans the shared LanguageManager on a temporary folder and switches
    // language; rescanning the data folder and resetting GlobalInterfaceLang put the next test
    // back on the default language.
    void cleanup() {
        LanguageManager::instance()->scan(dataDir());
        GlobalInterfaceLang = 0;
    }
    void updateInfoAddress_data();
    void updateInfoAddress();
    void userGuideAddress();
    void aboutWindow();
    void mainWindowCommands();
    void englishFileCoversNewWindows();
    void englishAboutPage();
    void userGuidePrinted();
};

// Only an http or https address with a host is taken, with surrounding blanks trimmed; any other
// row, including one of the wrong type, expects the default page.
void TestAbout::updateInfoAddress_data() {
    QTest::addColumn<QVariant>("setting"); // invalid: no setting
    QTest::addColumn<QString>("expected"); // empty: the maker's page
    QTest::newRow("no setting") << QVariant() << QString();
    QTest::newRow("a web page") << QVariant("https://example.org/vethmora/news") << "https://example.org/vethmora/news";
    QTest::newRow("plain http, blanks around") << QVariant("  http://example.org/v  ") << "http://example.org/v";
    QTest::newRow("a local file") << QVariant("file:///bin/sh") << QString();
    QTest::newRow("a program path") << QVariant("C:\\Windows\\system32\\cmd.exe") << QString();
    QTest::newRow("no host") << QVariant("https:///news") << QString();
    QTest::newRow("script address") << QVariant("javascript:alert(1)") << QString();
    QTest::newRow("a number") << QVariant(5) << QString();
}

void TestAbout::updateInfoAddress() {
    QFETCH(QVariant, setting);
    QFETCH(QString, expected);
    QTemporaryDir config;
    // A fresh XDG_CONFIG_HOME per row, so the "no setting" row sees nothing another row wrote.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    if (setting.isValid())
        setUpdateSetting(setting);
    const QUrl url = About::updateInfoUrl();
    QCOMPARE(url, expected.isEmpty() ? About::defaultUpdateInfoUrl() : QUrl(expected));
    // Whatever was stored, the address handed out has a web scheme.
    QVERIFY(url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// The folder gives the same guide address with or without a trailing slash.
void TestAbout::userGuideAddress() {
    QCOMPARE(About::userGuideUrl(QStringLiteral("/opt/vethmora/")),
             QUrl::fromLocalFile(QStringLiteral("/opt/vethmora/UserGuide.pdf")));
    QCOMPARE(About::userGuideUrl(QStringLiteral("/opt/vethmora")),
             QUrl::fromLocalFile(QStringLiteral("/opt/vethmora/UserGuide.pdf")));
}

void TestAbout::aboutWindow() {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    AboutDialog d;
    QList<QUrl> handedOut;
    // Links are recorded instead of opened, so clicks can be checked without launching a browser.
    d.openExternalUrl = [&handedOut](const QUrl &u) { handedOut << u; };
    QCOMPARE(d.windowTitle(), QString::fromUtf8("Giới thiệu Vethmora"));
    QCOMPARE(d.lbVethmora->text(), QStringLiteral("Vethmora"));
    QCOMPARE(d.lbVersion->text(), QStringLiteral("Version 2.2"));
    QVERIFY(!d.lbCopyright->text().isEmpty());
    QVERIFY(!d.Image1->pixmap().isNull());
    QVERIFY(!d.mmAbout->isVisible());
    // The page shown is the hidden memo's text as UTF-8; the memo carries the page source and
    // stays hidden.
    QCOMPARE(d.wbAbout->html(), d.mmAbout->toPlainText().toUtf8());
    QCOMPARE(d.btnClose->text(), QString::fromUtf8("Đó&ng"));
    // The spy exists before show(), so the first documentComplete cannot be missed.
    QSignalSpy done(d.wbAbout, &HtmlView::documentComplete);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QCOMPARE(d.size(), QSize(444, 528));
    QVERIFY(done.wait(kTimeout));

    // The page says where the texts come from, with their licences.
    const QString text = plainText(d.wbAbout);
    // Sources, their licences and the contact address the page must mention, in English and
    // Vietnamese.
    for (const char *needle : {"SuttaCentral", "Sujato", "CC0", "Digital Pāḷi Dictionary", "CC BY-NC 4.0",
                               "phi thương mại", "GPL", "miễn phí", "vethmora@tressilo.org"})
        QVERIFY2(text.contains(QString::fromUtf8(needle)), needle);

    // A click on a web link goes to the browser; the window stays, with its page.
    const QPoint at = linkCentre(d.wbAbout, QStringLiteral("https://digitalpalidictionary.github.io/"));
    QVERIFY(at.x() >= 0);
    // Qt WebEngine takes input through the view's focus proxy, so the click goes there; the
    // navigation it starts is handled asynchronously, hence the retrying compare.
    QTest::mouseClick(d.wbAbout->engineView()->focusProxy(), Qt::LeftButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(handedOut, QList<QUrl>{QUrl("https://digitalpalidictionary.github.io/")}, kTimeout);
    QVERIFY(d.isVisible());
    QVERIFY(plainText(d.wbAbout).contains(QStringLiteral("SuttaCentral")));
    bool cancel = false;
    // A request for a local file is cancelled and not handed out: only the web link reached
    // openExternalUrl.
    emit d.wbAbout->beforeNavigate(QUrl("file:///etc/passwd"), &cancel);
    QVERIFY(cancel);
    QCOMPARE(handedOut.size(), 1);

    // Refreshing changes nothing: the page is never reloaded.
    done.clear();
    d.wbAbout->engineView()->page()->triggerAction(QWebEnginePage::Reload);
    // A one-second wait that must time out: a second documentComplete would mean the page was
    // loaded again.
    QVERIFY(!done.wait(1000));

    // The link label opens the update page, as the command does.
    emit d.lbUpdateInfo->linkActivated(QStringLiteral("#update"));
    QCOMPARE(handedOut.last(), About::defaultUpdateInfoUrl());
    QVERIFY(d.lbUpdateInfo->text().contains(QString::fromUtf8("Thông tin thêm...")));

    QTest::mouseClick(d.btnClose, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
}

void TestAbout::mainWindowCommands() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QList<QUrl> handedOut;
    w->openExternalUrl = [&handedOut](const QUrl &u) { handedOut << u; };
    QVERIFY(w->acHelp->isEnabled() && w->acUpdateInfo->isEnabled() && w->acAbout->isEnabled());

    w->acHelp->trigger();
    // Help hands out the guide in the data folder as a local file URL.
    QCOMPARE(handedOut.last(), QUrl::fromLocalFile(QDir(dataDir()).filePath(QStringLiteral("UserGuide.pdf"))));
    w->acUpdateInfo->trigger();
    QCOMPARE(handedOut.last(), About::defaultUpdateInfoUrl());
    // Written while the window is open, yet the next trigger uses it: the address is read again on
    // each use.
    setUpdateSetting(QStringLiteral("https://example.org/updates"));
    w->acUpdateInfo->trigger();
    QCOMPARE(handedOut.last(), QUrl("https://example.org/updates"));

    // The about window is modal, owned by the main window, and hands its links on the main window's way.
    QString title;
    // Set up before the trigger, because acAbout shows the dialog modally and trigger() returns
    // only after it closes; the act runs in that dialog's event loop.
    whenModalOpens([&title, w](QWidget *d) {
        auto *about = qobject_cast<AboutDialog *>(d);
        QVERIFY(about);
        title = about->windowTitle();
        QCOMPARE(about->parentWidget(), static_cast<QWidget *>(w));
        // An empty link still opens the update address, and it reaches the main window's hook,
        // since the dialog passes links on to it.
        emit about->lbUpdateInfo->linkActivated(QString());
        QTest::mouseClick(about->btnClose, Qt::LeftButton);
    });
    const int before = handedOut.size();
    w->acAbout->trigger();
    QCOMPARE(title, QString::fromUtf8("Giới thiệu Vethmora"));
    // Exactly one address came from the dialog, and it is the stored setting, not the default.
    QCOMPARE(handedOut.size(), before + 1);
    QCOMPARE(handedOut.last(), QUrl("https://example.org/updates"));
    QVERIFY(w->findChildren<AboutDialog *>().isEmpty()); // freed when closed
}

// Checked both ways: each property a window registers needs a text in its section of the English
// file, and the section holds no more texts than properties, so no stale numbers stay behind.
void TestAbout::englishFileCoversNewWindows() {
    const std::optional<LanguageFile> english = LanguageFile::read(kSourceLang);
    QVERIFY(english);
    Session s;
    QVERIFY(s.ok);
    OptionsDialog options(*s.dm());
    AboutDialog about;
    OtherTranslationWindow other(Scripture::PageSettings{});
    const QList<std::pair<QString, LanguageController *>> windows = {
        {QStringLiteral("frmOptions"), options.languageTexts},
        {QStringLiteral("frmGioithieu"), about.languageTexts},
        {QStringLiteral("frmOtherTranslation"), other.languageTexts},
    };
    for (const auto &[section, controller] : windows) {
        QCOMPARE(controller->sectionName(), section);
        const QList<LanguageController::Property> props = controller->properties();
        QVERIFY(!props.isEmpty());
        QStringList missing;
        for (const LanguageController::Property &p : props)
            if (!english->hasText(section, p.number))
                missing << section + ": " + LanguageFile::numberKey(p.number) + "  ; " + p.description;
        // A failure lists every missing entry with its number key and description, ready to add to
        // the file.
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QCOMPARE(english->textCount(section), int(props.size())); // nothing the window does not register
    }
}

void TestAbout::englishAboutPage() {
    QTemporaryDir dir;
    // A folder holding the English file alone, so the scan finds one language and index 1 is
    // English, after the designed language at 0.
    QVERIFY(QFile::copy(kSourceLang, dir.filePath(QStringLiteral("English.lng"))));
    QCOMPARE(LanguageManager::instance()->scan(dir.path()), 1);
    QVERIFY(LanguageManager::instance()->setCurrentLanguage(1));
    AboutDialog d;
    QCOMPARE(d.windowTitle(), QStringLiteral("About Vethmora"));
    QCOMPARE(d.btnClose->text(), QStringLiteral("&Close"));
    QVERIFY(d.lbUpdateInfo->text().contains(QStringLiteral("More information...")));
    QSignalSpy done(d.wbAbout, &HtmlView::documentComplete);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(done.wait(kTimeout));
    const QString text = plainText(d.wbAbout);
    QVERIFY(text.contains(QStringLiteral("Where the texts come from")));
    QVERIFY(text.contains(QStringLiteral("non-commercial use only")));
    // Back to the designed language: the page follows at once.
    QVERIFY(LanguageManager::instance()->setCurrentLanguage(0));
    // Switching the language again reloads the page, so a new documentComplete arrives.
    QVERIFY(done.wait(kTimeout));
    QVERIFY(plainText(d.wbAbout).contains(QString::fromUtf8("Nguồn văn bản")));
}

void TestAbout::userGuidePrinted() {
    QFile pdf(QStringLiteral(VETHMORA_BIN_DIR "/UserGuide.pdf"));
    QVERIFY2(pdf.open(QIODevice::ReadOnly), "the build prints the user guide beside the executable");
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Both languages with their pictures: several pages, with images in them.
    const int pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ") +
                      bytes.count("/Type /Page/") + bytes.count("/Type /Page>");
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    // Every screenshot of the guide made it into the file.
    const int pictures = QDir(QStringLiteral(VETHMORA_SOURCE_DIR "/docs/userguide/images"))
                             .entryList({QStringLiteral("*.png")}, QDir::Files)
                             .size();
    QVERIFY(pictures >= 8);
    // One image object per screenshot in the guide's image folder, none lost and none extra.
    QCOMPARE(int(bytes.count("/Subtype /Image")), pictures);
}

int main(int argc, char *argv[]) {
    // The scheme is registered before the QApplication is constructed, the order Qt WebEngine
    // requires for custom URL schemes.
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestAbout t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_about.moc"
