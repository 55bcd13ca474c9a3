// Redundant pads: per layer the pad position index (columns of x, each with its rows of y, per
// aperture) finds an earlier pad of the same aperture within the tolerance.
#include "polygons/pad_remove.h"
#include "polygons/pad_index.h"

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_choice.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_range.h"
#include "model/model_services.h"
#include "model/model_undo.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsg = 218;
constexpr int kMsgMeterTitle = 5;
constexpr int kMsgVia = 6;
constexpr int kMsgLine = 7;
constexpr int kMsgPin = 8;
constexpr int kMsgSummary = 9;
constexpr int kMsgCaption = 10;
constexpr int kMsgNoReport = 207;
constexpr int kMacroBoxSeconds = 5;
constexpr const char* kReportName = "padremov.err";

// One layer's pads: the shared position index with the run's tolerance. An entry refused as
// already there is a duplicate; one that could not be made (memory) is neither entered nor a
// duplicate.
class LayerIndex {
public:
    LayerIndex(Workspace* w, int32_t tolerance) : w_(w), tolerance_(tolerance) {}
    LayerIndex(const LayerIndex&) = delete;
    LayerIndex& operator=(const LayerIndex&) = delete;
    ~LayerIndex() { PadIndex_Free(&groups_); }

    bool pinThere(const PlacedComp* comp, const Pin* pin, const std::vector<int32_t>& apertures)
    {
        return PadIndex_AddPinApertures(w_, &groups_, comp, pin, apertures, tolerance_) == kPadIndexThere;
    }
    bool viaThere(const Via* via, const Layer* layer)
    {
        return PadIndex_AddVia(w_, &groups_, via, layer, tolerance_) == kPadIndexThere;
    }
    bool nodeThere(const NetNode* node, const Layer* layer)
    {
        return PadIndex_AddNodeTol(w_, &groups_, node, layer, tolerance_) == kPadIndexThere;
    }

private:
    Workspace* w_;
    int32_t tolerance_;
    PadIndexGroup* groups_ = nullptr;
};

// The D-code switches of a run, by table index; apertures outside the table always pass.
struct DcodeSwitches {
    std::vector<uint8_t> on;
    explicit DcodeSwitches(const char* filter) : on(kDcodeCapacity, 1)
    {
        Model_ParseRangeText(on.data(), kDcodeCapacity, true, filter);
    }
    bool accepts(int32_t aperture) const
    {
        return aperture < 0 || aperture >= kDcodeCapacity || on[static_cast<size_t>(aperture)];
    }
};

// The layer's flashes that pass the filter, entered after what the index holds; the duplicates
// are deleted with undo. After each flash entered, advance() answers whether to go on. The
// number deleted.
template <class Advance>
int removeFlashes(Workspace* w, Layer* layer, LayerIndex& index, const DcodeSwitches* filter, Advance advance)
{
    std::vector<NetNode*> duplicates;
    for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next) {
        NetNode* n = r->node;
        if (!n || Node_IsDeleted(n) || (filter && !filter->accepts(n->aperture)))
            continue;
        if (index.nodeThere(n, layer))
            duplicates.push_back(n);
        if (!advance())
            break;
    }
    for (NetNode* n : duplicates)
        Node_Delete(w, n->net ? n->net->nodes : Dsn_Of(w)->freeNodes, n, 1);
    return static_cast<int>(duplicates.size());
}

void showSummary(Workspace* w, int removed, int reported)
{
    char text[200];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, kMsgSummary), removed, reported);
    const uint32_t type = kMbOk | kMbIconInformation;
    if (w->interactive)
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsg, kMsgCaption), type);
    else
        Ui_TimedMessageBox(w, text, Msg_GetText(kMsg, kMsgCaption), type, kMacroBoxSeconds);
}

template <class Visit>
void forEachVia(Workspace* w, Visit visit)
{
    // Collected first: the visit may delete the via it is given.
    for (Via* v : PadIndex_DesignVias(w))
        visit(v);
}

template <class Visit>
void forEachPin(Workspace* w, Visit visit)
{
    for (PlacedComp* comp = Comp_DesignList(w)->head; comp; comp = comp->next)
        for (Pin* pin = comp->pins ? comp->pins->first : nullptr; pin; pin = pin->next)
            visit(comp, pin);
}

GeomPoint pinPlace(const PlacedComp* comp, const Pin* pin)
{
    GeomPoint p{pin->x, pin->y};
    XfPoint_ComponentPointToWorld(comp, &p);
    return p;
}

// The padstack equal to the via's without its pad on the layer: an equal one of the table, else
// a free slot with a copy (with undo). Null when the table is full.
Padstack* withoutPad(Workspace* w, const Padstack* padstack, const Layer* layer)
{
    Padstack reduced{};
    Pstk_InitEmpty(&reduced);
    Pstk_Copy(&reduced, padstack);
    Pstk_RemovePad(&reduced, layer);
    PadstackList* table = Pstk_Table(w);
    Padstack* found = Pstk_FindEqual(table, &reduced);
    if (found && Pstk_IsEmpty(found) && !Pstk_IsUsed(found))
        found = nullptr; // a free record: equal only by having nothing
    if (!found && (found = Pstk_FindFreeSlot(table)) != nullptr) {
        ModelUndo_RecordPadstackSlot(w, found);
        Pstk_Copy(found, &reduced);
        Pstk_AutoName(w, found);
        Pstk_SetUsed(found, 1);
    }
    Pstk_Free(&reduced);
    return found;
}

// One redundant-pad run: its filter, index tolerance, report and counts.
class RedundantRun {
public:
    RedundantRun(Workspace* w, int32_t tolerance, const char* filter)
        : w_(w), tolerance_(tolerance < 0 ? 0 : tolerance), filter_(filter)
    {
    }

    PadRemResult run(int quiet)
    {
        const int32_t total = countPads();
        if (total == 0)
            return result_;
        report_ = std::fopen(kReportName, "wt");
        if (!report_) {
            Msg_ReportMessage(kSevError, kMsg, kMsgNoReport, kReportName);
            return result_;
        }
        result_.ran = 1;
        Undo_EndStep(w_);
        total_ = total;
        Meter_StartPercent(&meter_, 0, Msg_GetText(kMsg, kMsgMeterTitle));
        for (Layer* l = Layer_FirstShown(w_); l && !cancelled_; l = Layer_NextShown(l))
            layer(l);
        if (!cancelled_)
            Meter_Update(nullptr, -1);
        if (!quiet)
            showSummary(w_, result_.removed, result_.reported);
        std::fclose(report_);
        if (result_.reported > 0)
            Model_Services().editTextFile(w_, kReportName);
        else
            std::remove(kReportName);
        if (!quiet)
            Model_Services().redrawAll(w_);
        App_SetModified(w_);
        return result_;
    }

private:
    // The pin's pads on the layer (placement taken into account) that pass the filter.
    std::vector<int32_t> pinApertures(const PlacedComp* comp, const Pin* pin, Layer* layer) const
    {
        std::vector<int32_t> aps = PadIndex_PinApertures(w_, comp, pin, layer, nullptr);
        aps.erase(std::remove_if(aps.begin(), aps.end(), [&](int32_t ap) { return !filter_.accepts(ap); }), aps.end());
        return aps;
    }
    int32_t viaAperture(const Via* via, const Layer* layer) const
    {
        const int32_t ap = Pstk_PadAperture(via->padstack, layer);
        return ap >= 0 && filter_.accepts(ap) ? ap : -1;
    }

    int32_t countPads()
    {
        int32_t n = 0;
        for (Layer* l = Layer_FirstShown(w_); l; l = Layer_NextShown(l)) {
            forEachPin(w_, [&](PlacedComp* c, Pin* p) { n += pinApertures(c, p, l).empty() ? 0 : 1; });
            forEachVia(w_, [&](Via* v) { n += viaAperture(v, l) >= 0 ? 1 : 0; });
            for (NodeRef* r = l->nodeRefs ? l->nodeRefs->head : nullptr; r; r = r->next)
                n += r->node && !Node_IsDeleted(r->node) && filter_.accepts(r->node->aperture) ? 1 : 0;
        }
        return n;
    }

    void reportLine(int kind, int32_t x, int32_t y, const Layer* layer)
    {
        char line[400];
        const UnitsText place = Units_FormatPairCurrent(w_, x, y);
        Str_FormatChecked(line, sizeof line, Msg_GetText(kMsg, kMsgLine), Msg_GetText(kMsg, kind), place.text,
                          Layer_GetName(layer));
        std::fprintf(report_, "%s\n", line);
        ++result_.reported;
    }

    // The via's duplicate pad on the layer goes: a via left without pads is deleted.
    void dropViaPad(Via* via, Layer* layer) { result_.removed += PadRem_DropViaPad(w_, via, layer); }

    // Counts an entered pad; the meter moves every twentieth of the total (when there are more
    // than 20). False once the meter was cancelled.
    bool advance()
    {
        ++entered_;
        if (total_ > 20 && entered_ % (total_ / 20) == 0)
            cancelled_ = cancelled_ || Meter_StepPercent(&meter_, entered_, total_, 1) != 0;
        return !cancelled_;
    }

    // One layer; its work ends early when the meter is cancelled.
    void layer(Layer* layer)
    {
        LayerIndex index(w_, tolerance_);
        forEachPin(w_, [&](PlacedComp* comp, Pin* pin) {
            const std::vector<int32_t> aps = cancelled_ ? std::vector<int32_t>{} : pinApertures(comp, pin, layer);
            if (aps.empty())
                return;
            if (index.pinThere(comp, pin, aps)) {
                const GeomPoint at = pinPlace(comp, pin);
                reportLine(kMsgPin, at.x, at.y, layer);
            }
            advance();
        });
        forEachVia(w_, [&](Via* via) {
            const int32_t ap = cancelled_ ? -1 : viaAperture(via, layer);
            if (ap < 0)
                return;
            if (index.viaThere(via, layer)) {
                reportLine(kMsgVia, via->x, via->y, layer);
                dropViaPad(via, layer);
            }
            advance();
        });
        if (!cancelled_)
            result_.removed += removeFlashes(w_, layer, index, &filter_, [this] { return advance(); });
    }

    Workspace* w_;
    int32_t tolerance_;
    DcodeSwitches filter_;
    std::FILE* report_ = nullptr;
    PadRemResult result_;
    MeterPercent meter_;
    int32_t total_ = 0;
    int32_t entered_ = 0;
    bool cancelled_ = false;
};

} // namespace

int PadRem_DropViaPad(Workspace* w, Via* via, const Layer* layer)
{
    Padstack* reduced = via ? withoutPad(w, via->padstack, layer) : nullptr;
    if (!reduced)
        return 0; // a full table: the pad stays rather than the via being lost
    SList* list = via->net ? via->net->vias : Dsn_Of(w)->freeVias;
    if (Pstk_IsEmpty(reduced)) {
        Pstk_DeleteVia(w, list, via);
    } else {
        Via_RecordPadstackUndo(w, via);
        via->padstack = reduced;
    }
    return 1;
}

PadRemResult PadRem_RemoveRedundant(Workspace* w, int32_t tolerance, const char* dcodeFilter, int quiet)
{
    if (!w || !Dsn_Of(w))
        return PadRemResult{};
    RedundantRun run(w, tolerance, dcodeFilter);
    return run.run(quiet);
}

int PadRem_RemoveDuplicateFlashes(Workspace* w, int32_t tolerance, int quiet)
{
    if (!w || !Dsn_Of(w))
        return 0;
    const int32_t reach = tolerance < 0 ? 0 : tolerance;
    int removed = 0;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        LayerIndex index(w, reach);
        removed += removeFlashes(w, l, index, nullptr, [] { return true; });
    }
    if (!quiet)
        showSummary(w, removed, 0);
    return removed;
}

void PadRem_RegisterServices()
{
    Model_Services().removeRedundantPads = [](Workspace* w, int32_t tolerance, const char* filter, int quiet) {
        return PadRem_RemoveRedundant(w, tolerance, filter, quiet).removed;
    };
}
