#pragma once
// The Ostrel aperture-macro library: a file of RS-274X aperture macro blocks whose macros become
// custom apertures of the design, named after the macros.
#include <cstdint>

struct Workspace;

// Operation 10167 ("ostrellib_in@"): 1 when the file held at least one macro (all of them were
// added); 0, nothing added and the reason reported with the file's name, when it cannot be read
// or holds no macro.
int Ostrel_ImportLibrary(Workspace* w, const char* path);
// Command 188 (Custom Aperture editor, File > Import > Ostrel Lib): the file asked for, imported,
// then the library's items offered to open.
int32_t Ostrel_ImportLibraryCommand(Workspace* w);
void Ostrel_RegisterLibraryCommands();
