#pragma once
// The query window's lines for the records beside the layer objects: markers, test points, the
// panel's placed symbols and step images, and the symbol editor's drill sequences and drills.
// Each fills the query box from line 1400 and answers the next free line (1400: nothing shown).
#include <cstdint>

struct SelItem;
struct Workspace;

int Qry_ShowMarker(Workspace* w, const SelItem* item);
int Qry_ShowTestPoint(Workspace* w, const SelItem* item);
int Qry_ShowSymbolInst(Workspace* w, const SelItem* item);
int Qry_ShowStepImage(Workspace* w, const SelItem* item);
// The two showing a rule make its words the symbol editor's current drill rules.
int Qry_ShowDrillSequence(Workspace* w, const SelItem* item);
int Qry_ShowSymbolDrill(Workspace* w, const SelItem* item);
// A hit point and the rule that picks its tool (mode, size, tool number, count, limit words).
int Qry_AddSequencePoint(Workspace* w, int line, int label, int32_t x, int32_t y, const int32_t* rule);
