// Offset Mill Path: mill paths moved for good by an offset. The offset line is the compensation's
// (NcEd_CompensateMillPath) for a signed distance (positive left); it becomes the nominal list of a
// new, uncompensated path that takes the old one's place in the layer's list.
#include "nctools/nc_offset_path.h"

#include <cstdlib>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "nctools/nc_mill_ana.h"
#include "nctools/nc_tools.h"

namespace {

constexpr int32_t kOpOffsetAll = 10859, kOpOffsetParams = 10860, kOpOffsetData = 10861;


NcElement* predecessor(SList* list, const NcElement* e)
{
    NcElement* prev = nullptr;
    for (NcElement* q = Nc_FirstElement(list); q && q != e; q = q->next)
        prev = q;
    return prev;
}

uint8_t offsetAllOp(Workspace* w, const CmdOpCall& c)
{
    NcTools_OffsetAllMillPaths(w, c.a[0] != 0, c.a[1]);
    return 1;
}

// The offset choices are the workspace's, kept for its run; only the dialogs and the operations
// 10860 and 10861 change them.
uint8_t paramsOp(Workspace* w, const CmdOpCall& c)
{
    if (!w)
        return 0;
    NcOffsetSettings& s = NcTools_OffsetSettings(w);
    s.useParameters = c.a[0] ? 1 : 0;
    s.assigned = c.a[1] ? 1 : 0;
    s.direction = c.a[2] >= 0 && c.a[2] <= 2 ? c.a[2] : 0;
    return 1;
}

uint8_t dataOp(Workspace* w, const CmdOpCall& c)
{
    if (!w)
        return 0;
    NcTools_SetOffsetData(w, c.a[0], c.a[1]);
    return 1;
}

} // namespace

void NcTools_SetOffsetData(Workspace* w, int32_t distance, int32_t direction)
{
    NcTools_OffsetSettings(w).signedDistance = direction == 1 ? distance : -distance;
}

NcElement* NcTools_OffsetMillPath(Workspace* w, Layer* layer, NcElement* path, int32_t signedDistance)
{
    if (!w || !layer || !layer->ncElements || !path || path->type != kNcMillPath)
        return nullptr;
    SList* line = Node_NewList();
    // The offset line is built outside the journal: it becomes a new element, journaled whole.
    Undo_PushTag(w, 0);
    const bool built = NcEd_CompensateMillPath(w, path, line, signedDistance) && line->head;
    Undo_PopTag(w);
    if (!built) {
        NcTools_FreeLooseList(line);
        return nullptr;
    }
    NcElement* fresh = Nc_NewElement(kNcMillPath, path->tool, path->panel);
    Node_FreeListHeader(fresh->points);
    fresh->points = line;
    fresh->values.feedRate = path->values.feedRate;
    fresh->values.step = path->values.step;
    fresh->values.pilot = path->values.pilot;
    fresh->values.pilotTool = path->values.pilotTool;
    NcElement* after = predecessor(layer->ncElements, path);
    Nc_DeleteElement(w, layer, layer->ncElements, &path);
    Nc_InsertElement(w, layer->ncElements, after, fresh);
    Nc_RegenerateLayerElement(w, layer, fresh);
    App_SetModified(w);
    return fresh;
}

int32_t NcTools_OffsetDistance(Workspace*, Layer* layer, const NcElement* path, bool assigned, int32_t direction)
{
    if (!path)
        return 0;
    const int32_t side = direction == 0 ? path->values.compSide : direction;
    const int32_t distance = assigned ? NcEd_GetElementCompRadius(layer ? layer->ncTable : nullptr, path)
                                      : Nc_GetElementToolSize(layer, path) / 2;
    return side == 1 ? distance : -distance;
}

NcElement* NcTools_OffsetByParameters(Workspace* w, Layer* layer, NcElement* path, bool assigned, int32_t direction)
{
    return NcTools_OffsetMillPath(w, layer, path, NcTools_OffsetDistance(w, layer, path, assigned, direction));
}

int NcTools_OffsetAllMillPaths(Workspace* w, bool assigned, int32_t direction)
{
    Layer* layer = NcTools_ActiveLayer(w);
    if (!layer || !layer->ncElements)
        return 0;
    Undo_EndStep(w);
    int done = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e;) {
        NcElement* next = e->next;
        if (e->type == kNcMillPath && NcTools_OffsetByParameters(w, layer, e, assigned, direction))
            ++done;
        e = next;
    }
    return done;
}

void NcTools_RegisterOffsetOps()
{
    Cmd_RegisterOp(kOpOffsetAll, offsetAllOp);
    Cmd_RegisterOp(kOpOffsetParams, paramsOp);
    Cmd_RegisterOp(kOpOffsetData, dataOp);
}
