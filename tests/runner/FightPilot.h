// A closed-loop pilot for fight on the headless runner that plays as a
// player does: from the picture on the screen and the texts printed on it,
// at a player's pace.
//
// What it reads, and nothing else:
// - the presented frame, the card's picture of the screen (runner::
//   CaptureScreen), in which it finds the head-up display's markers by their
//   colours and shapes (tools/fixturegen's HUD pictures): the gun sight (a
//   pale green ring), the lock marker (four corner brackets in green, amber
//   or red), the lead marker (a yellow diamond), the arrow on the display's
//   border (a red triangle: its border is the one it points to, and it lies
//   on that side of the sight) and the gun-range sign (a green cross);
// - the texts the cockpit's canvases printed in that frame, each with the
//   place it was printed at (a CanvasTextRecorder, display/canvas/
//   CanvasTextRecorder.h): the name above the lock marker and the distance
//   below it (the head-up display prints them for an active contact only),
//   the target monitor's name and distance ("D:..M") of whatever the lock
//   holds, heard or seen, on the display or off it, the speed of the
//   digital block ("..КМ/Ч"), its mission clock, the radio line that offers
//   the way out (Alt+A), and the master monitor's destination list and its
//   confirmation.
// It never reads a simulation object: no squadron, sonar, gun, ship or
// scenario value.
//
// Its pace: a frame's picture and texts reach its decisions ReactionTime
// (0.25 s of machine time, the game's clock) later, through a delay line of
// what it saw; and it changes at most MaxChanges keys within any PaceWindow
// (a little more than a second, see there). A change is one movement of a
// finger: a key pressed and let go after a time chosen as it is pressed (a
// tap or a pulse) counts once, a key pressed to be held counts once and its
// release once more, Alt+A (the modifier held round the tap) counts twice.
// What the program received is counted apart from this limiter
// (ReceivedKeys, below; PilotLog::mostPressesInASecond).
//
// Its hands: the keys it believes down are the keys it holds and the keys
// of a tap not yet over; a key is not pressed or tapped again before its
// tap is over, so that a tap's release never lifts a key pressed since.
// At every step it compares that belief with the keys the program has down
// (ReceivedKeys), allowing the keyboard Settle seconds to hand a change
// over, and writes down every difference (PilotLog::amiss).
//
// Its way through a mission: it ends the intro with taps of left Shift
// (which the mission ignores) every half second until the mission's first
// frame shows (the intro runs no frames: the taps come from an interrupt
// source of the machine), selects the first navigation point (n) once
// the mission clock shows, and locks with t until Judge takes what the lock
// shows: a marker near the sight, then (after half a round of ten locks)
// anywhere on the display, then (after a round) an arrow, only one named
// as its target (by the head-up display or the target monitor). It steers
// each axis by pulses of its keys, as long as the error between the sight
// and the lead marker (the lock marker when no lead marker shows) asks
// for, and waits to see what a pulse did before the next one, learning
// from that how far a millisecond of the key moves the picture; a long way
// is flown with the key held. A target off the display: the key toward
// its arrow is held until the target comes in, a turn for an arrow on a
// side, a pitch for one on the top or bottom border, and a turn after
// BehindAfter seconds of pitching that did not bring it in; the ship
// stands while it turns. It closes in at a cruising speed (s, x, c)
// chosen by the printed distance and held by the printed speed, and stops
// where the gun-range sign shows at a named target. It holds Space while
// the gun-range sign shows and the lead marker lies within the sight. A
// target shot at for GiveUpFiring seconds or off the display for
// GiveUpTurning seconds is left for the next. When a radio line offers
// Alt+A it opens the destinations, presses the number of the line that
// names its destination and confirms with 1 once the name shows alone (the
// monitor prints a page once, so what it showed is remembered). Told to
// hold still, it flies at its target at 20 km/h at most until, with its
// marker on the display, the printed distance is holdMetres, stops (c) and
// presses nothing more. Once the way out is offered, or once it stops in
// front of its target, it first lets go of every key it holds.
//
// With verbose set it writes every key it changes and, every tenth frame,
// what it saw, to standard error.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace runner {

struct ProgramRun;

struct PilotLog {
    std::uint64_t frames = 0;
    int locks = 0;                 // taps of t
    int volleys = 0;               // frames with Space held
    int broken = 0;                // targets whose marker went while under fire
    int keyChanges = 0;            // key changes, as the header counts them
    int sightFrames = 0;           // frames in which the gun sight showed
    // What the program received (ReceivedKeys), whoever pressed it: its
    // presses, and the most of them within any one second of machine time.
    int pressesReceived = 0;
    int mostPressesInASecond = 0;
    // The steps at which a key the pilot believed down or up was not so in
    // the program (the first few described), and how many there were.
    std::vector<std::string> amiss;
    int amissSteps = 0;
    double goalTime = -1.0;        // the printed mission clock when Alt+A was offered, -1 never
    double destinationTime = -1.0; // the printed mission clock when the destination was confirmed
    // The printed speed (km/h) each time it changed, by the printed mission
    // clock (seconds).
    std::vector<std::pair<double, int>> speeds;
};

// A place on the screen, in pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// What the pilot saw in one frame.
struct PilotView {
    double time = 0.0;             // machine seconds
    bool sight = false;            // the gun sight shows (the cockpit view)
    ScreenPoint sightAt;
    bool lock = false;             // the lock marker's brackets
    ScreenPoint lockAt;
    bool lead = false;             // the lead marker
    ScreenPoint leadAt;
    bool arrow = false;            // an arrow on the display's border
    ScreenPoint arrowAt;
    int arrowSide = 0;             // its border: 0 top, 1 right, 2 bottom, 3 left
    bool inRange = false;          // the gun-range sign
    std::string name;              // printed above the lock marker, else the monitor's
    int metres = -1;               // printed below it, else the monitor's; -1 none
    std::string monitorName;       // the target monitor's name of the lock
    int monitorMetres = -1;        // and its distance, -1 none
    int speed = -1;                // the digital block's km/h, -1 not printed
    int clock = -1;                // the mission clock's seconds, -1 not printed
    bool leaveOffered = false;     // a printed line names Alt+A
    int destinationLine = 0;       // the list's number of the destination, 0 none
    bool destinationAlone = false; // the destination's name printed alone
};

// The keys a program received, whoever pressed them: the set-1 bytes its
// keyboard interrupt read from port 60h, from the machine's port log
// (platform/machine/PortBus.h), decoded into presses and releases by their
// machine time. A byte read twice by one routine (at one event time) counts
// once; the keyboard's acknowledge (FAh) is no key.
class ReceivedKeys {
public:
    // Starts the log of port 60h when the run's machine is on.
    void Board(ProgramRun& run);
    // Decodes what was read since the last call.
    void Update();
    // Whether the program has the host key (platform/input/HostKeys.h) down.
    bool Down(int hostKey) const;
    // The machine time (microseconds) of every press, in order.
    const std::vector<std::uint64_t>& Presses() const { return presses_; }
    // The most presses within any window of the length (microseconds).
    int MostPressesWithin(std::uint64_t window) const;

private:
    std::size_t read_ = 0;
    bool prefixed_ = false;                  // E0h came last
    std::uint64_t lastTime_ = ~std::uint64_t{0};
    std::uint8_t lastByte_ = 0;
    std::vector<bool> down_ = std::vector<bool>(256, false); // make code, +128 after E0h
    std::vector<std::uint64_t> presses_;
};

class FightPilot {
public:
    enum class Mode { Fly, HoldStill };
    static constexpr double ReactionTime = 0.25;
    static constexpr int MaxChanges = 5;
    // The span in which it makes at most MaxChanges changes: a second, and
    // a margin for a press that reaches the program a little later than it
    // was given (queued behind a tap's release that the keyboard holds back
    // until its press was seen, Machine::ReleaseDue), so that the program
    // never receives more than MaxChanges presses in one second.
    static constexpr double PaceWindow = 1.1;
    // Seconds the keyboard may take to hand a change over to the program
    // (the held-back release, and what queues behind it).
    static constexpr double Settle = 0.1;
    static constexpr double TapTime = 0.07;
    // Locks a hunt takes before it turns to a target off the display.
    static constexpr int RoundLocks = 10;
    // Seconds of fire after which a target that does not break is left.
    static constexpr double GiveUpFiring = 6.0;
    // Seconds after which a target that stays off the display is left.
    static constexpr double GiveUpTurning = 16.0;
    // Seconds of pitching toward a target off the display after which it is
    // taken to lie behind.
    static constexpr double BehindAfter = 8.0;

    // target: the name the HUD prints above what is to be shot (the
    // briefing's words); destination: the station to choose once the way
    // out is offered ("" none).
    FightPilot(std::string target, std::string destination, Mode mode = Mode::Fly);
    ~FightPilot();
    FightPilot(const FightPilot&) = delete;
    FightPilot& operator=(const FightPilot&) = delete;
    // Hooks the pilot into a fight run (its entry and frame hook), headless
    // only.
    void Board(ProgramRun& run);
    const PilotLog& Log() const { return log_; }
    // The keys it pressed, as a key script ("1.000:lshift/0.050 4.500:n/0.070
    // 5.630:space/0.810 ..."), from which a run can be flown again without
    // the pilot.
    std::string KeyLog() const;
    bool verbose = false;
    // Held still: the distance at which it stops in front of its target.
    int holdMetres = 45;

    // A text the cockpit printed, from its first character's top left.
    struct Printed {
        int x = 0, y = 0;
        std::string text;
    };
    // The head-up display's markers in a picture (0x00RRGGBB, top row
    // first) with the texts printed on it, into view: what the pilot finds
    // in a frame. lastSight: where the sight was seen last ({-1, -1} never),
    // for a picture in which a marker hides it.
    static void FindMarkers(const std::vector<std::uint32_t>& pixels, int width, int height,
                            const ScreenPoint& lastSight, const std::vector<Printed>& texts, PilotView& view);

private:
    class TextRecord;
    class IntroTaps;
    enum class Phase { Intro, Flying, Leaving, Done };

    void Frame();
    // A tap of left Shift while the intro waits for its key (IntroTaps).
    void IntroTap();
    // Look: the picture and the texts of the frame.
    PilotView Look();
    void ReadTexts(const std::vector<Printed>& texts, PilotView& view) const;
    // Decide, on what was seen ReactionTime ago.
    void Decide(const PilotView& seen);
    void Judge(const PilotView& seen);
    void Hunt(const PilotView& seen);
    void Engage(const PilotView& seen);
    // A steering axis: how far a millisecond of its key moves the place
    // aimed at (learnt from its pulses), and the pulse whose effect is
    // awaited.
    struct Axis {
        double settle = 0.3;       // seconds the turn runs on after a pulse
        double gain = 0.3;         // pixels a millisecond
        double seenAfter = 0.0;    // the next pulse on a picture after this
        bool measuring = false;
        double errorBefore = 0.0;
        int direction = 0;
        double milliseconds = 0.0;
    };
    void Steer(const PilotView& seen, const ScreenPoint& at);
    // True when a pulse was given.
    bool Pulse(Axis& axis, const PilotView& seen, double error, int lower, int higher);
    // Speed up to most km/h.
    void Pace(const PilotView& seen, int most);
    void Leave(const PilotView& seen);
    // Act: key changes within the pace.
    bool MayChange(int changes = 1) const;
    bool Held(int hostKey) const;
    // A tap of the key not yet over (its release still to come).
    bool Tapping(int hostKey) const;
    bool Press(int hostKey);
    bool Release(int hostKey);
    bool Tap(int hostKey, double seconds = TapTime);
    bool TapWith(int modifier, int hostKey);
    // True once no key is held (a release the pace refuses waits for the
    // next step).
    bool ReleaseAll();
    // The hands: whether it believes the key down, and the comparison with
    // the keys the program has down.
    bool Believed(int hostKey) const;
    void CompareKeys();
    void NoteBelief();
    // Presses (false) and releases (true) of host keys at microseconds from
    // now, handed to the headless backend and kept for the key log.
    void Script(std::initializer_list<std::tuple<std::uint64_t, int, bool>> keys);
    void Counted(int hostKey, const std::string& what);

    std::string target_;
    std::string destination_;
    Mode mode_;
    PilotLog log_;
    std::unique_ptr<TextRecord> texts_;
    std::vector<std::uint32_t> pixels_;
    int width_ = 0, height_ = 0;
    std::deque<PilotView> seen_;  // the delay line
    ScreenPoint sightAt_{-1, -1}; // where the sight was last seen
    std::unique_ptr<IntroTaps> introTaps_;
    ReceivedKeys received_;
    std::vector<double> changes_; // when its keys changed, the last PaceWindow's
    std::vector<int> held_;       // the keys it holds, by host key
    // Its taps not yet over: the host key and when its release comes.
    std::vector<std::pair<int, double>> taps_;
    // Its belief of each key it uses (host key, down, since when).
    struct Belief {
        int hostKey = 0;
        bool down = false;
        double since = 0.0;
    };
    std::vector<Belief> beliefs_;
    // Every press and release it scripted: machine time, host key, release.
    std::vector<std::tuple<std::uint64_t, int, bool>> scripted_;
    Phase phase_ = Phase::Intro;
    double firstClock_ = -1.0;    // when the mission clock first showed
    double waitUntil_ = 0.0;      // the next speed or menu step may come
    double lastLock_ = -1.0;      // when t was last tapped
    // The hunt: locks since it began.
    int steps_ = 0;
    bool engaged_ = false;
    // Yaw and pitch; the place aimed at less the sight's, last seen.
    Axis axes_[2] = {Axis{0.45}, Axis{0.25}};
    double errorX_ = 0.0, errorY_ = 0.0;
    bool behind_ = false;         // pitching did not bring the target in
    double pitchingSince_ = -1.0; // pitching toward a target off the display
    double offDisplaySince_ = -1.0; // the engaged target off the display
    // Seconds of fire at the engaged target, and where the last one given
    // up on was.
    double firing_ = 0.0, lastFiring_ = 0.0, lastFire_ = -1.0;
    ScreenPoint givenUpAt_{-1000, -1000};
    int leaveStep_ = 0;
    int destinationLine_ = 0;     // the destination's number, once listed
    bool destinationAlone_ = false; // its name asked about
    int lastSpeed_ = -2;
};

} // namespace runner
