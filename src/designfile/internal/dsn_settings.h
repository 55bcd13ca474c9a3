#pragma once
// Shared pieces of the settings block's writer and reader.
#include <cstdint>
#include <string>
#include <string_view>

#include "designfile/dsn_keywords.h"

class DsnLexer;
struct DsnOut;
struct WsSettings;
struct Workspace;

// The editor whose view the settings carry: the Part, Custom Aperture and Symbol editors their
// own, every other editor the CAM editor's.
int Dsn_SavedEditor(int mode);
// The FEXT file kinds, 0 to 23: keywords PCB to P2P in table order.
inline int Dsn_FileKindKeyword(int kind) { return kKwPcb + kind; }
// The File Extensions entry (1000 to 1045) of a file kind; 0 outside 0 to 23.
int Dsn_FileKindType(int kind);
// What a save writes: the shell's state through its hooks, else the values kept with the design.
int32_t Dsn_BarShown(Workspace* w, int bar);
std::string Dsn_FileKindExtension(Workspace* w, int kind);

// The parse-tools settings as the file holds them: 0 and 2 stay, every other value is 1.
inline int32_t Dsn_ParseToolsCode(int32_t v) { return v == 0 || v == 2 ? v : 1; }

// Lines of the settings block. Unlike the section writers these answer 1 when written and 0 when
// a write failed; Dsn_WriteSettings turns a 0 into its own 1.
int Dsn_WriteImportOptions(Workspace* w, const WsSettings* s, DsnOut* out);
int Dsn_WriteExportOptions(Workspace* w, const WsSettings* s, DsnOut* out);
int Dsn_WriteFilmboxSettings(Workspace* w, DsnOut* out);

// Reads the view-options block after its keyword up to *END_VIEWOPTIONS4 (or the end of the file).
// Never fails on content: values that are not there leave the settings as they were.
void Dsn_ReadViewOptions(Workspace* w, DsnLexer* lex);

// The older VIEWOPTIONS, VIEWOPTIONS1, 2 and 3 records (form 0 to 3; -1 for another token), which
// carry the CAM editor's values only.
int Dsn_ViewOldOptionsForm(std::string_view token);
void Dsn_ViewReadOldOptions(Workspace* w, DsnLexer* lex, int form);
