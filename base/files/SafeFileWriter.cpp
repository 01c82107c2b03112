/*
 * Writes a target through a temporary file. Begin creates the temporary with File::TryCreate and
 * keeps its host path. Write and WriteText append to it and remember the first failing errno.
 * Commit flushes, closes and asks the platform file system to put the temporary in place of the
 * target. Abandon closes and removes the temporary; the destructor and every failed step call it.
 * begun_ marks an open temporary. error_ holds the errno of the failed step, or EIO when errno was
 * 0.
 */
#include "base/files/SafeFileWriter.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cerrno>
#include <string>

namespace {

// Compares without regard to case, so "TMP" and "Tmp" match as well.
bool IsTmpExtension(std::string_view extension)
{
    if (extension.size() != 3)
        return false;
    const char tmp[] = "tmp";
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(extension[i])) != tmp[i])
            return false;
    return true;
}

} // namespace

std::string SafeFileWriter::TemporaryNameFor(std::string_view target)
{
    // The base name starts after the last separator (or a drive's colon);
    // its extension after the last dot in it.
    const std::size_t separator = target.find_last_of("\\/:");
    const std::size_t baseStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::size_t dot = target.rfind('.');
    // A dot before the base name belongs to a directory: for "dat.v1\\save" the dot is at 3 and
    // baseStart is 7, so the name has no extension and becomes "dat.v1\\save.tmp".
    const bool hasExtension = dot != std::string_view::npos && dot >= baseStart;
    const std::string_view stem = hasExtension ? target.substr(0, dot) : target;
    const bool targetIsTmp = hasExtension && IsTmpExtension(target.substr(dot + 1));
    // For "fight.tmp" this gives "fight.$$$", so the temporary name never equals the target's.
    return std::string(stem) + (targetIsTmp ? ".$$$" : ".tmp");
}

SafeFileWriter::SafeFileWriter(const char* target, Mode mode, const char* temporary)
    : target_(target != nullptr ? target : ""),
      temporary_(temporary != nullptr && temporary[0] != '\0' ? std::string(temporary) : TemporaryNameFor(target_)),
      mode_(mode)
{
}

SafeFileWriter::~SafeFileWriter()
{
    Abandon();
}

int SafeFileWriter::Fail()
{
    // errno is read before Abandon runs.
    error_ = errno != 0 ? errno : EIO;
    Abandon();
    return 0;
}

int SafeFileWriter::Begin()
{
    // A second Begin first drops a temporary left pending by an earlier one.
    Abandon();
    error_ = 0;
    writeFailed_ = false;
    if (target_.empty()) {
        error_ = ENOENT;
        return 0;
    }
    // Cleared so that a stale errno is not reported as this call's reason.
    errno = 0;
    if (!file_.TryCreate(temporary_.c_str(), &temporaryHost_)) {
        error_ = errno != 0 ? errno : EIO;
        return 0;
    }
    begun_ = true;
    return 1;
}

void SafeFileWriter::BeginOrFatal()
{
    if (!Begin())
        File::Fatal(File::Error::Create, Target(), error_);
}

int SafeFileWriter::Write(const void* bytes, std::size_t n)
{
    if (!begun_)
        return 0;
    if (file_.WriteBlock(bytes, n))
        return 1;
    // Only the first failure's errno is kept; Commit later sees writeFailed_ and refuses to
    // replace the target.
    if (!writeFailed_) {
        writeFailed_ = true;
        error_ = errno != 0 ? errno : EIO;
    }
    return 0;
}

int SafeFileWriter::WriteText(std::string_view text)
{
    if (mode_ == Binary)
        return Write(text.data(), text.size());
    // Every line feed as CR LF, the whole text in one write.
    if (text.empty())
        return 1;
    // The output is exactly the input plus one byte per feed: "a\nb" has 3 bytes and 1 feed, which
    // gives the 4 bytes "a\r\nb".
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::string dos(text.size() + feeds, '\0');
    char* out = dos.data();
    std::size_t start = 0;
    while (start < text.size()) {
        const auto* feed = static_cast<const char*>(std::memchr(text.data() + start, '\n', text.size() - start));
        const std::size_t end = feed != nullptr ? static_cast<std::size_t>(feed - text.data()) : text.size();
        std::memcpy(out, text.data() + start, end - start);
        out += end - start;
        // Text that ends in a line feed leaves the loop through its condition instead, because
        // start then equals the size.
        if (feed == nullptr)
            break;
        *out++ = '\r';
        *out++ = '\n';
        start = end + 1;
    }
    return Write(dos.data(), dos.size());
}

int SafeFileWriter::Commit()
{
    if (!begun_) {
        // A Commit without a successful Begin reports EBADF, unless Begin's own error is still
        // set.
        if (error_ == 0)
            error_ = EBADF;
        return 0;
    }
    if (writeFailed_) {
        const int error = error_;
        Abandon();
        error_ = error;
        return 0;
    }
    errno = 0;
    if (!file_.Flush())
        return Fail();
    if (!file_.Close())
        return Fail();
    // The temporary file is renamed by the host path it was made under:
    // looking its name up again would only find the same entry.
    if (platform::FileSystem::Instance().ReplaceCreated(temporaryHost_, temporary_.c_str(), target_.c_str()) != 0)
        return Fail();
    // After the rename no temporary remains, so clearing begun_ stops the destructor's Abandon
    // from closing or removing anything.
    begun_ = false;
    return 1;
}

void SafeFileWriter::CommitOrFatal()
{
    if (!Commit())
        File::Fatal(File::Error::Create, Target(), error_);
}

void SafeFileWriter::Abandon()
{
    if (!begun_)
        return;
    begun_ = false;
    // Abandon keeps errno, so a failure that led here is still visible to the caller.
    const int saved = errno;
    file_.Close();
    platform::FileSystem::Instance().Remove(temporary_.c_str());
    errno = saved;
}
