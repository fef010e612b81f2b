// The window's Copy and Select all win inside a filtered view, and only there. A line edit claims both keys as
// the browser engine does, so the filter's effect shows without a page.
#include "htmlview/ViewShortcuts.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

class TestViewShortcuts : public QObject {
    Q_OBJECT
private slots:
    void keysReachWindowInsideView_data();
    void keysReachWindowInsideView();
    void filterEndsWithItsView();
};

void TestViewShortcuts::keysReachWindowInsideView_data() {
    QTest::addColumn<bool>("insideView");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("toWindow");
    QTest::newRow("copy inside") << true << int(Qt::Key_C) << true;
    QTest::newRow("select all inside") << true << int(Qt::Key_A) << true;
    QTest::newRow("other key inside") << true << int(Qt::Key_Z) << false; // undo stays with the widget
    QTest::newRow("copy outside") << false << int(Qt::Key_C) << false;
}

void TestViewShortcuts::keysReachWindowInsideView() {
    QFETCH(bool, insideView);
    QFETCH(int, key);
    QFETCH(bool, toWindow);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *view = new QWidget(&window);
    auto *inner = new QLineEdit(QStringLiteral("text"), new QWidget(view)); // deeper than a direct child
    auto *outside = new QLineEdit(QStringLiteral("text"), &window);
    layout->addWidget(view);
    layout->addWidget(outside);
    QAction command(&window);
    command.setShortcut(QKeySequence(Qt::CTRL | Qt::Key(key)));
    window.addAction(&command);
    ViewShortcutFilter::install(view);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    QLineEdit *target = insideView ? inner : outside;
    target->setFocus();
    QTRY_VERIFY(target->hasFocus());
    QSignalSpy triggered(&command, &QAction::triggered);
    QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(triggered.size(), toWindow ? 1 : 0);
}

void TestViewShortcuts::filterEndsWithItsView() {
    auto *view = new QWidget;
    QPointer<ViewShortcutFilter> filter = ViewShortcutFilter::install(view);
    delete view;
    QVERIFY(filter.isNull());
    // Key events after the view is gone must not reach a filter that points at it (this would crash).
    QLineEdit edit;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(&edit, &override);
}

QTEST_MAIN(TestViewShortcuts)
#include "tst_viewshortcuts.moc"
