// The engine's file object for data files.
//
// A buffered stream with fatal error handling, a two-entry search path, a pool
// of eight shared 4096-byte buffers and little-endian reads and writes of 1,
// 2 and 4 bytes. Files are looked up first relative to the current directory
// (entry 0, always empty) and then relative to the installation source named
// by SOURCE_PATH in setup.ini (entry 1), so that data left on the CD-ROM is
// found there. Files are created only relative to the current directory.
//
// The shared state (search path, buffers, free stack of buffer slots) exists
// while at least one File exists: the first File creates it (reading
// setup.ini) and the last one releases it.
//
// Names are DOS names; the platform's file layer maps them to host files.
// Fatal errors restore the text mode, print "FILE OPEN ERROR: %s ERRNO: %d"
// (or the SIZE or CREATE form) with the name as the caller gave it, and end
// the program with exit code 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class File {
public:
    static constexpr int BufferCount = 8;
    static constexpr int BufferSize = 4096;
    static constexpr int SearchPathSize = 145; // 144 characters and a zero
    static constexpr int SearchPathEntries = 2;

    File();
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens for reading ("rb") through the search path. Fatal when no entry
    // opens it.
    void Open(const char* name);
    // Creates or truncates for writing ("wb") in the current directory only.
    // Fatal when the file cannot be created.
    void Create(const char* name);
    // Create that answers instead of ending the program: 1 when the file was
    // created, else 0 with errno telling why (callers that can go on without
    // the file, or that name another file in their message). hostPath,
    // when given, receives the host path of the file made.
    int TryCreate(const char* name, std::string* hostPath = nullptr);
    // Writes what the stream holds to the file and asks the host to put it
    // on the disk: 1 when everything written so far reached the file, else 0
    // (also when a write failed earlier).
    int Flush();
    // Closes the stream and returns its buffer slot. 1 when the stream was
    // closed cleanly (everything written reached the file), else 0.
    int Close();
    bool IsOpen() const { return stream_ != nullptr; }
    // The shared buffer attached to the stream, 0-7, or -1 for none.
    std::int32_t BufferSlot() const { return slot_; }

    // 1 when the name opens for reading through either search-path entry.
    // Never fatal.
    static int Exists(const char* name);
    // Size in bytes of the file found through the search path. Fatal when it
    // cannot be opened.
    static std::int32_t Size(const char* name);
    // Copies a file found through the search path to a file created in the
    // current directory (through a temporary file renamed over it, so that a
    // failed write leaves the old destination); nothing when the source does
    // not exist.
    static void Copy(const char* source, const char* destination);
    // Deletes the name itself (no search path): 0 on success, -1 on failure.
    static int Delete(const char* name);

    // 1 on success, 0 on failure.
    int SeekSet(std::int32_t offset);
    int SeekCurrent(std::int32_t offset);
    int SeekEnd(std::int32_t offset);
    std::int32_t Tell();
    // Bytes between the position and the end of a file opened for reading
    // (0 for a file that is not open for reading). Readers check lengths
    // taken from the data against it.
    std::int32_t Remaining();

    // n bytes as one item: 1 when all n bytes were transferred, else 0.
    int ReadBlock(void* buffer, std::size_t n);
    int WriteBlock(const void* buffer, std::size_t n);

    // Little-endian reads: 1 on success; 0 at the end of the file, and the
    // variable is then left unchanged.
    int ReadChar(char& value);
    int ReadChar(signed char& value);
    int ReadChar(unsigned char& value);
    int ReadShort(std::int16_t& value);
    int ReadShort(std::uint16_t& value);
    int ReadInt(std::int32_t& value);
    int ReadInt(std::uint32_t& value);
    int ReadLong(std::int32_t& value); // a long is 32 bits
    int ReadLong(std::uint32_t& value);
    int ReadFloat(float& value);       // IEEE single

    // Little-endian writes of the low byte, the low 16 bits, the 32-bit value
    // and the IEEE single: 1 on success.
    int WriteChar(int value);
    int WriteShort(int value);
    int WriteInt(std::int32_t value);
    int WriteLong(std::int32_t value);
    int WriteFloat(float value);

    // Writes into the buffer (at most size-1 characters and a zero) the path
    // that the search tries for the name with the given entry; returns 1.
    static int MakeSearchPath(const char* name, char* buffer, std::size_t size, int entry);
    // Reads setup.ini again and replaces entry 1; 0 when setup.ini does not exist.
    static int ReadSourcePath();
    // The search-path entry (empty while no File exists).
    static const char* SearchPathEntry(int entry);

    // The fatal file errors, for every reader that must end the program the
    // way File does (a file found short or corrupt, a name that cannot be
    // created): the text mode restored, "FILE OPEN ERROR: %s ERRNO: %d\n"
    // (or the SIZE or CREATE form) with the name as the caller gave it and
    // the error number, then the program exit with code 0 (its hooks run).
    enum class Error { Open, Size, Create };
    [[noreturn]] static void Fatal(Error kind, const char* name, int errorNumber);
    // Fatal's message without the exit, for a file that cannot be written
    // while the program ends anyway (the options files at its end): the
    // text mode restored (once: a message already begun keeps its text
    // screen, and this one goes below it, as the DOS screen kept it) and the
    // message printed. The program's end holds it in its window as it holds
    // every fatal message, and ends as a fatal error does.
    static void FatalMessage(Error kind, const char* name, int errorNumber);
    // The error number of a file that opens but cannot be used (cut short,
    // damaged, not of its format). The operating system has no number for
    // that; the run-time's "invalid argument" says that the data is wrong,
    // where 0 (the original's) would say that nothing went wrong.
    static constexpr int DamagedErrorNumber = 22; // EINVAL
    // The fatal error of a file a reader could not use: when the name does
    // not open through the search path, the open error with the operating
    // system's number (2 missing, 13 unreadable); otherwise the error of the
    // kind with DamagedErrorNumber.
    [[noreturn]] static void FatalUnusable(Error kind, const char* name);
    // The fatal error of a description that opens and parses but lacks a
    // key the program cannot go on without (a file cut in the middle of a
    // line, a key left empty): the text mode restored, "FILE KEY ERROR:
    // <name> [<section>] <key>\n" ("FILE KEY ERROR: <name> [<section>]\n"
    // without a key: a section the file lacks), then the program exit with
    // code 0. The file opened, so no error number says anything; the name,
    // the section and the key say what is wrong.
    [[noreturn]] static void FatalKey(const char* name, const char* section, const char* key);

    // For tests: live File objects and free buffer slots.
    static int LiveCount();
    static int FreeSlotCount();

private:
    void AttachBuffer();
    int ReadBytes(void* bytes, std::size_t n);

    std::FILE* stream_ = nullptr;
    std::int32_t slot_ = -1;
    std::int32_t length_ = -1; // size of a file opened for reading, -1 otherwise
};
