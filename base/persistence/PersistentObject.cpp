#include "base/persistence/PersistentObject.h"

#include "base/files/File.h"
#include "base/files/SafeFileWriter.h"

PersistentObject::~PersistentObject() = default;

int PersistentObject::Load(const char* name)
{
    File file;
    file.Open(name);
    const int result = Read(file);
    file.Close();
    return result;
}

// The by-name saves write a temporary file beside the target and rename it
// over the target once the whole record is on the disk, so that a failed
// write leaves the old file whole. A file that cannot be created is fatal
// with the target's name, as File::Create is; a write that fails (also one
// that only shows when the buffer is flushed) answers 0.
int PersistentObject::Save(const char* name)
{
    SafeFileWriter out(name);
    out.BeginOrFatal();
    const int result = Write(out.Out());
    return result && out.Commit() ? 1 : 0;
}

int TaggedObject::SaveTagged(const char* name)
{
    SafeFileWriter out(name);
    out.BeginOrFatal();
    const int result = TaggedWrite(out.Out());
    return result && out.Commit() ? 1 : 0;
}

int TaggedObject::LoadTagged(const char* name)
{
    File file;
    file.Open(name);
    const int result = TaggedRead(file);
    file.Close();
    return result;
}
