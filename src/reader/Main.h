#pragma once
// The main window: the reader (collection tree and sutta view) with the program's commands.
#include <QMainWindow>
#include <QSystemTrayIcon>

class QAction;
class QMenu;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Commands of the window, named as the rest of the program refers to them.
    QAction *acExit = nullptr;
    QAction *acOption = nullptr;
    QAction *acAbout = nullptr;
    QAction *acHelp = nullptr;
    QAction *acUpdateInfo = nullptr;

    QSystemTrayIcon *tiMainTray = nullptr;  // null where the desktop has no notification area
    QMenu *ppMainTray = nullptr;

    bool vIsInit = true;  // true until the first show has finished

    // Identity of the sutta the view shows (0 when it shows none); stored on a confirmed close.
    virtual int shownNikaya() const { return 0; }
    virtual int shownSutta() const { return 0; }

    // Brings the window to the front, as a click on the notification icon does.
    void bringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void acExitExecute();
    void tiMainTrayClick(QSystemTrayIcon::ActivationReason reason);

private:
    void FormCreate();
    void FormShow();
    bool confirmQuit();
    void createActions();
    void createTray();

    bool m_shown = false;
    bool m_quitting = false;
};
