#pragma once
// Which verse the Dhammapada slide show shows next, and the player's state with its button images.
// Window-free: the window hands in what the user set and shows what this picks.
#include "VerseData.h"
#include "app/RandomSource.h"

namespace Dhammapada {

// The entries of the window's view chooser, in list order.
enum class ViewMode { InOrder = 0, Random = 1, All = 2 };

enum class PlayerState { Stopped, Playing, Paused };

// Indexes into the window's six player images, one per button.
struct PlayerImages {
    int play = 0;
    int pause = 3;
    int stop = 5;
    bool operator==(const PlayerImages &) const = default;
};

constexpr int kMinInterval = 3;   // seconds between two verses of the show
constexpr int kMaxInterval = 600; //
constexpr int kDefaultInterval = 10;

class VerseSequence {
public:
    explicit VerseSequence(Reader::RandomSource random = Reader::defaultRandomSource());

    ViewMode view() const { return m_view; }
    void setView(ViewMode view) { m_view = view; }

    int from() const { return m_from; }
    int to() const { return m_to; }
    // The number the in-order show takes next.
    int vNumPC() const { return m_numPC; }

    // The user changed From: a From above To falls back to 1; in order, the show then starts there.
    // Values outside the verse numbers are brought into them first.
    void setFrom(int from);
    // The user changed To: a To below From is raised to From.
    void setTo(int to);

    // Seconds between two verses, kept within kMinInterval..kMaxInterval; the timer's interval in ms.
    int interval() const { return m_interval; }
    void setInterval(int seconds);
    int intervalMs() const { return m_interval * 1000; }

    // The number of the verse to show now. In order: vNumPC, which moves on and wraps from the last verse
    // to the first (To plays no part); at random: any verse From..To. The list view shows none: 0.
    int next();

    PlayerState state() const { return m_state; }
    PlayerImages images() const;
    void play() { m_state = PlayerState::Playing; }
    void pause() { m_state = PlayerState::Paused; }
    // Stops and starts the in-order show over at the first verse, whatever From says.
    void stop();

private:
    Reader::RandomSource m_random;
    ViewMode m_view = ViewMode::All;
    int m_from = kFirstVerse;
    int m_to = kLastVerse;
    int m_numPC = kFirstVerse;
    int m_interval = kDefaultInterval;
    PlayerState m_state = PlayerState::Stopped;
};

// A verse drawn uniformly from all of them, the last included.
int randomVerse(const Reader::RandomSource &random);

} // namespace Dhammapada
