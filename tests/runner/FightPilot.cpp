#include "tests/runner/FightPilot.h"

#include "display/canvas/CanvasTextRecorder.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/HostKeys.h"
#include "platform/input/KeyScript.h"
#include "platform/machine/Machine.h"
#include "platform/machine/PortBus.h"
#include "tests/runner/ProgramRunner.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// The names of the keys the pilot uses.
constexpr const char* KeyNames[] = {"up", "down", "left", "right", "space", "lshift", "lalt", "t", "n", "s", "x", "c",
                                    "a", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

const char* KeyName(int hostKey)
{
    for (const char* name : KeyNames)
        if (Key(name) == hostKey)
            return name;
    return "?";
}

double Seconds()
{
    return static_cast<double>(platform::Machine::Instance().Now()) / 1e6;
}

// --- the markers' colours -----------------------------------------------------
// The generator draws each marker in a 5-6-5 colour of its own; the screen
// shows it widened to 8 bits a channel (a 15-bit display drops green's
// lowest bit, hence the wider tolerance on green).
struct Colour {
    int r, g, b;
};

constexpr Colour Widened(std::uint16_t c)
{
    return {((c >> 11) * 255 + 15) / 31, (((c >> 5) & 63) * 255 + 31) / 63, ((c & 31) * 255 + 15) / 31};
}

constexpr std::uint16_t Green = 0x3FE7, Amber = 0xFD20, Red = 0xF8A3, Yellow = 0xFFE0;
constexpr Colour SightColour = Widened(0xAFF5);
constexpr std::array<Colour, 6> LockColours = {Widened(Green), Widened(Green + 1), Widened(Amber),
                                               Widened(Amber + 1), Widened(Red), Widened(Red + 1)};
constexpr Colour LeadColour = Widened(Yellow);
// The arrows' red: the generator gives the four arrows shades one step of
// blue apart (Red + 2 to Red + 5), which no eye tells apart, so they are
// one colour here; an arrow's border is read from its shape and place.
constexpr Colour ArrowFrom = Widened(Red + 2), ArrowTo = Widened(Red + 5);
constexpr Colour RangeColour = Widened(Green + 4);

bool Matches(std::uint32_t pixel, const Colour& c)
{
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return std::abs(r - c.r) <= 3 && std::abs(g - c.g) <= 5 && std::abs(b - c.b) <= 3;
}

bool ArrowRed(std::uint32_t pixel)
{
    const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return std::abs(r - ArrowFrom.r) <= 3 && std::abs(g - ArrowFrom.g) <= 5 && b >= ArrowFrom.b - 3 &&
           b <= ArrowTo.b + 3;
}

// Pixels of one colour that lie together: their count and extent.
struct Blob {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    ScreenPoint Middle() const { return {(left + right) / 2, (top + bottom) / 2}; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Near(int x, int y, int gap) const
    {
        return x >= left - gap && x <= right + gap && y >= top - gap && y <= bottom + gap;
    }
};

// The pixels of a colour, gathered into blobs: a pixel within gap of a
// blob's extent joins it, and blobs that come within gap of each other
// become one (a bracket's corners, a ring with gaps).
class Blobs {
public:
    explicit Blobs(int gap) : gap_(gap) {}
    void Add(int x, int y)
    {
        for (Blob& b : blobs_)
            if (b.Near(x, y, gap_)) {
                ++b.count;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                return;
            }
        if (blobs_.size() < 64)
            blobs_.push_back({1, x, y, x, y});
    }
    // The blob of the most pixels whose extent fits the shape: at least
    // least pixels, at most most pixels across either way.
    bool Find(int least, int most, Blob& found)
    {
        Merge();
        bool any = false;
        for (const Blob& b : blobs_)
            if (b.count >= least && b.Width() <= most && b.Height() <= most && (!any || b.count > found.count)) {
                found = b;
                any = true;
            }
        return any;
    }

private:
    void Merge()
    {
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t i = 0; i < blobs_.size() && !merged; ++i)
                for (std::size_t j = i + 1; j < blobs_.size() && !merged; ++j) {
                    Blob& a = blobs_[i];
                    const Blob& b = blobs_[j];
                    if (b.left > a.right + gap_ || a.left > b.right + gap_ || b.top > a.bottom + gap_ ||
                        a.top > b.bottom + gap_)
                        continue;
                    a.count += b.count;
                    a.left = std::min(a.left, b.left);
                    a.right = std::max(a.right, b.right);
                    a.top = std::min(a.top, b.top);
                    a.bottom = std::max(a.bottom, b.bottom);
                    blobs_.erase(blobs_.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
        }
    }
    int gap_;
    std::vector<Blob> blobs_;
};

// Which way a triangle of pixels points, the border of an arrow: 0 up,
// 1 right, 2 bottom, 3 left; -1 when its shape does not say. Its tip is
// its narrow end: of the four edges of its extent, the edge that holds the
// fewest of its pixels (an arrow 11 across holds 1 there, 3 on the edges
// beside it, 11 on the edge opposite; one cut by the display's corner still
// has its tip, which lies on the border, whole).
int Pointing(const std::vector<ScreenPoint>& pixels, const Blob& blob)
{
    std::array<int, 4> edge = {0, 0, 0, 0}; // top, right, bottom, left
    for (const ScreenPoint& p : pixels) {
        if (!blob.Near(p.x, p.y, 0))
            continue;
        edge[0] += p.y == blob.top ? 1 : 0;
        edge[1] += p.x == blob.right ? 1 : 0;
        edge[2] += p.y == blob.bottom ? 1 : 0;
        edge[3] += p.x == blob.left ? 1 : 0;
    }
    const auto fewest = std::min_element(edge.begin(), edge.end());
    if (std::count(edge.begin(), edge.end(), *fewest) > 1)
        return -1;
    const int side = static_cast<int>(fewest - edge.begin());
    return *fewest < edge[static_cast<std::size_t>((side + 2) % 4)] ? side : -1;
}

// "КМ/Ч", printed after the speed.
constexpr const char* KmPerHour = "\x8a\x8c/\x97";

bool Digits(const std::string& text, std::size_t from, std::size_t to)
{
    if (from >= to || to > text.size())
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

} // namespace

// --- the keys the program received ---------------------------------------------------

void ReceivedKeys::Board(ProgramRun& run)
{
    // The machine's power-on ends every log: the log starts after it.
    auto before = run.beforeStart;
    run.beforeStart = [this, before] {
        if (before)
            before();
        platform::Machine::Instance().Ports().StartLog({0x60});
        read_ = 0;
    };
}

void ReceivedKeys::Update()
{
    const std::vector<platform::PortAccess>& log = platform::Machine::Instance().Ports().Log();
    if (read_ > log.size())
        read_ = 0; // a new log
    for (; read_ < log.size(); ++read_) {
        const platform::PortAccess& access = log[read_];
        if (access.write || access.port != 0x60)
            continue;
        const auto byte = static_cast<std::uint8_t>(access.value);
        // Port 60h keeps its byte until the next one comes: the same byte at
        // the same event time is one byte read again.
        if (access.time == lastTime_ && byte == lastByte_)
            continue;
        lastTime_ = access.time;
        lastByte_ = byte;
        if (byte == 0xFA)
            continue; // the acknowledge of a command
        if (byte == 0xE0) {
            prefixed_ = true;
            continue;
        }
        const std::size_t code = (byte & 0x7Fu) + (prefixed_ ? 0x80u : 0u);
        prefixed_ = false;
        const bool release = (byte & 0x80) != 0;
        if (!release)
            presses_.push_back(access.time);
        down_[code] = !release;
    }
}

bool ReceivedKeys::Down(int hostKey) const
{
    platform::SetOneKey key;
    if (!platform::HostKeyToSetOne(hostKey, key))
        return false;
    return down_[(key.code & 0x7Fu) + (key.extended ? 0x80u : 0u)];
}

int ReceivedKeys::MostPressesWithin(std::uint64_t window) const
{
    // The presses are in time order: the most that fit between one press
    // and the end of the window that begins with it.
    int most = 0;
    for (std::size_t i = 0, j = 0; i < presses_.size(); ++i) {
        j = std::max(j, i);
        while (j < presses_.size() && presses_[j] < presses_[i] + window)
            ++j;
        most = std::max(most, static_cast<int>(j - i));
    }
    return most;
}

// The texts the canvases print, kept until the pilot's next frame.
class FightPilot::TextRecord : public CanvasTextRecorder {
public:
    void Printed(std::int32_t x, std::int32_t y, const char* text) override
    {
        // A program that prints without frames (the desktop between two
        // missions) does not fill the record without end.
        if (texts.size() > 4096)
            texts.clear();
        texts.push_back({x, y, text});
    }
    std::vector<FightPilot::Printed> texts;
};

FightPilot::FightPilot(std::string target, std::string destination, Mode mode)
    : target_(std::move(target)), destination_(std::move(destination)), mode_(mode),
      texts_(std::make_unique<TextRecord>())
{
}

// The intro screen runs no frames, and waits for a key: like a player who
// presses a key until the mission shows, the pilot taps left Shift (which
// the mission ignores) every half second from the first second on, until
// the mission's first frame shows. The taps come from an interrupt source
// of the machine, which is asked at every poll point of the intro's waits;
// its line lies below every device's, as the runner's marks do.
class FightPilot::IntroTaps : public platform::InterruptSource {
public:
    static constexpr int Irq = 15;
    static constexpr std::uint64_t First = 1000000, Every = 500000;
    explicit IntroTaps(FightPilot& pilot) : pilot_(pilot) {}
    std::uint64_t NextDue() override { return pilot_.log_.frames == 0 ? next_ : NoEvent; }
    void Deliver() override
    {
        next_ += Every;
        pilot_.IntroTap();
    }

private:
    FightPilot& pilot_;
    std::uint64_t next_ = First;
};

FightPilot::~FightPilot()
{
    if (CanvasTextRecorder::Current() == texts_.get())
        CanvasTextRecorder::Set(nullptr);
    if (introTaps_)
        platform::Machine::Instance().RemoveSource(introTaps_.get());
}

void FightPilot::Board(ProgramRun& run)
{
    received_.Board(run);
    introTaps_ = std::make_unique<IntroTaps>(*this);
    auto before = run.beforeStart;
    run.beforeStart = [this, before] {
        if (before)
            before();
        platform::Machine::Instance().AddSource(introTaps_.get(), IntroTaps::Irq);
    };
    for (const char* name : KeyNames)
        beliefs_.push_back({Key(name), false, 0.0});
    // The canvases report their texts to the pilot while the program runs.
    auto entry = run.entry;
    run.entry = [this, entry](int argc, char** argv) {
        struct Recording {
            explicit Recording(CanvasTextRecorder* r) { CanvasTextRecorder::Set(r); }
            ~Recording() { CanvasTextRecorder::Set(nullptr); }
        } recording(texts_.get());
        return entry(argc, argv);
    };
    auto previous = run.onFrame;
    run.onFrame = [this, previous](std::uint64_t frame) {
        if (previous)
            previous(frame);
        ++log_.frames;
        Frame();
    };
}

// --- the player's loop ----------------------------------------------------------

void FightPilot::IntroTap()
{
    if (phase_ == Phase::Intro && log_.frames == 0)
        Tap(Key("lshift"), 0.05);
}

void FightPilot::Frame()
{
    // What the program received, and whether its keys are the ones the
    // pilot believes down.
    received_.Update();
    log_.pressesReceived = static_cast<int>(received_.Presses().size());
    log_.mostPressesInASecond = received_.MostPressesWithin(1000000);
    CompareKeys();
    // Look: what the frame shows, into the delay line.
    seen_.push_back(Look());
    // Decide and act on what was seen a reaction time ago.
    const double now = Seconds();
    if (seen_.front().time <= now - ReactionTime) {
        while (seen_.size() > 1 && seen_[1].time <= now - ReactionTime)
            seen_.pop_front();
        Decide(seen_.front());
        seen_.pop_front();
    }
    NoteBelief();
}

// --- look ---------------------------------------------------------------------------

PilotView FightPilot::Look()
{
    PilotView view;
    view.time = Seconds();
    if (CaptureScreen(pixels_, width_, height_))
        FindMarkers(pixels_, width_, height_, sightAt_, texts_->texts, view);
    // The sight stands still on the display: where it was last seen, when
    // a marker over it hides too much of it.
    if (view.sight) {
        sightAt_ = view.sightAt;
        ++log_.sightFrames;
    } else {
        view.sightAt = sightAt_;
    }
    ReadTexts(texts_->texts, view);
    // The head-up display names an active contact only; the target monitor
    // names every locked one.
    if ((view.lock || view.arrow) && view.name.empty() && !view.monitorName.empty()) {
        view.name = view.monitorName;
        view.metres = view.monitorMetres;
    }
    texts_->texts.clear();
    if (view.speed >= 0 && view.clock >= 0 && view.speed != lastSpeed_) {
        log_.speeds.push_back({view.clock, view.speed});
        lastSpeed_ = view.speed;
    }
    if (verbose && log_.frames % 10 == 0)
        std::fprintf(stderr,
                     "t=%.2f clock=%d sight=%d(%d,%d) lock=%d(%d,%d) lead=%d(%d,%d) arrow=%d(%d,%d) range=%d "
                     "'%s' %dM %d km/h\n",
                     view.time, view.clock, view.sight ? 1 : 0, view.sightAt.x, view.sightAt.y, view.lock ? 1 : 0,
                     view.lockAt.x, view.lockAt.y, view.lead ? 1 : 0, view.leadAt.x, view.leadAt.y,
                     view.arrow ? 1 : 0, view.arrowAt.x, view.arrowAt.y, view.inRange ? 1 : 0, view.name.c_str(),
                     view.metres, view.speed);
    return view;
}

namespace {

// Whether a place lies on a text printed in the frame (a glyph in a
// marker's colour is no marker).
bool OnText(const std::vector<FightPilot::Printed>& texts, const ScreenPoint& at)
{
    // A glyph of the cockpit's fonts is at most 8 pixels wide and high.
    for (const FightPilot::Printed& t : texts)
        if (at.x >= t.x - 1 && at.x <= t.x + 8 * static_cast<int>(t.text.size()) && at.y >= t.y - 1 &&
            at.y <= t.y + 9)
            return true;
    return false;
}

} // namespace

void FightPilot::FindMarkers(const std::vector<std::uint32_t>& pixels, int width, int height,
                             const ScreenPoint& lastSight, const std::vector<Printed>& texts, PilotView& view)
{
    // The brackets' corners lie 7 pixels apart, the sight's ring has gaps
    // of 3; the other markers are solid.
    Blobs sight(4), lock(8), lead(2), range(2), arrows(2);
    std::vector<ScreenPoint> arrowPixels;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            // Most pixels are none of the markers: a marker's colour is
            // bright in red or green.
            if ((p & 0xC0C000u) == 0)
                continue;
            if (Matches(p, SightColour))
                sight.Add(x, y);
            else if (Matches(p, LeadColour))
                lead.Add(x, y);
            else if (Matches(p, RangeColour))
                range.Add(x, y);
            else if (std::any_of(LockColours.begin(), LockColours.end(), [&](const Colour& c) { return Matches(p, c); }))
                lock.Add(x, y);
            else if (ArrowRed(p) && arrowPixels.size() < 4096) {
                arrows.Add(x, y);
                arrowPixels.push_back({x, y});
            }
        }
    }
    // The shapes: the sight a ring 15 across, the brackets 17 (the dot
    // alone when the lead marker covers their middle... never: it lies on
    // top of the dot only), the lead marker a diamond 9 across, an arrow a
    // triangle of 11, the gun-range sign a cross of 7. A marker cut by the
    // display's edge or partly covered by another shows fewer pixels.
    Blob b;
    if ((view.sight = sight.Find(20, 16, b)))
        view.sightAt = b.Middle();
    if ((view.lock = lock.Find(8, 18, b)))
        view.lockAt = b.Middle();
    if ((view.lead = lead.Find(12, 10, b) && std::max(b.Width(), b.Height()) >= 9 && !OnText(texts, b.Middle())))
        view.leadAt = b.Middle();
    // An arrow's border: the one it points to, where it must also lie, on
    // that side of the sight (where the sight was last seen; before it was
    // ever seen, the way it points alone).
    if (arrows.Find(6, 12, b)) {
        const int side = Pointing(arrowPixels, b);
        const ScreenPoint at = b.Middle();
        const ScreenPoint aim = view.sight ? view.sightAt : lastSight;
        const bool lies = aim.x < 0 || (side == 0 && at.y < aim.y) || (side == 1 && at.x > aim.x) ||
                          (side == 2 && at.y > aim.y) || (side == 3 && at.x < aim.x);
        if (side >= 0 && lies) {
            view.arrow = true;
            view.arrowAt = at;
            view.arrowSide = side;
        }
    }
    view.inRange = range.Find(5, 8, b);
}

namespace {

// Whether a text is printed centred on a place, its top lowest to highest
// pixels below it (a glyph of the cockpit's font is at most 8 pixels wide).
bool Centred(const FightPilot::Printed& text, const ScreenPoint& at, int lowest, int highest)
{
    const int widest = 8 * static_cast<int>(text.text.size());
    const int dy = text.y - at.y;
    return text.x <= at.x && text.x >= at.x - widest / 2 - 2 && dy >= lowest && dy <= highest;
}

} // namespace

void FightPilot::ReadTexts(const std::vector<Printed>& texts, PilotView& view) const
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Printed& t = texts[i];
        const std::string& s = t.text;
        // The speed: the number printed just before "КМ/Ч" on its line.
        if (s == KmPerHour && i > 0 && texts[i - 1].y == t.y)
            view.speed = std::atoi(texts[i - 1].text.c_str());
        // The mission clock, "MM:SS".
        if (s.size() == 5 && s[2] == ':' && Digits(s, 0, 2) && Digits(s, 3, 5))
            view.clock = std::atoi(s.c_str()) * 60 + std::atoi(s.c_str() + 3);
        if (s.find("Alt+A") != std::string::npos)
            view.leaveOffered = true;
        // The destination list, "N - Name", and the confirmation's name.
        if (!destination_.empty()) {
            const std::size_t dash = s.find(" - ");
            if (dash != std::string::npos && Digits(s, 0, dash) && s.substr(dash + 3) == destination_)
                view.destinationLine = std::atoi(s.c_str());
            if (s == destination_)
                view.destinationAlone = true;
        }
        // The target monitor's name and distance ("D:123M", the name printed
        // 28 pixels above it, before it): printed for every contact the lock
        // holds, on the display or off it, heard or seen.
        if (s.size() > 3 && s.compare(0, 2, "D:") == 0 && s.back() == 'M' && Digits(s, 2, s.size() - 1)) {
            for (std::size_t j = i; j-- > 0 && j + 4 > i;)
                if (texts[j].y == t.y - 28) {
                    view.monitorName = texts[j].text;
                    view.monitorMetres = std::atoi(s.c_str() + 2);
                    break;
                }
        }
        // The lock marker's texts: the distance centred below it ("123M"),
        // and the name centred above it, printed just before the distance
        // (a navigation point's name may stand near it too).
        if (!view.lock || i == 0)
            continue;
        const std::size_t m = s.find('M');
        if (m == std::string::npos || !Digits(s, 0, m) || !Centred(t, view.lockAt, 6, 16))
            continue;
        const Printed& above = texts[i - 1];
        if (Centred(above, view.lockAt, -30, -12)) {
            view.metres = std::atoi(s.c_str());
            view.name = above.text;
        }
    }
}

// --- decide ---------------------------------------------------------------------------

void FightPilot::Decide(const PilotView& seen)
{
    switch (phase_) {
    case Phase::Intro:
        // The mission's first moments, once the cockpit shows its clock:
        // the first navigation point.
        if (seen.clock < 0)
            return;
        if (firstClock_ < 0.0)
            firstClock_ = seen.time;
        if (seen.time > firstClock_ + 0.3 && Tap(Key("n"))) {
            phase_ = Phase::Flying;
            waitUntil_ = Seconds() + 0.5;
        }
        return;
    case Phase::Flying:
        if (seen.leaveOffered && !destination_.empty()) {
            if (log_.goalTime < 0.0)
                log_.goalTime = seen.clock;
            // Hands off every key first, then the way out.
            if (!ReleaseAll())
                return;
            phase_ = Phase::Leaving;
            waitUntil_ = Seconds() + 0.3;
            return;
        }
        // The picture from before the last lock changed tells nothing of it.
        if (seen.time > lastLock_ + 0.05)
            Judge(seen);
        if (engaged_)
            Engage(seen);
        else
            Hunt(seen);
        return;
    case Phase::Leaving:
        Leave(seen);
        return;
    case Phase::Done:
        return;
    }
}

void FightPilot::Judge(const PilotView& seen)
{
    // Engaged: the locked contact is followed while its marker or arrow
    // shows and no other name is printed above it. Hunting: a contact near
    // the sight is taken at once unless another name is printed above it
    // (one too far off to be named is flown at until it is), one elsewhere
    // on the display after half a round of locks found none near, one off
    // the display (an arrow) only when a round found none on it.
    if (seen.sightAt.x < 0)
        return; // nothing to aim with yet
    if (!seen.lock && !seen.arrow) {
        // Gone while under fire: broken.
        if (engaged_ && seen.time < lastFire_ + 1.0)
            ++log_.broken;
        engaged_ = false;
        return;
    }
    if (!seen.name.empty() && seen.name != target_) {
        engaged_ = false;
        return;
    }
    // A contact given up on (shot at long without breaking) is passed by
    // where it was, for a round.
    const bool givenUp = seen.lock && steps_ < RoundLocks &&
                         std::hypot(seen.lockAt.x - givenUpAt_.x, seen.lockAt.y - givenUpAt_.y) < 24.0;
    const double off = std::hypot(seen.lockAt.x - seen.sightAt.x, seen.lockAt.y - seen.sightAt.y);
    if (!engaged_) {
        firing_ = 0.0;
        lastFiring_ = seen.time;
    }
    // Only what is named as the target (the monitor names every lock).
    engaged_ = engaged_ ||
               (!givenUp && seen.name == target_ &&
                ((seen.lock && (off < 80.0 || steps_ >= RoundLocks / 2)) || steps_ >= RoundLocks));
}

void FightPilot::Hunt(const PilotView& seen)
{
    // Hands off the stick and the trigger, then t, once the last lock has
    // been seen, until Judge takes what it shows.
    for (int key : {Key("space"), Key("left"), Key("right"), Key("up"), Key("down")})
        if (Held(key) && !Release(key))
            return;
    // The next lock once this one has been seen.
    if (seen.time <= lastLock_ + 0.05 || Seconds() < lastLock_ + ReactionTime + 0.3)
        return;
    if (Tap(Key("t"))) {
        ++log_.locks;
        ++steps_;
        if (steps_ > 2 * RoundLocks)
            steps_ = 0;
        lastLock_ = Seconds();
        if (verbose)
            std::fprintf(stderr, "t=%.2f t: the next lock after '%s' %dM\n", seen.time, seen.name.c_str(),
                         seen.metres);
    }
}

void FightPilot::Engage(const PilotView& seen)
{
    steps_ = 0;
    // Held still: stopped in front of the target (its marker on the
    // display), and nothing more.
    if (mode_ == Mode::HoldStill && seen.lock && seen.metres >= 0 && seen.metres <= holdMetres) {
        if (ReleaseAll() && Tap(Key("c")))
            phase_ = Phase::Done;
        return;
    }
    const bool offDisplay = !seen.lock;
    const ScreenPoint at = offDisplay ? seen.arrowAt : seen.lead ? seen.leadAt : seen.lockAt;
    Steer(seen, at);
    const double dx = errorX_, dy = errorY_;
    // Told to hold still, it closes in slowly, so as to stop in front of
    // the target and not beside it.
    const int cruise = mode_ == Mode::HoldStill ? 20 : 40;
    Pace(seen, offDisplay ? 0 : std::fabs(dx) > 40.0 || std::fabs(dy) > 40.0 ? 10 : cruise);
    // Fire while the gun-range sign shows and the lead marker sits within
    // the sight (the nearer the target, the wider it shows); the trigger is
    // let go with a margin, so that a trembling marker does not work it.
    const int metres = seen.metres > 0 ? seen.metres : 100;
    const double window = 8.0 + 200.0 / metres + (Held(Key("space")) ? 6.0 : 0.0);
    const bool fire = !offDisplay && seen.inRange && std::fabs(dx) <= window && std::fabs(dy) <= window;
    if (fire && !Held(Key("space")))
        Press(Key("space"));
    else if (!fire && Held(Key("space")))
        Release(Key("space"));
    if (Held(Key("space"))) {
        ++log_.volleys;
        lastFire_ = seen.time;
        firing_ += seen.time - lastFiring_;
    }
    lastFiring_ = seen.time;
    if (firing_ > GiveUpFiring) {
        // Long under fire and not broken: a miss the pilot cannot mend
        // (too far, or finer than the sight shows); the next one.
        givenUpAt_ = seen.lockAt;
        engaged_ = false;
        steps_ = 0;
    }
}

void FightPilot::Steer(const PilotView& seen, const ScreenPoint& at)
{
    // Each axis is steered by pulses: a key held for a time that the error
    // asks for, then hands off until the pulse's effect has been seen. What
    // a pulse moved the place it aims at teaches the pilot how far a
    // millisecond of the key turns the ship, so that it needs no knowledge
    // of the ship's data.
    const double ex = at.x - seen.sightAt.x, ey = at.y - seen.sightAt.y;
    errorX_ = ex;
    errorY_ = ey;
    // Off the display (an arrow on its border): the key toward the arrow is
    // held until the target comes in. An arrow on a side turns the ship, one
    // on the top or bottom border pitches it; pitching that has not brought
    // it in after BehindAfter seconds (about a quarter turn) shows that it
    // lies behind, and then the ship turns toward the arrow's side.
    if (!seen.lock) {
        // One that does not come in for long lies where the ship cannot
        // point (straight above or below): the next one.
        if (offDisplaySince_ < 0.0)
            offDisplaySince_ = seen.time;
        if (seen.time > offDisplaySince_ + GiveUpTurning) {
            engaged_ = false;
            steps_ = 0;
            offDisplaySince_ = -1.0;
        }
        const bool side = seen.arrowSide % 2 == 1;
        if (side || pitchingSince_ < 0.0)
            pitchingSince_ = seen.time;
        if (!side && seen.time > pitchingSince_ + BehindAfter)
            behind_ = true;
        // The picture's y grows downward: a target below wants the nose
        // down, which Up gives.
        const int left = Key("left"), right = Key("right"), up = Key("up"), down = Key("down");
        const int turn = side || behind_ ? (seen.arrowAt.x < seen.sightAt.x ? left : right) : 0;
        const int pitch = side || behind_ ? 0 : seen.arrowSide == 0 ? down : up;
        for (int key : {left, right, up, down})
            if (Held(key) && key != turn && key != pitch)
                Release(key);
        for (int key : {turn, pitch})
            if (key != 0 && !Held(key) && Press(key))
                axes_[key == turn ? 0 : 1].measuring = false;
        return;
    }
    behind_ = false;
    pitchingSince_ = -1.0;
    offDisplaySince_ = -1.0;
    // The picture's y grows downward: a target below the sight wants the
    // nose down, which Up gives.
    Pulse(axes_[0], seen, ex, Key("left"), Key("right"));
    Pulse(axes_[1], seen, ey, Key("down"), Key("up"));
}

bool FightPilot::Pulse(Axis& axis, const PilotView& seen, double error, int lower, int higher)
{
    // A key held for a long way is let go once the rest of the way would
    // take less than what the pilot sees late and the turn runs on.
    const int held = Held(lower) ? lower : Held(higher) ? higher : 0;
    if (held != 0) {
        const bool wrongWay = (held == lower) != (error < 0.0);
        if ((wrongWay || std::fabs(error) / axis.gain < 1000.0 * (ReactionTime + axis.settle)) && Release(held))
            axis.seenAfter = Seconds() + axis.settle;
        return false;
    }
    if (seen.time < axis.seenAfter)
        return false;
    if (axis.measuring) {
        // The pulse's effect: how far it moved the place toward the sight.
        const double moved = (axis.errorBefore - error) * axis.direction;
        if (moved > 0.0)
            axis.gain = std::clamp(0.6 * axis.gain + 0.4 * moved / axis.milliseconds, 0.02, 4.0);
        axis.measuring = false;
    }
    const double dead = 2.0;
    if (std::fabs(error) <= dead)
        return false;
    // Less than the whole way, for what the turn runs on after the key; a
    // way longer than a long pulse is flown with the key held.
    // Whole milliseconds, so that the key log writes the pulse down as it was
    // given.
    const double milliseconds = std::round(std::clamp(0.6 * std::fabs(error) / axis.gain, 30.0, 400.0));
    const int direction = error < 0.0 ? -1 : 1;
    if (0.6 * std::fabs(error) / axis.gain > 800.0) {
        if (Press(direction < 0 ? lower : higher))
            axis.measuring = false;
        return false;
    }
    if (!Tap(direction < 0 ? lower : higher, milliseconds / 1000.0))
        return false;
    axis.measuring = true;
    axis.errorBefore = error;
    axis.direction = direction;
    axis.milliseconds = milliseconds;
    // The pulse, the turn that runs on after it, and then what is seen.
    axis.seenAfter = Seconds() + milliseconds / 1000.0 + axis.settle;
    return true;
}

void FightPilot::Pace(const PilotView& seen, int most)
{
    // A step of cruise speed (s, x) is 10 km/h on the HUD. Far off the
    // target flies at 40 km/h, nearer at 20, within 25 m it stops; while the
    // target lies well off the sight the ship goes slowly, and it turns
    // where it is while the target is off the display (a turn at speed
    // circles round a near target).
    if (seen.speed < 0 || Seconds() < waitUntil_)
        return;
    // (A contact too far off to be named is flown at at 20 km/h.) Flying
    // on once the gun reaches the target would only take the ship in among
    // what it shoots at: it stops there, unless told to come close.
    const int metres = seen.metres >= 0 ? seen.metres : 50;
    int wanted = metres > 60 ? 40 : metres > 25 ? 20 : 0;
    if (seen.inRange && mode_ == Mode::Fly)
        wanted = 0;
    wanted = std::min(wanted, most);
    bool tapped = false;
    if (wanted == 0 && seen.speed > 5)
        tapped = Tap(Key("c"));
    else if (seen.speed < wanted - 8)
        tapped = Tap(Key("s"));
    else if (seen.speed > wanted + 8)
        tapped = Tap(Key("x"));
    if (tapped)
        waitUntil_ = Seconds() + ReactionTime + 0.3;
}

void FightPilot::Leave(const PilotView& seen)
{
    // Alt+A, the destination's number from the list, then 1 once its name
    // is asked about. The monitor prints a page once, when it changes: what
    // it showed is remembered.
    if (leaveStep_ == 1 && seen.destinationLine > 0)
        destinationLine_ = seen.destinationLine;
    if (leaveStep_ == 2 && seen.destinationAlone)
        destinationAlone_ = true;
    if (Seconds() < waitUntil_)
        return;
    if (leaveStep_ == 0 && TapWith(Key("lalt"), Key("a"))) {
        leaveStep_ = 1;
    } else if (leaveStep_ == 1 && destinationLine_ > 0 && Tap(Key(std::to_string(destinationLine_).c_str()))) {
        leaveStep_ = 2;
    } else if (leaveStep_ == 2 && destinationAlone_ && Tap(Key("1"))) {
        log_.destinationTime = seen.clock;
        phase_ = Phase::Done;
    }
    waitUntil_ = Seconds() + 0.3;
}

// --- act ------------------------------------------------------------------------------

bool FightPilot::MayChange(int changes) const
{
    if (platform::Machine::Instance().Headless() == nullptr)
        return false;
    const double now = Seconds();
    const auto recent = std::count_if(changes_.begin(), changes_.end(), [&](double t) { return t > now - PaceWindow; });
    return recent + changes <= MaxChanges;
}

bool FightPilot::Held(int hostKey) const
{
    return std::find(held_.begin(), held_.end(), hostKey) != held_.end();
}

bool FightPilot::Tapping(int hostKey) const
{
    const double now = Seconds();
    return std::any_of(taps_.begin(), taps_.end(),
                       [&](const std::pair<int, double>& tap) { return tap.first == hostKey && tap.second > now; });
}

void FightPilot::Counted(int hostKey, const std::string& what)
{
    const double now = Seconds();
    changes_.erase(std::remove_if(changes_.begin(), changes_.end(), [&](double t) { return t <= now - PaceWindow; }),
                   changes_.end());
    changes_.push_back(now);
    ++log_.keyChanges;
    if (verbose)
        std::fprintf(stderr, "t=%.2f key %s %s\n", now, KeyName(hostKey), what.c_str());
}

namespace {

constexpr std::uint64_t TapMicroseconds = static_cast<std::uint64_t>(FightPilot::TapTime * 1e6);

} // namespace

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
    std::vector<std::tuple<std::uint64_t, int, bool>> events = scripted_;
    std::stable_sort(events.begin(), events.end(),
                     [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    std::string script;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto& [time, hostKey, release] = events[i];
        if (release)
            continue;
        const std::string name = KeyName(hostKey);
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

bool FightPilot::Press(int hostKey)
{
    if (Held(hostKey) || Tapping(hostKey) || !MayChange())
        return false;
    Script({{0, hostKey, false}});
    held_.push_back(hostKey);
    Counted(hostKey, "down");
    return true;
}

bool FightPilot::Release(int hostKey)
{
    if (!Held(hostKey) || !MayChange())
        return false;
    Script({{0, hostKey, true}});
    held_.erase(std::find(held_.begin(), held_.end(), hostKey));
    Counted(hostKey, "up");
    return true;
}

bool FightPilot::Tap(int hostKey, double seconds)
{
    if (Held(hostKey) || Tapping(hostKey) || !MayChange())
        return false;
    const auto hold = static_cast<std::uint64_t>(std::llround(seconds * 1e6));
    Script({{0, hostKey, false}, {hold, hostKey, true}});
    taps_.emplace_back(hostKey, Seconds() + static_cast<double>(hold) / 1e6);
    Counted(hostKey, "tap " + std::to_string(static_cast<int>(std::lround(seconds * 1000.0))) + " ms");
    return true;
}

bool FightPilot::TapWith(int modifier, int hostKey)
{
    // The modifier held round the key's tap: two keys pressed, two changes.
    if (Held(hostKey) || Held(modifier) || Tapping(hostKey) || Tapping(modifier) || !MayChange(2))
        return false;
    Script({{0, modifier, false},
            {10000, hostKey, false},
            {10000 + TapMicroseconds, hostKey, true},
            {20000 + TapMicroseconds, modifier, true}});
    const double now = Seconds();
    taps_.emplace_back(hostKey, now + static_cast<double>(10000 + TapMicroseconds) / 1e6);
    taps_.emplace_back(modifier, now + static_cast<double>(20000 + TapMicroseconds) / 1e6);
    Counted(modifier, "down round a tap");
    Counted(hostKey, "tap with alt");
    return true;
}

bool FightPilot::ReleaseAll()
{
    for (int key : std::vector<int>(held_))
        Release(key);
    return held_.empty();
}

// --- the hands ------------------------------------------------------------------------

bool FightPilot::Believed(int hostKey) const
{
    // Once it leaves (or has stopped in front of its target) it holds
    // nothing: its steps from there on only tap.
    const bool flying = phase_ == Phase::Intro || phase_ == Phase::Flying;
    return (flying && Held(hostKey)) || Tapping(hostKey);
}

void FightPilot::NoteBelief()
{
    const double now = Seconds();
    taps_.erase(std::remove_if(taps_.begin(), taps_.end(),
                               [&](const std::pair<int, double>& tap) { return tap.second <= now; }),
                taps_.end());
    for (Belief& belief : beliefs_) {
        const bool down = Believed(belief.hostKey);
        if (down != belief.down) {
            belief.down = down;
            belief.since = now;
        }
    }
}

void FightPilot::CompareKeys()
{
    // A belief that has stood for Settle seconds is what the program has;
    // a change younger than that may still be on its way.
    NoteBelief();
    const double now = Seconds();
    bool amiss = false;
    for (const Belief& belief : beliefs_) {
        if (now < belief.since + Settle || received_.Down(belief.hostKey) == belief.down)
            continue;
        amiss = true;
        if (log_.amiss.size() < 8) {
            char line[128];
            std::snprintf(line, sizeof line, "t=%.3f %s: the pilot believes it %s since %.3f, the program has it %s",
                          now, KeyName(belief.hostKey), belief.down ? "down" : "up", belief.since,
                          belief.down ? "up" : "down");
            log_.amiss.push_back(line);
        }
    }
    if (amiss)
        ++log_.amissSteps;
}

} // namespace runner
