#pragma once
// What the suites over KiCad's demo boards share: the boards Debian's kicad-demos package installs,
// a file's text, and a name made of a board's file name that a test name may hold.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kicad {

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Letters and digits kept, everything else an underscore.
inline std::string nameOf(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

// Every demo board, sorted; none without the package.
inline std::vector<std::filesystem::path> demoBoards()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> boards;
    std::error_code ec;
    const fs::path demos = "/usr/share/kicad/demos";
    if (!fs::is_directory(demos, ec))
        return boards;
    for (const auto& dir : fs::directory_iterator(demos, ec))
        for (const auto& f : fs::directory_iterator(dir.path(), ec))
            if (f.path().extension() == ".kicad_pcb")
                boards.push_back(f.path());
    std::sort(boards.begin(), boards.end());
    return boards;
}

} // namespace kicad
