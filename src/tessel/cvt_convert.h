#pragma once
// The conversion's own state, shared by its stages: the workspace the Trazel design is built in
// and what the stages hand each other. One per conversion, owned by Cvt_Convert.
#include <cstdint>
#include <vector>

#include "tessel/cvt_fonts.h"
#include "tessel/cvt_frame.h"
#include "tessel/cvt_nets.h"
#include "tessel/evalpad.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_layer_map.h"

struct PartDef;
struct Workspace;

// A footprint the components stage made: for the package alternative (kept) and the side.
struct CvtPadShapeEntry {
    ObjectRef* packAlt = nullptr;  // null for components that name no package alternative
    PartDef* part = nullptr;
    int bottom = 0;
};

struct CvtState {
    CvtFrame& frame;
    Workspace* w = nullptr;
    double arcStep = 10.0;  // degrees per segment when arcs become vertex lists
    bool unitOffsetOn = false;
    int32_t unitOffsetX = 0, unitOffsetY = 0;
    bool textTruncated = false;
    int32_t assemblyLayer = -1;  // none
    // Set when the core gave up (its exit path): the design is then no longer to be trusted.
    bool coreExited = false;
    EvalPadState padEval{};
    CadxLayerMap layerMap{};  // the Corrin layers by id with the Trazel layers made for them
    std::vector<CvtFontDef> fontDefs{};  // newest first
    CadxCustomCache padCaps{};  // the custom apertures the pad routines made
    // The components stage's footprints, one per package alternative and side; released when the
    // stage ends.
    std::vector<CvtPadShapeEntry> padShapes{};
    int32_t footprintClashes = 0;  // raised once per footprint name that was taken
    // The nets stage's legal net names and its lookups of nets and placed components by name.
    CvtNetIndex netIndex{};
};

// Stage results.
constexpr int CVT_STAGE_OK = 0, CVT_STAGE_FAILED = 1, CVT_STAGE_NO_MEMORY = 2;
using CvtStage = int (*)(CvtState& c);

// The window-less Trazel core: the workspace, or null after its message.
Workspace* Cvt_InitCore(CvtState& c);
void Cvt_FreeCore(CvtState& c);
// The two messages every stage shares; they answer the stage result.
int Cvt_GeneralFailure();
int Cvt_OutOfMemory(const char* step);
// The core's exit path, replaced: the conversion goes on to its end but is counted as failed.
void Cvt_CoreExit(CvtState& c);
// The stages in their order, with the progress line shown before each (null: none).
struct CvtStageRow {
    CvtStage run;
    const char* progress;
};
const CvtStageRow* Cvt_Stages(int* count);
// Runs the stages; the first failing one's result (a core exit counts as 1), or 0.
int Cvt_RunStages(CvtState& c, const CvtStageRow* stages, int count);
// The translation core's finishing of a converted design: custom definitions of the working
// library dropped, one-sided padstack pins of parts and components turned into single-aperture
// pins, hidden layers with data shown, net lines split at vias, pins and crossings, the planes
// got and built.
void Cvt_FinishDesign(CvtState& c);
// Writes the finished design to the frame's output stream; 0 written.
int Cvt_WriteDesign(CvtState& c);
