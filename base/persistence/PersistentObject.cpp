#include "base/persistence/PersistentObject.h"

#include "base/files/File.h"

PersistentObject::~PersistentObject() = default;

int PersistentObject::Load(const char* name)
{
    File file;
    file.Open(name);
    const int result = Read(file);
    file.Close();
    return result;
}

int PersistentObject::Save(const char* name)
{
    File file;
    file.Create(name);
    const int result = Write(file);
    // A write that only fails when the buffer is flushed shows at the close.
    return file.Close() && result ? 1 : 0;
}

int TaggedObject::SaveTagged(const char* name)
{
    File file;
    file.Create(name);
    const int result = TaggedWrite(file);
    return file.Close() && result ? 1 : 0;
}

int TaggedObject::LoadTagged(const char* name)
{
    File file;
    file.Open(name);
    const int result = TaggedRead(file);
    file.Close();
    return result;
}
