#pragma once
// The symbol library that goes with panel settings files: "Symbols" with the symbol library file
// type's extension, in the folder of the settings file. Loading it before a settings file gives
// the file's placements their symbols; saving it beside one keeps them together.
#include <string>

struct Workspace;

// The library file's path in the folder ("" for the working folder).
std::string PnlOps_SymbolLibraryPath(Workspace* w, const std::string& folder);
// Reads the folder's library into the project symbol list, symbols of a name the list holds taking
// the file's contents; a refused file is reported and leaves the list as it was. 1 read; 0 none
// there, unreadable or refused.
int PnlOps_LoadSymbolLibrary(Workspace* w, const std::string& folder);
// Writes the project symbol list as the folder's library, replacing the file whole. 1 written.
int PnlOps_SaveSymbolLibrary(Workspace* w, const std::string& folder);
