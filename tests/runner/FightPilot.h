// A small closed-loop pilot for fight on the headless runner: each frame it
// looks at what the cockpit shows a player and answers with the keys a
// player would press. It sees only the head-up display's lock marker (or
// the arrow on the display's border when the target lies outside it), the
// lead marker, the gun sight, the distance printed below the lock marker,
// the name printed above it, the gun-range sign, the speed of the digital
// block, the radio log's last text and the master monitor's list of
// destinations. It never reads an object's place from the world.
//
// Its way through a mission: it ends the intro with a key, selects the first
// navigation point (n), locks a target with t, turns and pitches the ship
// so that the lead marker sits on the gun sight, closes in at a cruising
// speed and holds Space while the lead marker lies within the sight and the
// target within the gun's range. Once the mission's goal is reached it opens
// the destinations (Alt+A) and chooses the one it is given (its number, then
// 1). Told to hold still, it flies at its target until the distance the HUD
// prints is holdMetres, stops (c) and then presses nothing more.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace runner {

struct ProgramRun;

struct PilotLog {
    std::uint64_t frames = 0;
    int locks = 0;            // targets locked with t
    int volleys = 0;          // frames with Space held
    double goalTime = -1.0;   // mission time when the goal was seen reached, -1 never
    double destinationTime = -1.0; // when the destination was confirmed
};

class FightPilot {
public:
    enum class Mode { Fly, HoldStill };
    // target: the name the HUD prints above what is to be shot (the
    // briefing's words); destination: the station to choose once the goal
    // is reached ("" none).
    FightPilot(std::string target, std::string destination, Mode mode = Mode::Fly);
    // Hooks the pilot into a fight run (its frame hook), headless only.
    void Board(ProgramRun& run);
    const PilotLog& Log() const { return log_; }
    // The keys it pressed, as a key script ("4.500:n 5.630:space/0.810 ..."),
    // from which a run can be flown again without the pilot.
    std::string KeyLog() const;
    bool verbose = false;
    // Held still: the distance at which it stops in front of its target.
    int holdMetres = 45;

private:
    void Frame();
    void Hold(int hostKey, bool down);
    void Steer(int lower, int higher, bool wantLower, bool wantHigher);
    void Tap(int hostKey, double seconds = 0.05);
    void TapWith(int modifier, int hostKey);
    // Presses (false) and releases (true) of host keys at microseconds from
    // now, handed to the headless backend and kept for the key log.
    void Script(std::initializer_list<std::tuple<std::uint64_t, int, bool>> keys);

    std::string target_;
    std::string destination_;
    // The round of t over the contacts: what was locked and its distance.
    std::vector<std::pair<const void*, int>> seen_;
    const void* roundStart_ = nullptr;
    const void* chosen_ = nullptr; // the nearest of the last round, sought or engaged
    int steps_ = 0;
    bool engaged_ = false;
    Mode mode_;
    PilotLog log_;
    // Every press and release it scripted: machine time, host key, release.
    std::vector<std::tuple<std::uint64_t, int, bool>> scripted_;
    // The keys it holds now, by host key.
    std::vector<int> held_;
    double nextTap_ = 0.0;     // machine seconds: the next tap of a key may come
    int phase_ = 0;            // 0 intro, 1 flying, 2 choosing the destination, 3 done
    int destinationStep_ = 0;
    double smoothX_ = 0.0, smoothY_ = 0.0; // the marker followed, smoothed
    bool haveLast_ = false;
};

} // namespace runner
