#pragma once
// The defaults of the apertures' services table that are the module's own behaviour, kept beside
// the code they belong to (see apertures/ap_services.h for each entry's contract).
#include <cstddef>
#include <string>
#include <string_view>

struct Workspace;

// Library 0 as an empty "*CAP_LIBRARY" section: 0, or 1 (nothing written) when it holds
// definitions, which would otherwise be lost.
int Gap_WriteEmptyCapLibrary(Workspace* w, std::string* out);
// Skips the section that begins the text: 1 with `used` the bytes through "*END_CAP_LIBRARY".
int Gap_SkipCapLibrary(Workspace* w, std::string_view section, size_t* used);
// Empties the current selection list without drawing.
void CapBuild_EmptySelection(Workspace* w);
