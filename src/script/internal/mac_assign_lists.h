#pragma once
// The menu-macro lists and the path rules shared by the assignment files.
#include <string>
#include <vector>

struct MenuMacro {
    std::string text; // at most 79 characters
    std::string path; // at most 263 characters
};

namespace mac_assign {

// Whether a path names a folder (holds '/' or '\').
bool HasFolder(const std::string& path);
// A path without a folder placed in `folder`; others (and "") unchanged.
std::string CompleteWith(const std::string& path, const std::string& folder);
// The "Script_Path" preference, else the program folder.
std::string MacroFolder();
std::vector<MenuMacro>& LiveMenus();
std::vector<MenuMacro>& EditMenus();

} // namespace mac_assign
