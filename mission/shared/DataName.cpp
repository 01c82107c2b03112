/*
 * Checks a name as a path text alone, without touching the file system. Colons, leading separators
 * and ".." components are refused, while names like "a..b" or "..x" pass.
 */
#include "mission/shared/DataName.h"

int IsInsideName(std::string_view name)
{
    if (name.find(':') != std::string_view::npos)
        return 0;
    if (!name.empty() && (name.front() == '\\' || name.front() == '/'))
        return 0;
    // Every component between separators; ".." climbs out.
    std::size_t start = 0;
    // The loop uses <= so that the empty part after a trailing separator is visited too. Each step
    // moves start past one separator, so "a\.." is split into "a" and ".." and refused.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos)
            end = name.size();
        if (name.substr(start, end - start) == "..")
            return 0;
        start = end + 1;
    }
    return 1;
}
