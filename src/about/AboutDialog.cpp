#include "AboutDialog.h"

#include "AboutLinks.h"
#include "Version.h"
#include "app/InterfaceFont.h"
#include "app/LinkPolicy.h"
#include "htmlview/HtmlView.h"
#include "localization/Localization.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Resources of a static library are registered by hand, from the global namespace.
static void initAboutResources() {
    Q_INIT_RESOURCE(about);
    Q_INIT_RESOURCE(icons); // the program icon
}

namespace {

QFont designedFont(const QString &family, int pointSize, bool bold = false) {
    QFont f(family, pointSize);
    f.setBold(bold);
    SetFontAntialiased(f);
    return f;
}

QString linkText(const QString &caption) {
    return QStringLiteral("<a href=\"#update\">%1</a>").arg(caption.toHtmlEscaped());
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    initAboutResources();
    setObjectName(QStringLiteral("frmGioithieu"));
    setWindowTitle(QStringLiteral("Giới thiệu Vethmora"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(444, 528);
    openExternalUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/vethmora.svg")).pixmap(32, 32));
    Image1->setFixedSize(32, 32);

    lbVethmora = new QLabel(QStringLiteral("Vethmora"), this);
    lbVethmora->setObjectName(QStringLiteral("lbVethmora"));
    lbVethmora->setFont(designedFont(QStringLiteral("Segoe UI Semibold"), 18, true));
    lbVethmora->setStyleSheet(QStringLiteral("color: #800000; background: transparent;"));
    lbVersion = new QLabel(QStringLiteral("Version " VETHMORA_VERSION), this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setFont(designedFont(QStringLiteral("Segoe UI"), 10));
    lbCopyright = new QLabel(QStringLiteral("Bản quyền phần mềm © 2026 Tressilo"), this);
    lbCopyright->setObjectName(QStringLiteral("lbCopyright"));
    lbCopyright->setFont(designedFont(QStringLiteral("Segoe UI"), 9));
    lbCopyright->setStyleSheet(QStringLiteral("color: #515151;"));
    for (QLabel *l : {lbVethmora, lbVersion, lbCopyright}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setTextFormat(Qt::PlainText); // language files replace these: text, never markup
    }

    auto *heading = new QHBoxLayout;
    heading->addWidget(Image1, 0, Qt::AlignLeft | Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    names->addWidget(lbVethmora);
    names->addWidget(lbVersion);
    names->addWidget(lbCopyright);
    heading->addLayout(names, 1);

    pnAboutContent = new QWidget(this);
    pnAboutContent->setObjectName(QStringLiteral("pnAboutContent"));
    auto *panelLayout = new QVBoxLayout(pnAboutContent);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    wbAbout = new HtmlView(pnAboutContent);
    wbAbout->setObjectName(QStringLiteral("wbAbout"));
    wbAbout->setMinimumSize(390, 342);
    panelLayout->addWidget(wbAbout);

    mmAbout = new QPlainTextEdit(this);
    mmAbout->setObjectName(QStringLiteral("mmAbout"));
    mmAbout->setPlainText(designedPage());
    mmAbout->hide();

    lbUpdateInfo = new QLabel(linkText(QStringLiteral("Thông tin thêm...")), this);
    lbUpdateInfo->setObjectName(QStringLiteral("lbUpdateInfo"));
    lbUpdateInfo->setFont(designedFont(QStringLiteral("Segoe UI"), 9));
    lbUpdateInfo->setTextFormat(Qt::RichText);
    lbUpdateInfo->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lbUpdateInfo->setFocusPolicy(Qt::StrongFocus);
    lbUpdateInfo->setCursor(Qt::PointingHandCursor);
    connect(lbUpdateInfo, &QLabel::linkActivated, this, &AboutDialog::lbUpdateInfoClick);

    btnClose = new QPushButton(QStringLiteral("Đó&ng"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setFont(designedFont(QStringLiteral("Segoe UI"), 10));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lbUpdateInfo);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addLayout(heading);
    layout->addWidget(pnAboutContent, 1);
    layout->addLayout(bottom);

    connect(wbAbout, &HtmlView::beforeNavigate, this, &AboutDialog::wbAboutBeforeNavigate);
    // The page lives in memory only: it is never reloaded.
    connect(wbAbout, &HtmlView::refreshRequested, this, [](bool *cancel) { *cancel = true; });

    languageTexts = new LanguageController(this);
    languageTexts->add(1, this, "windowTitle");
    languageTexts->add(2, lbVethmora, "text");
    languageTexts->add(3, lbVersion, "text");
    languageTexts->add(4, lbCopyright, "text");
    languageTexts->add(
        5,
        [this](const QString &page) {
            mmAbout->setPlainText(page);
            loadAboutPage();
        },
        mmAbout->toPlainText(), "mmAbout.lines");
    languageTexts->add(
        6, [this](const QString &t) { lbUpdateInfo->setText(linkText(t)); }, QStringLiteral("Thông tin thêm..."),
        "lbUpdateInfo.caption");
    languageTexts->add(7, btnClose, "text");

    FormCreate();
}

QString AboutDialog::designedPage() {
    initAboutResources();
    QFile file(QStringLiteral(":/about/about.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void AboutDialog::FormCreate() {
    loadAboutPage();
}

void AboutDialog::loadAboutPage() {
    FIsStartPage = true;
    wbAbout->loadHtml(mmAbout->toPlainText().toUtf8());
    FIsStartPage = false;
}

void AboutDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    btnClose->setFocus();
}

void AboutDialog::wbAboutBeforeNavigate(const QUrl &url, bool *cancel) {
    if (FIsStartPage)
        return;
    // Only real web addresses go to the desktop's browser; the window stays open.
    *cancel = Reader::followClickedLink(url, wbAbout->url(), openExternalUrl);
}

void AboutDialog::lbUpdateInfoClick() {
    if (openExternalUrl)
        openExternalUrl(About::updateInfoUrl());
}
