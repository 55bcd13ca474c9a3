#pragma once
// The panel's record sections of the design file, also used by the panel settings file and the
// vent pattern file: *PE_SETTINGS, *PE_PARAMETERS, *PE_SYMBOLS, *PE_IMAGES, *PE_VENTS and one
// *PE_VENT block.
//
// Writers answer 0 (written, or nothing to write) or 1 at the first failed write. Readers are
// called with the section's opening keyword just read, read to its end keyword and answer false
// when the lexer failed (a value that is no number, the file ending inside the section): the
// caller then refuses the whole file with the lexer's line. Keywords compare without case;
// unknown tokens are skipped.
#include "designfile/dsn_file.h"

class DsnLexer;
struct PanelContext;
struct PanelSettings;
struct PanelSymbolList;
struct VentPattern;
struct Workspace;

// With separateBorders 0 the four side values are set to the uniform border before writing.
int Dsn_WritePanelSettings(DsnOut* out, PanelSettings* settings);
int Dsn_WritePanelParameters(DsnOut* out, const PanelSettings* settings);
bool Dsn_ReadPanelSettings(DsnLexer* lex, PanelSettings* settings);
bool Dsn_ReadPanelParameters(DsnLexer* lex, PanelSettings* settings);

// withPlacement: the design file's placed flag and placed location.
int Dsn_WritePanelSymbols(DsnOut* out, const PanelSymbolList* list, bool withPlacement);
// Placements are appended with their ids; one naming no symbol of the panel symbol library (nor
// of the second library, from which it is then copied into the first) is dropped.
bool Dsn_ReadPanelSymbols(Workspace* w, DsnLexer* lex, PanelSymbolList* list);

int Dsn_WritePanelImages(DsnOut* out, const PanelContext* panel);
bool Dsn_ReadPanelImages(DsnLexer* lex, PanelContext* panel);

// full: the design file's form (every row and line with its D-code, the vent layers); short: the
// vent pattern file's (the rows of the kind only, D-codes as -1, no layers).
int Dsn_WriteVent(DsnOut* out, const VentPattern* pattern, bool full);
// The block's records after "*PE_VENT" and its name, to "*END_PE_VENT".
bool Dsn_ReadVentBlock(Workspace* w, DsnLexer* lex, VentPattern* pattern);
int Dsn_WritePanelVents(DsnOut* out, const PanelContext* panel);
bool Dsn_ReadPanelVents(Workspace* w, DsnLexer* lex, PanelContext* panel);
