#pragma once
// RS-274-X aperture-macro library texts (the ".lib" beside a version 1 GAP file): "%AM<name>*
// <body>%" blocks, other parameter blocks and text between blocks passed over. Line ends inside a
// block are dropped, as in a Gerber file.
#include <cstdint>
#include <string_view>

struct GbrMacroStore;
struct Workspace;

// Stores every macro of the text (the first definition of a name stays); the number stored.
int Gbr_StoreMacroLibrary(GbrMacroStore* store, std::string_view text);
// Defines the D-code of the table index as a custom aperture from the library's macro of the
// name, without modifiers, in the photoplotter's unit: 1 defined, 0 no such macro (nothing
// defined) or no design or table slot.
int Gbr_DefineFromMacroLibrary(Workspace* w, std::string_view library, const char* name, int32_t index);
// Makes the GAP reader's version 1 custom apertures use Gbr_DefineFromMacroLibrary; the other
// aperture-list hooks stay as they are.
void Gbr_RegisterApListHooks();
