// The desktop's data in a scratch directory and its start-up, for one
// benchmark: the engine's singletons, the game's graphics, mouse and fonts
// and the pointer.
#pragma once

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
    DesktopBench()
    {
        directory_ = std::filesystem::temp_directory_path() / "undersea_desktop_bench";
        std::filesystem::remove_all(directory_);
        fixturegen::DesktopDataSet().WriteTo(directory_.string());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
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
        std::filesystem::remove_all(directory_);
    }

private:
    std::filesystem::path directory_;
    std::filesystem::path previous_;
    platform::EngineStartup startup_;
};

} // namespace bench
