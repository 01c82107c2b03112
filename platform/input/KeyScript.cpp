/*
 * Turns key script text into a time-ordered list of host key presses and releases. ParseKeyScript
 * splits the text at blanks into items and reads each item's time and optional hold with
 * ParseSeconds. It resolves each "+"-joined name with HostKeyByName, then emits the presses at the
 * time and the releases, in reverse, at time plus hold. A stable sort by time ends the work.
 */
#include "platform/input/KeyScript.h"

#include "platform/input/HostKeys.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {

struct NamedKey {
    const char* name;
    int host;
};

// Only the names the pattern rules in HostKeyByName don't cover; the lookup is linear, and ctrl,
// alt and shift give the left keys.
constexpr NamedKey kNamedKeys[] = {
    {"esc", hostkey::Escape},       {"enter", hostkey::Return},      {"space", hostkey::Space},
    {"tab", hostkey::Tab},          {"backspace", hostkey::Backspace}, {"minus", hostkey::Minus},
    {"equals", hostkey::Equals},    {"grave", hostkey::Grave},       {"up", hostkey::Up},
    {"down", hostkey::Down},        {"left", hostkey::Left},         {"right", hostkey::Right},
    {"ins", hostkey::Insert},       {"del", hostkey::Delete},        {"home", hostkey::Home},
    {"end", hostkey::End},          {"pgup", hostkey::PageUp},       {"pgdn", hostkey::PageDown},
    {"kpdot", hostkey::KpPeriod},   {"kpenter", hostkey::KpEnter},   {"lctrl", hostkey::LeftCtrl},
    {"rctrl", hostkey::RightCtrl},  {"lalt", hostkey::LeftAlt},      {"ralt", hostkey::RightAlt},
    {"lshift", hostkey::LeftShift}, {"rshift", hostkey::RightShift}, {"ctrl", hostkey::LeftCtrl},
    {"alt", hostkey::LeftAlt},      {"shift", hostkey::LeftShift},
};

std::string Lower(std::string_view text)
{
    std::string s(text);
    // The cast through unsigned char keeps bytes above 7Fh from reaching tolower as negative
    // values.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A decimal number of seconds, not negative, as microseconds.
bool ParseSeconds(std::string_view text, std::uint64_t& microseconds)
{
    if (text.empty())
        return false;
    int dots = 0;
    // Only digits and dots are accepted, so signs, exponents and words never reach strtod.
    for (char c : text) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    // "2." and ".5" still pass; a lone dot has no digits.
    if (dots > 1 || text == ".")
        return false;
    const double seconds = std::strtod(std::string(text).c_str(), nullptr);
    // The upper bound keeps seconds * 1e6 far inside the uint64_t range.
    if (!(seconds >= 0.0 && seconds < 1e7))
        return false;
    // For example, "2.75" gives 2750000; anything below half a microsecond rounds to 0.
    microseconds = static_cast<std::uint64_t>(std::llround(seconds * 1e6));
    return true;
}

} // namespace

bool HostKeyByName(std::string_view name, int& hostScanCode)
{
    const std::string n = Lower(name);
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') {
        hostScanCode = hostkey::A + (n[0] - 'a');
        return true;
    }
    if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') {
        // '0' follows '9' among host codes, so "5" gives 30 + 4 = 34, and "0" gives 39.
        hostScanCode = n[0] == '0' ? hostkey::Digit0 : hostkey::Digit1 + (n[0] - '1');
        return true;
    }
    // An "f" followed only by digits never reaches the table: F1 to F10 run on from 58, F11 and
    // F12 are looked up apart, and any other number fails.
    if (n.size() >= 2 && n[0] == 'f' && std::all_of(n.begin() + 1, n.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int f = std::atoi(n.c_str() + 1);
        if (f >= 1 && f <= 10) {
            hostScanCode = hostkey::F1 + (f - 1);
            return true;
        }
        if (f == 11 || f == 12) {
            hostScanCode = f == 11 ? hostkey::F11 : hostkey::F12;
            return true;
        }
        return false;
    }
    if (n.size() == 3 && n[0] == 'k' && n[1] == 'p' && n[2] >= '0' && n[2] <= '9') {
        hostScanCode = n[2] == '0' ? hostkey::Kp0 : hostkey::Kp1 + (n[2] - '1');
        return true;
    }
    for (const NamedKey& k : kNamedKeys) {
        if (n == k.name) {
            hostScanCode = k.host;
            return true;
        }
    }
    return false;
}

bool ParseKeyScript(std::string_view text, std::vector<KeyEvent>& events, std::string& error)
{
    // 0.05 seconds.
    constexpr std::uint64_t DefaultHold = 50000;
    std::vector<KeyEvent> parsed;
    std::size_t i = 0;
    while (i < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string_view item = text.substr(i, end - i);
        i = end;

        // The time ends at the first colon; a name containing a colon can't be written.
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            error = "no time in \"" + std::string(item) + "\"";
            return false;
        }
        std::uint64_t time = 0;
        if (!ParseSeconds(item.substr(0, colon), time)) {
            error = "bad time in \"" + std::string(item) + "\"";
            return false;
        }
        std::string_view keys = item.substr(colon + 1);
        std::uint64_t hold = DefaultHold;
        // For example, "3:lalt+a/0.2" leaves keys "lalt+a" and a hold of 200000.
        if (const std::size_t slash = keys.find('/'); slash != std::string_view::npos) {
            if (!ParseSeconds(keys.substr(slash + 1), hold)) {
                error = "bad hold time in \"" + std::string(item) + "\"";
                return false;
            }
            keys = keys.substr(0, slash);
        }
        std::vector<int> hosts;
        while (true) {
            const std::size_t plus = keys.find('+');
            // An empty name, from "a++b" or a trailing "+", matches no rule and fails.
            const std::string_view name = keys.substr(0, plus);
            int host = 0;
            if (!HostKeyByName(name, host)) {
                error = "unknown key \"" + std::string(name) + "\"";
                return false;
            }
            hosts.push_back(host);
            if (plus == std::string_view::npos)
                break;
            keys = keys.substr(plus + 1);
        }
        for (int host : hosts)
            parsed.push_back(KeyEvent{time, host, false});
        // For example, "3:lalt+a" gives LeftAlt then A down at 3000000, and A then LeftAlt up at
        // 3050000.
        for (auto it = hosts.rbegin(); it != hosts.rend(); ++it)
            parsed.push_back(KeyEvent{time + hold, *it, true});
    }
    // The sort is stable, so equal times keep script order. With a hold of 0, each release stays
    // behind its press.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.time < b.time; });
    // Every error returns before this line, so events changes only on success.
    events = std::move(parsed);
    return true;
}

} // namespace platform
