// Description files: parsing a generated 5,000-line file, and key lookups
// across its 200 sections.
#include "base/description/DescriptionReader.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kSections = 200;
constexpr int kItemsPerSection = 24; // with the section line: 25 lines each, 5,000 in all

// The file: sections "Object0".."Object199", each with a comment line every
// eight items and keys of the kinds the game uses (numbers, words, floats,
// texts with blanks).
struct DescriptionFile {
    std::filesystem::path directory;
    std::string path;
    std::size_t bytes = 0;

    DescriptionFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "undersea-bench-des-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        directory = pattern;
        path = (directory / "objects.des").string();
        std::string text;
        for (int s = 0; s < kSections; ++s) {
            text += "[Object" + std::to_string(s) + "]\r\n";
            for (int i = 0; i < kItemsPerSection; ++i) {
                const std::string n = std::to_string(i);
                switch (i % 8) {
                case 0: text += "; part " + n + "\r\n"; break;
                case 1: text += "Range" + n + " = " + std::to_string(s * 100 + i) + "\r\n"; break;
                case 2: text += "Visible" + n + " = yes\r\n"; break;
                case 3: text += "Speed" + n + " = " + std::to_string(s) + ".25\r\n"; break;
                case 4: text += "Model" + n + " = vfx\\module\\obj" + std::to_string(s) + ".mod\r\n"; break;
                case 5: text += "Text" + n + " = Ein Objekt, das im Meer treibt\r\n"; break;
                case 6: text += "Flags" + n + " = 0x" + std::to_string(10 + s % 90) + "\r\n"; break;
                default: text += "Count" + n + "=" + std::to_string(i * s) + "\r\n"; break;
                }
            }
        }
        std::ofstream(path, std::ios::binary) << text;
        bytes = text.size();
    }
    ~DescriptionFile() { std::filesystem::remove_all(directory); }
};


void BM_DescriptionParse5000Lines(benchmark::State& state)
{
    const DescriptionFile file;
    DescriptionReader reader;
    for (auto _ : state) {
        if (!reader.Load(file.path.c_str()))
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(reader.Root().first);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.bytes));
}
BENCHMARK(BM_DescriptionParse5000Lines);

// A lookup as the game makes it: select a section, fetch an integer. The
// sections are visited in a scattered order over all 200, the keys over the
// whole section.
void BM_DescriptionSelectAndGet(benchmark::State& state)
{
    DescriptionReader reader;
    const DescriptionFile file;
    reader.Load(file.path.c_str());
    std::string sections[kSections];
    for (int s = 0; s < kSections; ++s)
        sections[s] = "OBJECT" + std::to_string(s);
    const char* keys[] = {"range1", "Count7", "RANGE9", "Count23", "Flags6", "Range17"};
    int s = 0;
    int k = 0;
    for (auto _ : state) {
        s = (s + 73) % kSections;
        k = (k + 1) % 6;
        reader.SelectSection(sections[s].c_str());
        benchmark::DoNotOptimize(reader.GetInt(keys[k], "DescriptionBench no key found"));
    }
}
BENCHMARK(BM_DescriptionSelectAndGet);

// A key lookup in the selected section alone.
void BM_DescriptionGetInSection(benchmark::State& state)
{
    DescriptionReader reader;
    const DescriptionFile file;
    reader.Load(file.path.c_str());
    reader.SelectSection("Object150");
    const char* keys[] = {"range1", "Count7", "RANGE9", "Count23", "Flags6", "Missing"};
    int k = 0;
    for (auto _ : state) {
        k = (k + 1) % 6;
        benchmark::DoNotOptimize(reader.GetInt(keys[k], ""));
    }
}
BENCHMARK(BM_DescriptionGetInSection);

} // namespace
