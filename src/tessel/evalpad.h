#pragma once
// Pad evaluation: the offsets of the pad centres of off-centre pads (bullet, finger and oblong
// pads whose left and right extents differ) from the positions of the objects they belong to, for
// the pad stages of the conversion. Its state is the conversion's (CvtState::padEval).
struct CvtState;

struct EvalPadState {
    // Whether the design needs evaluating at all: it has evaluated pads and an off-centre pad shape.
    bool needed = false;
};

// STAND-IN: the evaluation over the pad shapes is not built; a design with evaluated pads says so
// and is converted without offsets (needed stays off).
void EvalPad_Init(CvtState& c);
void EvalPad_Free(CvtState& c);
