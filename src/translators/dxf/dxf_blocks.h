#pragma once
// Blocks placed by inserts: exploded into items, flashed as one aperture (standard where the
// shape allows, custom definitions otherwise) or made into a part placed as a component; the
// apertures and parts made for a block are kept per placement and reused. Also the attributes
// of inserts and the paper-space viewport.
#include <cstddef>
#include <string>

#include "translators/dxf/dxf_convert.h"

struct CapDef;
struct SList;

// Scale, then rotation, then the translation to the insertion point.
DxfMatrix Dxf_ObjectMatrix(const DxfObject* insert);
// Sets each block's drawsNothing for a conversion, which begins with no insert on its way; the
// blocks must be in order.
void Dxf_MarkBlocksDrawingNothing(DxfReader* r);
// The newest instance equal on the placement's parts in mask (1 offset, 2 rotation, 4 mirror,
// 8 oblique, 16 scale).
const DxfBlockInstance* Dxf_FindBlockInstance(const DxfObject* block, const DxfPlacement& p, int mask);
void Dxf_AddBlockInstance(DxfObject* block, const DxfBlockInstance& inst);

void Dxf_ConvertInsert(DxfReader* r, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf, SList* items);
void Dxf_ConvertInsertAttribs(DxfReader* r, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf,
                              SList* items);
void Dxf_ExplodeBlock(DxfReader* r, const DxfObject* block, const DxfObject* insert, const DxfObject* outer,
                      const DxfMatrix& xf, SList* items);
void Dxf_FlashBlock(DxfReader* r, DxfObject* block, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf);
void Dxf_BlockAsPart(DxfReader* r, DxfObject* block, const DxfObject* insert, const DxfObject* outer, const DxfMatrix& xf);
int32_t Dxf_BlockToStandardAperture(DxfReader* r, const DxfObject* block, const DxfObject* inherit,
                                    const DxfMatrix& blockXf, const DxfPlacement& placement);
// 0 none, 2 square, 3 rectangle: a single four-cornered polygon, with its sizes and the direction
// of its first edge.
int Dxf_RectFromItems(const SList* items, int32_t* width, int32_t* height, double* rotation);
void Dxf_MakeBlockApertures(DxfReader* r, DxfObject* block, const DxfObject* inherit, const DxfMatrix& blockXf,
                            const DxfPlacement& placement);
// The block's name with "_<instances>" and "_L<layer index>"; "_DXF_<position>_BLOCK" with the
// same suffixes when that does not fit the capacity or names an existing definition.
std::string Dxf_BlockApertureName(const DxfReader* r, const DxfObject* block, size_t capacity, int custom,
                                  int layerIndex);

// A Custom aperture of the definition at the rotation (degrees); -1 when none can be made.
int32_t Dxf_FindOrAddCustomAperture(DxfReader* r, CapDef* def, double rotation);

void Dxf_ConvertAttrib(const DxfConvertCall& c);
// Of the block's ATTDEFs with the attribute's tag the one that shares most of its rotation,
// horizontal and vertical justification (of equal scores the one read last); null for none.
const DxfObject* Dxf_MatchAttdef(const DxfObject* block, const DxfObject* attrib);
// Every ATTRIB finds its ATTDEF in the block its insert names; a blank one takes its box.
void Dxf_ResolveAttribs(DxfReader* r);
void Dxf_ConvertViewport(const DxfConvertCall& c);
// A block not to be exploded whose shape lies away from its base point (farther than its own
// width or height) is split: a copy based on the shape's centre, which its inserts then flash or
// place, inserted once by the block itself, which is exploded.
void Dxf_RebaseBlocks(DxfReader* r);
