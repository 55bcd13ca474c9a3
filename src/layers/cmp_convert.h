#pragma once
// Composite To Layer: the layers of a polarity composite flattened into plain objects on one
// layer. The dark layers are copied onto a work layer; each shape of a clear layer then cuts the
// work layer's objects it meets (a void, a removal or a difference by the polygon engine's
// relation of the two); objects no clear shape touches stay as they were. Lines split for the
// cutting are joined again afterwards. Not undoable: the editor's journal is emptied.
#include <cstdint>

struct Workspace;

constexpr int32_t kCmdCompositeToLayer = 688;
constexpr int32_t kOpCompositeToLayer = 10961; // "conv_composite2layer@" (composite, target or -1)

// The operation: 1 when the result landed on a layer, 0 otherwise (unknown composite, no
// extents, no work layer).
int CmpConv_FlattenByClipping(Workspace* w, int32_t composite, int32_t target);

// Command 688 (its dialog) and operation 10961.
void CmpConv_Register();
