#pragma once
// The about window: the program's icon, name, version and rights notice, a short page on what the program is,
// where its texts come from and under which licences, and a link to the maker's update page.
#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class HtmlView;
class LanguageController;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lbVethmora = nullptr;
    QLabel *lbVersion = nullptr;
    QLabel *lbCopyright = nullptr;
    QWidget *pnAboutContent = nullptr;
    HtmlView *wbAbout = nullptr;
    QPlainTextEdit *mmAbout = nullptr; // hidden: the about page's HTML, translated with the window
    QLabel *lbUpdateInfo = nullptr;
    QPushButton *btnClose = nullptr;
    LanguageController *languageTexts = nullptr;

    bool FIsStartPage = false; // while the window loads its own page: links are not intercepted

    // Hands a web address to the desktop; tests replace it.
    std::function<void(const QUrl &)> openExternalUrl;

    // The about page as designed (Vietnamese), from the program's resources.
    static QString designedPage();

    void lbUpdateInfoClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void loadAboutPage();
    void wbAboutBeforeNavigate(const QUrl &url, bool *cancel);

    bool m_shown = false;
};
