// The fixture of the desktop's tests: the machine powered on anew, the
// desktop's demo data in the scratch directory, and the desktop's start-up
// (the engine's singletons and the game object) started on request.
#pragma once

#include "desktop/game/GameStates.h"
#include "platform/input/MouseScript.h"
#include "platform/machine/EngineStartup.h"
#include "tests/support/MachineTest.h"
#include "tools/fixturegen/DesktopData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace desktoptest {

class DesktopTest : public testsupport::MachineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the demo data (again, replacing what is there).
    void WriteData(const fixturegen::DesktopDataOptions& options = {});
    void WriteData(const fixturegen::DataSet& set);
    // Starts the desktop's start-up: the engine's singletons and the game.
    void StartEngine();
    void StopEngine();
    // The machine powered on anew for the next case of a table (the
    // scratch directory stays).
    void Restart();
    // The entry point with the arguments (the program name is added); the
    // exit code. The console output is kept in console_.
    int RunMain(const std::vector<std::string>& arguments);
    // The scanout (0x00RRGGBB, top row first) and one pixel of it.
    std::vector<std::uint32_t> Screen();
    std::uint32_t ScreenPixel(int x, int y);
    // Lets virtual time pass in wait steps (the machine is serviced).
    void RunFor(double seconds);
    // Lets time pass up to the machine time (seconds, to the microsecond).
    void RunUntil(double seconds);
    double Seconds();

    platform::MouseScript& Mouse();
    // A click at the screen point at the time (seconds of machine time).
    void ClickAt(double time, int x, int y);

    platform::EngineStartup startup_;
    std::unique_ptr<platform::MouseScript> mouse_;
    std::string console_;
    bool started_ = false;
};

// Game states for a run that only shows the title state's work: every
// other state ends the loop with 0; RunTitle is the probe's own.
class TitleProbe : public GameStates {
public:
    StateOutcome VisitReachableStation(Game&, std::int32_t) override { return StateOutcome::End(0); }
    StateOutcome StartAreaMission(Game&, std::int32_t) override { return StateOutcome::End(0); }
    StateOutcome InstallChapter(Game&, std::int32_t) override { return StateOutcome::End(0); }
    StateOutcome LoadGame(Game&, std::int32_t) override { return StateOutcome::End(0); }
    StateOutcome ReturnFromMission(Game&, std::int32_t) override { return StateOutcome::End(0); }
    void QuitGame(Game&) override {}
};

// The sound log's data hash of a sample file of the desktop's demo set (its
// bytes as the kit plays them: signed), "missing" when the set has none.
std::string SampleHash(const char* dosPath);

// The 5-6-5 pixel as the card's scanout shows it (0x00RRGGBB).
std::uint32_t Rgb565(std::uint16_t pixel);

} // namespace desktoptest
