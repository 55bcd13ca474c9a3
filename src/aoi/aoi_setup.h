#pragma once
// The job set-up: the state of one set-up (its job, the machine description it was started with,
// the edited layer and its work copy, the working lists), a new job made from the design, and an
// existing job brought back in line with the design's layers.
//
// A design layer is taken into a job unless it is an NC layer that belongs to no composite, or a
// layer of a composite other than the layer of that composite's first entry; that layer stands
// for the composite (its set-up has the composite flag and the composite's number).
#include <cstdint>

#include "aoi/aoi_job.h"
#include "aoi/aoi_machine.h"

struct Workspace;
struct Layer;

// What the dialogs of one set-up share besides the job: the steps visited, the layer last chosen,
// the step-and-repeat choice and the outcome of the output.
struct AoiVisits {
    int32_t sr = 0;
    int32_t board = 0, layers = 0, output = 0, copy = 0, report = 0;
    int32_t selectedLayer = 1;     // 1-based position in the job's layer list
    int32_t layerSetupFirst = 0;   // the set-up dialog opens the layer set-up at once
    int32_t layerNumber = 1;       // the layer the layer set-up edits
    int32_t keepCurrent = 0;       // its next opening shows the work copy as it was left
    int32_t copySourceRow = 0;     // the row of the set-up copied to others (0-based)
    int32_t noPatternAutomation = 0;
    int32_t boardMachine = 0, boardLayup = 0; // shown when "Board Setup" opened
    int32_t completed = 1;         // 1 the job was written, 0 an error occurred
};

struct AoiCtx {
    AoiMachine machine;
    AoiVisits visits;
    AoiJob* job = nullptr;
    AoiLayerSetup* edited = nullptr; // the job's set-up being edited (borrowed)
    AoiLayerSetup* work = nullptr;   // its work copy, which the dialogs change
    AoiList<AoiShape> shapes;        // the edited layer's shapes while they are drawn
    AoiList<AoiExclZone> scratch;
    AoiList<AoiIniEntry> resolutions, calibrations;
    int64_t framePixels = 0;       // FRAME_WIDTH times FRAME_HEIGHT, for the image coverage
    int32_t defaultRotation = 0;   // from the table-size check of the last new job
    AoiCtx() = default;
    AoiCtx(const AoiCtx&) = delete;
    AoiCtx& operator=(const AoiCtx&) = delete;
    ~AoiCtx();
};

// Makes the job, the work copy and the lists with the machine description; false without memory.
bool AoiCtx_Begin(AoiCtx* ctx, const AoiMachine& machine);
void AoiCtx_End(AoiCtx* ctx);

// Design layers less the NC layers of no composite, plus 1 - entries for every composite.
int32_t AoiJob_CountLayers(Workspace* w);
// Whether the layer is the layer of a composite's first entry (and that composite's number).
bool AoiCmpst_FirstLayerOf(Workspace* w, const Layer* layer, int32_t* number);
bool AoiJob_TakesLayer(Workspace* w, const Layer* layer);

// Whether the design fits the station's table, turned if need be (the user is asked, catalogue
// 666); *rotation gets the rotation code to use.
bool AoiJob_CheckTableSize(AoiCtx* ctx, Workspace* w, int32_t* rotation);
// A new job for the design, named by the job file name: one set-up per layer taken, each from
// the defaults with one scan area over the whole design.
bool AoiJob_NewFromDesign(AoiCtx* ctx, Workspace* w, const char* jobName);
bool AoiJob_BuildLayers(AoiCtx* ctx, Workspace* w, AoiList<AoiLayerSetup>* list);
bool AoiLayer_InitDefaults(AoiCtx* ctx, Workspace* w, AoiLayerSetup* l, int32_t count, int32_t number,
                           int32_t designLayer, int32_t isComposite, int32_t composite);
bool AoiLayer_AddDefaultShape(AoiCtx* ctx, Workspace* w, AoiLayerSetup* l);
// After a job was read: set-ups found by layer name (any case) keep their settings and are
// renumbered in design order, new layers get set-ups from the defaults, the others go.
bool AoiJob_SyncLayers(AoiCtx* ctx, Workspace* w, AoiJob* job);
