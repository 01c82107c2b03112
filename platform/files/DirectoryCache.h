// Listings of host directories for matching names without regard to case.
//
// The data sets come from a case-insensitive file system: names on the CD are
// upper case, the code asks in lower case. Reading a directory for every such
// lookup would be slow, so the listing of each directory is kept, keyed by the
// directory's device and inode.
//
// Where the host can tell about changes (Linux inotify, on the local file
// systems, where it reports every change whoever makes it), each listing
// read is watched from before its reading on, and the reported entries
// created, deleted and renamed are applied to it: the listing stays current
// however often the directory changes, and is read only once. Applying a
// report is idempotent (an entry added that is there already, or removed that
// is gone), so reports of changes that the reading already saw do no harm. A
// lost report (the queue overflowed) drops every watched listing.
//
// Elsewhere (no inotify, network file systems, which report only their own
// machine's changes) a listing is checked against the directory's
// modification time on every use: creating, deleting or renaming an entry
// changes that time, and the listing is read again. File systems stamp times
// with a coarse clock, so a change in the same tick as the reading of a
// listing would go unseen. A listing read less than SettleSeconds after the
// directory's last change is therefore not trusted: it is read again on every
// use until the directory has been quiet that long.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class DirectoryCache {
public:
    static constexpr int SettleSeconds = 2;

    DirectoryCache() = default;
    ~DirectoryCache();
    DirectoryCache(const DirectoryCache&) = delete;
    DirectoryCache& operator=(const DirectoryCache&) = delete;

    // The entry of the host directory whose name equals `name` without regard
    // to ASCII letter case; when several do, the first in byte order. Nothing
    // when there is none or the directory cannot be read.
    std::optional<std::string> FindNoCase(const std::string& directory, std::string_view name);

    // Drops the listing of one directory, or of all. (A watched listing
    // follows the reports and needs no dropping: Invalidate leaves it.)
    void Invalidate(const std::string& directory);
    void Clear();

    // Watches on single files, for callers that keep what they read of a
    // file: the host reports every change to the file's content (writes,
    // truncation) whatever name reaches it. A watch is none (watch -1) where
    // the host cannot report every change.
    struct FileWatch {
        int watch = -1;
        std::uint64_t changes = 0; // the watch's count of reports when made
        unsigned notifier = 0;     // the notifier it belongs to
    };
    // A watch on the file open under the descriptor.
    FileWatch WatchOpenFile(int fd);
    // Whether the host has reported no change to the file since the watch
    // was made (false for none, and after lost reports).
    bool Unchanged(const FileWatch& watch);

    // Whether listings read from now on may be kept current from the host's
    // reports (the default); tests turn it off to see the time rule at work.
    void AllowReports(bool allowed) { reportsAllowed_ = allowed; }

    // Counters for tests and benchmarks.
    int ListingsRead() const { return listingsRead_; }
    int Lookups() const { return lookups_; }

    static std::string LowerAscii(std::string_view text);

private:
    struct Listing {
        std::int64_t mtimeSec = 0;
        std::int64_t mtimeNsec = 0;
        std::int64_t readAtSec = 0;
        int watch = -1; // the inotify watch that keeps it current, -1 for none
        // Lower-cased name -> the entries of that spelling in byte order.
        std::unordered_map<std::string, std::vector<std::string>> byLowerName;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>; // device, inode

    static void AddName(Listing& listing, std::string name);
    static void RemoveName(Listing& listing, const std::string& name);
    // Reads the directory into the listing: false when it cannot be read.
    bool ReadListing(const std::string& directory, Listing& listing, const Key& key);
    // A watch on the directory for its listing, -1 when the host cannot give
    // one that reports every change.
    int Watch(const std::string& directory);
    // The inotify descriptor, made on first use: false when there is none.
    bool HaveNotifier();
    // Applies the reports that have arrived since the last call.
    void TakeReports();
    void DropListing(std::map<Key, Listing>::iterator it);
    void CloseNotifier();

    std::map<Key, Listing> listings_;
    std::unordered_map<int, Key> watches_; // watch -> the directory it watches
    std::unordered_map<int, std::uint64_t> fileWatches_; // watch -> reports of changes
    unsigned notifierCount_ = 0;           // notifiers made so far (the current one's number)
    int unwatched_ = 0;                    // listings that depend on times
    int notifier_ = -1;                    // the inotify descriptor
    bool notifierFailed_ = false;          // the host gave none: times only
    bool reportsAllowed_ = true;
    unsigned forkGeneration_ = 0;          // of the process that made it
    int listingsRead_ = 0;
    int lookups_ = 0;
};

} // namespace platform
