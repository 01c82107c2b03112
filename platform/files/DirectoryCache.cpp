#include "platform/files/DirectoryCache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <climits>
#include <ctime>
#include <string>

#include <dirent.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace platform {

namespace {

// A child made by fork shares the parent's inotify queue: whatever it took
// from the queue the parent would miss. The child counts the forks and
// leaves the inherited descriptor alone (it makes its own if it needs one).
std::atomic<unsigned> g_forks{0};

void CountFork()
{
    g_forks.fetch_add(1, std::memory_order_relaxed);
}

// The file systems on which inotify reports every change of a directory,
// whoever makes it; network file systems report only this machine's.
bool ReportsEveryChange(const struct statfs& info)
{
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53ul:     // ext2, ext3, ext4
    case 0x01021994ul: // tmpfs
    case 0x858458F6ul: // ramfs
    case 0x9123683Eul: // btrfs
    case 0x58465342ul: // xfs
    case 0xF2F52010ul: // f2fs
    case 0x794C7630ul: // overlayfs
        return true;
    default:
        return false;
    }
}

bool ReportsEveryChange(const std::string& directory)
{
    struct statfs info;
    return ::statfs(directory.c_str(), &info) == 0 && ReportsEveryChange(info);
}

constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

} // namespace

DirectoryCache::~DirectoryCache()
{
    CloseNotifier();
}

std::string DirectoryCache::LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

void DirectoryCache::AddName(Listing& listing, std::string name)
{
    std::vector<std::string>& spellings = listing.byLowerName[LowerAscii(name)];
    const auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
    if (at == spellings.end() || *at != name)
        spellings.insert(at, std::move(name));
}

void DirectoryCache::RemoveName(Listing& listing, const std::string& name)
{
    const auto found = listing.byLowerName.find(LowerAscii(name));
    if (found == listing.byLowerName.end())
        return;
    std::vector<std::string>& spellings = found->second;
    const auto at = std::lower_bound(spellings.begin(), spellings.end(), name);
    if (at != spellings.end() && *at == name)
        spellings.erase(at);
    if (spellings.empty())
        listing.byLowerName.erase(found);
}

void DirectoryCache::CloseNotifier()
{
    // Only the process that made the descriptor closes it through here: a
    // forked child's copy is closed as well (it is its own copy), but the
    // queue stays the parent's.
    if (notifier_ >= 0)
        ::close(notifier_);
    notifier_ = -1;
    watches_.clear();
    fileWatches_.clear();
    for (auto it = listings_.begin(); it != listings_.end();) {
        if (it->second.watch >= 0)
            it = listings_.erase(it);
        else
            ++it;
    }
}

bool DirectoryCache::HaveNotifier()
{
    if (notifierFailed_ || !reportsAllowed_)
        return false;
    if (notifier_ >= 0 && forkGeneration_ != g_forks.load(std::memory_order_relaxed))
        CloseNotifier();
    if (notifier_ < 0) {
        static const bool registered = ::pthread_atfork(nullptr, nullptr, CountFork) == 0;
        if (!registered) {
            notifierFailed_ = true;
            return false;
        }
        notifier_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (notifier_ < 0) {
            notifierFailed_ = true;
            return false;
        }
        ++notifierCount_;
        forkGeneration_ = g_forks.load(std::memory_order_relaxed);
    }
    return true;
}

int DirectoryCache::Watch(const std::string& directory)
{
    if (!HaveNotifier() || !ReportsEveryChange(directory))
        return -1;
    return ::inotify_add_watch(notifier_, directory.c_str(), kWatchedEvents);
}

DirectoryCache::FileWatch DirectoryCache::WatchOpenFile(int fd)
{
    FileWatch none;
    if (fd < 0 || !HaveNotifier())
        return none;
    struct statfs info;
    if (::fstatfs(fd, &info) != 0 || !ReportsEveryChange(info))
        return none;
    // The descriptor's entry under /proc names the open file itself, even
    // when its name has changed since the opening.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int watch = ::inotify_add_watch(notifier_, self.c_str(), IN_MODIFY | IN_DELETE_SELF);
    if (watch < 0)
        return none;
    // A file watched already keeps its watch and its count; reports still
    // queued for it count as changes after this reading, which costs at
    // most one more reading.
    const auto counted = fileWatches_.try_emplace(watch, 0).first;
    return FileWatch{watch, counted->second, notifierCount_};
}

bool DirectoryCache::Unchanged(const FileWatch& watch)
{
    if (watch.watch < 0)
        return false;
    TakeReports();
    if (notifier_ < 0 || watch.notifier != notifierCount_)
        return false;
    const auto counted = fileWatches_.find(watch.watch);
    return counted != fileWatches_.end() && counted->second == watch.changes;
}

void DirectoryCache::DropListing(std::map<Key, Listing>::iterator it)
{
    if (it->second.watch < 0)
        --unwatched_;
    listings_.erase(it);
}

void DirectoryCache::TakeReports()
{
    if (notifier_ < 0)
        return;
    if (forkGeneration_ != g_forks.load(std::memory_order_relaxed)) {
        CloseNotifier();
        return;
    }
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(notifier_, buffer, sizeof buffer);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // nothing more
        if (got <= 0) {
            // The reports cannot be read: the watched listings are read
            // again, and no more are watched.
            CloseNotifier();
            notifierFailed_ = true;
            return;
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += sizeof(inotify_event) + event->len;
            if ((event->mask & IN_Q_OVERFLOW) != 0) {
                // Reports were lost: no watched file or listing can be
                // trusted.
                for (auto& counted : fileWatches_)
                    ++counted.second;
                for (auto it = listings_.begin(); it != listings_.end();) {
                    if (it->second.watch >= 0)
                        it = listings_.erase(it);
                    else
                        ++it;
                }
                continue;
            }
            const auto file = fileWatches_.find(event->wd);
            if (file != fileWatches_.end()) {
                // A change to a watched file, or its watch gone (the file
                // deleted): the watch's holders read the file again.
                if ((event->mask & IN_IGNORED) != 0)
                    fileWatches_.erase(file);
                else
                    ++file->second;
                continue;
            }
            const auto watch = watches_.find(event->wd);
            if (watch == watches_.end())
                continue;
            const auto listing = listings_.find(watch->second);
            const bool current = listing != listings_.end() && listing->second.watch == event->wd;
            if ((event->mask & IN_IGNORED) != 0) {
                // The watch is gone (the directory was deleted or unmounted).
                if (current)
                    DropListing(listing);
                watches_.erase(watch);
                continue;
            }
            if (!current)
                continue;
            if ((event->mask & (IN_DELETE_SELF | IN_UNMOUNT)) != 0) {
                DropListing(listing);
                continue;
            }
            if (event->len == 0)
                continue;
            const std::string name(event->name); // zero-padded to len
            if ((event->mask & (IN_CREATE | IN_MOVED_TO)) != 0)
                AddName(listing->second, name);
            else if ((event->mask & (IN_DELETE | IN_MOVED_FROM)) != 0)
                RemoveName(listing->second, name);
        }
        // The host fills the buffer with as many reports as fit: room left
        // for the longest report means the queue was empty.
        if (static_cast<std::size_t>(got) + sizeof(inotify_event) + NAME_MAX + 1 <= sizeof buffer)
            return;
    }
}

bool DirectoryCache::ReadListing(const std::string& directory, Listing& listing, const Key& key)
{
    // The watch comes first: every change after it is reported, every one
    // before it is in what the reading finds.
    listing.watch = Watch(directory);
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        return false;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        std::string entryName(entry->d_name);
        if (entryName != "." && entryName != "..")
            names.push_back(std::move(entryName));
    }
    ::closedir(dir);
    // Sorted order: each spelling list comes out in byte order.
    std::sort(names.begin(), names.end());
    for (auto& n : names)
        listing.byLowerName[LowerAscii(n)].push_back(std::move(n));
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.readAtSec = now.tv_sec;
    if (listing.watch >= 0)
        watches_[listing.watch] = key;
    else
        ++unwatched_;
    ++listingsRead_;
    return true;
}

std::optional<std::string> DirectoryCache::FindNoCase(const std::string& directory,
                                                      std::string_view name)
{
    ++lookups_;
    TakeReports();
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const Key key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};

    auto it = listings_.find(key);
    bool trusted = false;
    if (it != listings_.end()) {
        const Listing& l = it->second;
        trusted = l.watch >= 0
                  || (l.mtimeSec == st.st_mtim.tv_sec && l.mtimeNsec == st.st_mtim.tv_nsec
                      && l.readAtSec - st.st_mtim.tv_sec >= SettleSeconds);
    }
    if (!trusted) {
        if (it != listings_.end())
            DropListing(it);
        Listing listing;
        listing.mtimeSec = st.st_mtim.tv_sec;
        listing.mtimeNsec = st.st_mtim.tv_nsec;
        if (!ReadListing(directory, listing, key))
            return std::nullopt;
        it = listings_.insert_or_assign(key, std::move(listing)).first;
    }

    auto found = it->second.byLowerName.find(LowerAscii(name));
    if (found == it->second.byLowerName.end() || found->second.empty())
        return std::nullopt;
    return found->second.front();
}

void DirectoryCache::Invalidate(const std::string& directory)
{
    // Watched listings follow the reports; only those that depend on times
    // are dropped.
    if (unwatched_ == 0)
        return;
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0)
        return;
    const auto it = listings_.find(Key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
    if (it != listings_.end() && it->second.watch < 0)
        DropListing(it);
}

void DirectoryCache::Clear()
{
    // The watches stay with the host (a listing read again finds its
    // directory's watch); their reports find no listing until then.
    listings_.clear();
    unwatched_ = 0;
    listingsRead_ = 0;
    lookups_ = 0;
}

} // namespace platform
