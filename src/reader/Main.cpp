#include "Main.h"

#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>

namespace {

const QString kQuitTitleVie = QStringLiteral("Thông báo");
const QString kQuitTitleEng = QStringLiteral("Information");
const QString kQuitTextVie = QStringLiteral("Đồng ý thoát khỏi Vethmora?");
const QString kQuitTextEng = QStringLiteral("Are you sure you wish to quit Vethmora?");

}  // namespace

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    Q_INIT_RESOURCE(icons);  // the resources live in a static library
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Vethmora 2.2"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vethmora.svg")));
    setMinimumSize(800, 600);
    resize(1006, 730);
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    createActions();
    createTray();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createActions()
{
    auto make = [this](const char *name, const QString &caption, const QString &category) {
        auto *a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("category", category);
        return a;
    };
    const QString system = QStringLiteral("System");
    acExit = make("acExit", QStringLiteral("Thoát"), system);
    acOption = make("acOption", QStringLiteral("Tùy chọn  "), system);
    acUpdateInfo = make("acUpdateInfo", QStringLiteral("Thông tin cập nhật..."), system);
    acHelp = make("acHelp", QStringLiteral("Hướng dẫn sử dụng"), system);
    acAbout = make("acAbout", QStringLiteral("Giới thiệu "), QString());
    // The options, help and about windows come later; their commands are in place, disabled.
    for (QAction *a : {acOption, acUpdateInfo, acHelp, acAbout})
        a->setEnabled(false);
    connect(acExit, &QAction::triggered, this, &TfrmMain::acExitExecute);
}

void TfrmMain::createTray()
{
    ppMainTray = new QMenu(this);
    ppMainTray->setObjectName(QStringLiteral("ppMainTray"));
    ppMainTray->addAction(acOption);
    ppMainTray->addSeparator();
    ppMainTray->addAction(acAbout);
    ppMainTray->addAction(acHelp);
    ppMainTray->addAction(acUpdateInfo);
    ppMainTray->addSeparator();
    ppMainTray->addAction(acExit);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;  // no notification area: the program runs without the icon
    tiMainTray = new QSystemTrayIcon(windowIcon(), this);
    tiMainTray->setObjectName(QStringLiteral("tiMainTray"));
    tiMainTray->setToolTip(QStringLiteral("Vethmora Study"));
    tiMainTray->setContextMenu(ppMainTray);
    connect(tiMainTray, &QSystemTrayIcon::activated, this, &TfrmMain::tiMainTrayClick);
    tiMainTray->show();
}

void TfrmMain::FormCreate() {}

void TfrmMain::FormShow() { vIsInit = false; }

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TfrmMain::confirmQuit()
{
    return Dialogs::question(this, trText(kQuitTitleVie, kQuitTitleEng), trText(kQuitTextVie, kQuitTextEng)) ==
           QMessageBox::Yes;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (m_quitting) {
        event->accept();
        return;
    }
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    SettingsStore::WriteLastSutta(shownSutta(), shownNikaya());
    m_quitting = true;
    event->accept();
    QCoreApplication::quit();
}

void TfrmMain::acExitExecute()
{
    // Quitting from the notification menu leaves the stored last sutta as it was.
    if (!confirmQuit())
        return;
    m_quitting = true;
    close();
    QCoreApplication::quit();
}

void TfrmMain::bringToFront()
{
    if (isHidden() || isMinimized())
        showMaximized();
    raise();
    activateWindow();
}

void TfrmMain::tiMainTrayClick(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (isHidden())
        show();
    else if (isMinimized())
        bringToFront();
}
