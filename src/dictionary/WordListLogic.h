#pragma once
// Window-free pieces of the dictionary window: pair captions, remembered search texts, the typing delay, and the
// keys of the search box.
#include <QString>

namespace Dictionary {

// The pair's caption in the interface language (0 Vietnamese, 1 English); empty for a code outside 1..8.
QString pairCaption(int pair, int interfaceLang);
// The multi-dictionary button's caption for the pair: the third language while the flag is on, otherwise the
// button's own name; empty when the caption stays as it is (pairs 3 and 4 and codes outside 1..8, flag on).
QString multiDictionaryCaption(int pair, bool multiDict, int interfaceLang);
// The caption the pair submenu shows while no pair is chosen.
QString noPairCaption(int interfaceLang);
// What an empty list shows.
QString emptyListText(int interfaceLang);

// The search texts last used with pairs 1, 2, 5 and 6; the other pairs keep none.
struct RememberedTexts {
    QString vSTextEV;
    QString vSTextVE;
    QString vSTextPV;
    QString vSTextVP;

    void store(int pair, const QString &text);
    // The text a pair command starts with: pairs 1, 7 and 8 share the English one.
    QString forPairCommand(int pair) const;
};

// The pause after the last key before the list is read again: a counter advanced by a 20 ms timer.
class TypingDelay {
public:
    static constexpr int kTick = 20;

    // A key that changes the search text: count from 0 again and let the timer run.
    void keyPressed() {
        vDeltaT = 0;
        m_running = true;
    }
    // One timer tick; true when the list is to be read now. The counter wraps from above 400 to 220, so it meets
    // 200 once after each key: the list is read once, ten ticks after the last key.
    bool tick() {
        vDeltaT += kTick;
        if (vDeltaT > 400)
            vDeltaT = 220;
        return vDeltaT == 200;
    }
    int value() const { return vDeltaT; }
    bool running() const { return m_running; }

private:
    int vDeltaT = 0;
    bool m_running = false;
};

// Keys of the search box, by what they do.
enum class SearchKey { Ignored, TextKey, Down, Up, PageDown, PageUp };
// qtKey is a Qt::Key; keypad tells whether it came from the numeric keypad.
SearchKey classifySearchKey(int qtKey, bool keypad);

constexpr int kPageRows = 24;

} // namespace Dictionary
