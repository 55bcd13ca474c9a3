#pragma once
// Pad evaluation: the offsets of the pad centres of off-centre pads (bullet, finger and oblong
// pads whose left and right extents differ) from the position of the object they belong to, on
// every layer of its pad list, for the pad stages of the conversion. The table holds the object
// evaluated last; its state is the conversion's (CvtState::padEval).
#include <cstdint>
#include <vector>

#include "tessel/addr_query.h"
#include "tessel/rd_xfm_types.h"

struct CvtState;

struct EvalPadEntry {
    int32_t layerId;
    RdPoint offset;
};

struct EvalPadState {
    // Whether the design needs evaluating at all: it has evaluated pads and an off-centre pad shape.
    bool needed = false;
    ObjectRef* kept = nullptr;  // the object evaluated last, kept
    bool hasTable = false;
    std::vector<EvalPadEntry> table;  // by layer id after an evaluation
    RdPoint position;
};

void EvalPad_Init(CvtState& c);
void EvalPad_Free(CvtState& c);
// Fills the table for a pin, via, test point or bond pad; the same object again keeps its table.
void EvalPad_Evaluate(CvtState& c, const ObjectRef& object);
int EvalPad_HasOffsets(const CvtState& c);
RdPoint EvalPad_LayerOffset(const CvtState& c, int32_t layerId);
// The object's position plus the layer's offset; (0, 0) without a table.
RdPoint EvalPad_PadCentre(const CvtState& c, int32_t layerId);
// Entry i, counted from 1: its layer id (-1) and offset ((0, 0)) outside 1..count.
int32_t EvalPad_EntryLayer(const CvtState& c, int i);
RdPoint EvalPad_EntryOffset(const CvtState& c, int i);
int EvalPad_FindLayer(const CvtState& c, int32_t layerId);
// Half the difference of the extents along the placement angle plus the shape's angle.
RdPoint EvalPad_ShapeOffset(int32_t angle, bool mirrored, int32_t left, int32_t right, int32_t shapeAngle);
