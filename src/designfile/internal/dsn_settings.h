#pragma once
// Shared pieces of the settings block's writer and reader.
#include <string_view>

#include "designfile/dsn_keywords.h"

class DsnLexer;
struct Workspace;

// The editor whose view the settings carry: the Part, Custom Aperture and Symbol editors their
// own, every other editor the CAM editor's.
int Dsn_SavedEditor(int mode);
// The FEXT file kinds, 0 to 23: keywords PCB to P2P in table order.
inline int Dsn_FileKindKeyword(int kind) { return kKwPcb + kind; }

// Reads the view-options block after its keyword up to *END_VIEWOPTIONS4 (or the end of the file).
// Never fails on content: values that are not there leave the settings as they were.
void View_ReadOptions(Workspace* w, DsnLexer* lex);

// The older VIEWOPTIONS, VIEWOPTIONS1, 2 and 3 records (form 0 to 3; -1 for another token), which
// carry the CAM editor's values only.
int View_OldOptionsForm(std::string_view token);
void View_ReadOldOptions(Workspace* w, DsnLexer* lex, int form);
