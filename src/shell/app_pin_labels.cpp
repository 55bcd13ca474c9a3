// The pin-label list of Build Part and Quick Part.
#include "shell/app_pin_labels.h"

#include <new>

#include "shell/app_services.h"
#include "shell/internal/app_shell_state.h"
#include "core/str_text.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "display/disp_cursor.h"
#include "display/disp_entries.h"
#include "display/disp_sel.h"
#include "model/geom_types.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"

namespace {

// Keeps a per-workspace list of texts attached to vias and nodes, draws them, and turns the list
// into the pins of a new part. PinLbl_Set adds or renames an entry, and the other functions walk
// the list from PinLbl_First in the order of adding, which is also the order in which pins are
// made. The list owns its labels but not the vias and nodes they point to, so those must outlive
// the labels: drawing and pin making read positions through the pointers.
constexpr int kPinKindPad = 1;       // a single pad aperture
constexpr int kPinKindPadstack = 2;  // its own padstack record
constexpr int32_t kLayerTypeSmd = 3; // the layer type the Quick Part check asks about
constexpr int kLabelDrawMode = 2;


// The labels of Build Part and Quick Part are the workspace's (its shell record).
app_shell::PinLabels& labelsOf(Workspace* w) { return app_shell::Of(w).pinLabels; }

// The lookup for readers: it can give null when there is no shell record, which callers turn into
// an empty list or a 0.
const app_shell::PinLabels* keptLabels(const Workspace* w)
{
    const ShellState* s = app_shell::Find(w);
    return s ? &s->pinLabels : nullptr;
}

// Deletes from the tail back, reading each previous link before its label goes. Both ends finish
// as null, so the list can be filled or freed again; the shown flag is untouched.
void freeLabels(app_shell::PinLabels& list)
{
    while (list.last) {
        PinLabel* previous = list.last->previous;
        delete list.last;
        list.last = previous;
    }
    list.first = nullptr;
}

// A via is matched by its object address and any other kind by its node address, so the pointer
// that does not apply may differ without making a new entry.
bool sameThing(const PinLabel* label, int32_t kind, const void* object, const NetNode* node)
{
    if (kind == kPinLblVia)
        return label->kind == kPinLblVia && label->object == object;
    return label->kind == kind && label->node == node;
}

GeomPoint positionOf(const PinLabel* label)
{
    if (label->kind == kPinLblVia)
        return Pstk_GetLocation(label->object);
    return label->node ? GeomPoint {label->node->x, label->node->y} : GeomPoint {0, 0};
}

} // namespace

// Labels go with the record that holds them, even if PinLbl_FreeAll was not called.
app_shell::PinLabels::~PinLabels() { freeLabels(*this); }

// Returns 1 for both a new label and a replaced text, and 0 without a workspace or memory.
// Labelling the same via "1" and then "2" leaves one entry reading "2", still in its first place.
// Null text is stored as empty.
int PinLbl_Set(Workspace* w, int32_t kind, void* object, NetNode* node, const char* text)
{
    if (!w)
        return 0;
    app_shell::PinLabels& list = labelsOf(w);
    for (PinLabel* label = list.first; label; label = label->next) {
        if (sameThing(label, kind, object, node)) {
            Str_CopyN(label->text, text ? text : "", kPinLblTextSize);
            return 1;
        }
    }
    auto* label = new (std::nothrow) PinLabel {};
    if (!label)
        return 0;
    Str_CopyN(label->text, text ? text : "", kPinLblTextSize);
    label->kind = kind;
    label->object = object;
    label->node = node;
    // The new label takes the old tail as its previous, then is hooked in behind it, or as first
    // in an empty list. The tail moves last, because both steps need its old value.
    label->previous = list.last;
    (list.last ? list.last->next : list.first) = label;
    list.last = label;
    return 1;
}

PinLabel* PinLbl_Find(const Workspace* w, int32_t kind, const void* object, const NetNode* node)
{
    // Kinds other than via and node find nothing, even if PinLbl_Set stored one.
    if (kind != kPinLblVia && kind != kPinLblNode)
        return nullptr;
    for (PinLabel* label = PinLbl_First(w); label; label = label->next) {
        if (sameThing(label, kind, object, node))
            return label;
    }
    return nullptr;
}

PinLabel* PinLbl_First(const Workspace* w)
{
    const app_shell::PinLabels* list = keptLabels(w);
    return list ? list->first : nullptr;
}

void PinLbl_FreeAll(Workspace* w)
{
    if (ShellState* s = app_shell::Find(w))
        freeLabels(s->pinLabels);
}

int PinLbl_Count(const Workspace* w)
{
    int count = 0;
    for (const PinLabel* label = PinLbl_First(w); label; label = label->next)
        ++count;
    return count;
}

int PinLbl_AllOnLayerType3(const Workspace* w)
{
    // An empty list answers 0; without this test the loop would find no objection and return 1.
    if (!PinLbl_First(w))
        return 0;
    for (const PinLabel* label = PinLbl_First(w); label; label = label->next) {
        // A single via label is enough to make the answer 0, whatever its layers.
        if (label->kind != kPinLblNode || !label->node || Layer_GetType(label->node->layer) != kLayerTypeSmd)
            return 0;
    }
    return 1;
}

void PinLbl_ShowOn(Workspace* w)
{
    if (w)
        labelsOf(w).shown = 1;
}

// With no shell record there is nothing to clear, and PinLbl_IsShown reports 0 anyway.
void PinLbl_ShowOff(Workspace* w)
{
    if (ShellState* s = app_shell::Find(w))
        s->pinLabels.shown = 0;
}

int PinLbl_IsShown(const Workspace* w)
{
    const app_shell::PinLabels* list = keptLabels(w);
    return list ? list->shown : 0;
}

// The text needs a stored label and the workspace settings, but the via or node itself is drawn
// without them, so an unlabelled one still appears.
void PinLbl_Draw(Workspace* w, int32_t kind, void* object, NetNode* node)
{
    const PinLabel* label = PinLbl_Find(w, kind, object, node);
    GeomPoint at = kind == kPinLblVia ? Pstk_GetLocation(object) : node ? GeomPoint {node->x, node->y} : GeomPoint {0, 0};
    if (label && w && w->settings)
        Disp_DrawTextAt(w, label->text, at, &w->settings->textStyle, kLabelDrawMode);
    if (kind == kPinLblVia) {
        if (const auto* via = static_cast<const Via*>(object))
            Disp_DrawPadstackEntry(w, at.x, at.y, via->padstack, 0, kLabelDrawMode);
    } else if (node)
        Disp_DrawNode(w, node, kLabelDrawMode);
}

// Does not consult the shown flag; a caller that wants it respected has to ask PinLbl_IsShown
// first.
void PinLbl_DrawAll(Workspace* w)
{
    for (PinLabel* label = PinLbl_First(w); label; label = label->next)
        PinLbl_Draw(w, label->kind, label->object, label->node);
}

int PinLbl_MakePins(Workspace* w, PartDef* part, GeomPoint* origin, int originGiven)
{
    if (!part || !origin)
        return 0;
    PinLabel* first = PinLbl_First(w);
    if (!originGiven) {
        if (!first)
            return 0;
        *origin = Pstk_GetLocation(first->object);
    }
    int made = 0;
    for (const PinLabel* label = first; label; label = label->next) {
        GeomPoint at = positionOf(label);
        // Pin positions are relative to the origin: with the origin at (100, 50), a label at (130,
        // 40) makes a pin at (30, -10).
        int32_t x = at.x - origin->x;
        int32_t y = at.y - origin->y;
        Pin* pin = nullptr;
        if (label->kind == kPinLblVia) {
            const auto* via = static_cast<const Via*>(label->object);
            pin = Pin_Create(w, Part_Pins(part), via ? via->padstack : nullptr, x, y, kPinKindPadstack, -1, 0, label->text);
        } else {
            // A node on a layer of type 0 gives side 0 and any other type side 1. A label without
            // a node gets side 0 and aperture -1.
            int side = label->node && Layer_GetType(label->node->layer) != 0 ? 1 : 0;
            int32_t aperture = label->node ? label->node->aperture : -1;
            pin = Pin_Create(w, Part_Pins(part), nullptr, x, y, kPinKindPad, aperture, side, label->text);
        }
        // A pin that could not be made is left out of the count and the loop goes on, so a result
        // below PinLbl_Count means the part is incomplete.
        made += pin ? 1 : 0;
    }
    return made;
}

