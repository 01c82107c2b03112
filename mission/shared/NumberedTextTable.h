// A table of numbered texts read once per program run from a description
// file: section [Text], keys "Text" followed by the number in decimal.
//
// Both programs keep their own words this way: fight its 90 message texts
// (txt\fightext.des, FightText) and desktop its 191 (txt\vorntext.des,
// DesktopText). Code names a text only by its number.
//
// Loading looks every key up in turn with the reader's string getter, so a
// missing key repeats the text of the nearest lower-numbered key that exists
// (the getter keeps the reader's previous string), or leaves the entry empty
// when there is none. A missing file is not reported by the load: no
// section is found and every entry stays empty. A program that cannot show
// its screens without its texts requires them at its start (RequireFound:
// desktop's and fight's own tables end the program with the file layer's
// message).
#pragma once

#include "base/strings/TextString.h"

#include <cstdint>
#include <memory>
#include <vector>

class NumberedTextTable {
public:
    // count empty entries; not loaded.
    NumberedTextTable(const char* fileName, std::int32_t count);

    // Loads the file when not loaded yet; later calls read nothing.
    void EnsureLoaded();
    int Loaded() const { return loaded_; }
    // 1 when the load read the file and found its section [Text]; 0 for a
    // file that is missing, cannot be read as a description or has no
    // texts (and before the load).
    int Found() const { return found_; }
    // Loads the table, for a program that cannot show its screens without
    // its texts: when the load found none, the program ends with the file
    // layer's error naming the file (the open error with the system's
    // number when it does not open, else the size error: an empty file,
    // noise, a description without [Text]).
    void RequireFound();

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    // Entry n; the empty text for a number outside the table.
    const TextString& Entry(std::int32_t n) const;
    const TextString& FileName() const { return fileName_; }

private:
    TextString fileName_;
    std::vector<TextString> entries_;
    TextString empty_;
    int loaded_ = 0;
    int found_ = 0;
};

// The accessor of one program-wide table: constructing one makes sure the
// table is loaded; it holds no data and its destruction does nothing. The
// table itself is made empty by the program's start-up (CreateTable, in the
// program slot of the engine start-up) and destroyed at its end
// (DestroyTable); a use before the start-up made it makes it then.
template <class File>
class TextTableAccessor {
public:
    static constexpr std::int32_t Count = File::Count;

    TextTableAccessor() { Table().EnsureLoaded(); }
    ~TextTableAccessor() = default;
    TextTableAccessor(const TextTableAccessor&) = default;
    TextTableAccessor& operator=(const TextTableAccessor&) = default;

    // Text n of the table.
    const TextString& operator[](std::int32_t n) const { return Table().Entry(n); }
    const TextString& Text(std::int32_t n) const { return Table().Entry(n); }

    static NumberedTextTable& Table()
    {
        std::unique_ptr<NumberedTextTable>& slot = Slot();
        if (!slot)
            slot = std::make_unique<NumberedTextTable>(File::Name, File::Count);
        return *slot;
    }
    static void CreateTable() { Slot() = std::make_unique<NumberedTextTable>(File::Name, File::Count); }
    static void DestroyTable() { Slot().reset(); }

private:
    static std::unique_ptr<NumberedTextTable>& Slot()
    {
        static std::unique_ptr<NumberedTextTable> slot;
        return slot;
    }
};
