#pragma once
// Which D-codes the design uses. RecomputeUsage clears every used flag and marks every aperture
// index that the design refers to: the pads and objects of every layer of the current layer list
// (panel copies and the design, through the design walkers; a polygon marks the apertures of its
// flash nodes instead of its own index), the pad entries of every padstack, the items drawn with
// an aperture (negative width), the fill lines and the flash nodes of the part definitions of the
// design's part list and of the part being edited, and the same of the first two symbol lists and
// the symbol being edited. Indexes outside the table are ignored.
#include <cstdint>

struct DcodeTable;
struct Layer;
struct Workspace;

void Dcode_RecomputeUsage(Workspace* w, DcodeTable* table);
// Marks (without clearing) the apertures of the layer's pads and objects; when a walk of them
// cannot be had for memory, every defined aperture (their uses are not known).
void Dcode_MarkUsedByLayer(Workspace* w, DcodeTable* table, Layer* layer);

// Clears the used flags and marks those used on the layer; for a null layer the usage of the
// whole design is recomputed.
void Dcode_MarkUsedApertures(Workspace* w, Layer* layer);
// After Dcode_MarkUsedApertures: the largest GetMaxSize among the used indexes; 0 when none.
int32_t Dcode_MaxUsedApertureSize(Workspace* w, Layer* layer);
// The same over used round and square apertures, taking their X size when positive.
int32_t Dcode_MaxUsedRoundSize(Workspace* w, Layer* layer);
