#pragma once
// Custom apertures for the translators: pads that the standard shapes cannot hold (offset pads,
// pads drawn from primitives, turned or mirrored custom shapes) become custom-aperture
// definitions "CadxCAP<n>" in the design's definition list, registered as type-6 D-codes. Equal
// definitions end as one, and the shapes an import built are cached so that the same offset pad
// is built once.
//
// The cache and the name counter belong to one import (CadxCustomCache in its context): reset when
// the import begins, freed when it ends; the first definition of each import is "CadxCAP0".
#include <cstdint>
#include <vector>

struct CapDef;
struct CapDefList;
struct Workspace;

struct CadxShapeEntry {
    int shape;
    double rotation;
    int mirror;
    int32_t value3;
    int32_t value4;
    int32_t size1;
    int32_t size2;
    const CapDef* source;
    int32_t dcode;
};

struct CadxCustomCache {
    std::vector<CadxShapeEntry> entries; // newest last
    int counter = 0;
};

void Cadx_CustomListReset(CadxCustomCache* cache);
void Cadx_CustomListFree(CadxCustomCache* cache);

// The source's drawing copied into the definition, which keeps its own name; false for a missing one.
bool Cadx_CopyDefinitionInto(Workspace* w, const CapDef* source, CapDef* def);
// A new empty definition named with the next counter value, appended to the list.
CapDef* Cadx_NewCustomAperture(CadxCustomCache* cache, CapDefList* list);
// Registers a finished definition as a type-6 D-code sized by its graphics' extents plus 1 and
// records it in the cache (with the definition used as its source); a definition of the list with equal items takes its place (the given
// one is deleted, *def then names the one used). The D-code index, or -1.
int32_t Cadx_AddCustomAperture(Workspace* w, CadxCustomCache* cache, CapDefList* list, CapDef** def, int shape,
                               int32_t size1, int32_t size2, int32_t value3, int32_t value4, double rotation,
                               int mirror);
// Builds the shape as a custom aperture centred at (value3, value4): 2 square, 3 rectangle, 4
// target and 5 thermal (both about the origin), 6 a copy of the source definition, 9 oval; turned
// and mirrored as asked. The D-code index, or -1 for another shape or when an item cannot be made.
int32_t Cadx_BuildShapeAperture(Workspace* w, CadxCustomCache* cache, int shape, int32_t size1, int32_t size2,
                                const CapDef* source, int32_t value3, int32_t value4, double rotation, int mirror);
// The newest cache entry of that shape, mirror, values and source whose rotation lies within
// 0.001 of the given one; null if none.
const CadxShapeEntry* Cadx_FindShapeAperture(const CadxCustomCache* cache, int shape, double rotation, int mirror,
                                             int32_t value3, int32_t value4, int32_t size1, int32_t size2,
                                             const CapDef* source);
// Registers a definition of the design's list as a D-code, an equal one of the list taking its
// place (*def then names it); the D-code index or -1.
int32_t Cadx_CustomApertureDcode(Workspace* w, CapDef** def);
