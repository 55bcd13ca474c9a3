#pragma once
// Flattening a polarity composite onto one layer, two ways.
//
// Composite To Layer: the layers of a polarity composite flattened into plain objects on one
// layer. The dark layers are copied onto a work layer; each shape of a clear layer then cuts the
// work layer's objects it meets (a void, a removal or a difference by the polygon engine's
// relation of the two); objects no clear shape touches stay as they were. Lines split for the
// cutting are joined again afterwards. Not undoable: the editor's journal is emptied.
#include <cstdint>

struct Workspace;

constexpr int32_t kCmdConvertComposite = 687;
constexpr int32_t kCmdCompositeToLayer = 688;
constexpr int32_t kOpConvertComposite = 10580; // "composite2layer@" (composite, target or -1)
constexpr int32_t kOpCompositeToLayer = 10961; // "conv_composite2layer@" (composite, target or -1)

// The operation: 1 when the result landed on a layer, 0 otherwise (unknown composite, no
// extents, no work layer).
int CmpConv_FlattenByClipping(Workspace* w, int32_t composite, int32_t target);

// Convert Composite: the composite's area by the analysis database's exact area arithmetic, read
// back as polygons onto the target (a new layer for -1). 1 when polygons landed, 0 otherwise
// (unknown composite, no database, an empty result).
int CmpConv_FlattenByAnalysis(Workspace* w, int32_t composite, int32_t target);

// Commands 687 and 688 (their dialogs) and operations 10580 and 10961.
void CmpConv_Register();
