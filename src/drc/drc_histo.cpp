// The histogram run and the histogram mode of the spacing checks: each close pair the pair rules
// measure is sorted into the first enabled band holding its distance, its two copies moved onto
// the band's result layer.
#include "drc/drc_histo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_check.h"
#include "layers/lyr_remove.h"
#include "journal/undo_journal.h"
#include "model/units.h"
#include "walk/ext_design.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/drc_viol.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/workspace.h"

namespace {

// Sorts close pairs into distance bands, with a result layer and a count for each band.
// DrcHisto_RunOp clears what earlier runs left for the enabled bands, works out one search
// distance and drives the three spacing checks layer by layer in the histogram pass.
// DrcHisto_Record takes a measured pair, finds its band, moves the copies and counts the pair in
// the run state, which DrcHisto_Summary reads back at the end. The band limits and colours live in
// the check settings and are written here by DrcHisto_SetDataOp.
constexpr int32_t kResultLayerType = 4;
constexpr int kRunModule = 358;
constexpr int kBaseModule = 362, kBaseWord = 7;
constexpr int kBands = 4;

// The result layer's name of band 0-3: the base word, "_" and the band's number from 1.
std::string bandLayerName(int band)
{
    char name[kLayerNameSize];
    std::snprintf(name, sizeof name, "%s_%d", Msg_GetText(kBaseModule, kBaseWord), band + 1);
    return name;
}

// The old result layer of the band, as the run looks it up.
Layer* oldBandLayer(Workspace* w, int band)
{
    char name[kLayerNameSize];
    std::snprintf(name, sizeof name, "Histo_%d", band + 1);
    return Layer_FindByName(Layer_CurrentList(w), name);
}

// The band's result layer by name, made after the highest layer when missing.
Layer* resultLayer(Workspace* w, int band, const DrcHistoRow& row)
{
    const std::string named = bandLayerName(band);
    const char* name = named.c_str();
    LayerList* list = Layer_CurrentList(w);
    Layer* layer = Layer_FindByName(list, name);
    if (!layer) {
        // One above the highest number is not in use yet, so this makes a new layer and does not
        // return an existing one.
        layer = Layer_GetOrCreate(list, Layer_MaxNumber(list) + 1);
        if (!layer)
            return nullptr;
        Layer_SetName(layer, name);
    }
    // Type and colour are set on a found layer as well as on a new one, so a colour changed in the
    // settings reaches an existing layer with the next recorded pair.
    Layer_SetType(layer, kResultLayerType);
    Layer_SetColor(layer, row.colour);
    Layer_SetAltColor(layer, row.colour);
    return layer;
}

// The copy goes onto the layer as a design object; the copy itself is deleted.
void moveToLayer(Workspace* w, DrcErrObject* copy, Layer* layer)
{
    if (copy->type == kDrcObjItem && copy->item) {
        DrawAttr attr{};
        Item_DrawAttrOf(&attr, copy->item);
        // The copy keeps its own drawing attributes; just the layer is replaced.
        attr.layer = layer;
        Item_CopyOffset(w, copy->item, Dsn_Items(w), &attr, 0, 0, 1);
    } else if (copy->type == kDrcObjNode && copy->node) {
        int isDesign = 0;
        Node_Create(w, Node_EditorList(w, &isDesign), copy->node->x, copy->node->y, layer, copy->node->aperture,
                    nullptr, 1);
    }
    // Reached whichever branch ran, and also when neither did, so the caller must not use the copy
    // after this call.
    DrcViol_FreeSideObject(w, copy);
}

} // namespace

void DrcHisto_ResetCount(Workspace* w)
{
    if (DrcRunState* s = DrcRun_State(w))
        for (int32_t& c : s->histoCount)
            c = 0;
}

void DrcHisto_AddCount(Workspace* w, int band)
{
    DrcRunState* s = DrcRun_State(w);
    if (s && band >= 0 && band < 4)
        ++s->histoCount[band];
}

int32_t DrcHisto_GetCount(Workspace* w, int band)
{
    DrcRunState* s = DrcRun_State(w);
    return s && band >= 0 && band < 4 ? s->histoCount[band] : 0;
}

// Both limits are inclusive and the lowest band wins where two meet: with enabled bands 0 to 10
// and 10 to 20, a distance of 10 gives band 0. Null settings give -1.
int DrcHisto_FindRow(const DrcSettings* s, int32_t distance)
{
    for (int band = 0; s && band < 4; ++band) {
        const DrcHistoRow& r = s->histo[band];
        if (r.enabled && r.minimum <= distance && distance <= r.maximum)
            return band;
    }
    return -1;
}

void DrcHisto_Record(Workspace* w, int32_t distance, DrcErrObject* a, DrcErrObject* b)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s)
        return;
    // A negative distance counts as 0, so the pair lands in a band that starts at 0 instead of in
    // none.
    const int band = DrcHisto_FindRow(s, distance < 0 ? 0 : distance);
    Layer* layer = band >= 0 ? resultLayer(w, band, s->histo[band]) : nullptr;
    for (DrcErrObject* copy : {a, b}) {
        if (!copy)
            continue;
        if (layer)
            moveToLayer(w, copy, layer);
        else
            DrcViol_FreeSideObject(w, copy);
    }
    // One count per pair, not per copy, and none when no band fits or its layer could not be made.
    if (layer)
        DrcHisto_AddCount(w, band);
}

void DrcHisto_SetDataOp(Workspace* w, int32_t band, int32_t enabled, int32_t minimum, int32_t maximum,
                        int32_t colour)
{
    DrcSettings* s = DrcData_Settings(w);
    if (!s || band < 0 || band >= kBands)
        return;
    // A minimum above the maximum is stored as given; DrcHisto_FindRow then never matches the row,
    // and the run leaves it out of the search distance.
    s->histo[band] = DrcHistoRow{static_cast<uint8_t>(enabled ? 1 : 0), minimum, maximum, colour};
}

bool DrcHisto_LayerQualifies(const Layer* layer)
{
    if (!layer || Layer_GetState(layer) != kLayerShown)
        return false;
    const int32_t type = Layer_GetType(layer);
    if (type == 0 || type == 1 || type == 3 || type == 14)
        return true;
    const char* base = Msg_GetText(kBaseModule, kBaseWord);
    // Type 4 is also the type resultLayer gives its layers, so the name has to tell them apart.
    // Comparing over the base word's length makes this a prefix test: the base word followed by
    // "_2" is refused.
    return type == kResultLayerType && std::strncmp(Layer_GetName(layer), base, std::strlen(base)) != 0;
}

void DrcHisto_Summary(Workspace* w, char* out, int size)
{
    DrcSettings* s = DrcData_Settings(w);
    std::string text = Msg_GetText(kRunModule, 17);
    for (int band = 0; s && band < kBands; ++band) {
        const DrcHistoRow& r = s->histo[band];
        if (!r.enabled)
            continue;
        char line[512];
        std::snprintf(line, sizeof line, "%s\t%s\t%s\t%d", bandLayerName(band).c_str(),
                      Units_FormatCurrent(w, r.minimum).text, Units_FormatCurrent(w, r.maximum).text,
                      DrcHisto_GetCount(w, band));
        text += line;
        if (band < kBands - 1)
            text += "\n";
    }
    // Text that does not fit is cut to size - 1 characters and still terminated.
    std::snprintf(out, static_cast<size_t>(size), "%s", text.c_str());
}

void DrcHisto_RunOp(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    DrcRunState* run = DrcRun_State(w);
    if (!s || !run)
        return;
    Undo_PushTag(w, 0);
    int32_t search = 0;
    for (int band = 0; band < kBands; ++band) {
        const DrcHistoRow& r = s->histo[band];
        if (!r.enabled)
            continue;
        run->histoCount[band] = 0;
        if (Layer* old = oldBandLayer(w, band)) {
            Meter_ShowNotice(w, "%s", Msg_GetText(kRunModule, 10));
            Lyr_RemoveLayer(w, old->number, 1);
            Meter_HideNotice(w);
        }
        // Takes the largest maximum of the enabled bands. With bands 0 to 5 and 8 to 12 the search
        // distance is 12; a pair 6 apart lies within it but between the bands, so DrcHisto_Record
        // drops it uncounted.
        if (r.maximum >= r.minimum)
            search = std::max(search, r.maximum);
    }
    // By now the enabled bands' counters are zeroed and the old layers found are removed. This
    // exit has to pop the undo tag itself and shows no summary.
    if (search == 0) {
        Undo_PopTag(w);
        return;
    }
    Box design{};
    Ext_OfDesign(w, &design);
    DrcRun_SetWindow(w, design);
    // The layers first: the result layers the checks make are never checked.
    std::vector<int32_t> layers;
    // Layer numbers are collected before any check runs, because recording a pair can add a layer
    // to this same list.
    for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next)
        if (DrcHisto_LayerQualifies(l))
            layers.push_back(l->number);
    for (int32_t layer : layers) {
        // A cancel seen here skips the remaining layers, but the summary still follows with the
        // counts reached so far.
        if (Drc_IsCancelled(w))
            break;
        App_SetModified(w);
        Drc_CheckTrackToTrack(w, kDrcPassHistogram, layer, search, "");
        Drc_CheckTrackToPad(w, kDrcPassHistogram, layer, search, "");
        Drc_CheckPadToPad(w, kDrcPassHistogram, layer, search, "");
    }
    if (w->interactive) {
        // Only enabled bands had an old layer removed above, so a disabled band can still own one
        // from an earlier run; it is hidden to keep stale pairs out of the view.
        for (int band = 0; band < kBands; ++band)
            if (Layer* l = oldBandLayer(w, band))
                Layer_SetState(l, s->histo[band].enabled ? kLayerShown : kLayerHidden);
        char summary[4096];
        DrcHisto_Summary(w, summary, sizeof summary);
        App_Redraw(w);
        Ui_MessageBoxFlags(w, summary, Msg_GetText(kRunModule, 18), kMbOk | kMbIconInformation);
    } else {
        App_Redraw(w);
    }
    Undo_PopTag(w);
}
