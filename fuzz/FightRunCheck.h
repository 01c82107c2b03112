// What every fuzz target that runs the whole of fight asks of its run: it
// ended by the time limit, by the program's exit or by its end (a stop of
// another kind, the wait budget that ran out on a wait that never ends, is
// a fault); and a mission that ended with 0 (it could not start) left no
// result file.
//
// FightFuzzRun runs the inputs of a target: the demo data set, with what the
// target adds to it for every input, is written once per process into a
// directory of its own (the data of one input are a few of its files), and
// every input runs there with its own files written over the set. After the
// run the files of the input are put back as the set has them (or removed),
// and so is whatever the mission wrote into dat\save, so that the next
// input starts from the set as it was written.
#pragma once

#include "fuzz/FuzzInput.h"
#include "tests/runner/FightRun.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fuzzinput {

// Whether the run ended as a mission may: the runner tells a stop by the
// time limit from one by the wait budget by the flag, not by its message
// (the budget's message names the virtual time too).
inline bool FightRunEndedCleanly(const runner::RunResult& result)
{
    if (result.stopped)
        return result.timeUp;
    return !(result.exitCode == 0 && result.HasFile("dat\\save\\fightout.des"));
}

inline void CheckFightRun(const runner::RunResult& result)
{
    if (!FightRunEndedCleanly(result))
        __builtin_trap();
}

class FightFuzzRun {
public:
    // The run of every input: its data set is the one written once, its
    // keys and time limit those of every input.
    FightFuzzRun(const char* stem, runner::ProgramRun run)
        : tree_(stem, "dat/save"), run_(std::move(run))
    {
        base_ = std::move(run_.data);
        run_.data = fixturegen::DataSet();
        directory_ = std::filesystem::current_path().string();
        ok_ = tree_ && base_.WriteTo(directory_);
        run_.directory = directory_;
        // Nothing of the screen is looked at.
        run_.screens = false;
    }
    FightFuzzRun(const FightFuzzRun&) = delete;
    FightFuzzRun& operator=(const FightFuzzRun&) = delete;

    // Runs the mission with the input's files over the set and checks it.
    void Run(const fixturegen::DataSet& input)
    {
        if (!ok_)
            return;
        runner::ProgramRun run = run_;
        run.data = input;
        struct Restore {
            FightFuzzRun& self;
            const fixturegen::DataSet& input;
            ~Restore() { self.Restore(input); }
        } restore{*this, input};
        CheckFightRun(runner::Run(run));
    }
    // The same with one file of the input's bytes.
    void RunWithFile(const std::string& dosPath, const std::uint8_t* data, std::size_t size)
    {
        fixturegen::DataSet input;
        input.Add(dosPath, std::vector<std::uint8_t>(data, data + size));
        Run(input);
    }

private:
    // The host path below the directory of a DOS path of the set.
    static std::filesystem::path HostPath(std::string dosPath)
    {
        for (char& c : dosPath)
            if (c == '\\')
                c = '/';
        return dosPath;
    }

    void Restore(const fixturegen::DataSet& input)
    {
        std::error_code error;
        for (const fixturegen::DataFile& file : input.Files()) {
            const fixturegen::DataFile* kept = base_.Find(file.dosPath);
            if (kept != nullptr)
                tree_.Write(HostPath(file.dosPath).string(), kept->bytes.data(), kept->bytes.size());
            else
                tree_.Remove(HostPath(file.dosPath).string());
        }
        // What the mission wrote: its result, and anything else beside it.
        std::vector<std::filesystem::path> written;
        for (const auto& entry : std::filesystem::directory_iterator(directory_ + "/dat/save", error)) {
            const std::string name = entry.path().filename().string();
            if (base_.Find("dat\\save\\" + name) == nullptr)
                written.push_back(entry.path());
        }
        for (const std::filesystem::path& path : written)
            std::filesystem::remove_all(path, error);
    }

    ScratchTree tree_;
    runner::ProgramRun run_;
    fixturegen::DataSet base_;
    std::string directory_;
    bool ok_ = false;
};

} // namespace fuzzinput
