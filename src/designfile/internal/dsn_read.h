#pragma once
// The section readers. Each takes the load state, reads its section after the section keyword up
// to and including its end keyword, and answers false when the lexer failed (the file ends inside
// the section, or a value is malformed); the caller then abandons the read.
#include <string_view>

#include "app/core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"

struct LayerList;
struct SList;

// A section of another subsystem's slot (after its keyword): its read hook, else kept as text.
bool Dsn_ReadOrKeepSlot(DsnLoad* L, int slot, std::string_view keyword);

bool Dsn_ReadSettings(DsnLoad* L);
bool Dsn_ReadDbSettings(DsnLoad* L);
bool Dsn_ReadNotes(DsnLoad* L);
bool Dsn_ReadFonts(DsnLoad* L);
bool Dsn_ReadTextStyles(DsnLoad* L);
// A TEXTSTYLE, TEXTSTYLE2 or TEXTSTYLE3 setting (form 1, 2 or 3) into the read text style.
bool Dsn_ReadTextStyleSetting(DsnLoad* L, int form);
TextStyle* Dsn_TextStyleById(DsnLoad* L, int32_t number);
void Dsn_FreeTextStyleList(DsnLoad* L);
// The font a style names by its file: none for the default stroke font, else the design's font of
// that file, made (unloaded) when missing.
FontRec* Dsn_FontOfFile(DsnLoad* L, std::string_view file);

bool Dsn_ReadGraphic(DsnLoad* L, SList* items);
// Item and attribute records up to the end keyword: "*END_GRAPHIC" for a graphic section,
// "*END_TEXT" for the reference-designator and device-name text lists.
bool Dsn_ReadGraphicUntil(DsnLoad* L, SList* items, int endKeyword);
// An attribute record (LAYER, WIDTH, APERID, FILL, GR_ID and the span records); false when the
// token is none of them or its value failed (check L->lex->failed()).
bool Dsn_ReadAttrRecord(DsnLoad* L, std::string_view token);
// The vertex list after a LINE or POLYGON keyword; null when the count is not positive.
SList* Dsn_ReadVertices(DsnLoad* L, int mark);

// Layer forms: 0 *LAYERS, 1 *LAYERSWDF, 2 *LAYERSWID, 3 *LAYERSWID2, 4 *LAYERSWID3, 5 *LAYERSWID4;
// the form of a section keyword, -1 for none.
int Dsn_LayerForm(std::string_view keyword);
bool Dsn_ReadLayerTable(DsnLoad* L, int form);
bool Dsn_ReadLayerMaps(DsnLoad* L);
bool Dsn_ReadFiles(DsnLoad* L, int form); // 2 *FILES2, 1 *FILES1, 0 *FILES
bool Dsn_ReadComposites(DsnLoad* L);
bool Dsn_ReadCompositeStates(DsnLoad* L);
bool Dsn_ReadLayerSets(DsnLoad* L);

// The step-and-repeat image number if it is 1 to 255 and in use, else 0.
int32_t Dsn_CheckImageIndex(int32_t number);
// Whether a record of the read named an image number that is not in use (cleared by each open).
bool Dsn_BadImageIndexSeen();
void Dsn_ClearBadImageIndex();

// The progress meter of an open (only with a meter hook registered): Start opens it with the
// file's name, Step counts a record and on every 25th looks at the position, End closes it. Step
// answers false when the user cancelled; the lexer has then failed with kDsnLexCancelled and the
// reader stops like on any failure.
void Dsn_ReadProgressStart(DsnLoad* L, const char* path);
bool Dsn_ReadProgressStep(DsnLoad* L);
void Dsn_ReadProgressEnd(DsnLoad* L);

// What an open does to the design it has just read, before anyone sees it (dsn_open_finish.cpp);
// its warnings only with `report`.
void Dsn_FinishOpen(Workspace* w, bool report);
// The old drill and mill layer types (9, 10, 15) are NC layers in a design of today.
void Dsn_ConvertOldNcLayers(Workspace* w);
// The NC number checks after a read: a warning when an element names a tool outside 1-99, and
// export orders made valid and unique (with a warning when any changed); warnings with `report`.
void Dsn_WarnNcNumbers(Workspace* w, bool report);

struct NcToolTable;
// The design's NC tool table of the number; none for 0 or less. A table that is not there yet is
// made empty, so that the reference survives until the NC module reads the tables.
NcToolTable* Dsn_ToolTableOf(DsnLoad* L, int32_t number);
