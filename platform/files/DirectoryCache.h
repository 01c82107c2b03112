// Listings of host directories for matching names without regard to case.
//
// The data sets come from a case-insensitive file system: names on the CD are
// upper case, the code asks in lower case. Reading a directory for every such
// lookup would be slow, so the listing of each directory is kept, keyed by the
// directory's device and inode, and checked against the directory's
// modification time on every use: creating, deleting or renaming an entry
// changes that time, and the listing is read again.
//
// File systems stamp times with a coarse clock, so a change in the same tick
// as the reading of a listing would go unseen. A listing read less than
// SettleSeconds after the directory's last change is therefore not trusted:
// it is read again on every use until the directory has been quiet that long.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace platform {

class DirectoryCache {
public:
    static constexpr int SettleSeconds = 2;

    // The entry of the host directory whose name equals `name` without regard
    // to ASCII letter case; when several do, the first in byte order. Nothing
    // when there is none or the directory cannot be read.
    std::optional<std::string> FindNoCase(const std::string& directory, std::string_view name);

    // Drops the listing of one directory, or of all.
    void Invalidate(const std::string& directory);
    void Clear();

    // Counters for tests and benchmarks.
    int ListingsRead() const { return listingsRead_; }
    int Lookups() const { return lookups_; }

    static std::string LowerAscii(std::string_view text);

private:
    struct Listing {
        std::int64_t mtimeSec = 0;
        std::int64_t mtimeNsec = 0;
        std::int64_t readAtSec = 0;
        // Lower-cased name -> the first entry (in byte order) of that spelling.
        std::unordered_map<std::string, std::string> byLowerName;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>; // device, inode

    std::map<Key, Listing> listings_;
    int listingsRead_ = 0;
    int lookups_ = 0;
};

} // namespace platform
