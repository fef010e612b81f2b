// The options dialog: reading the stored options into its controls (stopping at the first bad value), OK
// writing them and updating the program's own copies, the defaults written at once and kept after Cancel, the
// interval's limits, the start choice, the start-with-the-system entry, captions by language, and the main
// window re-rendering its page after OK.
#include "app/OptionsDialog.h"
#include "localization/Localization.h"
#include "reader/ReaderTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

using namespace ReaderTest;
using SettingsStore::DialogOptions;

namespace {

// Executable path given to the dialog and to SettingsStore. The start-up entry stores it wrapped
// in double quotes.
const QString kExe = QStringLiteral("/opt/vethmora/Vethmora");

// Fails the writes of the named value, as a key without write rights would.
class FailingHive : public Reg::FileHive {
public:
    // Throws Reg::Error with access denied for writes of the one named value. Writes of any other
    // name go on to the file.
    FailingHive(const QString &path, QString failing) : FileHive(path), m_failing(std::move(failing)) {}
    void writeValue(const QString &path, const QString &name, const Reg::Value &value) override {
        if (name == m_failing)
            throw Reg::Error(Reg::ErrorAccessDenied);
        FileHive::writeValue(path, name, value);
    }

private:
    QString m_failing;
};

// Writes a whole set of options and fails the current test if the write reports failure.
void store(const DialogOptions &v) {
    QVERIFY(SettingsStore::WriteOptions(v));
}

// Reads the stored options into a default-built DialogOptions, so the result reflects only what is
// in the registry.
DialogOptions storedDialogOptions() {
    DialogOptions v;
    SettingsStore::ReadOptions(v);
    return v;
}

// Reads the start-up entry from the local-machine root. A Reg::Error turns into an empty QVariant,
// which the tests compare against QVariant() to mean no entry.
QVariant autorunValue() {
    try {
        return SettingsStore::GetRegistryData(Reg::Root::LocalMachine, SettingsStore::autorunKeyPath(),
                                              SettingsStore::autorunValueName());
    } catch (const Reg::Error &) {
        return {};
    }
}

// Runs `act` on the options dialog once it is up and modal.
void whenDialogOpens(const std::function<void(OptionsDialog *)> &act) {
    // Opening the dialog modally blocks the caller, so a timer with no parent polls every 20 ms
    // from inside the dialog's event loop. Once the modal OptionsDialog is visible, the timer
    // stops, schedules its own deletion and runs act once.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *d = qobject_cast<OptionsDialog *>(QApplication::activeModalWidget()); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start();
}

} // namespace

class TestOptions : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void cleanup() { GlobalInterfaceLang = 0; }
    void readsStoredOptions();
    void readStopsAtFirstBadValue_data();
    void readStopsAtFirstBadValue();
    void okStoresAndUpdatesMemory_data();
    void okStoresAndUpdatesMemory();
    void okAfterFailedWrite();
    void defaultsKeptAfterCancel();
    void intervalLimits();
    void startWithSystem();
    void captionsByLanguage_data();
    void captionsByLanguage();
    void languageFile();
    void applyOptionsRerenders();
};

void TestOptions::readsStoredOptions() {
    Session s;
    QVERIFY(s.ok);
    // Fields in order: choice to open, popup on, popup minutes, font name, background colour,
    // highlight colour. Stored choice 2 shows as list index 1, since the stored value is the index
    // plus one.
    store({2, false, 45, QStringLiteral("DejaVu Serif"), 0x00112233, 0x0000FF00});
    OptionsDialog d(*s.dm());
    QCOMPARE(d.cbOpenSutta->currentIndex(), 1);
    QCOMPARE(d.cbOpenSutta->currentText(), QString::fromUtf8("Bài kinh ngẫu nhiên"));
    QCOMPARE(d.cbPopupActive->isChecked(), false);
    QCOMPARE(d.sePopupTime->value(), 45);
    QCOMPARE(d.cbFontName->currentText(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(d.ccbBgColor->colour(), 0x00112233u);
    QCOMPARE(d.ccbSeachHighlightColor->colour(), 0x0000FF00u);
    QCOMPARE(d.pcOptions->currentWidget(), d.tsFormat); // opened on the first tab
    // A colour of its own gets a swatch in that colour; the stored system window colour is kept as a number.
    const QIcon swatch = d.ccbBgColor->list()->itemIcon(d.ccbBgColor->list()->currentIndex());
    // The swatch of stored colour 00112233 is drawn with red 33, green 22 and blue 11. So the
    // lowest byte of the stored number is red.
    QCOMPARE(swatch.pixmap(44, 14).toImage().pixelColor(10, 7), QColor(0x33, 0x22, 0x11));
    store(SettingsStore::defaultDialogOptions());
    // ReadOptions can be called again on an open dialog. After the defaults are stored, the
    // background shows the system colour number unchanged.
    d.ReadOptions();
    QCOMPARE(d.ccbBgColor->colour(), 0xFF000005u);
    QCOMPARE(d.cbFontName->currentText(), QStringLiteral("Segoe UI")); // not installed here, shown as stored
}

void TestOptions::readStopsAtFirstBadValue_data() {
    QTest::addColumn<QString>("bad");
    QTest::addColumn<int>("read");
    // Rows name the value made bad and how many values are read before it, in read order.
    QTest::newRow("OpenSutta") << "OpenSutta" << 0;
    QTest::newRow("PopupActive") << "PopupActive" << 1;
    QTest::newRow("PopupTime") << "PopupTime" << 2;
    QTest::newRow("FontName") << "FontName" << 3;
    QTest::newRow("BgColor") << "BgColor" << 4;
    QTest::newRow("SeachHighlightColor") << "SeachHighlightColor" << 5;
    QTest::newRow("none bad") << "" << 6;
}

void TestOptions::readStopsAtFirstBadValue() {
    QFETCH(QString, bad);
    QFETCH(int, read);
    Session s;
    QVERIFY(s.ok);
    store({3, true, 77, QStringLiteral("DejaVu Serif"), 0x00112233, 0x0000FF00});
    // The bad value gets the wrong type: FontName gets a number, and any other value gets the text
    // "1".
    if (!bad.isEmpty()) {
        Reg::RegKey key(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), true);
        if (bad == "FontName")
            key.writeDWord(bad, 7); // a number where text belongs
        else
            key.writeString(bad, QStringLiteral("1"));
    }
    OptionsDialog d(*s.dm());
    // Values before the bad one are shown; from it on the controls keep their first state.
    QCOMPARE(d.cbOpenSutta->currentIndex(), read > 0 ? 2 : -1);
    QCOMPARE(d.cbPopupActive->isChecked(), read > 1);
    QCOMPARE(d.sePopupTime->value(), read > 2 ? 77 : 1);
    QCOMPARE(d.cbFontName->currentText(), read > 3 ? QStringLiteral("DejaVu Serif") : QString());
    QCOMPARE(d.ccbBgColor->colour(), read > 4 ? 0x00112233u : 0u);
    QCOMPARE(d.ccbSeachHighlightColor->colour(), read > 5 ? 0x0000FF00u : 0u);
    QVERIFY(s.messages.isEmpty()); // silently
}

void TestOptions::okStoresAndUpdatesMemory_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("font");
    // Stored choice is index plus one, so "No choice" at index 2 stores 3. A typed font name that
    // is not installed is still stored as typed.
    QTest::newRow("last sutta, installed font") << 0 << "DejaVu Serif";
    QTest::newRow("random sutta, typed name") << 1 << "Noto Serif Typed";
    QTest::newRow("no choice stores 3") << 2 << "DejaVu Sans";
}

void TestOptions::okStoresAndUpdatesMemory() {
    QFETCH(int, choice);
    QFETCH(QString, font);
    Session s;
    QVERIFY(s.ok);
    OptionsDialog d(*s.dm());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.cbOpenSutta->setCurrentIndex(choice);
    d.cbPopupActive->setChecked(false);
    d.sePopupTime->setValue(240);
    d.cbFontName->setEditText(font);
    d.ccbBgColor->setColour(0x00ABCDEF);
    d.ccbSeachHighlightColor->setColour(0x0000FF00);
    // OK must close the dialog as accepted, write every control's value, and update the running
    // program's own copies in dm and GlobalFontName.
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());

    const DialogOptions stored = storedDialogOptions();
    QCOMPARE(stored.openSutta, choice + 1);
    QCOMPARE(storedOption("OpenSutta").toInt(), choice + 1);
    QCOMPARE(stored.popupActive, false);
    QCOMPARE(stored.popupTime, 240);
    QCOMPARE(stored.fontName, font);
    QCOMPARE(stored.bgColor, 0x00ABCDEFu);
    QCOMPARE(stored.highlightColor, 0x0000FF00u);
    QCOMPARE(s.dm()->vOpenSutta, choice + 1);
    QCOMPARE(s.dm()->vPopupActive, false);
    QCOMPARE(s.dm()->vPopupTime, 240);
    QCOMPARE(GlobalFontName, font);
    QCOMPARE(s.dm()->vBgColor, 0x00ABCDEFu);
    QCOMPARE(s.dm()->vHighlightColor, 0x0000FF00u);
}

void TestOptions::okAfterFailedWrite() {
    Session s;
    QVERIFY(s.ok);
    // Installed after the Session opens, over the default hive file, so writes other than FontName
    // still land where storedOption reads. The hive is removed right after OK.
    Reg::installHive(Reg::Root::CurrentUser,
                     std::make_shared<FailingHive>(Reg::FileHive::defaultFilePath(), QStringLiteral("FontName")));
    const quint32 colour = s.dm()->vBgColor;
    OptionsDialog d(*s.dm());
    d.cbOpenSutta->setCurrentIndex(2);
    d.sePopupTime->setValue(99);
    d.ccbBgColor->setColour(0x000000FF);
    d.acOK->trigger();
    Reg::installHive(Reg::Root::CurrentUser, nullptr);
    // Reported, the values before the failure written, the program's own options untouched, and still OK.
    QCOMPARE(s.messages.size(), 1);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // OpenSutta and PopupTime are written before FontName fails, but BgColor after it is not
    // written. dm keeps its own colour, choice 1 and Segoe UI, and the dialog is still accepted.
    QCOMPARE(storedOption("OpenSutta").toInt(), 3);
    QCOMPARE(storedOption("PopupTime").toInt(), 99);
    QVERIFY(storedOption("BgColor").toUInt() != 0x000000FFu);
    QCOMPARE(s.dm()->vBgColor, colour);
    QCOMPARE(s.dm()->vOpenSutta, 1);
    QCOMPARE(GlobalFontName, QStringLiteral("Segoe UI"));
}

void TestOptions::defaultsKeptAfterCancel() {
    Session s;
    QVERIFY(s.ok);
    store({2, false, 45, QStringLiteral("DejaVu Serif"), 0x00112233, 0x0000FF00});
    s.dm()->vBgColor = 0x00112233;
    s.dm()->vPopupTime = 45;
    GlobalFontName = QStringLiteral("DejaVu Serif");
    OptionsDialog d(*s.dm());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Defaults writes the default options at once and shows them in the controls, while the dialog
    // stays open.
    QTest::mouseClick(d.btnDefault, Qt::LeftButton);
    // Stored at once and shown.
    const DialogOptions stored = storedDialogOptions();
    const DialogOptions defaults = SettingsStore::defaultDialogOptions();
    QCOMPARE(stored.openSutta, 1);
    QCOMPARE(stored.popupActive, true);
    QCOMPARE(stored.popupTime, 30);
    QCOMPARE(stored.fontName, QStringLiteral("Segoe UI"));
    QCOMPARE(stored.bgColor, 0xFF000005u);
    QCOMPARE(stored.highlightColor, 0x0000FFFFu);
    QCOMPARE(d.controlValues().openSutta, defaults.openSutta);
    QCOMPARE(d.controlValues().popupTime, 30);
    QCOMPARE(d.controlValues().fontName, QStringLiteral("Segoe UI"));
    QCOMPARE(d.controlValues().bgColor, 0xFF000005u);
    QCOMPARE(d.controlValues().highlightColor, 0x0000FFFFu);
    QVERIFY(d.isVisible());

    // Cancel after Defaults does not take back the stored defaults. It only leaves the running
    // program's values (00112233, 45, DejaVu Serif) as they were.
    QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The running program keeps its options; the next start reads the defaults.
    QCOMPARE(s.dm()->vBgColor, 0x00112233u);
    QCOMPARE(s.dm()->vPopupTime, 45);
    QCOMPARE(GlobalFontName, QStringLiteral("DejaVu Serif"));
    QCOMPARE(storedDialogOptions().bgColor, 0xFF000005u);
    SettingsStore::NikayaOptions next;
    SettingsStore::GlobalOptions nextGlobals;
    // Reads the options the way the next start would, with kExe as the executable path.
    SettingsStore::ReadSystemOptions(next, nextGlobals, kExe);
    QCOMPARE(next.vBgColor, 0xFF000005u);
    QCOMPARE(nextGlobals.fontName, QStringLiteral("Segoe UI"));
}

void TestOptions::intervalLimits() {
    Session s;
    QVERIFY(s.ok);
    OptionsDialog d(*s.dm());
    // The minutes are limited to 1 to 240. Typed 999, setValue(0), setValue(241) and a step up
    // from 240 all end inside that range.
    QCOMPARE(d.sePopupTime->minimum(), 1);
    QCOMPARE(d.sePopupTime->maximum(), 240);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.pcOptions->setCurrentWidget(d.tsSystem);
    d.sePopupTime->setFocus();
    d.sePopupTime->selectAll();
    QTest::keyClicks(d.sePopupTime, QStringLiteral("999"));
    d.sePopupTime->interpretText();
    QVERIFY(d.sePopupTime->value() <= 240);
    d.sePopupTime->setValue(0);
    QCOMPARE(d.sePopupTime->value(), 1);
    d.sePopupTime->setValue(241);
    QCOMPARE(d.sePopupTime->value(), 240);
    QTest::keyClick(d.sePopupTime, Qt::Key_Up); // no step past the top
    QCOMPARE(d.sePopupTime->value(), 240);

    // Ctrl+Tab switches the tabs also from a list that takes typed characters.
    d.cbOpenSutta->setFocus();
    // Ctrl+Tab from the system tab goes to the format tab, even with focus in the combo box.
    // Ctrl+Shift+Backtab from the colour list goes back.
    QTest::keyClick(d.cbOpenSutta, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(d.pcOptions->currentWidget(), d.tsFormat);
    d.ccbBgColor->list()->setFocus();
    QTest::keyClick(d.ccbBgColor->list(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(d.pcOptions->currentWidget(), d.tsSystem);
    // OK stores the clamped value, 240.
    d.acOK->trigger();
    QCOMPARE(storedOption("PopupTime").toInt(), 240);
}

void TestOptions::startWithSystem() {
    Session s;
    QVERIFY(s.ok);
    QCOMPARE(s.dm()->vStartWin, false);
    // The executable path is set before the dialog is shown. The window is made active and the
    // system tab is opened, so key and focus events reach the check box.
    auto openDialog = [&](OptionsDialog &d) {
        d.executablePath = kExe;
        d.show();
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.pcOptions->setCurrentWidget(d.tsSystem);
    };
    {
        OptionsDialog d(*s.dm());
        openDialog(d);
        QVERIFY(!d.cbStartWin->isChecked());
        // Tabbing across the box changes nothing: no entry is written.
        d.cbStartWin->setFocus();
        QTRY_VERIFY(d.cbStartWin->hasFocus());
        d.sePopupTime->setFocus();
        QTRY_VERIFY(!d.cbStartWin->hasFocus());
        QCOMPARE(autorunValue(), QVariant());
        // The user's tick writes it at once.
        d.cbStartWin->setFocus();
        // Space ticks the box, and the entry is written at once with the quoted path. Cancel
        // afterwards leaves it in place.
        QTest::keyClick(d.cbStartWin, Qt::Key_Space);
        QVERIFY(d.cbStartWin->isChecked());
        QCOMPARE(autorunValue(), QVariant(QStringLiteral("\"/opt/vethmora/Vethmora\"")));
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    }
    // Cancel does not undo it, and the dialog opened again shows the box ticked.
    QCOMPARE(SettingsStore::ReadAutorun(kExe), std::optional<bool>(true));
    {
        OptionsDialog d(*s.dm());
        openDialog(d);
        QVERIFY(d.cbStartWin->isChecked());
        // Focus passing over the ticked box keeps the entry on.
        d.cbStartWin->setFocus();
        QTRY_VERIFY(d.cbStartWin->hasFocus());
        d.sePopupTime->setFocus();
        QTRY_VERIFY(!d.cbStartWin->hasFocus());
        QCOMPARE(autorunValue(), QVariant(QStringLiteral("\"/opt/vethmora/Vethmora\"")));
        // Clicked 4 pixels in at half height so the click lands on the box's indicator. Unticking
        // leaves an empty value, which ReadAutorun reports as false.
        QTest::mouseClick(d.cbStartWin, Qt::LeftButton, {}, QPoint(4, d.cbStartWin->height() / 2));
        QVERIFY(!d.cbStartWin->isChecked());
        QCOMPARE(autorunValue(), QVariant(QString())); // emptied, not removed
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    }
    QCOMPARE(SettingsStore::ReadAutorun(kExe), std::optional<bool>(false));
    // An entry turned on outside the dialog (by another copy, or by hand) shows as it is.
    QVERIFY(SettingsStore::WriteStartWithWindows(true, kExe));
    OptionsDialog d(*s.dm());
    openDialog(d);
    QVERIFY(d.cbStartWin->isChecked());
}

void TestOptions::captionsByLanguage_data() {
    QTest::addColumn<int>("lang");
    QTest::addColumn<QStringList>("captions");
    // The six label captions in dialog order, per interface language: 0 gives the designed
    // Vietnamese texts and 1 the English ones.
    QTest::newRow("Vietnamese") << 0
                                << QStringList{"Phông chữ",        "Màu nền văn bản",        "Màu kết quả tìm kiếm",
                                               "Mở ứng dụng theo", "Hiển thị popup Pháp Cú", "phút/1 lần"};
    QTest::newRow("English") << 1 << QStringList{"Font name",        "Background color",
                                                 "Highlight color",  "Open application with",
                                                 "Dhammapada popup", "minutes each"};
}

void TestOptions::captionsByLanguage() {
    QFETCH(int, lang);
    QFETCH(QStringList, captions);
    Session s;
    QVERIFY(s.ok);
    GlobalInterfaceLang = lang;
    OptionsDialog d(*s.dm());
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QStringList shown{d.lcFormatItemFontName->text(),        d.lcFormatItemBgColor->text(),
                            d.lcFormatItemHighlightColor->text(),  d.lcSystemItemOpenAppWith->text(),
                            d.lcSystemItemDhammapadaPopup->text(), d.lcSystemItemSecondPerNo->text()};
    QCOMPARE(shown, captions);
    QVERIFY(!d.lcSystemItemStartWithWindows->text().isEmpty());
    // Every control fits the dialog, whatever the language's captions need.
    for (QWidget *c : {static_cast<QWidget *>(d.cbFontName), static_cast<QWidget *>(d.btnCancel)})
        QVERIFY(d.rect().contains(QRect(c->mapTo(&d, QPoint(0, 0)), c->size())));
    // The dialog must be at least 394 by 372 in either language.
    QVERIFY(d.width() >= 394 && d.height() >= 372);
}

void TestOptions::languageFile() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang/English.lng"), dir.filePath("English.lng")));
    LanguageManager *languages = LanguageManager::instance();
    // Scanning a temporary folder that holds only English.lng finds one language. Choosing 1
    // before the dialog is built makes its captions English, and choosing 0 afterwards retitles
    // the open dialog. The final rescan of the data folder restores the languages for later tests.
    QCOMPARE(languages->scan(dir.path()), 1);
    QVERIFY(languages->setCurrentLanguage(1));
    Session s;
    QVERIFY(s.ok);
    OptionsDialog d(*s.dm());
    QCOMPARE(d.windowTitle(), QStringLiteral("Options"));
    QCOMPARE(d.pcOptions->tabText(0), QStringLiteral("  Display  "));
    QCOMPARE(d.cbOpenSutta->itemText(2), QStringLiteral("No choice"));
    QCOMPARE(d.btnDefault->text(), QStringLiteral("&Defaults"));
    QCOMPARE(d.btnOK->text(), QStringLiteral("&OK"));
    QVERIFY(languages->setCurrentLanguage(0));
    QCOMPARE(d.windowTitle(), QString::fromUtf8("Tùy chọn"));
    QCOMPARE(d.btnCancel->text(), QString::fromUtf8("&Bỏ qua"));
    languages->scan(dataDir());
}

void TestOptions::applyOptionsRerenders() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(12));
    // Sutta 12 is shown first. The red the test sets later must not already be in its HTML.
    const QByteArray before = w->suttaView->html();
    QVERIFY(!before.contains("#ff0000"));

    // Cancel changes nothing on the page.
    whenDialogOpens([](OptionsDialog *d) {
        d->ccbBgColor->setColour(0x000000FF);
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    // The dialog runs modally from the trigger, so its action is queued by whenDialogOpens
    // beforehand. Cancel must leave the HTML as it was and no modal widget behind.
    w->acOption->trigger();
    QCOMPARE(w->suttaView->html(), before);
    QVERIFY(QApplication::activeModalWidget() == nullptr);

    // OK from the page's own menu command: the page is built again with the new colour and font.
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    // The spy is created before the page is rebuilt so that documentComplete cannot be missed. The
    // background colour 000000FF is rendered as #ff0000 in both the host style sheet and the HTML,
    // and the same sutta, 12, stays shown.
    whenDialogOpens([](OptionsDialog *d) {
        d->ccbBgColor->setColour(0x000000FF); // red
        d->cbFontName->setEditText(QStringLiteral("DejaVu Serif"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    w->acOptionFormat->trigger();
    QCOMPARE(s.dm()->vBgColor, 0x000000FFu);
    QCOMPARE(w->suttaView->hostStyleSheet(), Scripture::hostStyleSheet(QStringLiteral("#ff0000")));
    QVERIFY(w->suttaView->html().contains("#ff0000"));
    QVERIFY(w->suttaView->html().contains("DejaVu Serif"));
    QCOMPARE(currentIdNic(w), 12);
    // Waits for the rebuilt page to finish loading before the session is torn down.
    QVERIFY(done.wait(kTimeout));
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestOptions t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_options.moc"
