// The printing operations a macro replays: the plot device's settings, the current plot settings
// and the layers and composites of the macro plot list, and the five printing forms.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_module.h"

namespace {

// The operand may be null; an empty string lets the handlers compare and parse it without a check
// of their own.
const char* textOf(const CmdOpCall& c) { return c.text ? c.text : ""; }
// Anything but "on" in any letter case, a missing operand included, counts as off.
bool isOn(const CmdOpCall& c) { return strcasecmp(textOf(c), "on") == 0; }

uint8_t setPlotter(Workspace* w, const CmdOpCall& c)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return 0;
    // Another device's port would follow the name otherwise: the new device's own listed port applies.
    if (std::strcmp(d->record.device, textOf(c)) != 0)
        d->record.port[0] = '\0';
    // A name longer than the field is cut to fit and still terminated. An empty name is stored
    // too, and Prt_DevicePage then reports the device as not available.
    std::snprintf(d->record.device, sizeof d->record.device, "%s", textOf(c));
    return 1;
}

// Parks the value without touching the device's block. Prt_ApplyPending is called later, when the
// page or the paper text is worked out.
uint8_t setPending(Workspace* w, const CmdOpCall& c)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return 0;
    // 10336 is the remaining case and has no test of its own, so any further op registered for
    // this handler would land in the paper bin.
    int32_t* field = c.op == 10334 ? &d->pendingOrientation : c.op == 10335 ? &d->pendingPaperSize : &d->pendingPaperBin;
    *field = c.a[0];
    return 1;
}

uint8_t setHeader(Workspace* w, const CmdOpCall& c)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return 0;
    // Header and all-black default in opposite directions: here everything except "Off" switches
    // on, while setAllBlack needs an explicit "Yes".
    d->header = strcasecmp(textOf(c), "Off") == 0 ? 0 : 1;
    return 1;
}

uint8_t setAllBlack(Workspace* w, const CmdOpCall& c)
{
    PrtDevice* d = Prt_PlotDevice(w);
    if (!d)
        return 0;
    d->allBlack = strcasecmp(textOf(c), "Yes") == 0 ? 1 : 0;
    // Passed on at once, since Prt_RunPlot calls the counterpart Prt_ReadBlackOutput before it
    // prints.
    Prt_WriteBlackOutput(w);
    return 1;
}

// Changes the current settings and no entry. applySettings copies them when a layer or composite
// is added, so a macro must give its settings before the plot op they are meant for; entries
// already in the list keep their old values.
uint8_t layerSetting(Workspace* w, const CmdOpCall& c)
{
    PrtState* s = Prt_State(w);
    if (!s)
        return 0;
    PrtPlotSettings& p = s->current;
    switch (c.op) {
    case 10337:
        if (strcasecmp(textOf(c), "fit") == 0) {
            p.scaleMode = 1;
        } else {
            p.scaleMode = 2;
            // atof yields 0 for text that is no number, so "abc", "0" and "-2" all end as scale
            // 1.0, while "0.5" stays 0.5.
            const double v = std::atof(textOf(c));
            p.scale = v > 0.0 ? v : 1.0;
        }
        break;
    case 10338:
        // All-black output puts both pens at index 0 and ignores the operands.
        if (s->plot.allBlack) {
            p.drawsPen = p.flashesPen = 0;
            break;
        }
        // Operands count pens from 1, the fields from 0: 16 is stored as 15. A value outside 1 to
        // 16, such as 0, leaves the previous pen in place.
        if (c.a[0] >= 1 && c.a[0] <= 16)
            p.drawsPen = c.a[0] - 1;
        if (c.a[1] >= 1 && c.a[1] <= 16)
            p.flashesPen = c.a[1] - 1;
        break;
    case 10339:
        // These switches store 1 for on and 2 for off, not 1 and 0, so a plain truth test on them
        // would not work.
        p.rotate = isOn(c) ? 1 : 2;
        break;
    case 10906:
        p.mirror = isOn(c) ? 1 : 2;
        break;
    case 10606:
        p.align = isOn(c) ? 1 : 2;
        break;
    case 10340:
        p.offsetMode = 1;
        p.align = 1;
        break;
    case 10341:
        // align is not touched here, so it keeps what 10340 or 10606 last set.
        p.offsetMode = 2;
        p.offsetX = c.a[0];
        p.offsetY = c.a[1];
        break;
    default:
        return 0;
    }
    return 1;
}

void applySettings(PrtState* s, int32_t key);

// The layer's entry in the macro plot list, with the current plot settings.
void addEntryOf(Workspace* w, PrtState* s, Layer* l)
{
    // The box starts empty and is grown by the layer's extents; its size is what the entry
    // records.
    Box b = Prt_EmptyBox();
    Prt_AddLayerExtents(w, &b, l->number);
    int32_t width = 0, height = 0;
    Prt_BoxSize(b, &width, &height);
    if (Prt_AddEntry(&s->macroList, l->number, Layer_GetName(l), 1, width, height, width, height))
        applySettings(s, l->number);
}

// Copies by value, which detaches the entry from later setting ops. The names differ across the
// copy: offsetMode goes to centre and scaleMode to fit.
void applySettings(PrtState* s, int32_t key)
{
    PlotEntry* e = Prt_FindEntry(&s->macroList, key);
    if (!e)
        return;
    const PrtPlotSettings& p = s->current;
    e->centre = p.offsetMode;
    e->align = p.align;
    e->rotate = p.rotate;
    e->mirror = p.mirror;
    e->fit = p.scaleMode;
    e->scale = p.scale;
    e->offsetX = p.offsetX;
    e->offsetY = p.offsetY;
    e->drawsPen = p.drawsPen;
    e->flashesPen = p.flashesPen;
}

// The quiet variant for "all": unused layers are passed over without the message plotLayer gives
// for a layer named by number.
void addLayer(Workspace* w, PrtState* s, Layer* l)
{
    if (!l || Layer_IsUnused(w, l))
        return;
    addEntryOf(w, s, l);
}

// A whole number and nothing else but blanks around it.
bool wholeNumber(const char* text, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 10);
    // strtol would accept a sign, so the first character after the blanks must be a digit: " 12 "
    // gives 12, while "-3", "+3" and "" are refused.
    if (end == text || !std::isdigit(static_cast<unsigned char>(*(text + std::strspn(text, " \t")))))
        return false;
    // Text left after the number, as in "12a", refuses the whole operand.
    return end[std::strspn(end, " \t")] == '\0';
}

uint8_t plotLayer(Workspace* w, const CmdOpCall& c)
{
    PrtState* s = Prt_State(w);
    LayerList* list = Layer_CurrentList(w);
    if (!s || !list)
        return 0;
    if (strcasecmp(textOf(c), "all") == 0) {
        for (Layer* l = list->head; l; l = l->next)
            addLayer(w, s, l);
        // Succeeds even if no layer qualified; Prt_RunPlot reports the empty list when the form is
        // printed.
        return 1;
    }
    // A layer that is not there or holds nothing would print a blank page: it is refused.
    long number = 0;
    // wholeNumber lets no negative through, so the upper bound is enough before the cast to
    // int32_t.
    if (!wholeNumber(textOf(c), &number) || number > INT32_MAX) {
        Msg_ReportMessage(kSevError, kMsgPlot, 10, textOf(c));
        return 0;
    }
    Layer* l = Layer_Find(list, int32_t(number));
    if (!l || Layer_IsUnused(w, l)) {
        Msg_ReportMessage(kSevError, kMsgPlot, 11, int(number));
        return 0;
    }
    addEntryOf(w, s, l);
    return 1;
}

void addComposite(Workspace* w, PrtState* s, Composite* c)
{
    if (!c || !Cmpst_IsUsed(c))
        return;
    Box b{};
    Prt_DesignExtents(w, &b);
    int32_t width = 0, height = 0;
    Prt_BoxSize(b, &width, &height);
    // Composites get negative keys to stay apart from layer numbers in the same list: composite 0
    // becomes -1, composite 3 becomes -4.
    const int32_t key = -1 - c->number;
    if (Prt_AddEntry(&s->macroList, key, c->name, 1, width, height, width, height))
        applySettings(s, key);
}

uint8_t plotComposite(Workspace* w, const CmdOpCall& c)
{
    PrtState* s = Prt_State(w);
    if (!s || !w->design || !w->design->composites)
        return 0;
    if (strcasecmp(textOf(c), "all") == 0) {
        for (Composite* k = w->design->composites->first; k; k = k->next)
            addComposite(w, s, k);
    } else if (std::isdigit(static_cast<unsigned char>(textOf(c)[0]))) {
        // An unused composite adds no entry and gives no message here; the op still returns 1.
        addComposite(w, s, Cmpst_GetOrCreate(w->design->composites, int32_t(std::atol(textOf(c)))));
    }
    return 1;
}

uint8_t printForm(Workspace* w, const CmdOpCall& c)
{
    // Op 10346 has no case below and prints with this initial value.
    PrtForm form = kPrtSameSheet;
    switch (c.op) {
    case 10344:
        form = kPrtTiled;
        break;
    case 10345:
        form = kPrtSeparateSheets;
        break;
    case 10348:
        form = kPrtMultipleSeparate;
        break;
    case 10349:
        form = kPrtMultipleSame;
        break;
    default:
        break;
    }
    return uint8_t(Prt_RunPlot(w, form, c.text));
}

} // namespace

// Several ops share a handler that tells them apart by c.op, so these lists and the branches in
// the handlers must change together. An op added to the list of layerSetting without a case fails
// with 0, but one added for printForm prints on the same sheet.
void Prt_RegisterOps()
{
    Cmd_RegisterOp(10333, setPlotter);
    for (int32_t op : {10334, 10335, 10336})
        Cmd_RegisterOp(op, setPending);
    Cmd_RegisterOp(10347, setHeader);
    Cmd_RegisterOp(10605, setAllBlack);
    for (int32_t op : {10337, 10338, 10339, 10340, 10341, 10606, 10906})
        Cmd_RegisterOp(op, layerSetting);
    Cmd_RegisterOp(10342, plotLayer);
    Cmd_RegisterOp(10343, plotComposite);
    for (int32_t op : {10344, 10345, 10346, 10348, 10349})
        Cmd_RegisterOp(op, printForm);
}
