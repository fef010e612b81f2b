// The Dhammapada window's slide show: one verse at a time, the Pali above its two translations, in the middle of
// the page.
#include "DhammapadaWindow.h"

#include "VerseLabels.h"
#include "app/AppContext.h"
#include "firebird/Firebird.h"

#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

constexpr int kMiddleGap = 12;    // the two translations stand this far either side of the middle
constexpr int kReferenceGap = 20; // between the English verse and its reference
constexpr int kPaliGap = 20;      // between the Pali verse and the two translations
constexpr int kSlideMargin = 24;  // the slide show keeps this far from the window's edges

} // namespace

void DhammapadaWindow::createSlideShow() {
    tsSlideShow = new QScrollArea(pgPhapCu);
    tsSlideShow->setObjectName(QStringLiteral("tsSlideShow"));
    tsSlideShow->setFrameShape(QFrame::NoFrame);
    tsSlideShow->setWidgetResizable(true);
    tsSlideShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tsSlideShow->viewport()->setAutoFillBackground(false);
    m_slidePanel = new QWidget;
    m_slidePanel->setObjectName(QStringLiteral("pnSlideShow"));
    m_slidePanel->setAutoFillBackground(false);
    tsSlideShow->setWidget(m_slidePanel);
    m_slidePanel->installEventFilter(this);

    lcPali = VerseLabels::make(m_slidePanel, "lcPali", Qt::AlignHCenter | Qt::AlignBottom);
    lcViet = VerseLabels::make(m_slidePanel, "lcViet", Qt::AlignRight | Qt::AlignTop);
    lcEnglish = VerseLabels::make(m_slidePanel, "lcEnglish", Qt::AlignLeft | Qt::AlignTop);
    chapterLabel = VerseLabels::make(m_slidePanel, "lbPham", Qt::AlignLeft | Qt::AlignTop);
    QFont regular(QStringLiteral("Segoe UI"), 10);
    QFont italic = regular;
    italic.setItalic(true);
    lcPali->setFont(regular);
    VerseLabels::setPaliColour(lcPali);
    lcViet->setFont(italic);
    lcEnglish->setFont(italic);
    chapterLabel->setFont(italic);
    // The verses at 12 pt; the reference at 11 pt in the skin's label colour.
    for (QLabel *label : {lcPali, lcViet, lcEnglish})
        label->setProperty("tag", 2);
    chapterLabel->setProperty("tag", 11);
}

void DhammapadaWindow::ShowNextPhapCu() {
    // The list view has no verse to step to: a tick there waits for the show to come back.
    const int n = m_sequence.next();
    if (n <= 0)
        return;
    try {
        m_verse = Dhammapada::fetchVerse(m_db, m_tr, n);
    } catch (const Fb::Error &e) {
        showError(e.message());
        return;
    }
    if (!m_labelsShown) {
        m_labelsShown = true;
        for (QLabel *label : {lcPali, lcViet, lcEnglish, chapterLabel})
            label->show();
    }
    lcPali->setText(m_verse.contentPali);
    lcViet->setText(m_verse.contentVie);
    lcEnglish->setText(m_verse.contentEng);
    chapterLabel->setText(Dhammapada::referenceText(m_verse, GlobalInterfaceLang));
    FormResize();
}

void DhammapadaWindow::FormResize() {
    if (!m_slidePanel)
        return;
    // The panel is the window's width but for a scroll bar that a very long verse may need.
    const int w = m_slidePanel->width();
    const int sideWidth = w / 2 - kMiddleGap - kSlideMargin;
    VerseLabels::fitToText(lcPali, w - 2 * kSlideMargin);
    VerseLabels::fitToText(lcViet, sideWidth);
    VerseLabels::fitToText(lcEnglish, sideWidth);
    VerseLabels::fitToText(chapterLabel, sideWidth);
    const int sides = qMax(lcViet->height(), lcEnglish->height() + kReferenceGap + chapterLabel->height());
    const int block = lcPali->height() + kPaliGap + sides;
    // The verse stands in the middle of the page; one taller than the page scrolls.
    const int viewHeight = tsSlideShow->viewport()->height();
    const int top = qMax(kSlideMargin, (viewHeight - block) / 2);
    m_slidePanel->setMinimumHeight(top + block + kSlideMargin);

    lcPali->move(w / 2 - lcPali->width() / 2, top);
    const int sideTop = top + lcPali->height() + kPaliGap;
    lcEnglish->move(w / 2 + kMiddleGap, sideTop);
    lcViet->move(w / 2 - lcViet->width() - kMiddleGap, sideTop);
    chapterLabel->move(lcEnglish->x(), lcEnglish->y() + lcEnglish->height() + kReferenceGap);
}
