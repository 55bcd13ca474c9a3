// The pick filter of each explode kind.
#include <initializer_list>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "edit/explode/explode_cmd.h"
#include "edit/select/edit_options.h"
#include "model/aperture_base.h"
#include "picking/filt_filter.h"

namespace {

void setKinds(Workspace* w, PickFilter* f, std::initializer_list<int> kinds, int value)
{
    for (int k : kinds)
        Filt_SetKind(w, f, k, value);
}

// Explode Custom picks only flashes whose aperture is a custom aperture.
void onlyCustomDcodes(Workspace* w, PickFilter* f)
{
    const DcodeTable* table = Dcode_TableOf(w);
    for (int32_t index = 0; index < kFiltDcodeCount; ++index)
        if (!Dcode_IsType(table, index, kApTypeCustom))
            f->dcodes[index] = 0;
}

// The editors that work on the design's copper: CAM, flying probe, bed of nails and NC.
bool onDesignCopper(const Workspace* w)
{
    const int editor = w->editorMode & 7;
    return editor == kEditorCam || editor == kEditorFlyingProbe || editor == kEditorBedOfNails || editor == kEditorNc;
}

} // namespace

void Explode_SetUpFilter(Workspace* w, PickFilter* f, int kind)
{
    if (!w || !f)
        return;
    Filt_LayersFromView(w, f);
    Filt_SetDcodesFromText(w, f, Edit_DcodeText(w)); // a bad text lets every D-code through
    Filt_SetAllKinds(w, f, 0);
    const bool all = kind == kExplodeAll;
    const bool allHere = all && onDesignCopper(w);
    if (kind == kExplodeCustomFlashes || all) {
        Filt_SetKind(w, f, 12, 1);
        if (onDesignCopper(w))
            Filt_SetKind(w, f, 32, 1);
    }
    if (kind == kExplodeCustomFlashes)
        onlyCustomDcodes(w, f);
    if (kind == kExplodeVias || allHere)
        setKinds(w, f, {13, 33}, 1);
    if (kind == kExplodeNets || allHere)
        Filt_SetKind(w, f, 31, 1);
    if (kind == kExplodeTexts || all)
        Filt_SetKind(w, f, 11, 1);
    if (kind == kExplodeComponents || allHere)
        Filt_SetKind(w, f, 22, 1);
    if (kind == kExplodeSymbols || (all && (w->editorMode & 7) == kEditorPanel))
        Filt_SetKind(w, f, 68, 1);
    if (kind == kExplodePolygons || all) {
        setKinds(w, f, {11, 35}, 1);
        setKinds(w, f, {8, 10}, 0);
        if (!all)
            setKinds(w, f, {27, 28, 5, 6}, 0);
    }
    setKinds(w, f, {1, 3, 2, 4}, 0);
}
