// The tool windows as the desktop shows them: each stays above the main window when the main window is clicked, and
// comes back to the front, focused, when asked for again; the mouse's side buttons go Back and Forward once over
// the page and over the tree; Esc closes the search and highlights windows as it closes the Dhammapada window.
// What needs a real desktop runs on a display of its own with a window manager (Xvfb and openbox, driven with
// xdotool and read with xprop); without those programs it is skipped, and the rest runs offscreen.
#include "dhammapada/DhammapadaWindow.h"
#include "dictionary/DictionaryWindow.h"
#include "notes/HighlightsWindow.h"
#include "reader/CollectionTreeModel.h"
#include "reader/CollectionTreePane.h"
#include "reader/OtherTranslationWindow.h"
#include "reader/ReaderTestSupport.h"
#include "reader/SearchWindow.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QToolBar>
#include <QTreeView>

using namespace ReaderTest;

namespace {

// A display with a window manager of its own, for as long as the test program runs.
class Desktop {
public:
    bool start() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            m_missing = QStringLiteral("needs Xvfb, openbox, xprop and xdotool (apt: xvfb openbox x11-utils xdotool)");
            return false;
        }
        // The server picks a free display and says which.
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty()) {
            m_missing = QStringLiteral("Xvfb did not start");
            return false;
        }
        m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        m_wm.setProcessEnvironment(env);
        m_wm.start(openbox, {});
        for (int i = 0; i < 100 && !xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                        .contains(QLatin1String("window id"));
             ++i)
            QThread::msleep(100);
        qputenv("DISPLAY", m_display.toLatin1());
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    ~Desktop() {
        for (QProcess *p : {&m_wm, &m_server}) {
            p->terminate();
            if (!p->waitForFinished(3000))
                p->kill();
        }
    }
    QString missing() const { return m_missing; }

    QString xprop(const QStringList &args) const { return run(QStringLiteral("xprop"), args); }
    QString xdotool(const QStringList &args) const { return run(QStringLiteral("xdotool"), args); }

    // The application's windows as the window manager stacks them, bottom first.
    QList<WId> stacking() const {
        QList<WId> ids;
        const QString out = xprop({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        for (const QString &id : out.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << id.trimmed().toULongLong(nullptr, 16);
        return ids;
    }
    // Clicks a mouse button (1 left, 8 back, 9 forward) at a point of the screen, as a person would.
    void click(const QPoint &global, int button) const {
        xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
        xdotool({QStringLiteral("click"), QString::number(button)});
    }

private:
    QString run(const QString &program, const QStringList &args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display);
        p.setProcessEnvironment(env);
        p.start(program, args);
        p.waitForFinished(10000);
        return QString::fromLocal8Bit(p.readAllStandardOutput());
    }

    QProcess m_server;
    QProcess m_wm;
    QString m_display;
    QString m_missing;
};

Desktop *desktop = nullptr;
bool onDesktop = false;

template <class W> W *openWindow() {
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *w = qobject_cast<W *>(top); w && w->isVisible())
            return w;
    return nullptr;
}

// Opens a tool window by the command a person uses for it; returns it once it is on the screen.
QWidget *openTool(MainWindow *w, const QString &tool) {
    if (tool == QLatin1String("search")) {
        w->activateWindow();
        QTest::qWaitForWindowActive(w);
        QTest::keyClick(w, Qt::Key_F2);
        return openWindow<SearchWindow>();
    }
    if (tool == QLatin1String("dictionary")) {
        QTest::mouseClick(w->barMenu->widgetForAction(w->acDictionary), Qt::LeftButton);
        return openWindow<DictionaryWindow>();
    }
    if (tool == QLatin1String("highlights")) {
        QTest::mouseClick(w->barMenu->widgetForAction(w->acOrganization), Qt::LeftButton);
        return openWindow<HighlightsWindow>();
    }
    if (tool == QLatin1String("other translation")) {
        w->treePane()->LocateSutta(15); // a sutta with a second translation
        QTest::mouseClick(w->btnOtherTranslate, Qt::LeftButton);
        return openWindow<OtherTranslationWindow>();
    }
    if (tool == QLatin1String("Dhammapada")) {
        QTest::mouseClick(w->barMenu->widgetForAction(w->acPhapCu), Qt::LeftButton);
        return openWindow<DhammapadaWindow>();
    }
    return nullptr;
}

} // namespace

class TestToolWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir(Fixtures::All).isEmpty()); }
    void staysAboveTheMainWindow_data();
    void staysAboveTheMainWindow();
    void sideButtonsGoOnce_data();
    void sideButtonsGoOnce();
    void escapeCloses_data();
    void escapeCloses();
};

void TestToolWindows::staysAboveTheMainWindow_data() {
    QTest::addColumn<QString>("tool");
    for (const char *tool : {"search", "dictionary", "highlights", "other translation"})
        QTest::newRow(tool) << QString::fromLatin1(tool);
}

void TestToolWindows::staysAboveTheMainWindow() {
    QFETCH(QString, tool);
    if (!onDesktop)
        QSKIP(qPrintable(QStringLiteral("window stacking: ") + desktop->missing()));
    Session s(Fixtures::All);
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->setGeometry(w->screen()->availableGeometry());
    QPointer<QWidget> window = openTool(w, tool);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->windowHandle()->transientParent(), w->windowHandle());
    auto above = [&] {
        const QList<WId> order = desktop->stacking();
        return order.indexOf(window->winId()) > order.indexOf(w->winId()) && order.contains(w->winId());
    };
    QTRY_VERIFY_WITH_TIMEOUT(above(), kTimeout);

    // A click into the main window, away from the tool window, brings the main window forward, not over it.
    const QRect toolFrame = window->frameGeometry();
    const QRect main = w->frameGeometry();
    const QPoint away = toolFrame.left() > main.left() + 60 ? QPoint(main.left() + 30, main.bottom() - 30)
                                                            : QPoint(main.right() - 30, main.bottom() - 30);
    QVERIFY(!toolFrame.contains(away));
    desktop->click(away, 1);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), static_cast<QWidget *>(w), kTimeout);
    QTest::qWait(300); // room for a restack the window manager might still make
    QVERIFY2(above(), "the tool window fell behind the main window");

    // Asked for again, it comes to the front with the focus.
    QCOMPARE(openTool(w, tool), window.data());
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window.data(), kTimeout);
    QVERIFY(above());
    window->close();
}

// The mouse's side buttons, as the X server delivers them (the offscreen platform does not deliver them twice).
void TestToolWindows::sideButtonsGoOnce_data() {
    QTest::addColumn<bool>("overPage");
    QTest::newRow("over the page") << true;
    QTest::newRow("over the tree") << false;
}

void TestToolWindows::sideButtonsGoOnce() {
    QFETCH(bool, overPage);
    if (!onDesktop)
        QSKIP(qPrintable(QStringLiteral("side buttons from the X server: ") + desktop->missing()));
    Session s(Fixtures::Nikaya);
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->setGeometry(w->screen()->availableGeometry());
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(QString::fromUtf8("(Bài mẫu số 1)")), kTimeout);
    for (const int idNic : {2, 3, 4})
        QVERIFY(w->treePane()->LocateSutta(idNic));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(QString::fromUtf8("(Bài mẫu số 4)")), kTimeout);
    // Over the tree the pointer stands on another row, which must not be picked.
    QTreeView *tree = w->suttaTree;
    const QModelIndex other =
        w->treePane()->treeModel()->indexOfRow(w->treePane()->treeModel()->findIdNic(9), tree->treePosition());
    const QPoint at = overPage ? w->suttaView->mapToGlobal(w->suttaView->rect().center())
                               : tree->viewport()->mapToGlobal(tree->visualRect(other).center());
    auto shows = [&](int idNic) {
        return shownSutta(w) == idNic && w->treePane()->currentTreeRow()->idNic == idNic &&
               plainText(w->suttaView).contains(QString::fromUtf8("(Bài mẫu số %1)").arg(idNic));
    };
    desktop->click(at, 8);
    QTRY_VERIFY_WITH_TIMEOUT(shows(3), kTimeout);
    QTest::qWait(500); // a second delivery would move on to 2
    QVERIFY(shows(3));
    desktop->click(at, 8);
    QTRY_VERIFY_WITH_TIMEOUT(shows(2), kTimeout);
    desktop->click(at, 9);
    QTRY_VERIFY_WITH_TIMEOUT(shows(3), kTimeout);
    QTest::qWait(500);
    QVERIFY(shows(3));
}

void TestToolWindows::escapeCloses_data() {
    QTest::addColumn<QString>("tool");
    for (const char *tool : {"search", "highlights", "Dhammapada"})
        QTest::newRow(tool) << QString::fromLatin1(tool);
}

void TestToolWindows::escapeCloses() {
    QFETCH(QString, tool);
    Session s(Fixtures::All);
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QPointer<QWidget> window = openTool(w, tool);
    QVERIFY(window);
    // A window manager may still be giving the main window the focus it asked for when it was shown.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            window->activateWindow();
            return QApplication::activeWindow() == window;
        }(),
        kTimeout);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.data(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(window.isNull() || !window->isVisible(), kTimeout);
}

int main(int argc, char *argv[]) {
    Desktop own;
    desktop = &own;
    onDesktop = own.start();
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestToolWindows t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_toolwindows.moc"
