#pragma once
// Mill tab definitions: the numbered places where a mill path leaves the board attached (a break,
// a break with a row of drilled perforations, either with angled exit and entry legs).
//
// The design's definitions live in DesignData::millTabs (an SList linked through next, owned).
// A TAB point of a mill path names its definition by number (NcPoint::tab), so a definition
// changed in place keeps its points and a deleted one leaves them naming none.
//
// Lengths are internal units, angles whole degrees. Every operation is null-safe.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/geom_types.h"

struct SList;
struct Workspace;

enum MillTabStyle : int32_t {
    kMillTabBreak = 1,
    kMillTabPerforated = 2,
    kMillTabAngled = 3,
    kMillTabPerforatedAngled = 4,
};

constexpr int kMillTabNameSize = 30; // 29 characters and the terminator
constexpr int32_t kMillTabMaxNumber = 99;

struct MillTab {
    MillTab* next;
    int32_t number;
    int32_t style;
    int32_t side; // 0 left, 1 right
    int32_t tabSize;
    int32_t toolSize;
    int32_t perfCount;
    int32_t perfSize;
    int32_t spacing;
    int32_t borderOffset;
    int32_t angle;
    int32_t angleLength;
    char name[kMillTabNameSize];
};

SList* MillTab_List(Workspace* w); // the design's list; null without a design
int MillTab_IsPerforated(const MillTab* tab);
int MillTab_IsAngled(const MillTab* tab);
MillTab* MillTab_Alloc(); // zeroed, in no list; null on short memory
MillTab* MillTab_Copy(const MillTab* tab);
void MillTab_CopyValues(MillTab* target, const MillTab* source); // all but number and link
int MillTab_Append(SList* list, MillTab* tab);
int32_t MillTab_MaxNumber(const SList* list);
// A zeroed definition numbered after the highest, appended; null when that is 99 or more.
MillTab* MillTab_AddNumbered(Workspace* w, SList* list);
// An empty name gives the default name with the tab's number; a longer one is cut to 29.
void MillTab_SetName(MillTab* tab, const char* name);
// A numbered perforated angled definition laid out for tool size d.
MillTab* MillTab_New(Workspace* w, SList* list, int32_t toolSize, int32_t side, const char* name);
MillTab* MillTab_Find(const SList* list, int32_t number);
MillTab* MillTab_FindByName(const SList* list, const char* name);
MillTab* MillTab_Unlink(SList* list, MillTab* tab); // the record after it
void MillTab_Delete(SList* list, MillTab* tab);
int MillTab_DeleteNumber(SList* list, int32_t number);
void MillTab_ClearList(SList* list); // frees every definition, keeps the header
void MillTab_FreeList(SList** list); // frees the definitions and the header
SList* MillTab_CopyList(const SList* list); // null when a copy fails (nothing left allocated)
int MillTab_Equal(const MillTab* a, const MillTab* b); // tool size, number and name not compared
MillTab* MillTab_FindEqual(const SList* list, const MillTab* tab);
MillTab* MillTab_FindOrAddEqual(Workspace* w, const MillTab* tab);
MillTab* MillTab_OppositeSide(Workspace* w, MillTab* tab);
// The tab size of a perforated tab laid out for the tool size: whole mils, rounded up by one.
int32_t MillTab_ComputeLengthFor(const MillTab* tab, int32_t toolSize);
int32_t MillTab_ComputeLength(const MillTab* tab);
// The tab's box about its centre with the path along x; the square about (x, y) that holds it in
// any path direction. 0 for a missing tab.
int MillTab_GetExtent(const MillTab* tab, int32_t toolSize, Box* box);
int MillTab_GetExtentAt(const MillTab* tab, int32_t x, int32_t y, int32_t toolSize, Box* box);
void Mill_FormatTabLabel(const MillTab* tab, char* buffer, size_t size); // "%02d:%s"
int32_t MillTab_ParseLabelNumber(const char* label); // 0 without a leading number
const char* MillTab_StyleName(const MillTab* tab);

// Mill tab files: two heading lines, then one line per definition in the workspace's unit. A
// line whose style word is no style name, or that is short of its values, is skipped; a line's
// definition is the list's one of its name (added when missing; dropped when the list is full).
// The read answers the number of lines taken.
int MillTabFile_ReadText(Workspace* w, SList* list, const char* data, size_t size);
int MillTabFile_Read(Workspace* w, SList* list, const char* path); // -1 when it cannot be opened
std::string MillTabFile_Text(Workspace* w, const SList* list);
int MillTabFile_Write(Workspace* w, const SList* list, const char* path); // 1 written
