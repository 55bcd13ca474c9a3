#pragma once
// The mill path checks of the NC editor and what they find: imploded arcs (an arc tighter than
// the compensation offset, turning toward the compensated side), an imploded path (the
// compensated path crossing itself) and tab errors (a mill tab the compensation loses or that
// sits too close to a corner, to the end of its segment or to the tab before it). Findings are
// recorded as results of the store's current kind (model/err_store.h; kind 6 for the mill
// analysis), each with its parameter word the error type, fixable, its fix object the group
// number of the analysed path and its box the square of half size h around the error point (h
// the tool size, or the tab size for a tab error); shown ones name themselves on the progress
// meter and are inverted on the screen.
#include <cstdint>

struct Layer;
struct NcElement;
struct SList;
struct Workspace;

enum NcMillErrorType : int32_t { kNcMillImplodedArc = 0, kNcMillImplodedPath = 1, kNcMillTabError = 2 };
// The found flags.
constexpr int kNcMillFoundArc = 1;
constexpr int kNcMillFoundCrossing = 2;
constexpr int kNcMillFoundTab = 4;

struct NcMillCheck {
    int32_t toolSize = 0;
    int32_t side = 0;   // 0 none, 1 left, 2 right
    int32_t offset = 0; // signed: positive left, negative right
    bool arcs = true, path = true, tabs = true;
    bool show = false, record = false;
};

// The checks switched on, in the order imploded arcs, imploded path, tab errors; the number of
// errors found (recorded or not). With record set the path's errors share a new group number:
// one more than the highest group of the layer's results of the current kind.
int NcTools_CheckMillPath(Workspace* w, Layer* layer, NcElement* path, const NcMillCheck& check, int* found);
// The same under a given group number (the repair records a path's errors again under theirs).
int NcTools_CheckMillPathCtx(Workspace* w, Layer* layer, NcElement* path, const NcMillCheck& check, int* found,
                           int32_t group);
// All three checks for the tool size, side and offset given, neither showing nor recording: the
// found flags.
int NcTools_CheckMillPathAll(Workspace* w, Layer* layer, NcElement* path, int32_t toolSize, int32_t side,
                           int32_t offset);
// The chosen checks with the path's own tool size, side and offset, recording without showing.
int NcTools_CheckMillPathRecord(Workspace* w, Layer* layer, NcElement* path, bool arcs, bool pathCheck, bool tabs);
// Frees a point list made outside the journal (a compensation built for a check) with its header.
void NcTools_FreeLooseList(SList* list);
// The next group number of the layer in the store's current kind.
int32_t NcTools_NextMillErrorGroup(Workspace* w, const Layer* layer);

// Operation "nc_analysis_mill_errors@" (layer number, imploded arcs, imploded path, tab errors):
// every compensated mill path of the layer checked, showing and recording into the mill errors
// (the store's current kind becomes 6). The number of errors found since the last reset.
int NcTools_AnalyseMillLayer(Workspace* w, int32_t layerNumber, bool arcs, bool path, bool tabs);
void NcTools_ResetMillCount(Workspace* w);
int32_t NcTools_GetMillCount(Workspace* w);
void NcTools_RegisterMillOps();
