#pragma once
// Reading recorded macros in tests: a macro's lines (CR LF or LF ends) and its statements, every
// line that is not a comment (comments document, they do not replay).
#include <string>
#include <vector>

inline std::vector<std::string> MacroText_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

inline std::vector<std::string> MacroText_Statements(const std::string& text)
{
    std::vector<std::string> out;
    for (const std::string& line : MacroText_Lines(text))
        if (line.empty() || line[0] != '\'')
            out.push_back(line);
    return out;
}
