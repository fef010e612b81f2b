#include "SuttaViewPane.h"

#include "app/WidgetHelpers.h"
#include "htmlview/HtmlView.h"

#include <QAction>
#include <QButtonGroup>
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

    btnMarginWidth = new QToolButton(barContent);
    btnMarginWidth->setObjectName(QStringLiteral("btnMarginWidth"));
    btnMarginWidth->setIcon(WidgetHelpers::themeIcon("format-indent-more"));
    btnMarginWidth->setText(QStringLiteral("0"));
    btnMarginWidth->setToolTip(QStringLiteral("Độ rộng lề"));
    btnMarginWidth->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMarginWidth->setPopupMode(QToolButton::MenuButtonPopup);
    btnMarginWidth->setMenu(commands.marginWidth);
    btnMarginWidth->setFixedSize(50, 25);
    barContent->addWidget(btnMarginWidth);
    barContent->addWidget(gap(8));

    QAction *focusHighlight = commands.focusHighlight;
    btnFocusHighlight = new QToolButton(barContent);
    btnFocusHighlight->setObjectName(QStringLiteral("btnFocusHighlight"));
    btnFocusHighlight->setText(QStringLiteral("Đánh dấu..."));
    btnFocusHighlight->setIcon(focusHighlight->icon());
    btnFocusHighlight->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnFocusHighlight->setFixedSize(100, 25);
    btnFocusHighlight->setEnabled(focusHighlight->isEnabled());
    connect(btnFocusHighlight, &QToolButton::clicked, focusHighlight, &QAction::trigger);
    connect(focusHighlight, &QAction::changed, btnFocusHighlight, [this, focusHighlight] {
        btnFocusHighlight->setEnabled(focusHighlight->isEnabled());
        btnFocusHighlight->setToolTip(focusHighlight->text());
    });
    barContent->addWidget(btnFocusHighlight);
    barContent->addWidget(gap(8));

    barContent->addAction(commands.otherTranslate);
    btnOtherTranslate = qobject_cast<QToolButton *>(barContent->widgetForAction(commands.otherTranslate));
    if (btnOtherTranslate) {
        btnOtherTranslate->setObjectName(QStringLiteral("btnOtherTranslate"));
        btnOtherTranslate->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // 100 wide by design, wider where the font or the language needs it: the caption is never cut.
        btnOtherTranslate->setMinimumWidth(100);
        btnOtherTranslate->setFixedHeight(25);
    }
    commands.otherTranslate->setVisible(false);

    barContent->addWidget(WidgetHelpers::expandingSpacer(barContent));

    m_languageGroup = new QButtonGroup(this);
    m_languageGroup->setExclusive(true);
    struct LangButton {
        QToolButton **button;
        const char *name;
        const char *caption;
        const char *hint;
    };
    const LangButton langs[3] = {
        {&btnPali, "btnPali", "Pāli", "Xem kinh theo Tiếng Pali"},
        {&btnViet, "btnViet", "Việt", "Xem kinh theo Tiếng Việt"},
        {&btnEng, "btnEng", "Anh", "Xem kinh bằng Tiếng Anh"},
    };
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(barContent);
        b->setObjectName(QString::fromLatin1(langs[i].name));
        b->setText(QString::fromUtf8(langs[i].caption));
        b->setToolTip(QString::fromUtf8(langs[i].hint));
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedHeight(25);
        b->setMinimumWidth(40);
        m_languageGroup->addButton(b, i);
        barContent->addWidget(b);
        *langs[i].button = b;
    }
    btnViet->setChecked(true);
    connect(m_languageGroup, &QButtonGroup::idClicked, this, &SuttaViewPane::languageClicked);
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

void SuttaViewPane::pressLanguageButton(int aLang) {
    if (QAbstractButton *b = m_languageGroup->button(aLang))
        b->setChecked(true);
}
