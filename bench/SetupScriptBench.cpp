// setup's install script: a 10,000-line script loaded from a drive and
// cleaned, then its flow statements run from the first line to its END
// (IF blocks taken and skipped, ELSE branches, a jump every hundred lines,
// labels and comments), as the statement loop runs them; and the word-
// wrapped text of the drawing kit, 1,000 characters in one box. The
// statement loop asks DOS for a waiting key before every statement, as
// setup does.
#include "bench/DosDrives.h"
#include "bench/ScratchData.h"
#include "setup/app/SetupState.h"
#include "setup/kit/Text.h"
#include "setup/messages/FatalError.h"
#include "setup/script/Executor.h"
#include "setup/script/Script.h"
#include "setup/support/BaseMemory.h"
#include "setup/support/PixelMap.h"

#include "platform/files/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kLines = 10000;

// Blocks of ten lines; every tenth block ends with a jump over the next
// block's first lines to a label.
std::string ScriptText()
{
    std::string text;
    int lines = 0;
    auto add = [&](const std::string& line) {
        text += line + "\r\n";
        ++lines;
    };
    for (int block = 0; lines < kLines - 10; ++block) {
        const std::string n = std::to_string(block);
        add(":block" + n);
        add("// block " + n + ": the language decides");
        add("IF_LANGUAGE 1");
        add("    IF_LANGUAGE 2      // never");
        add("        GOTO nowhere");
        add("    ENDIF");
        add("ELSE");
        add("    GOTO nowhere");
        add("ENDIF");
        add(block % 10 == 9 ? "GOTO block" + std::to_string(block + 1) : "");
    }
    while (lines < kLines - 1)
        add("// the end");
    add("END");
    return text;
}

// D: holds INSTALL.SCR and is the current drive, for one run of the
// benchmark; the directory goes and the drives are taken back after it.
struct ScriptDrive {
    bench::ScratchData data{"undersea-bench", {}};
    bench::DosDrives drives;

    ScriptDrive()
    {
        std::ofstream(data.Root() / "INSTALL.SCR", std::ios::binary) << ScriptText();
        drives.Map('D', data.Root());
        drives.MakeCurrent('D');
    }
};

void BM_SetupScriptLoadAndRun(benchmark::State& state)
{
    const ScriptDrive drive;
    SETUP_State.language = 0;
    for (auto _ : state) {
        Script script;
        SETUP_LoadScript(&script, "INSTALL.SCR");
        SETUP_RunScript(&script);
        if (script.lineCount != kLines)
            state.SkipWithError("the script has not 10,000 lines");
        SETUP_FreeScript(&script);
    }
}
BENCHMARK(BM_SetupScriptLoadAndRun)->Unit(benchmark::kMillisecond);

void BM_SetupDrawText1000(benchmark::State& state)
{
    BASEMEM_Init();
    OPM map;
    OPM_New(640, 400, 1, &map, nullptr);
    std::string text;
    while (text.size() < 1000)
        text += "Daten~tr\x84ger und_Installation ";
    text.resize(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(SETUP_DrawText(text.c_str(), 0, &map, 0, 0, 639, 399));
    OPM_Del(&map);
    BASEMEM_Exit();
}
BENCHMARK(BM_SetupDrawText1000)->Unit(benchmark::kMicrosecond);

} // namespace
