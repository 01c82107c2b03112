// The data directories by index.
//
// Callers form data file names by joining an entry with a file name (entry 0
// with a model name, entry 4 with an image name).
#pragma once

class TextString;

class DirectoryTable {
public:
    static constexpr int Count = 14;

    // The entry of the index; the empty entry (13) for an index outside 0..13.
    static const TextString& Entry(int index);
};
