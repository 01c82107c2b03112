#include "base/description/DescriptionReader.h"

#include "base/files/File.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

unsigned char LowerAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

bool EqualNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const auto x = static_cast<unsigned char>(*a);
        const auto y = static_cast<unsigned char>(*b);
        if (x != y && LowerAscii(x) != LowerAscii(y))
            return false;
        if (x == 0)
            return true;
    }
}

// Whether the text begins with the prefix, without regard to ASCII case.
bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix != '\0'; ++text, ++prefix) {
        const auto x = static_cast<unsigned char>(*text);
        const auto y = static_cast<unsigned char>(*prefix);
        if (x == 0 || (x != y && LowerAscii(x) != LowerAscii(y)))
            return false;
    }
    return true;
}

} // namespace

DescriptionReader::DescriptionReader() = default;

DescriptionReader::~DescriptionReader()
{
    ReleaseDescription(&root_);
}

void DescriptionReader::DropIndex()
{
    index_.clear();
    indexed_ = nullptr;
}

const DescriptionItem* DescriptionReader::Find(const char* key)
{
    const DescriptionSection* section = root_.current;
    const std::uint32_t hash = NameHash(key);
    if (section == indexed_) {
        auto at = std::lower_bound(index_.begin(), index_.end(), hash,
                                   [](const IndexEntry& e, std::uint32_t h) { return e.hash < h; });
        for (; at != index_.end() && at->hash == hash; ++at)
            if (EqualNoCase(at->item->key, key))
                return at->item;
        return nullptr;
    }
    int walked = 0;
    const DescriptionItem* item = section->items;
    while (item != nullptr && (item->hash != hash || !EqualNoCase(item->key, key))) {
        item = item->next;
        ++walked;
    }
    if (walked >= IndexFrom) {
        index_.clear();
        std::uint32_t order = 0;
        for (const DescriptionItem* i = section->items; i != nullptr; i = i->next)
            index_.push_back(IndexEntry{i->hash, order++, i});
        std::sort(index_.begin(), index_.end(), [](const IndexEntry& a, const IndexEntry& b) {
            return a.hash != b.hash ? a.hash < b.hash : a.order < b.order;
        });
        indexed_ = section;
    }
    return item;
}

int DescriptionReader::Load(const char* name)
{
    DescriptionText text;
    if (name == nullptr || !ReadText(name, text)) {
        Load(nullptr, text);
        loadName_ = name != nullptr ? name : "";
        return 0;
    }
    return Load(name, text);
}

void DescriptionReader::LoadRequired(const char* name, const char* section)
{
    if (!Load(name) || (section != nullptr && !SelectSection(section)))
        File::FatalUnusable(File::Error::Size, name);
}

namespace {

// The name through the search path: read(path) answers -1 when the path
// cannot be opened, else what the caller returns (1 or more); 0 when no
// entry opens it.
template <class Read>
int ReadThroughSearchPath(const char* name, Read read)
{
    if (name == nullptr)
        return 0;
    // A File keeps the search path (read from setup.ini) while it exists.
    File keepSearchPath;
    std::string path(std::strlen(name) + File::SearchPathSize + 2, '\0');
    for (int entry = 0; entry < File::SearchPathEntries; ++entry) {
        File::MakeSearchPath(name, path.data(), path.size(), entry);
        const int result = read(path.c_str());
        if (result >= 0)
            return result;
    }
    return 0;
}

} // namespace

int DescriptionReader::ReadText(const char* name, DescriptionText& text)
{
    return ReadThroughSearchPath(name, [&text](const char* path) { return ReadDescriptionText(path, text) ? 1 : -1; });
}

int DescriptionReader::ReadTextIfChanged(const char* name, DescriptionText& text)
{
    return ReadThroughSearchPath(name, [&text](const char* path) {
        const int read = ReadDescriptionTextIfChanged(path, text);
        return read < 0 ? -1 : read == 0 ? 2 : 1;
    });
}

int DescriptionReader::Load(const char* name, const DescriptionText& text)
{
    loadName_ = name != nullptr ? name : "";
    askedSection_ = TextString();
    // The index points into the sections that go now (and new sections may
    // take their places in memory).
    DropIndex();
    ReleaseDescription(&root_);
    lastResult_ = nullptr;
    if (name == nullptr || ParseDescriptionText(text, &root_) != description::Loaded)
        return 0;
    fileName_ = name;
    return 1;
}

void DescriptionReader::Rewind()
{
    root_.current = nullptr;
    askedSection_ = TextString();
    lastResult_ = nullptr;
    sectionName_ = TextString();
    stringValue_ = TextString();
    integerValue_ = 0;
    booleanValue_ = 0;
}

int DescriptionReader::SelectSection(const char* name)
{
    if (name == nullptr)
        return 0;
    askedSection_ = name;
    const std::uint32_t hash = NameHash(name);
    for (DescriptionSection* section = root_.first; section != nullptr; section = section->next) {
        if (section->hash == hash && EqualNoCase(section->name, name)) {
            root_.current = section;
            sectionName_ = name;
            return 1;
        }
    }
    return 0;
}

int DescriptionReader::Get(const char* key, int kind)
{
    lastResult_ = nullptr;
    if (root_.current == nullptr || key == nullptr || kind < String || kind > Boolean)
        return 0;
    const DescriptionItem* item = Find(key);
    if (item == nullptr) {
        // A key that begins with what the cut left of a name ("de" of
        // depth) may be the one the cut took with all after it, though its
        // caller has a value for a missing key: the cut is named, where the
        // file went on as a whole one without them. A cut that left nothing
        // of a name ("=5") is not taken for every key.
        if (CutInsideKeyName() && root_.cutKey.Length() > 0 && StartsWithNoCase(key, root_.cutKey.CStr()))
            FatalCutInsideKeyName();
        return 0;
    }
    switch (kind) {
    case String:
        stringValue_ = item->value;
        break;
    case Integer:
        integerValue_ = ToInteger(item->value);
        break;
    default:
        booleanValue_ = ToBoolean(item->value);
        break;
    }
    lastResult_ = item->value;
    return 1;
}

const char* DescriptionReader::Peek(const char* key)
{
    const DescriptionItem* item = root_.current != nullptr && key != nullptr ? Find(key) : nullptr;
    return item != nullptr ? item->value : nullptr;
}

void DescriptionReader::Fetch(const char* key, int kind)
{
    if (Get(key, kind) || key == nullptr)
        return;
    // A file cut inside a key's name lost that key and all after it in its
    // section: read on, the key took whatever value of its kind was read
    // last (another key's, another section's), and the game went on with
    // a squadron of the wrong kind or in the wrong place, without a word.
    if (CutInsideKeyName())
        FatalCutInsideKeyName();
}

bool DescriptionReader::CutInsideKeyName() const
{
    return root_.keyCut && root_.current != nullptr && root_.current == root_.cutSection;
}

void DescriptionReader::FatalCutInsideKeyName() const
{
    // Which key the cut took is not known, nor whether the key asked for
    // was one the file held: the section the cut ended in is named with
    // what the cut left of its last line ("FILE KEY ERROR: sfx\snd\smpmap.des
    // [SampleMap] na").
    File::FatalKey(loadName_.CStr(), root_.cutSection->name, root_.cutLine.CStr());
}

std::int32_t DescriptionReader::GetInt(const char* key, const char* /*message*/)
{
    Fetch(key, Integer);
    return integerValue_;
}

std::int32_t DescriptionReader::GetBool(const char* key, const char* /*message*/)
{
    Fetch(key, Boolean);
    return booleanValue_;
}

TextString DescriptionReader::GetString(const char* key, const char* /*message*/)
{
    Fetch(key, String);
    return stringValue_;
}

double DescriptionReader::GetFloat(const char* key, const char* /*message*/)
{
    Fetch(key, String);
    return std::strtod(stringValue_.CStr(), nullptr);
}

double DescriptionReader::GetIntThousandths(const char* key, const char* /*message*/)
{
    Fetch(key, Integer);
    return integerValue_ * 0.001;
}

void DescriptionReader::RequireFileName(const char* key, const char* path)
{
    RequireFile(NameSource(key), path);
}

int DescriptionReader::MayBeCut(const char* key)
{
    const DescriptionItem* item = root_.current != nullptr && key != nullptr ? Find(key) : nullptr;
    return item != nullptr && item == root_.unterminated ? 1 : 0;
}

int DescriptionReader::SectionMayBeCut() const
{
    return root_.current != nullptr && root_.current == root_.cutSection ? 1 : 0;
}

void DescriptionReader::RequireNamedIfCut(const char* key, bool named)
{
    if (!named && MayBeCut(key))
        File::FatalKey(loadName_.CStr(), askedSection_.CStr(), key);
}

void DescriptionReader::RequireUsable(const char* key, bool usable)
{
    if (!usable)
        File::FatalKey(loadName_.CStr(), askedSection_.CStr(), key);
}

DescriptionReader::KeySource DescriptionReader::NameSource(const char* key)
{
    const DescriptionItem* item = root_.current != nullptr && key != nullptr ? Find(key) : nullptr;
    const bool given = item != nullptr && item->value[0] != '\0';
    const bool cut = given && item == root_.unterminated;
    if (given && !cut)
        return KeySource();
    KeySource source;
    source.missing = !given;
    source.cut = cut;
    source.file = loadName_;
    source.section = askedSection_.Length() > 0 ? askedSection_.CStr()
                     : root_.current != nullptr ? root_.current->name
                                                : "";
    source.key = key != nullptr ? key : "";
    return source;
}

void DescriptionReader::RequireFile(const KeySource& source, const char* path)
{
    // A name the key did not give, or gave perhaps cut short, that still
    // finds a file is used, as it always was.
    if ((!source.missing && !source.cut) || File::Exists(path))
        return;
    File::FatalKey(source.file.CStr(), source.section.CStr(), source.key.CStr());
}

void DescriptionReader::RequireKey(const char* key, EmptyValue empty)
{
    // The section asked for last is the one selected only when it was found
    // (a failed selection leaves the one before).
    const bool selected = root_.current != nullptr && askedSection_.Length() > 0 && sectionName_ == askedSection_;
    const DescriptionItem* item = selected && key != nullptr ? Find(key) : nullptr;
    if (item != nullptr && (empty == EmptyValue::Allowed || item->value[0] != '\0'))
        return;
    File::FatalKey(loadName_.CStr(), askedSection_.CStr(), key);
}

void DescriptionReader::RequireSection(const char* section)
{
    if (!SelectSection(section))
        File::FatalKey(loadName_.CStr(), section, nullptr);
}

TextString DescriptionReader::NumberedKey(const char* stem, std::int32_t number)
{
    TextString key(stem);
    key += std::to_string(static_cast<std::uint32_t>(number)).c_str();
    return key;
}

// The run-time's strtol on a 32-bit long, as the text class converts: radix 0
// picks the radix from the prefix, out of range gives the 32-bit extreme.
std::int32_t DescriptionReader::ToInteger(const char* text)
{
    std::int32_t value = 0;
    TextString::ToInt(text, value, 0);
    return value;
}

std::int32_t DescriptionReader::ToBoolean(const char* text)
{
    static const char* const kWords[] = {"yes", "ok", "y", "true"};
    for (const char* word : kWords)
        if (EqualNoCase(text, word))
            return 1;
    std::int32_t value = 0;
    TextString::ToInt(text, value, 10);
    return value == 1 ? 1 : 0;
}
