#pragma once
// Plot lists: one entry per layer or composite that may be printed, with its own settings, and
// the grid layout that puts the selected entries side by side on one page at one common scale.
//
// Units: sizes are design extents in database units (12,700,000 to the inch); offsets are
// distances on the paper in the same units, from the top-left corner of the printable area to the
// top-left corner of the entry's picture, x to the right and y downward. Flags are 1 on, 2 off.
// A key is a layer number (0 and up), or -n-1 for composite n.
#include <cstdint>
#include <string>

#include "model/geom_types.h"

struct Workspace;

struct PlotEntry {
    PlotEntry* next = nullptr;
    char name[20] = "";
    int32_t key = 0;
    int32_t selected = 1;
    int32_t drawsPen = 0;
    int32_t flashesPen = 0;
    int32_t centre = 2;
    int32_t fit = 2;
    int32_t rotate = 2;
    int32_t align = 2;
    int32_t mirror = 2;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t ownWidth = 0;
    int32_t ownHeight = 0;
    int32_t commonWidth = 0;
    int32_t commonHeight = 0;
    double scale = 1.0;
};

// The list's owner holds its head.
struct PlotList {
    PlotEntry* first = nullptr;
};

constexpr int32_t kPrtGridMargin = 3175000; // a quarter inch of paper

// 1 added or already there (left unchanged), 0 without memory.
int Prt_AddEntry(PlotList* list, int32_t key, const char* name, int32_t selected, int32_t ownWidth, int32_t ownHeight,
                 int32_t commonWidth, int32_t commonHeight);
void Prt_FreeEntries(PlotList* list);
PlotEntry* Prt_FindEntry(const PlotList* list, int32_t key);
PlotEntry* Prt_NextEntry(const PlotEntry* e);
int32_t Prt_EntryKey(const PlotEntry* e); // -32767 for none
int Prt_KeyIsComposite(int32_t key);
int32_t Prt_CompositeNumber(int32_t key);
// "%d:%s" (key + 1) or "C%d:%s" (composite number + 1); "" for a missing key.
std::string Prt_EntryLabel(const PlotList* list, int32_t key);

// Missing entry: getters give 2, setters 0 and change nothing.
int32_t Prt_GetSelected(const PlotList* l, int32_t key);
int Prt_SetSelected(PlotList* l, int32_t key, int32_t v); // 2 also clears centre and offsets
int32_t Prt_GetCentre(const PlotList* l, int32_t key);
int Prt_SetCentre(PlotList* l, int32_t key, int32_t v);
int32_t Prt_GetFit(const PlotList* l, int32_t key);
int Prt_SetFit(PlotList* l, int32_t key, int32_t v);
int32_t Prt_GetRotate(const PlotList* l, int32_t key);
int Prt_SetRotate(PlotList* l, int32_t key, int32_t v);
int32_t Prt_GetAlign(const PlotList* l, int32_t key);
int Prt_SetAlign(PlotList* l, int32_t key, int32_t v);
int32_t Prt_GetMirror(const PlotList* l, int32_t key);
int Prt_SetMirror(PlotList* l, int32_t key, int32_t v);
int Prt_SetDrawsPen(PlotList* l, int32_t key, int32_t pen);
int Prt_SetFlashesPen(PlotList* l, int32_t key, int32_t pen);
int32_t Prt_GetDrawsPen(const PlotList* l, int32_t key); // -1 for a missing entry
int32_t Prt_GetFlashesPen(const PlotList* l, int32_t key);
int Prt_SetScale(PlotList* l, int32_t key, double v);
double Prt_GetScale(const PlotList* l, int32_t key); // 1.0 for a missing entry
std::string Prt_ScaleText(const PlotList* l, int32_t key); // "%0.2lf"; "" for a missing entry
int Prt_SetOffset(PlotList* l, int32_t key, int32_t x, int32_t y);
void Prt_GetOffset(const PlotList* l, int32_t key, int32_t* x, int32_t* y);
int Prt_SetCommonSize(PlotList* l, int32_t key, int32_t width, int32_t height);
// The first selected entry from the key's entry on, else from the list's start; -1 when the key
// is not in the list or nothing is selected.
int32_t Prt_NextSelected(const PlotList* l, int32_t key);

// Horizontal and vertical sizes; a rotated entry's width and height change places.
void Prt_EntryOwnSize(const PlotEntry* e, int32_t* h, int32_t* v);
void Prt_EntryBaseSize(const PlotEntry* e, int32_t* h, int32_t* v);   // common size when aligned
void Prt_EntryScaledSize(const PlotEntry* e, int32_t* h, int32_t* v); // base size times the scale

Box Prt_EmptyBox();
void Prt_AddLayerExtents(Workspace* w, Box* box, int32_t layer);
void Prt_DesignExtents(Workspace* w, Box* box);
// Width and height of a box; 0 for the empty box.
void Prt_BoxSize(const Box& b, int32_t* width, int32_t* height);

// The grid layout over a page of W x H database units of paper.
double Prt_MinSelectedScale(const PlotList* l);
double Prt_GridScale(const PlotList* l, int32_t pageWidth, int32_t pageHeight);
void Prt_SetSelectedScale(PlotList* l, double scale);
void Prt_PlaceGrid(PlotList* l, int32_t pageWidth, int32_t pageHeight);
void Prt_LayoutGrid(PlotList* l, int32_t pageWidth, int32_t pageHeight);
