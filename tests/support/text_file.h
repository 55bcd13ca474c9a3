#pragma once
// Whole text files for tests that compare what a program wrote.
#include <fstream>
#include <sstream>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string Test_ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text without the lines that begin with prefix (a file's dated or named comments).
inline std::string Test_DropLines(const std::string& text, const std::string& prefix)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) != 0)
            out += line + "\n";
    return out;
}
