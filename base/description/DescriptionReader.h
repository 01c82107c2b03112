// The reader through which every subsystem takes values from description
// files: load a file (through the search path), select a section, fetch
// typed values by key.
//
//     DescriptionReader reader;
//     if (reader.Load("dat\\save\\fightin.des") && reader.SelectSection("Mission")) {
//         if (reader.Get("Number", DescriptionReader::Integer))
//             number = reader.IntegerValue();
//     }
//
// Section names and keys match without regard to ASCII letter case; the
// first of repeated sections or keys is found. A fetch that finds nothing
// leaves the value of its kind as the last successful fetch of that kind
// left it (0, or the empty text, before the first), so the typed getters
// then return that earlier value: callers that need a default test Get.
// The getters' message argument names the caller and the key for the reader
// of the code; it is neither printed nor used.
#pragma once

#include "base/description/DescriptionFile.h"
#include "base/strings/TextString.h"

#include <cstdint>
#include <vector>

class DescriptionReader {
public:
    enum Kind {
        String = 0,
        Integer = 1,
        Boolean = 2,
    };

    DescriptionReader();
    ~DescriptionReader();
    DescriptionReader(const DescriptionReader&) = delete;
    DescriptionReader& operator=(const DescriptionReader&) = delete;

    // Replaces the lists with the named file, tried in the current directory
    // first and, only when it cannot be opened there, under SOURCE_PATH.
    // 1 on success (the name is kept); 0 when the file is missing, has an
    // over-long line or an empty section name, or memory runs out; the
    // reader then holds no sections. No section is selected after a load.
    int Load(const char* name);
    // Load for a file the program cannot go on without: the file must load
    // and hold the section that every file of its kind has (it is then
    // selected; a null section: any description). Otherwise the program
    // ends with the file layer's error naming the file: the open error with
    // the system's number when it does not open (missing, a directory),
    // else the size error with File::DamagedErrorNumber (no description of
    // its kind: empty, noise, cut in the middle of a line).
    void LoadRequired(const char* name, const char* section);
    // Load in two steps, for callers that keep what they take from a file
    // and read it again only to learn whether it changed: ReadText finds and
    // reads the named file as Load does (1, or 0 when it cannot be opened
    // under either path); Load with that text then parses it as Load would
    // have.
    static int ReadText(const char* name, DescriptionText& text);
    // ReadText for a text kept from an earlier ReadTextIfChanged: 2 when the
    // name still finds the file read then and the host reported no change
    // to it since (the text stays as it is), 1 when the file was read (the
    // text replaced), 0 when it cannot be opened under either path.
    static int ReadTextIfChanged(const char* name, DescriptionText& text);
    int Load(const char* name, const DescriptionText& text);
    // The reader as a new reader that has just loaded the same file: no
    // section selected, no value fetched yet (the lists stay). Callers that
    // read one file for several objects in turn parse it once and rewind
    // between the objects.
    void Rewind();

    // Selects the first section of that name: 1. 0 when there is none; the
    // selection and stored name then stay as they were.
    int SelectSection(const char* name);

    // Looks the key up in the selected section and stores the value of the
    // kind: 1 when found; 0 (values unchanged) when not, without a selected
    // section, or for another kind. In the section whose file was cut short
    // inside a key's name, a key that is not there and begins with what the
    // cut left of that name ("de" of "depth") may be the one the cut took:
    // the program ends with the key error of the cut (below). A cut that
    // left nothing of a name ("=5") ends nothing here.
    int Get(const char* key, int kind);

    // The value text of the key in the selected section (the first of that
    // key), null when it is not there or no section is selected. Unlike
    // Get it stores nothing: the value fields and LastResult stay as they
    // are, for a caller that looks at a file's values before the game reads
    // them with the fetches' usual results.
    const char* Peek(const char* key);

    // The typed getters take the key as given: in the section whose file
    // was cut short inside a key's name (its last line, without a line end,
    // a key's name without its '=': "Am" of "Amount"), a key they do not
    // find may be one the cut took, and the program ends with the key error
    // of the cut, where the earlier value of its kind was read on. Which
    // key the cut took is not known: the error names the file, the section
    // the cut ended in and what the cut left of the line ("FILE KEY ERROR:
    // w.des [Sound] Am"). Elsewhere a missing key keeps that earlier value;
    // callers with a default of their own test Get, which ends the program
    // only for a key that begins with what the cut left of a name.
    std::int32_t GetInt(const char* key, const char* message);
    std::int32_t GetBool(const char* key, const char* message);
    TextString GetString(const char* key, const char* message);
    // The string value read as a decimal floating-point number.
    double GetFloat(const char* key, const char* message);
    // The integer value x 0.001.
    double GetIntThousandths(const char* key, const char* message);

    // Whether the key's value in the selected section (the first of that
    // key) stands on the file's last line with no line end after it: the
    // game's own files end every line with CR LF, so the value may be what
    // was left of a longer one when the file was cut short. 0 when the key
    // is not there or its line has its line end.
    int MayBeCut(const char* key);
    // Whether the selected section is the one the file's last line stands
    // in when no line end follows it (a value, a key cut inside its name or
    // before its '=', the section's own line): the section a cut ended in,
    // whose keys from there on the cut took. 0 without a selected section.
    int SectionMayBeCut() const;
    // For a value that names something the caller looked up (a node, an
    // action, a condition): when it names nothing and may be cut short
    // (MayBeCut), the program ends with the key error of this description,
    // the section last asked for and the key, as RequireKey does. A whole
    // value that names nothing is the caller's to read as the game does.
    void RequireNamedIfCut(const char* key, bool named);
    // For a value the caller judged corrupt (a count past the range of any
    // file of its kind, which it cannot allocate): when it is not usable,
    // the program ends with the key error of this description, the section
    // last asked for and the key, as for a key that is missing.
    void RequireUsable(const char* key, bool usable);

    // For the file whose name the key of the selected section gives, as the
    // caller made its path of the value: when the key is missing or its
    // value is empty, or the value may be cut short (MayBeCut), and no file
    // opens under the path, the program ends with the file layer's key
    // error naming this description, the section last asked for and the
    // key, as RequireKey does
    // ("FILE KEY ERROR: vfx\surface\demo.des [Map] Scale"), in place of an
    // open error for the path, which then names no file the description
    // gave (a directory, a name left by an earlier fetch, or the part of a
    // name the cut left). A whole name the key gives is the caller's to
    // open, and its errors name the path; so is a name that finds a file
    // (a hand-edited description without a last line end, or a name left by
    // an earlier fetch), as it always did. The value fields stay as they
    // are.
    void RequireFileName(const char* key, const char* path);
    // The same in two steps, for a caller that opens the file later, when
    // the reader is gone: NameSource keeps where the name came from, and
    // RequireFile ends the program with the key error of a source that did
    // not give a whole name when no file opens under the path.
    struct KeySource {
        bool missing = false; // the key did not give the name
        bool cut = false;     // it gave one that may be cut short (MayBeCut)
        TextString file;
        TextString section;
        TextString key;
    };
    KeySource NameSource(const char* key);
    static void RequireFile(const KeySource& source, const char* path);

    // For a key the program cannot go on without, in the section last
    // asked for: when that section was not found, or has no such key, or
    // (unless empty values are allowed) the key's value is empty, the
    // program ends with the file layer's key error naming the file, the
    // section and the key ("FILE KEY ERROR: dat\save\save99.des [Chapter]
    // Area"): a file cut in the middle of a line has the section and lacks
    // the key, and read on it would name the file the empty value makes of
    // it. The value fields stay as they are.
    enum class EmptyValue { Refused, Allowed };
    void RequireKey(const char* key, EmptyValue empty = EmptyValue::Refused);
    // For a section the program cannot go on without, whatever keys it
    // holds: selects it; when the file has none of that name, the program
    // ends with the key error naming the file and the section alone
    // ("FILE KEY ERROR: dat\save\save99.des [Movies]"): a file its writer
    // always writes whole lacks it only when it was cut short before it.
    void RequireSection(const char* section);

    // The stem followed by the number in unsigned decimal ("Text", 5: "Text5").
    static TextString NumberedKey(const char* stem, std::int32_t number);

    // The conversions of the integer and boolean kinds.
    // Integer: optional blanks and sign, "0x"/"0X" hexadecimal, a leading 0
    // octal, else decimal, up to the first character that does not fit; no
    // digits give 0; out of range gives the 32-bit extreme.
    static std::int32_t ToInteger(const char* text);
    // Boolean: 1 for "yes", "ok", "y" or "true" in any case, or when the
    // leading decimal integer is 1; otherwise 0.
    static std::int32_t ToBoolean(const char* text);

    // The results of the last successful fetch of each kind.
    const TextString& StringValue() const { return stringValue_; }
    std::int32_t IntegerValue() const { return integerValue_; }
    std::int32_t BooleanValue() const { return booleanValue_; }
    // The value text of the last lookup, null when it found nothing.
    const char* LastResult() const { return lastResult_; }
    const TextString& SectionName() const { return sectionName_; }
    const TextString& FileName() const { return fileName_; }
    const DescriptionRoot& Root() const { return root_; }

private:
    // The first item of the key in the selected section, or null.
    const DescriptionItem* Find(const char* key);
    // Get for the typed getters: a key not found where the file was cut
    // inside a key's name ends the program with the cut's key error (above).
    void Fetch(const char* key, int kind);
    // Whether the selected section is the one the file was cut in inside a
    // key's name.
    bool CutInsideKeyName() const;
    // The key error of that cut: the file, the section the cut ended in and
    // what the cut left of its last line.
    [[noreturn]] void FatalCutInsideKeyName() const;
    void DropIndex();

    // Sections with many keys (the numbered lists) are read key after key:
    // after one long walk through a section its keys are indexed by hash, in
    // file order within a hash, so that each later lookup there finds the
    // first item of its key without walking the list again.
    struct IndexEntry {
        std::uint32_t hash;
        std::uint32_t order;
        const DescriptionItem* item;
    };
    static constexpr int IndexFrom = 16; // items walked that make an index
    std::vector<IndexEntry> index_;
    const DescriptionSection* indexed_ = nullptr;

    TextString stringValue_;
    // The original left these unset until the first successful fetch, so a
    // missing key read before then gave whatever the memory held; they start
    // at 0.
    std::int32_t integerValue_ = 0;
    std::int32_t booleanValue_ = 0;
    DescriptionRoot root_;
    const char* lastResult_ = nullptr;
    TextString sectionName_;
    TextString fileName_;
    // The name given to the last Load, loaded or not, and to the last
    // SelectSection, found or not, for the messages about its keys (a key
    // missing after a selection that failed is missing from the section
    // asked for).
    TextString loadName_;
    TextString askedSection_;
};
