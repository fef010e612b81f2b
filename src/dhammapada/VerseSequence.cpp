#include "VerseSequence.h"

#include <QtGlobal>

namespace Dhammapada {

VerseSequence::VerseSequence(Reader::RandomSource random)
    : m_random(random ? std::move(random) : Reader::defaultRandomSource()) {}

void VerseSequence::setFrom(int from) {
    m_from = qBound(kFirstVerse, from, kLastVerse);
    if (m_to < m_from)
        m_from = kFirstVerse;
    if (m_view == ViewMode::InOrder)
        m_numPC = m_from;
}

void VerseSequence::setTo(int to) {
    m_to = qBound(kFirstVerse, to, kLastVerse);
    if (m_to < m_from)
        m_to = m_from;
}

void VerseSequence::setInterval(int seconds) {
    m_interval = qBound(kMinInterval, seconds, kMaxInterval);
}

int VerseSequence::next() {
    switch (m_view) {
    case ViewMode::InOrder: {
        const int n = m_numPC;
        m_numPC = n >= kLastVerse ? kFirstVerse : n + 1;
        return n;
    }
    case ViewMode::Random:
        return m_random(m_from, m_to);
    case ViewMode::All:
        break;
    }
    return 0;
}

void VerseSequence::stop() {
    m_state = PlayerState::Stopped;
    m_numPC = kFirstVerse;
}

PlayerImages VerseSequence::images() const {
    // The even images invite a press; the odd ones show the state the player is in.
    switch (m_state) {
    case PlayerState::Playing:
        return {1, 2, 4};
    case PlayerState::Paused:
        return {0, 3, 4};
    case PlayerState::Stopped:
        break;
    }
    return {0, 3, 5};
}

int randomVerse(const Reader::RandomSource &random) {
    return random(kFirstVerse, kLastVerse);
}

} // namespace Dhammapada
