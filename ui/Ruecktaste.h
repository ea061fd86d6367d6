#pragma once
// Whether a press of Backspace takes back a half-move or only edits what was
// typed. Backspace takes back a half-move only while nothing has been typed
// since the last move; once a key was typed it deletes typed characters and,
// with nothing left, does nothing. A held Backspace takes back one half-move
// at most: its repeats never do.
//
// X servers do not always flag a repeat (Qt's isAutoRepeat missed 13 of 23
// under Xvfb), but a repeat always comes as a release and a press with the
// same time stamp; so a press at the time of the release before it counts as
// a repeat too.

class TRuecktaste {
public:
    // A character went into the typed move.
    void Getippt() {
        getippt_ = true;
        antwort_ = false;
    }
    // A half-move was played, or another game came: typing starts afresh.
    void Gezogen() { getippt_ = false; }
    // Backspace was released at `Zeit` (the event's time stamp).
    void Losgelassen(unsigned long long Zeit) {
        losgelassen_ = Zeit;
        hatLos_ = true;
        hatDruck_ = false;
    }
    // Backspace was pressed at `Zeit`; `Wiederholt` is the system's own flag.
    // Whether this press takes back a half-move. One press may be asked about
    // more than once (Qt offers it to the focus widget and to the shortcuts):
    // it keeps its first answer.
    [[nodiscard]] bool NimmtZurueck(unsigned long long Zeit, bool Wiederholt) {
        // Made-up key events (tests, tools) carry no time at all.
        const bool zeit = Zeit != 0;
        if (zeit && hatDruck_ && Zeit == gedrueckt_) {
            return antwort_;
        }
        const bool wiederholung = Wiederholt || (zeit && hatLos_ && Zeit == losgelassen_);
        hatLos_ = false;
        hatDruck_ = zeit;
        gedrueckt_ = Zeit;
        antwort_ = !wiederholung && !getippt_;
        return antwort_;
    }

private:
    bool getippt_ = false;
    bool hatLos_ = false;
    unsigned long long losgelassen_ = 0;
    bool hatDruck_ = false;
    unsigned long long gedrueckt_ = 0;
    bool antwort_ = false;
};
