// The desktop's data in a scratch directory and its start-up, for one
// benchmark: the engine's singletons, the game's graphics, mouse and fonts
// and the pointer.
#pragma once

#include "bench/ScratchData.h"
#include "desktop/app/DesktopEntry.h"
#include "desktop/game/Game.h"
#include "desktop/gui/Cursor.h"
#include "platform/machine/EngineStartup.h"
#include "platform/machine/Machine.h"
#include "tools/fixturegen/DesktopData.h"

#include <filesystem>

namespace bench {

class DesktopBench {
public:
    DesktopBench() : scratch_("undersea_desktop_bench", {fixturegen::DesktopDataSet()})
    {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(scratch_.Root());
        platform::Machine::Instance().Reset();
        desktop::RegisterStartup(startup_);
        startup_.Start();
        Game& game = Game::Instance();
        game.InitGraphics();
        game.InitMouse();
        game.LoadFonts();
        CreateDesktopCursor();
    }
    ~DesktopBench()
    {
        DestroyDesktopCursor();
        startup_.Stop();
        std::filesystem::current_path(previous_);
    }

private:
    ScratchData scratch_;
    std::filesystem::path previous_;
    platform::EngineStartup startup_;
};

} // namespace bench
