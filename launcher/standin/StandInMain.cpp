// launcher_standin: a stand-in for desktop or fight in the launcher's tests.
// Started under the name of the program it stands for (a link named
// "desktop" or "fight"), it appends "<name> <argument>" to launch.log in the
// current directory and ends with the first code of <name>.codes there
// (one code a line), which it takes off the list; 0 when the list is empty.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::string name = argv[0];
    if (const std::size_t slash = name.find_last_of('/'); slash != std::string::npos)
        name = name.substr(slash + 1);
    {
        std::ofstream log("launch.log", std::ios::app);
        log << name << ' ' << (argc > 1 ? argv[1] : "") << '\n';
    }
    std::vector<int> codes;
    {
        std::ifstream in(name + ".codes");
        int code = 0;
        while (in >> code)
            codes.push_back(code);
    }
    if (codes.empty())
        return 0;
    std::ofstream out(name + ".codes", std::ios::trunc);
    for (std::size_t i = 1; i < codes.size(); ++i)
        out << codes[i] << '\n';
    return codes.front();
}
