#pragma once
// The page count pdfinfo (poppler-utils) reads from a PDF file, for the printout tests.
#include <cstdio>
#include <cstdlib>
#include <string>

inline bool Pdf_InfoAvailable() { return std::system("command -v pdfinfo >/dev/null 2>&1") == 0; }

// -1 when pdfinfo cannot read the file.
inline int Pdf_PageCount(const std::string& path)
{
    const std::string command = "pdfinfo '" + path + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return -1;
    int pages = -1;
    char line[512];
    while (std::fgets(line, sizeof line, p))
        if (std::sscanf(line, "Pages: %d", &pages) == 1)
            break;
    pclose(p);
    return pages;
}
