#include "platform/files/DirectoryCache.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace platform {

std::string DirectoryCache::LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::optional<std::string> DirectoryCache::FindNoCase(const std::string& directory,
                                                      std::string_view name)
{
    ++lookups_;
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    const Key key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};

    auto it = listings_.find(key);
    const bool trusted = it != listings_.end()
                         && it->second.mtimeSec == st.st_mtim.tv_sec
                         && it->second.mtimeNsec == st.st_mtim.tv_nsec
                         && it->second.readAtSec - st.st_mtim.tv_sec >= SettleSeconds;
    if (!trusted) {
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr)
            return std::nullopt;
        std::vector<std::string> names;
        while (const dirent* entry = ::readdir(dir)) {
            std::string entryName(entry->d_name);
            if (entryName != "." && entryName != "..")
                names.push_back(std::move(entryName));
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());

        Listing listing;
        listing.mtimeSec = st.st_mtim.tv_sec;
        listing.mtimeNsec = st.st_mtim.tv_nsec;
        timespec now;
        ::clock_gettime(CLOCK_REALTIME, &now);
        listing.readAtSec = now.tv_sec;
        // Sorted order, and emplace keeps the first: the first spelling wins.
        for (auto& n : names)
            listing.byLowerName.emplace(LowerAscii(n), n);
        ++listingsRead_;
        it = listings_.insert_or_assign(key, std::move(listing)).first;
    }

    auto found = it->second.byLowerName.find(LowerAscii(name));
    if (found == it->second.byLowerName.end())
        return std::nullopt;
    return found->second;
}

void DirectoryCache::Invalidate(const std::string& directory)
{
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0)
        return;
    listings_.erase(Key{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)});
}

void DirectoryCache::Clear()
{
    listings_.clear();
    listingsRead_ = 0;
    lookups_ = 0;
}

} // namespace platform
