// Writing a file so that a failure never leaves it half written.
//
// The new content goes into a temporary file beside the target (same
// directory); Commit puts it on the disk and renames it over the target in
// one step, so the target is at every moment either the old file or the
// complete new one. A writer that is not committed (an error, an early
// return, a fatal error that unwinds) removes its temporary file. Messages
// name the target, never the temporary file.
//
// Text mode writes every line feed as carriage return and line feed, as the
// DOS run-time's translated ("wt") streams did; the host's run-time ignores
// the "t", so the translation is done here. Like the DOS run-time it does not
// look at what precedes a line feed: "\r\n" in the text becomes "\r\r\n".
//
//   SafeFileWriter out("dat\\save\\fightout.des", SafeFileWriter::Text);
//   out.BeginOrFatal();
//   out.WriteText("[Result]\n");
//   out.CommitOrFatal();
#pragma once

#include "base/files/File.h"

#include <cstddef>
#include <string>
#include <string_view>

class SafeFileWriter {
public:
    enum Mode { Binary, Text };

    // target: the DOS name of the file to write (current directory, as
    // File::Create). temporary: the DOS name of the temporary file; when
    // null or empty, the target's name with the extension "tmp" in the
    // target's directory ("$$$" when the target's own extension is "tmp").
    explicit SafeFileWriter(const char* target, Mode mode = Binary, const char* temporary = nullptr);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Creates the temporary file: 1, or 0 with Error() set.
    int Begin();
    // Begin, or the fatal "FILE CREATE ERROR" with the target's name.
    void BeginOrFatal();

    // The open temporary file, for the little-endian writes of binary
    // formats. Writes that fail are found by Commit.
    File& Out() { return file_; }
    // n bytes as they are: 1 on success.
    int Write(const void* bytes, std::size_t n);
    // Text; in text mode each line feed is written as CR LF. 1 on success.
    int WriteText(std::string_view text);

    // Puts the temporary file on the disk, closes it and renames it over the
    // target: 1 on success; else 0 with Error() set, the temporary file gone
    // and the target as it was.
    int Commit();
    // Commit, or the fatal "FILE CREATE ERROR" with the target's name.
    void CommitOrFatal();
    // Gives the new content up: the temporary file is closed and removed.
    void Abandon();

    // The error number of the step that failed (0 when none did).
    int Error() const { return error_; }
    const char* Target() const { return target_.c_str(); }
    const char* Temporary() const { return temporary_.c_str(); }

    // The default temporary name for a target (see the constructor).
    static std::string TemporaryNameFor(std::string_view target);

private:
    int Fail();

    std::string target_;
    std::string temporary_;
    std::string temporaryHost_; // the host path of the temporary file made
    Mode mode_;
    File file_;
    bool begun_ = false;
    bool writeFailed_ = false;
    int error_ = 0;
};
