// The Symbol editor's Add Border and Add Drill, and the Panel editor's Add Step Image and Add
// Symbol with the turn of the floating symbol. Drill hits, step images and placed symbols are one
// undo step each; a symbol's border is not recorded.
#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_tools.h"
#include "edit/add/internal/add_tools_run.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item_extents.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_drill_spec.h"
#include "nc/nc_sym_drill.h"
#include "paneldata/pnl_data.h"
#include "platform/os/svc_table.h"
#include "walk/ext_design.h"

namespace {

constexpr int kMsgPanelSymbols = 337;

constexpr int32_t kOpTurnSymbol = 11081;

void prompt(Workspace* w, int module, int number, int32_t event)
{
    if (!w->command->done && event != kCmdEventSuspend)
        Edit_Services().showPrompt(w, Msg_GetText(module, number));
}

void endCommand(Workspace* w)
{
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Edit_Services().restoreToolBar(w);
    w->command->done = 1;
}

GeomPoint first(const Workspace* w) { return GeomPoint{w->command->point1.x, w->command->point1.y}; }

// Add Border: the edited symbol's extents box from two corners.
void borderCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    const GeomPoint p{x, y};
    WsCommandState& c = *w->command;
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        c.step = 0;
        c.point1 = WsXY{x, y};
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        break;
    case kCmdEventPoint:
        if (c.step == 0) {
            c.point1 = WsXY{x, y};
            c.step = 1;
            Cur_SetRubberBand(w, &p, nullptr, 2);
        } else if (SymbolDef* s = Dsn_Of(w)->editSymbol) {
            s->outline = Geom_MakeBox(first(w), p);
            App_SetModified(w);
            c.step = 0;
            Cur_SetRubberBand(w, nullptr, nullptr, 0);
        }
        break;
    case kCmdEventBack:
        if (c.step == 0) {
            endCommand(w);
        } else {
            Cur_SetRubberBand(w, nullptr, nullptr, 0);
            --c.step;
        }
        break;
    case kCmdEventEnd: endCommand(w); break;
    case kCmdEventResume: {
        const GeomPoint f = first(w);
        Cur_SetRubberBand(w, c.step == 1 ? &f : nullptr, nullptr, c.step == 1 ? 2 : 0);
        break;
    }
    default: break;
    }
    prompt(w, 865, c.step == 1 ? 2 : 1, event);
}

// Add Drill: drill hits into the edited symbol.
void drillCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        w->command->point1 = WsXY{x, y};
        break;
    case kCmdEventPoint:
        if (SymbolDef* s = Dsn_Of(w)->editSymbol) {
            Undo_EndStep(w);
            // The hit carries the drill rules the workspace holds now.
            int32_t words[8] = {};
            DrillSpec_DrillWords(DrillSpec_Of(w), words);
            if (DrillSym_New(w, s, x, y, words))
                App_SetModified(w);
        }
        break;
    case kCmdEventBack:
    case kCmdEventEnd: endCommand(w); break;
    default: break;
    }
    prompt(w, 863, 1, event);
}

// The box an image of the board covers: the border's box, else the extents of every layer.
Box boardBox(Workspace* w)
{
    Box box = kGeomEmptyBox;
    if (!Item_VertexBox(Dsn_Of(w)->border, &box))
        Ext_OfAllLayers(w, &box);
    return box;
}

void imageBand(Workspace* w, const Box& box)
{
    const DesignData* d = Dsn_Of(w);
    const GeomPoint a{box.xmin - d->originX, box.ymin - d->originY}, b{box.xmax - d->originX, box.ymax - d->originY};
    Cur_SetRubberBand(w, &a, &b, 41);
}

void stepImageCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    DesignData* d = Dsn_Of(w);
    switch (event) {
    case kCmdEventStart: {
        w->command->done = 0;
        const Box box = boardBox(w);
        // The first image sets the datum to the board's lower-left corner.
        if (!d->anchorPresent && box.xmin <= box.xmax) {
            d->originX = box.xmin;
            d->originY = box.ymin;
            d->anchorPresent = 1;
        }
        imageBand(w, box);
        break;
    }
    case kCmdEventPoint: {
        PanelContext* panel = Pnl_Create(w);
        Undo_EndStep(w);
        PanelImage* before = panel->images.last;
        if (PanelImage* image = Pnl_AddImage(panel, x, y, 0.0)) {
            Undo_Record(w, kUndoOpInserted, kUndoKindPanelImage, &panel->images, image, before, nullptr);
            Pnl_RefreshImages(panel);
            App_SetModified(w);
            if (panel->firstVent)
                App_Redraw(w); // the vents are computed again
        }
        break;
    }
    case kCmdEventBack:
    case kCmdEventEnd:
        Cur_SetRubberBand(w, nullptr, nullptr, 0);
        w->command->done = 1;
        break;
    case kCmdEventResume: imageBand(w, boardBox(w)); break;
    default: break;
    }
    prompt(w, 871, 1, event);
}

SymbolDef* symbolNamed(Workspace* w, const char* name)
{
    SymbolLib* lib = Dsn_Of(w)->symbolLibs[0];
    for (SymbolDef* s = lib && *name ? lib->first : nullptr; s; s = s->next)
        if (s->name && std::strcmp(s->name, name) == 0)
            return s;
    return nullptr;
}

void placeSymbol(Workspace* w, AddToolsRun* r, GeomPoint p)
{
    Undo_EndStep(w);
    SymbolDef* def = symbolNamed(w, r->symbolName);
    if (!def)
        return;
    if (def->drillFirst && !Layer_FindByType(w->layers, kLayerTypeNc)) {
        if (w->interactive)
            Ui_WarningBox(w, Msg_GetText(kMsgPanelSymbols, 3), Msg_GetText(kMsgPanelSymbols, 2));
        return;
    }
    PanelContext* panel = Pnl_Create(w);
    SymbolInst* before = panel->lastSymbol;
    SymbolInst* inst = Pnl_AddSymbolInst(panel, def, p.x, p.y, r->floatingRotation);
    if (!inst)
        return;
    Undo_Record(w, kUndoOpInserted, kUndoKindSymbolInst, panel, inst, before, nullptr);
    if (def->drillFirst || def->drillSeqFirst) {
        // The drills land on the first NC layer, whose board data picks their tools.
        NcSym_BuildDrills(w, Layer_FindByType(w->layers, kLayerTypeNc), inst);
        NcSym_LinkInstance(w, inst);
    }
    App_SetModified(w);
    if (panel->firstVent)
        App_Redraw(w);
}

void symbolCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    AddToolsRun* r = addtools::runOf(w);
    switch (event) {
    case kCmdEventStart:
        // Without a layer stackup (and the user declining to define one) the command ends here.
        // A played macro goes on: what the user's answer defined was recorded as the layer-set
        // statements that follow this command's start.
        w->command->done = 1;
        if (!Pnl_EnsureSymbolLayers(w) && w->interactive)
            break;
        w->command->done = 0;
        r->floatingRotation = 0;
        // Without a chosen symbol the chooser asks for one (a macro names it by "openlibitem@");
        // without one the command waits for its end.
        if (!symbolNamed(w, r->symbolName) && w->interactive)
            AddSym_ChooseSymbol(w);
        break;
    case kCmdEventPoint: placeSymbol(w, r, GeomPoint{x, y}); break;
    case kCmdEventBack:
    case kCmdEventEnd:
        endCommand(w);
        r->floatingRotation = 0;
        break;
    default: break;
    }
    prompt(w, 337, 1, event);
}

uint8_t turnSymbol(Workspace* w, const CmdOpCall&)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r || w->command->commandId != 265)
        return 0;
    r->floatingRotation += w->settings->viewRotation;
    return 1;
}

} // namespace

int AddSym_SetSymbolName(Workspace* w, const char* name)
{
    AddToolsRun* r = addtools::runOf(w);
    if (!r)
        return 0;
    std::snprintf(r->symbolName, sizeof r->symbolName, "%s", name ? name : "");
    return 1;
}

int AddSym_OpenSymbol(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    const int index = w && (w->symbolLibraryIndex == 1) ? 1 : 0;
    SymbolDef* found = d && name ? Sym_Find(d->symbolLibs[index], name) : nullptr;
    if (!found)
        return 0;
    if (index != 0 && !Sym_Find(d->symbolLibs[0], name))
        if (SymbolDef* copy = Sym_Add(d->symbolLibs[0], name))
            Sym_Copy(w, found, copy);
    return AddSym_SetSymbolName(w, name);
}

double AddSym_FloatingRotation(Workspace* w)
{
    AddToolsRun* r = addtools::runOf(w);
    return r ? r->floatingRotation : 0;
}

void AddSym_RegisterCommands()
{
    Cmd_RegisterInteractive(231, borderCommand);
    Cmd_RegisterInteractive(230, drillCommand);
    Cmd_RegisterInteractive(266, stepImageCommand);
    Cmd_RegisterInteractive(265, symbolCommand);
    Cmd_RegisterOp(kOpTurnSymbol, turnSymbol);
}
