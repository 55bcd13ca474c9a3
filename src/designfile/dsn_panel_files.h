#pragma once
// The panel settings file (*PANELSETTINGSFILE: the panel set-up and the symbol placements apart
// from any design; "Defaults.pan" is read for a panel never set up) and the vent pattern file
// (*VENTPATTERNFILE: one vent pattern's recipe).
//
// Both start with a header whose VERSION must be at most 1.0. Reading goes into copies first: a
// file of another kind, of a later version or malformed (the line is reported with catalogue
// message 980) leaves the records as they were. Writing replaces the file whole.
#include <cstddef>
#include <string>

struct PanelSettings;
struct PanelSymbolList;
struct VentPattern;
struct Workspace;

struct DsnPanelFileResult {
    bool ok = false;
    int error = 0; // the lexer's error when a file of the kind was malformed, else 0
    int line = 0;
    // The first symbol placement naming a symbol the design's library does not hold, which was
    // not read: its line (0 for none) and the name.
    int missingPlacementLine = 0;
    std::string missingPlacementSymbol;
};

// `created` is the CREATED line's text without its line end (the current time for a file).
std::string Dsn_PanelSettingsText(PanelSettings* settings, const PanelSymbolList* symbols, const char* created);
// 0 written, 1 when the file could not be written.
int Dsn_WritePanelSettingsFile(const char* path, PanelSettings* settings, const PanelSymbolList* symbols);
// The *PE_SETTINGS values go to the settings; the placements are appended (a placement whose id
// the list holds is numbered anew). A placement of a missing symbol is not read; the file
// function names the first one with its line (catalogue message 524/33).
DsnPanelFileResult Dsn_ReadPanelSettingsText(Workspace* w, const char* data, size_t size, PanelSettings* settings,
                                   PanelSymbolList* symbols);
bool Dsn_ReadPanelSettingsFile(Workspace* w, const char* path, PanelSettings* settings, PanelSymbolList* symbols);
// "Defaults.pan" in the folder of the settings key "Preferences"/"Panel_Settings_Lib_Path" into the
// panel's settings and placements; nothing, and nothing reported, when it does not open.
bool Dsn_LoadPanelDefaults(Workspace* w);

std::string Dsn_VentFileText(const VentPattern* pattern, const char* created);
int Dsn_WriteVentFile(const VentPattern* pattern, const char* path);
// The blocks' records go into the pattern (its name stays).
DsnPanelFileResult Dsn_ReadVentText(Workspace* w, const char* data, size_t size, VentPattern* pattern);
// A vent pattern file, or else a fill pattern file: the said failure of either is false.
bool Dsn_ReadVentFile(Workspace* w, const char* path, VentPattern* pattern);
// A fill pattern file's D-code grid becomes the dot rows (each slot with a D-code fills the next
// row from the first: a round row for a round aperture, else square, its X size, the slot's step
// and offset; the row step; the first row on), its hatch rows the hatch lines (width the D-code's
// X size, step, angle into [0, 180]; the first line on). Rows and lines without a slot are off;
// the pattern's kind is kept. False for another fill, nothing changed.
bool Dsn_ReadVentFillPattern(Workspace* w, const std::string& text, VentPattern* pattern);

// The local time in the C library's ctime form without its line end.
std::string Dsn_CreatedNow();
