#pragma once
// The recent-file lists: the recent designs (commands 910 to 915, inserted in the File menu before
// "E&xit") and the recent macros (commands 825 to 829, inserted in the Macro menu before 810).
// Each list is kept newest first in the settings file (sections "MruFiles" and "MacroMruFiles",
// keys "mrupcb1" ... and "mrumacro1" ... numbered from the top) and rewritten whenever it changes.
// Paths keep their case; the same path in another letter case counts as the same entry. The lists
// are the workspace's.
#include <cstdint>

struct Workspace;

constexpr int32_t kMruDesignFirst = 910;
constexpr int32_t kMruDesignLast = 915;
constexpr int32_t kMruMacroFirst = 825;
constexpr int32_t kMruMacroLast = 829;
constexpr int kMruPathSize = 261;

// Set the list up once per run: read it (entries whose file is gone are dropped, the rest close up)
// and insert its entries into the current menu bar. Later calls do nothing.
void Mru_InitDesigns(Workspace* w);
void Mru_InitMacros(Workspace* w);
// Puts the path at the head (an empty path does nothing), shows the list again in the menu and
// writes it to the settings file.
void Mru_AddDesign(Workspace* w, const char* path);
void Mru_AddMacro(Workspace* w, const char* path);
// The macro of an entry command: 1 with the path, 0 for another id or an empty entry.
int Mru_GetMacro(const Workspace* w, int32_t commandId, char* out, int size);
// The design entry at position 0 to 5, "" when empty.
const char* Mru_Design(const Workspace* w, int index);
void Mru_SaveDesigns(const Workspace* w);
void Mru_SaveMacros(const Workspace* w);
// Command 910 to 915: open the entry's design (a vanished file gives a warning and stays listed).
int32_t Mru_OpenDesignCommand(Workspace* w, int32_t commandId);

// Registers the open commands and the shell's load and save of both lists.
void Mru_Register();
