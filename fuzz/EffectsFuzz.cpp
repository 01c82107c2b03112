// Runs fight on the gun tower scenario of the demo data with the effect
// servers' descriptions from the input (lines "@@file NAME" start each
// file: explosio.des, shoot.des, debris.des, bubble.des or torpedo.des, any
// other name is ignored; the files not given stay the demo's), for three
// seconds in frames of 120 ms (fewer frames for the same time; the world
// moves by the time that passed), in which the player fires as soon as the
// intro has ended and the towers fire once they have turned on the ship:
// every server reads its variants from whatever its file says and spawns
// them when shots fly, hit and burst. A file the servers cannot use may end
// the program with its message; nothing may write outside its tables (the
// sanitizers watch) or leave the run hanging.
#include "fuzz/FightRunCheck.h"
#include "fuzz/FuzzInput.h"
#include "tests/runner/FightRun.h"
#include "tools/fixturegen/EffectFixtures.h"
#include "tools/fixturegen/FightFixtures.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view Marker = "@@file ";

const char* EffectPath(const std::string& name)
{
    static const struct {
        const char* name;
        const char* path;
    } files[] = {{"explosio.des", fixturegen::kExplosionFile}, {"shoot.des", fixturegen::kShootFile},
                 {"debris.des", fixturegen::kDebrisFile},      {"bubble.des", fixturegen::kBubbleFile},
                 {"torpedo.des", fixturegen::kTorpedoFile}};
    for (const auto& f : files)
        if (name == f.name)
            return f.path;
    return nullptr;
}

} // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    static fuzzinput::FightFuzzRun runs("effects", [] {
        fixturegen::FightInOptions options;
        // Flat shading: the sea floor's vertex normals are not read and the
        // view is drawn without them; the code under test does not use them.
        options.flat = "yes";
        options.dramaturgy = "guntower";
        runner::ProgramRun run = runner::FightRun(options, "0.55:space 0.6:space 0.65:space 0.7:tab 1.2:space");
        run.frameTime = 120000;
        run.timeLimit = 3.0;
        return run;
    }());
    fixturegen::DataSet files;
    // Cut the input at its marker lines, line by line; what stands before
    // the first marker is ignored.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const char* path = nullptr;
    std::vector<std::uint8_t> body;
    const auto keep = [&] {
        if (path)
            files.Add(path, body);
        body.clear();
    };
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(at, next - at);
        if (line.substr(0, Marker.size()) == Marker) {
            keep();
            std::string name(line.substr(Marker.size()));
            if (!name.empty() && name.back() == '\n')
                name.pop_back();
            path = EffectPath(name);
        } else {
            body.insert(body.end(), line.begin(), line.end());
        }
        at = next;
    }
    keep();
    runs.Run(files);
    return 0;
}
