// Persistent objects: the roots of every loadable engine object.
//
// A PersistentObject reads and writes its record on an open File and can be
// loaded from or saved to a named file. A TaggedObject can stand in a stream
// of mixed objects: its tagged record puts the class's 16-bit tag in front of
// the record.
//
// Read and Write answer 1 when the whole record was transferred and 0 when it
// was not (a reader also answers 0 for a record that does not fit its data);
// the by-name operations pass that result on.
#pragma once

#include <cstdint>

class File;

class PersistentObject {
public:
    virtual ~PersistentObject();

    virtual int Read(File& file) = 0;
    virtual int Write(File& file) = 0;

    // Opens the name through the search path (fatal when missing), reads, closes.
    virtual int Load(const char* name);
    // Writes the record to the name in the current directory, through a
    // temporary file renamed over it (fatal when it cannot be created); a
    // failed write answers 0 and leaves the old file as it was.
    virtual int Save(const char* name);
};

class TaggedObject : public PersistentObject {
public:
    // Writes the class's tag with File::WriteShort, then the record.
    virtual int TaggedWrite(File& file) = 0;
    // Skips the two tag bytes without looking at them, then reads the record.
    virtual int TaggedRead(File& file) = 0;

    virtual int SaveTagged(const char* name);
    virtual int LoadTagged(const char* name);
};
