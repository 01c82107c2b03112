#include "tools/arguments/ToolArguments.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace toolargs {

namespace fs = std::filesystem;

bool ParseDecimal(std::string_view word, double least, double most, double& value)
{
    // strtod alone would also take leading blanks, "nan", "inf" and
    // hexadecimal numbers: only digits, a point, signs and an exponent's e
    // may stand in the word, and a digit must.
    bool digit = false;
    for (const char c : word) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E')
            return false;
    }
    if (!digit)
        return false;
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    const double read = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(read))
        return false;
    if (read < least || read > most)
        return false;
    value = read;
    return true;
}

bool ParseSeconds(std::string_view word, bool zero, double& seconds)
{
    double value = 0.0;
    if (!ParseDecimal(word, 0.0, MostSeconds, value) || (value == 0.0 && !zero))
        return false;
    seconds = value;
    return true;
}

bool ParseWhole(std::string_view word, std::uint64_t least, std::uint64_t most, std::uint64_t& number)
{
    // from_chars into an unsigned number takes digits alone (no sign, no
    // blanks) and refuses one beyond 64 bits; the word must end with them.
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || stop != word.data() + word.size())
        return false;
    if (value < least || value > most)
        return false;
    number = value;
    return true;
}

namespace {

// The folder a name's file goes into: its parent, the current folder for a
// bare name. False with why when it is not there or no folder.
bool FolderThere(const fs::path& folder, std::string& why)
{
    std::error_code error;
    const fs::path place = folder.empty() ? fs::path(".") : folder;
    const fs::file_status status = fs::status(place, error);
    if (fs::is_directory(status))
        return true;
    // Built piece by piece: gcc 12, optimising, takes a literal joined to a
    // temporary string for an overlapping copy (-Wrestrict).
    why = fs::exists(status) ? place.string() + " is no folder" : std::string("no folder ") += place.string();
    return false;
}

} // namespace

bool CheckFileToWrite(const std::string& path, std::string& why)
{
    if (path.empty()) {
        why = "an empty file name";
        return false;
    }
    const fs::path file(path);
    std::error_code error;
    if (!file.has_filename() || fs::is_directory(file, error)) {
        why = path + " is a folder";
        return false;
    }
    return FolderThere(file.parent_path(), why);
}

bool CheckPrefixFolder(const std::string& prefix, std::string& why)
{
    return FolderThere(fs::path(prefix).parent_path(), why);
}

bool MakeFolder(const std::string& folder, std::string& why)
{
    if (folder.empty()) {
        why = "an empty folder name";
        return false;
    }
    std::error_code error;
    // As given (relative names stay relative, so that why names the folder
    // as the user wrote it), without "." and ".." steps or a last "/".
    fs::path normal = fs::path(folder).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    // The folders that are missing, from the folder up to the first that is
    // there; a file on the way is refused before anything is made.
    std::vector<fs::path> missing;
    for (fs::path at = normal; !at.empty(); at = at.parent_path()) {
        const fs::file_status status = fs::status(at, error);
        if (fs::is_directory(status))
            break;
        if (fs::exists(status)) {
            why = at.string() + " is no folder";
            return false;
        }
        missing.push_back(at);
        if (at == at.root_path())
            break;
    }
    std::vector<fs::path> made;
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        if (!fs::create_directory(*at, error)) {
            // Built piece by piece (-Wrestrict, above).
            why = "cannot make the folder ";
            why += at->string();
            why += ": ";
            why += error ? error.message() : std::string("something else is there");
            for (auto back = made.rbegin(); back != made.rend(); ++back)
                fs::remove(*back, error);
            return false;
        }
        made.push_back(*at);
    }
    return true;
}

bool IsHelp(std::string_view word)
{
    return word == "--help" || word == "-h";
}

} // namespace toolargs
