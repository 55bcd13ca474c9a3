#pragma once
// Plain functions over a D-code table. Unless stated they are not null-safe about the table;
// an invalid index gives the aperture function's null answer (ap_plain.h).
#include <cstdint>

#include "apertures/dcode_table.h"

struct DrawAttr;

int32_t Dcode_Add(DcodeTable* t, const Aperture* ap);                        // -1 for a null table
int32_t Dcode_FindEqual(const DcodeTable* t, const Aperture* ap, int32_t skip); // -1 for a null table
int32_t Dcode_FindOrAdd(DcodeTable* t, const Aperture* ap, int32_t skip);     // -1 for a null table
int Dcode_PutAt(DcodeTable* t, int32_t index, Aperture** p);                 // -1 for a null table, else 1 or 0
Aperture* Dcode_GetAperture(const DcodeTable* t, int32_t index);             // null for a null table
bool Dcode_Remove(DcodeTable* t, int32_t index);
int32_t Dcode_FindCustom(const DcodeTable* t, const CapDef* def);
int32_t Dcode_FindCustomNext(const DcodeTable* t, int32_t index, const CapDef* def);
bool Dcode_IsUsed(const DcodeTable* t, int32_t index);
int Dcode_MarkUsed(DcodeTable* t, int32_t index);
bool Dcode_IsValidIndex(const DcodeTable* t, int32_t index);
bool Dcode_IsValidDcode(const DcodeTable* t, int32_t number);
int32_t Dcode_FirstFreeIndex(const DcodeTable* t);
int32_t Dcode_FirstUsedUndefined(const DcodeTable* t);

void Dcode_Clear(DcodeTable* t);     // ClearUsedAll, then ClearAll
void Dcode_ClearUsed(DcodeTable* t); // ClearUsedAll
bool Dcode_SetCapacity(DcodeTable* t, int32_t count);
int Dcode_RemoveUnused(DcodeTable* t); // 0 for a null table
bool Dcode_ReleaseDisplayObjects(DcodeTable* t);
void Dcode_MaxSizes(const DcodeTable* t, int32_t* x, int32_t* y);
void Dcode_RefreshCustom(DcodeTable* t, const CapDef* def);

bool Dcode_IsEmpty(const DcodeTable* t);
int32_t Dcode_HighestUsedIndex(const DcodeTable* t);
int32_t Dcode_HighestIndex(const DcodeTable* t); // the larger of highestDefined and highestUsed
bool Dcode_IsUndefined(const DcodeTable* t, int32_t index); // type 29; false for an invalid index
bool Dcode_IsDefined(const DcodeTable* t, int32_t index);
bool Dcode_IsType(const DcodeTable* t, int32_t index, int type);
bool Dcode_IsUsedOrDefined(const DcodeTable* t, int32_t index);

int Dcode_GetType(const DcodeTable* t, int32_t index);
int Dcode_GetBaseShape(const DcodeTable* t, int32_t index);
CapDef* Dcode_GetCustomDef(const DcodeTable* t, int32_t index);
int32_t Dcode_GetSizeX(const DcodeTable* t, int32_t index);
int32_t Dcode_GetSizeY(const DcodeTable* t, int32_t index);
int32_t Dcode_GetHeight(const DcodeTable* t, int32_t index);
int32_t Dcode_GetMinSize(const DcodeTable* t, int32_t index);
int32_t Dcode_GetMaxSize(const DcodeTable* t, int32_t index);
// Writes the box unless the aperture is missing; 1 when written, else 0.
int Dcode_GetExtents(const DcodeTable* t, int32_t index, Box* out);
PEGeom Dcode_GetGeometry(const DcodeTable* t, int32_t index);
const char* Dcode_GetTypeText(const DcodeTable* t, int32_t index);
bool Dcode_IsRectLike(const DcodeTable* t, int32_t index);
void Dcode_GetTypeAndSizes(const DcodeTable* t, int32_t index, int* type, int32_t* x, int32_t* y);
int32_t Dcode_LargestSize(const DcodeTable* t); // the largest GetMaxSize, at least 0

int32_t Dcode_LayerCache(DcodeTable* t, int32_t index, Layer* layer);
void Dcode_ReleaseLayerCache(DcodeTable* t, int32_t index);
void Dcode_ReleaseLayerCaches(DcodeTable* t);
void Dcode_ReleaseCachedObject(DcodeTable* t, int32_t index);
void Dcode_ReleaseCachedObjects(DcodeTable* t);
GeomPoint Dcode_ContactPoint(const DcodeTable* t, int32_t index, int32_t x, int32_t y);

// "D%-4d %s": the D-code number and the aperture's long name (at most 79 characters); the out
// text is left unchanged for a null table.
void Dcode_ListRow(const DcodeTable* t, int32_t index, char* out, int size, int unit, int precision);
// The first index 0 .. highestDefined whose aperture's custom definition has the name, ignoring
// case; -1 when none or for a null name.
int32_t Dcode_FindByCustomName(const DcodeTable* t, const char* name);
// The aperture of a drawing attribute: with a negative width the table's aperture at its index
// (for an invalid index the temporary round of the smallest width); with a width of 0 or more the
// temporary round of that width.
Aperture* Dcode_ApertureOfRecord(Workspace* w, const DrawAttr* attr);
