// Parses arbitrary bytes as a description file and queries every section and
// key with every kind, plus names that are not there. The parser must fail
// cleanly (no read past a line, no leak of a half-built file) and the
// lookups must hold for whatever was stored.
#include "base/description/DescriptionReader.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <string>
#include <vector>

int FuzzOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzinput::ScratchInput input("description", data, size, ".des");
    if (!input)
        return 0;
    DescriptionReader reader;
    if (reader.Load(input.Path())) {
        std::vector<std::string> sections;
        for (const DescriptionSection* s = reader.Root().first; s != nullptr; s = s->next)
            sections.emplace_back(s->name);
        for (const std::string& name : sections) {
            if (!reader.SelectSection(name.c_str()))
                __builtin_trap(); // a stored section must be found again
            std::vector<std::string> keys;
            for (const DescriptionItem* i = reader.Root().current->items; i != nullptr; i = i->next)
                keys.emplace_back(i->key);
            for (const std::string& key : keys) {
                if (!reader.Get(key.c_str(), DescriptionReader::String))
                    __builtin_trap();
                reader.GetInt(key.c_str(), "");
                reader.GetBool(key.c_str(), "");
                reader.GetFloat(key.c_str(), "");
                reader.GetIntThousandths(key.c_str(), "");
            }
            reader.GetInt("NoSuchKeyInAnyFile", "");
        }
        reader.SelectSection("NoSuchSectionInAnyFile");
    }
    return 0;
}
