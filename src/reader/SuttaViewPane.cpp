#include "SuttaViewPane.h"

#include "app/WidgetHelpers.h"
#include "htmlview/HtmlView.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QFrame>
#include <QMenu>
#include <QPalette>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using WidgetHelpers::gap;

SuttaViewPane::SuttaViewPane(const Commands &commands, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlRight"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 4, 4);
    layout->setSpacing(4);

    barContent = new QToolBar(this);
    barContent->setObjectName(QStringLiteral("barContent"));
    barContent->setMovable(false);
    barContent->setFloatable(false);
    barContent->setIconSize(QSize(16, 16));
    barContent->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The skins space bar items apart and pad their buttons; this row must hold all its controls,
    // captions whole, at the design width.
    barContent->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; } QToolButton { padding-left: 0px; padding-right: 0px; }"));
    auto small = [this](QAction *a) {
        barContent->addAction(a);
        if (QWidget *w = barContent->widgetForAction(a))
            w->setFixedSize(30, 25);
    };
    small(commands.find);
    small(commands.copy);
    small(commands.selectAll);
    barContent->addWidget(gap(8));
    small(commands.print);
    small(commands.printPreview);
    small(commands.save);
    barContent->addWidget(gap(8));
    small(commands.zoomIn);
    small(commands.zoomOut);

    // Every control of this row is a command, so that what does not fit shows in the row's overflow menu:
    // the toolkit leaves out of that menu any control added as a widget.
    m_marginAction = new QAction(WidgetHelpers::themeIcon("format-indent-more"), QStringLiteral("Độ rộng lề"), this);
    m_marginAction->setIconText(QStringLiteral("0"));
    m_marginAction->setToolTip(QStringLiteral("Độ rộng lề"));
    m_marginAction->setMenu(commands.marginWidth);
    barContent->addAction(m_marginAction);
    btnMarginWidth = toolButtonFor(m_marginAction, "btnMarginWidth");
    btnMarginWidth->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMarginWidth->setPopupMode(QToolButton::MenuButtonPopup);
    btnMarginWidth->setFixedSize(50, 25);
    barContent->addWidget(gap(8));

    QAction *focusHighlight = commands.focusHighlight;
    focusHighlight->setIconText(QStringLiteral("Đánh dấu...")); // the button's short caption; menus show the long one
    barContent->addAction(focusHighlight);
    btnFocusHighlight = toolButtonFor(focusHighlight, "btnFocusHighlight");
    btnFocusHighlight->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnFocusHighlight->setFixedSize(100, 25);
    barContent->addWidget(gap(8));

    barContent->addAction(commands.otherTranslate);
    btnOtherTranslate = toolButtonFor(commands.otherTranslate, "btnOtherTranslate");
    btnOtherTranslate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // 100 wide by design, wider where the font or the language needs it: the caption is never cut.
    btnOtherTranslate->setMinimumWidth(100);
    btnOtherTranslate->setFixedHeight(25);
    // A tool button shows its command's caption without the trailing dots; this one keeps them, also after the
    // interface language changes the caption.
    QAction *otherTranslate = commands.otherTranslate;
    QToolButton *otherButton = btnOtherTranslate;
    auto showCaption = [otherButton, otherTranslate] { otherButton->setText(otherTranslate->text()); };
    showCaption();
    connect(otherTranslate, &QAction::changed, otherButton, showCaption);
    commands.otherTranslate->setVisible(false);

    barContent->addWidget(WidgetHelpers::expandingSpacer(barContent));

    auto *languages = new QActionGroup(this);
    languages->setExclusive(true);
    struct LangButton {
        QToolButton **button;
        const char *name;
        const char *caption;
        const char *hint;
    };
    const LangButton langs[kLanguageButtons] = {
        {&btnPali, "btnPali", "Pāli", "Xem kinh theo Tiếng Pali"},
        {&btnViet, "btnViet", "Việt", "Xem kinh theo Tiếng Việt"},
        {&btnEng, "btnEng", "Anh", "Xem kinh bằng Tiếng Anh"},
        {&btnParallel, "btnParallel", "Song ngữ", "Xem kinh Pali song song với bản dịch"},
    };
    for (int i = 0; i < kLanguageButtons; ++i) {
        auto *a = new QAction(QString::fromUtf8(langs[i].caption), languages);
        a->setToolTip(QString::fromUtf8(langs[i].hint));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { emit languageClicked(i); });
        barContent->addAction(a);
        QToolButton *b = toolButtonFor(a, langs[i].name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedHeight(25);
        b->setMinimumWidth(40);
        m_languageActions[i] = a;
        *langs[i].button = b;
    }
    m_languageActions[1]->setChecked(true);
    layout->addWidget(barContent);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnlContent"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF3, 0xF4));
    panel->setPalette(pal);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    ebContent = new HtmlView(panel);
    ebContent->setObjectName(QStringLiteral("ebContent"));
    panelLayout->addWidget(ebContent);
    layout->addWidget(panel, 1);
}

QToolButton *SuttaViewPane::toolButtonFor(QAction *action, const char *name) {
    auto *button = qobject_cast<QToolButton *>(barContent->widgetForAction(action));
    Q_ASSERT(button);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void SuttaViewPane::pressLanguageButton(int aLang) {
    if (QAction *a = languageAction(aLang))
        a->setChecked(true);
}

QAction *SuttaViewPane::languageAction(int aLang) const {
    return aLang >= 0 && aLang < kLanguageButtons ? m_languageActions[aLang] : nullptr;
}

void SuttaViewPane::showMarginWidth(int width) {
    m_marginAction->setIconText(QString::number(width));
}
