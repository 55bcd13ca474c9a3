#pragma once
// The one-field accessors of the NC records, named by field position: Rec_GetFieldN reads field N
// of whichever NC record it is given (tool table, tool, element, point, NC state; the layer's NC
// element list at 5 and tool table at 6), Rec_PutFieldN and Rec_SetFieldN store it. Every read
// answers 0 (null) for a null record; every store into a null record stores nothing (a put
// answers 0, a set null). Positions by record:
//
//   N   NcToolTable  NcTool        NcElement    NcPoint   NcState
//   0   next         next          next         next      current table number
//   1   first tool   tool number   -            -         current tool
//   2   last tool    tool id       type         kind      current tab
//   3   tool count   type          tool number  x         segment type
//   4   number       plating       feed rate    y         tangential arc
//   5   name         size          comp. side   -         circle type
//   6   type         infeed        comp. index  extra     circle direction
//   7   use comp.    outfeed       panel flag   partner   plated
//   8   -            feed rate     step number  -         text orientation
//   9   -            rpm           pilot flag   -         drilled text
//   10  -            max hits      pilot tool   -         message position
//   11  -            link tool     -            -         message text
//   12  -            export order  body         -         first or last
//   13  -            colour        -            -         view with compensation
//   14  -            shape         -            -         view nominal
//   15  -            use size      -            -         from panel
//
// Lists are linked forward only: the previous element or point is the list's to tell
// (Nc_GetPrevPoint), so position 1 of elements and points has no accessor. A point's extra is the
// symbol instance of kinds 10 and 11 (arc data is read through the point itself).
#include <cstdint>

struct Layer;
struct NcElement;
struct NcPoint;
struct NcState;
struct NcTool;
struct NcToolTable;
struct SList;

NcToolTable* Rec_GetField0(const NcToolTable* r);
NcTool* Rec_GetField0(const NcTool* r);
NcElement* Rec_GetField0(const NcElement* r);
NcPoint* Rec_GetField0(const NcPoint* r);
int32_t Rec_GetField0(const NcState* r);

NcTool* Rec_GetField1(const NcToolTable* r);
int32_t Rec_GetField1(const NcTool* r);
int32_t Rec_GetField1(const NcState* r);

NcTool* Rec_GetField2(const NcToolTable* r);
int32_t Rec_GetField2(const NcTool* r);
int32_t Rec_GetField2(const NcElement* r);
int32_t Rec_GetField2(const NcPoint* r);
int32_t Rec_GetField2(const NcState* r);

int32_t Rec_GetField3(const NcToolTable* r);
int32_t Rec_GetField3(const NcTool* r);
int32_t Rec_GetField3(const NcElement* r);
int32_t Rec_GetField3(const NcPoint* r);
int32_t Rec_GetField3(const NcState* r);

int32_t Rec_GetField4(const NcToolTable* r);
int32_t Rec_GetField4(const NcTool* r);
int32_t Rec_GetField4(const NcElement* r);
int32_t Rec_GetField4(const NcPoint* r);
int32_t Rec_GetField4(const NcState* r);

const char* Rec_GetField5(const NcToolTable* r);
int32_t Rec_GetField5(const NcTool* r);
int32_t Rec_GetField5(const NcElement* r);
int32_t Rec_GetField5(const NcState* r);
SList* Rec_GetField5(const Layer* r); // the NC element list

int32_t Rec_GetField6(const NcToolTable* r);
int32_t Rec_GetField6(const NcTool* r);
int32_t Rec_GetField6(const NcElement* r);
const void* Rec_GetField6(const NcPoint* r);
int32_t Rec_GetField6(const NcState* r);
NcToolTable* Rec_GetField6(const Layer* r); // the NC tool table

int32_t Rec_GetField7(const NcToolTable* r);
int32_t Rec_GetField7(const NcTool* r);
int32_t Rec_GetField7(const NcElement* r);
NcPoint* Rec_GetField7(const NcPoint* r);
int32_t Rec_GetField7(const NcState* r);

int32_t Rec_GetField8(const NcTool* r);
int32_t Rec_GetField8(const NcElement* r);
int32_t Rec_GetField8(const NcState* r);

int32_t Rec_GetField9(const NcTool* r);
int32_t Rec_GetField9(const NcElement* r);
const char* Rec_GetField9(const NcState* r);

int32_t Rec_GetField10(const NcTool* r);
int32_t Rec_GetField10(const NcElement* r);
int32_t Rec_GetField10(const NcState* r);

int32_t Rec_GetField11(const NcTool* r);
const char* Rec_GetField11(const NcState* r);

int32_t Rec_GetField12(const NcTool* r);
const int32_t* Rec_GetField12(const NcElement* r); // the body words
int32_t Rec_GetField12(const NcState* r);

int32_t Rec_GetField13(const NcTool* r);
int32_t Rec_GetField13(const NcState* r);
int32_t Rec_GetField14(const NcTool* r);
int32_t Rec_GetField14(const NcState* r);
int32_t Rec_GetField15(const NcTool* r);
int32_t Rec_GetField15(const NcState* r);

// Plain stores: 1 for a record, 0 for null.
int Rec_PutField3(NcTool* r, int32_t v);
int Rec_PutField3(NcElement* r, int32_t v);
int Rec_PutField3(NcPoint* r, int32_t v);
int Rec_PutField3(NcState* r, int32_t v);
int Rec_PutField4(NcTool* r, int32_t v);
int Rec_PutField4(NcElement* r, int32_t v);
int Rec_PutField4(NcPoint* r, int32_t v);
int Rec_PutField4(NcState* r, int32_t v);
int Rec_PutField6(NcTool* r, int32_t v);
int Rec_PutField6(NcElement* r, int32_t v);
int Rec_PutField6(NcState* r, int32_t v);
int Rec_PutField7(NcTool* r, int32_t v);
int Rec_PutField7(NcElement* r, int32_t v);
int Rec_PutField7(NcState* r, int32_t v);
int Rec_PutField8(NcTool* r, int32_t v);
int Rec_PutField8(NcElement* r, int32_t v);
int Rec_PutField8(NcState* r, int32_t v);
int Rec_PutField9(NcTool* r, int32_t v);
int Rec_PutField9(NcElement* r, int32_t v);
int Rec_PutField10(NcTool* r, int32_t v);
int Rec_PutField10(NcElement* r, int32_t v);
int Rec_PutField10(NcState* r, int32_t v);
// Stores answering the record (null for null).
NcTool* Rec_SetField13(NcTool* r, int32_t v);
NcState* Rec_SetField13(NcState* r, int32_t v);
NcTool* Rec_SetField14(NcTool* r, int32_t v);
NcState* Rec_SetField14(NcState* r, int32_t v);
NcTool* Rec_SetField15(NcTool* r, int32_t v);
NcState* Rec_SetField15(NcState* r, int32_t v);
// Position 2 of an element; 1 stored, 0 for null or a type outside 1-10.
int Nc_SetElementType(NcElement* element, int32_t type);
// Position 5 of mill paths only: 1 stored, 0 for another element or null.
int Nc_SetMillPathSide(NcElement* element, int32_t side);
// The first two words of a body or a record laid out as x, y (an element's body, a symbol drill);
// 1 stored, 0 for null.
int Rec_SetXY(void* record, int32_t x, int32_t y);
// A point's own position (a linked kind keeps reading its partner's); 1 stored, 0 for null.
int Nc_SetPointPos(NcPoint* point, int32_t x, int32_t y);

// The word accessors of a symbol drill hit, laid out as x, y, the six-word drill description
// (words 2 to 7), the drill number (word 8), flags, and the link (word 10): null-safe like the
// others (a set on null stores nothing and answers null).
struct NcSymbolDrill;
NcSymbolDrill* Rec_GetField10b(const NcSymbolDrill* r);
int32_t* Rec_GetField2Addr(NcSymbolDrill* r);
const int32_t* Rec_GetField2Addr(const NcSymbolDrill* r);
int32_t Rec_GetField8b(const NcSymbolDrill* r);
NcSymbolDrill* Rec_SetField8b(NcSymbolDrill* r, int32_t v);
