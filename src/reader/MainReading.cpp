// Where the reader has been: Back and Forward through the suttas read in this run, the place in the page each
// sutta was left at (kept in the user database), and the links of the notice page.
#include "Main.h"

#include "app/Logging.h"
#include "app/Modules.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "notes/dmClients.h"

#include <QMouseEvent>
#include <QPointer>

Reader::ReadingPositions *TfrmMain::readingPositions() {
    if (m_positions || m_positionsFailed)
        return m_positions.get();
    TfrmClientsDM *clients = Modules::clientsDM();
    if (!clients || !clients->vIsOKClients)
        return nullptr; // no user database: places are not kept, the rest works
    m_positions = std::make_unique<Reader::ReadingPositions>(clients->dbClientNikaya);
    return m_positions.get();
}

void TfrmMain::storeReadingPosition() {
    if (!m_pageSutta || !m_pageSettled)
        return; // a page still loading or being placed has no place of the reader's yet
    Reader::ReadingPositions *positions = readingPositions();
    if (!positions)
        return;
    try {
        positions->store(m_pageSutta, ebContent->scrollFraction());
    } catch (const Fb::Error &e) {
        // Reading goes on without remembered places; said once in the log, not in the reader's way.
        qCWarning(lcUi) << "The reading position could not be stored:" << e.message();
        m_positions.reset();
        m_positionsFailed = true;
    }
}

void TfrmMain::placePage() {
    const int sutta = m_pageSutta;
    if (!sutta || !vFindSuttaStr.isEmpty()) {
        m_pageSettled = true; // the search marks decide where the page stands
        return;
    }
    std::optional<double> fraction;
    if (Reader::ReadingPositions *positions = readingPositions()) {
        try {
            fraction = positions->load(sutta);
        } catch (const Fb::Error &e) {
            qCWarning(lcUi) << "The reading position could not be read:" << e.message();
            m_positions.reset();
            m_positionsFailed = true;
        }
    }
    if (!fraction || *fraction <= 0) {
        m_pageSettled = true;
        return;
    }
    QPointer<TfrmMain> self = this;
    const int serial = ++m_placeSerial;
    ebContent->scrollToFraction(*fraction, [self, serial] {
        if (self && self->m_placeSerial == serial)
            self->m_pageSettled = true;
    });
}

bool TfrmMain::walkHistory(int step) {
    const Reader::Place place = step < 0 ? m_history.back() : m_history.forward();
    if (!place.isValid())
        return false;
    m_walkingHistory = true;
    const bool shown = showSutta(place.idNik, place.idNic);
    m_walkingHistory = false;
    if (!shown) {
        m_history.undo(step);
        return false;
    }
    return true;
}

bool TfrmMain::goBack() {
    return walkHistory(-1);
}

bool TfrmMain::goForward() {
    return walkHistory(1);
}

void TfrmMain::mousePressEvent(QMouseEvent *event) {
    // The mouse's side buttons, anywhere in the window the controls leave them to it.
    if (event->button() == Qt::BackButton) {
        goBack();
        event->accept();
        return;
    }
    if (event->button() == Qt::ForwardButton) {
        goForward();
        event->accept();
        return;
    }
    QMainWindow::mousePressEvent(event);
}

void TfrmMain::ebContentCommandLink(const QString &command) {
    // The notice page's links switch the content language, as the content bar's buttons do.
    static const QString prefix = QStringLiteral("content/");
    if (!command.startsWith(prefix))
        return;
    bool ok = false;
    const int mode = command.mid(prefix.size()).toInt(&ok);
    if (ok && mode >= 0 && mode < Reader::kContentModes)
        SetContentLanguage(mode);
}
