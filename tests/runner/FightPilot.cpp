#include "tests/runner/FightPilot.h"

#include "cockpit/Cockpit.h"
#include "cockpit/hud/CPIT_MasterHUD.h"
#include "cockpit/monitors/CPIT_MasterMonitor.h"
#include "cockpit/radio/CPIT_Radio.h"
#include "display/canvas/Canvas.h"
#include "mission/app/FightApplication.h"
#include "mission/scenario/Scenario.h"
#include "mission/squadrons/Squadron.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/KeyScript.h"
#include "platform/machine/Machine.h"
#include "ship/player/SOB_Player.h"
#include "ship/sonar/SonarSensor.h"
#include "ship/weapons/Weapon_Gun.h"
#include "tests/runner/ProgramRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace runner {

namespace {

int Key(const char* name)
{
    int code = 0;
    platform::HostKeyByName(name, code);
    return code;
}

double Seconds()
{
    return static_cast<double>(platform::Machine::Instance().Now()) / 1e6;
}

// The number the HUD prints below the lock marker: the distance in metres,
// as its text reads ("123M").
int PrintedMetres(float squaredDistance)
{
    return std::atoi(CPIT_MasterHUD::LockTextBelow(squaredDistance, false, 0.0f).c_str());
}

// The radio log's newest text, as the radio log screen shows it.
std::string NewestRadioText(const CPIT_Radio& radio)
{
    if (radio.TotalLogged() == 0)
        return {};
    const int slot = (radio.NextLogIndex() + CPIT_Radio::LogSlots - 1) % CPIT_Radio::LogSlots;
    const char* text = radio.Entry(slot).text;
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace

FightPilot::FightPilot(std::string target, std::string destination, Mode mode)
    : target_(std::move(target)), destination_(std::move(destination)), mode_(mode)
{
}

void FightPilot::Board(ProgramRun& run)
{
    // The intro screen runs no frames: like a player who presses a key until
    // the mission shows, the pilot taps left Shift (which the mission
    // ignores) every half second for the intro's first twenty seconds.
    const int shift = Key("lshift");
    for (int i = 2; i <= 40; ++i) {
        const auto at = static_cast<std::uint64_t>(i) * 500000u;
        run.keyEvents.push_back({at, shift, false});
        run.keyEvents.push_back({at + 50000u, shift, true});
    }
    auto previous = run.onFrame;
    run.onFrame = [this, previous](std::uint64_t frame) {
        if (previous)
            previous(frame);
        ++log_.frames;
        Frame();
    };
}

void FightPilot::Script(std::initializer_list<std::tuple<std::uint64_t, int, bool>> keys)
{
    platform::HeadlessBackend* headless = platform::Machine::Instance().Headless();
    if (headless == nullptr)
        return;
    const std::uint64_t now = platform::Machine::Instance().Now();
    std::vector<platform::KeyEvent> events;
    for (const auto& [after, hostKey, release] : keys) {
        events.push_back(platform::KeyEvent{now + after, hostKey, release});
        scripted_.emplace_back(now + after, hostKey, release);
    }
    headless->ScriptKeys(events);
}

std::string FightPilot::KeyLog() const
{
    // The names of the keys the pilot uses.
    const char* const names[] = {"up", "down", "left", "right", "space", "lshift", "lalt", "t", "n", "s", "x", "c",
                                 "a", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    std::vector<std::tuple<std::uint64_t, int, bool>> events = scripted_;
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    std::string script;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& [time, hostKey, release] = events[i];
        if (release)
            continue;
        std::string name = "?";
        for (const char* n : names)
            name = Key(n) == hostKey ? n : name;
        std::uint64_t until = time;
        for (std::size_t j = i + 1; j < events.size(); ++j) {
            if (std::get<1>(events[j]) == hostKey && std::get<2>(events[j])) {
                until = std::get<0>(events[j]);
                break;
            }
        }
        char entry[64];
        std::snprintf(entry, sizeof entry, "%s%.3f:%s/%.3f", script.empty() ? "" : " ",
                      static_cast<double>(time) / 1e6, name.c_str(), static_cast<double>(until - time) / 1e6);
        script += entry;
    }
    return script;
}

void FightPilot::Hold(int hostKey, bool down)
{
    const auto at = std::find(held_.begin(), held_.end(), hostKey);
    const bool isDown = at != held_.end();
    if (down == isDown || platform::Machine::Instance().Headless() == nullptr)
        return;
    Script({{0, hostKey, !down}});
    if (down)
        held_.push_back(hostKey);
    else
        held_.erase(at);
}

void FightPilot::Steer(int lower, int higher, bool wantLower, bool wantHigher)
{
    // The cockpit reads an axis by its keys' edges, and releasing either key
    // of an axis stops it: a key is let go a frame before the other one is
    // pressed, as a player's fingers do.
    const bool lowerDown = std::find(held_.begin(), held_.end(), lower) != held_.end();
    const bool higherDown = std::find(held_.begin(), held_.end(), higher) != held_.end();
    if (lowerDown && !wantLower) {
        Hold(lower, false);
        return;
    }
    if (higherDown && !wantHigher) {
        Hold(higher, false);
        return;
    }
    if (wantLower && !higherDown)
        Hold(lower, true);
    if (wantHigher && !lowerDown)
        Hold(higher, true);
}

void FightPilot::Tap(int hostKey, double seconds)
{
    Script({{0, hostKey, false}, {static_cast<std::uint64_t>(seconds * 1e6), hostKey, true}});
}

void FightPilot::TapWith(int modifier, int hostKey)
{
    Script({{0, modifier, false}, {10000, hostKey, false}, {60000, hostKey, true}, {70000, modifier, true}});
}

void FightPilot::Frame()
{
    const double now = Seconds();
    FightApplication* app = FightApplication::Current();
    Scenario* scenario = app != nullptr ? &app->GetScenario() : nullptr;
    // The mission's first frames: the first navigation point.
    if (phase_ == 0) {
        if (scenario != nullptr && scenario->Time() > 0.3f) {
            Tap(Key("n"));
            nextTap_ = now + 0.3;
            phase_ = 1;
        }
        return;
    }
    if (scenario == nullptr || phase_ == 3)
        return;
    Cockpit* cockpit = scenario->GetCockpit();
    SOB_Player* ship = scenario->Ship();
    CPIT_MasterHUD* hud = cockpit != nullptr ? cockpit->HUD() : nullptr;
    if (ship == nullptr || hud == nullptr || hud->HudCanvas() == nullptr)
        return;

    // The goal reached: the radio names the way out (Alt+A), the pilot
    // takes it and reads the destinations off the master monitor.
    if (phase_ == 1 && cockpit->Radio() != nullptr &&
        NewestRadioText(*cockpit->Radio()).find("Alt+A") != std::string::npos && !destination_.empty()) {
        for (int key : std::vector<int>(held_))
            Hold(key, false);
        phase_ = 2;
        log_.goalTime = scenario->Time();
        nextTap_ = now + 0.3;
        return;
    }
    if (phase_ == 2) {
        if (now < nextTap_)
            return;
        CPIT_MasterMonitor* master = cockpit->MasterMonitor();
        if (destinationStep_ == 0) {
            TapWith(Key("lalt"), Key("a"));
            destinationStep_ = 1;
        } else if (destinationStep_ == 1) {
            for (int i = 0; i < scenario->StationCount() && master != nullptr && i < master->EntryCount(); ++i) {
                if (destination_ == scenario->StationName(i).CStr()) {
                    Tap(Key(std::to_string(i + 1).c_str()));
                    destinationStep_ = 2;
                }
            }
        } else {
            Tap(Key("1"));
            log_.destinationTime = scenario->Time();
            phase_ = 3;
        }
        nextTap_ = now + 0.5;
        return;
    }

    // The lock: t steps through the contacts; the pilot reads the name above
    // the lock marker and the distance below it, goes once round them all
    // and then steps on to the nearest one that bears the target's name.
    SonarSensor* sonar = ship->Sonar();
    const SonarContact* contact =
        sonar != nullptr && ship->targetLockSlot >= 0 ? sonar->LockedContact(ship->targetLockSlot) : nullptr;
    const bool locked = contact != nullptr && contact->object != nullptr && hud->Target() != nullptr;
    const void* lockedObject = locked ? static_cast<const void*>(contact->object) : nullptr;
    const std::string name =
        locked && contact->object->squadron != nullptr ? contact->object->squadron->Name().CStr() : "";
    const bool isTarget = locked && name == target_;
    if (engaged_ && (lockedObject != chosen_ || !isTarget)) {
        // The target engaged is gone (broken, or out of the list): a new round.
        engaged_ = false;
        chosen_ = nullptr;
        roundStart_ = nullptr;
        seen_.clear();
        steps_ = 0;
    }
    if (chosen_ == nullptr || lockedObject != chosen_ || !isTarget) {
        for (int key : {Key("space"), Key("up"), Key("down"), Key("left"), Key("right")})
            Hold(key, false);
        haveLast_ = false;
        if (now < nextTap_)
            return;
        if (chosen_ == nullptr && locked) {
            // Surveying: each contact t brings, until the first comes again.
            if (lockedObject == roundStart_ && steps_ > 0) {
                int best = -1;
                for (const auto& [object, metres] : seen_)
                    if (best < 0 || metres < best) {
                        best = metres;
                        chosen_ = object;
                    }
                seen_.clear();
                roundStart_ = nullptr;
                steps_ = 0;
                if (chosen_ == lockedObject)
                    return;
            } else {
                if (roundStart_ == nullptr)
                    roundStart_ = lockedObject;
                bool known = false;
                for (const auto& entry : seen_)
                    known = known || entry.first == lockedObject;
                if (isTarget && !known)
                    seen_.push_back({lockedObject, PrintedMetres(contact->object->view.viewDistance2)});
            }
        }
        // Seeking the chosen one, or surveying: the next contact. A round
        // or a search that goes on too long starts again.
        if (++steps_ > 40) {
            chosen_ = nullptr;
            roundStart_ = nullptr;
            seen_.clear();
            steps_ = 0;
        }
        Tap(Key("t"));
        ++log_.locks;
        if (verbose)
            std::fprintf(stderr, "t=%.2f t: locked '%s'\n", static_cast<double>(scenario->Time()), name.c_str());
        nextTap_ = now + 0.15;
        return;
    }
    steps_ = 0;
    engaged_ = true;

    // What the HUD shows of the lock: the marker (or the arrow on the
    // border), the lead marker, the sight and the distance below.
    const Canvas& canvas = *hud->HudCanvas();
    const int w = canvas.GetWidth(), h = canvas.GetHeight();
    std::int32_t mx = 0, my = 0, lx = 0, ly = 0;
    hud->PlaceContactMarker(sonar->LockSlot(ship->targetLockSlot).contact, mx, my);
    const bool onBorder = mx == 0 || my == 0 || mx == w - 1 || my == h - 1;
    if (!hud->PlaceLeadMarker(lx, ly)) {
        lx = mx;
        ly = my;
    }
    const int ax = hud->AimX(), ay = hud->AimY();
    const float d2 = contact->object->view.viewDistance2;
    const int metres = PrintedMetres(d2);
    const Weapon_Gun* gun = ship->Gun();
    const float range = gun != nullptr ? gun->GetShotRange() : 0.0f;
    const bool inRange = range * range > d2;

    // Steering: the lead marker onto the sight, as smoothed over the last
    // frames (near a target the marker trembles with the ship's sway). The
    // turn answers the keys late (the ship banks first) and runs on a little
    // after them, so the pilot looks a third of a second ahead and lets go
    // before the marker arrives; the nose follows the keys at once and
    // fast, so near the sight it is tapped, a frame in three.
    const int tx = onBorder ? mx : lx, ty = onBorder ? my : ly;
    if (!haveLast_) {
        smoothX_ = tx;
        smoothY_ = ty;
    }
    const double lastX = smoothX_, lastY = smoothY_;
    smoothX_ = onBorder ? tx : 0.5 * smoothX_ + 0.5 * tx;
    smoothY_ = onBorder ? ty : 0.5 * smoothY_ + 0.5 * ty;
    const double dx = smoothX_ - ax, dy = smoothY_ - ay;
    const double vx = haveLast_ ? smoothX_ - lastX : 0.0, vy = haveLast_ ? smoothY_ - lastY : 0.0;
    haveLast_ = true;
    const double px = dx + vx * 12.0, py = dy + vy * 2.0;
    const double dead = 4.0;
    Steer(Key("left"), Key("right"), px < -dead, px > dead);
    // The picture's y grows downward: a target below the sight wants the
    // nose down, which Up gives.
    const bool tapFrame = log_.frames % 3 == 0;
    const bool pitch = std::fabs(py) > 16.0 || (std::fabs(py) > dead && tapFrame);
    Steer(Key("down"), Key("up"), pitch && py < 0.0, pitch && py > 0.0);

    // Speed: steps of cruise up while far, stop when close.
    if (mode_ == Mode::HoldStill && metres <= holdMetres) {
        for (int key : std::vector<int>(held_))
            Hold(key, false);
        Tap(Key("c"));
        phase_ = 3;
        return;
    }
    const float speed = hud->speed * 3.6f;
    // A step of cruise speed (s, x) is 10 km/h on the HUD. Far off the
    // target flies at 40 km/h, nearer at 20, within 25 m it stops; while the
    // target lies well off the sight the ship turns slowly, as a turn at
    // speed circles round a near target.
    float wanted = metres > 60 ? 40.0f : metres > 25 ? 20.0f : 0.0f;
    if (onBorder || std::fabs(dx) > 40.0 || std::fabs(dy) > 40.0)
        wanted = std::min(wanted, 10.0f);
    if (now >= nextTap_) {
        if (wanted == 0.0f && speed > 5.0f) {
            Tap(Key("c"));
            nextTap_ = now + 0.3;
        } else if (speed < wanted - 8.0f) {
            Tap(Key("s"));
            nextTap_ = now + 0.3;
        } else if (speed > wanted + 8.0f) {
            Tap(Key("x"));
            nextTap_ = now + 0.3;
        }
    }

    // Fire while the lead marker sits within the sight, the nearer the
    // target the wider it shows, and the target is in the gun's range.
    const double window = 8.0 + (metres > 0 ? 200.0 / metres : 8.0);
    const bool onSight = !onBorder && std::fabs(dx) <= window && std::fabs(dy) <= window;
    Hold(Key("space"), onSight && inRange);
    if (onSight && inRange)
        ++log_.volleys;
    if (verbose && log_.frames % 10 == 0) {
        std::fprintf(stderr, "t=%.2f marker=(%d,%d)%s lead=(%d,%d) sight=(%d,%d) %dM in range=%d %.0f km/h fire=%d\n",
                     static_cast<double>(scenario->Time()), mx, my, onBorder ? " on the border" : "", lx, ly, ax, ay,
                     metres, inRange ? 1 : 0, static_cast<double>(speed), onSight && inRange ? 1 : 0);
    }
}

} // namespace runner
