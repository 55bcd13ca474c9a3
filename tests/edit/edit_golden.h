#pragma once
// Golden dump differences of the editing commands' tests: what a command changes in the canonical
// design dump, kept in tests/data/edit/<name>.diff, so that a failure prints a readable diff.
#include <fstream>
#include <sstream>
#include <string>

#include "support/design_dump.h"
#include "support/test_paths.h"

// The design without its list of interned text styles: a style made for a new text stays interned
// while the journal holds the undone text, until the journal lets the text go.
inline std::string Golden_Dump(Workspace* w)
{
    std::istringstream in(Dump_Design(w));
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("style{", 0) != 0)
            out += line + "\n";
    return out;
}

inline std::string Golden_Read(const std::string& name)
{
    std::ifstream in(Test_DataPath("/edit/" + name + ".diff"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
