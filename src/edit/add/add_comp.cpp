// Choosing the part to place (operation 10049, the design's copy of a library part) and the
// one-part flow of command 227: one part per names dialog, created with undo by operation 10124.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "edit/add/add_frame.h"
#include "edit/edit_services.h"
#include "edit/add/add_part.h"
#include "edit/add/add_tools.h"
#include "edit/add/internal/add_part.h"
#include "edit/add/internal/add_run.h"
#include "journal/undo_journal.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "platform/os/svc_table.h"

using namespace add;

namespace {

constexpr int kMsgPlace = 306;

PartLib* currentLibrary(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    const int i = w->partLibraryIndex;
    return d && i >= 0 && i < kDsnLibraries ? d->partLibs[i] : nullptr;
}

// The library part copied into a new design part, without undo: its contents (outline and NC
// data too), and the fields a copy leaves to the destination (TYPE, height, insert text).
void copyPart(Workspace* w, const PartDef* from, PartDef* to)
{
    Part_Copy(w, from, to);
    to->type = from->type;
    to->hasHeight = from->hasHeight;
    to->height = from->height;
    std::snprintf(to->insertText, sizeof to->insertText, "%s", from->insertText);
}

bool blank(const char* s)
{
    for (; s && *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s)))
            return false;
    return true;
}

// The ghost shown again after its names changed: erased when dropped, redrawn highlighted.
void renameGhost(Workspace* w)
{
    AddRun* r = runOf(w);
    if (!r->ghost)
        return;
    if (r->dropped)
        Disp_DrawComponentEntry(w, r->ghost, 6);
    AddPart_SetTexts(r->ghost, r->refdes, r->devname);
    Disp_DrawComponentEntry(w, r->ghost, 4);
}

// Operation 10049: item type 2, the named part of the current library becomes the current part;
// type 1, the named custom aperture definition the chosen one; type 3, the named symbol becomes
// Add Symbol's. The library editors open the item for editing.
uint8_t openLibItem(Workspace* w, const CmdOpCall& call)
{
    const int editor = w->editorMode;
    if (editor == kEditorPart || editor == kEditorCustomAperture || editor == kEditorSymbol)
        return Edit_Services().openEditorItem(w, call.a[0], call.text) ? 1 : 0;
    if (call.a[0] == 3)
        return AddSym_OpenSymbol(w, call.text) ? 1 : 0;
    if (call.a[0] == 1) {
        // The chosen custom aperture is kept by name: a definition deleted later leaves nothing
        // dangling.
        DesignData* d = Dsn_Of(w);
        const int i = w->capLibraryIndex;
        const CapDefList* caps = d && i >= 0 && i < kDsnLibraries ? d->capLibs[i] : nullptr;
        const CapDef* def = call.text ? Obj_FindCapDef(caps, call.text) : nullptr;
        if (!def)
            return 0;
        Str_CopyN(runOf(w)->chosenCap, def->name, sizeof runOf(w)->chosenCap);
        return 1;
    }
    if (call.a[0] != 2)
        return 0;
    PartDef* part = call.text ? Part_Find(currentLibrary(w), call.text) : nullptr;
    runOf(w)->currentPart = part;
    return part ? 1 : 0;
}

uint8_t startGhost(Workspace* w, const CmdOpCall&)
{
    AddRun* r = runOf(w);
    PartDef* part = r->currentPart ? AddPart_DesignPart(w, r->currentPart->name) : nullptr;
    if (!part) {
        w->command->done = 1;
        return 0;
    }
    r->currentPart = part;
    const GeomPoint first = firstPoint(w);
    Cur_SetRubberBand(w, &first, nullptr, 17);
    if (r->ghost)
        Comp_Destroy(w, r->ghost);
    const WsEditState& e = w->view->editState;
    r->ghost = Comp_New(w, part, w->view->cursorX, w->view->cursorY, e.angle, e.mirror, part->pins, part->graphics);
    w->view->editState.centreX = part->anchorX;
    w->view->editState.centreY = part->anchorY;
    return 1;
}

uint8_t setDevname(Workspace* w, const CmdOpCall& call)
{
    char name[32];
    std::snprintf(name, sizeof name, "%s", call.text && !blank(call.text) ? call.text : "");
    for (char* p = name; *p; ++p)
        if (std::isspace(static_cast<unsigned char>(*p)))
            *p = '_';
    std::snprintf(runOf(w)->devname, sizeof runOf(w)->devname, "%s", name);
    renameGhost(w);
    return 1;
}

uint8_t setRefdes(Workspace* w, const CmdOpCall& call)
{
    if (AddPart_RefdesTaken(w, call.text))
        return 0;
    std::snprintf(runOf(w)->refdes, sizeof runOf(w)->refdes, "%s", call.text ? call.text : "");
    renameGhost(w);
    return 1;
}

// The component with undo at the command's first point, turned and mirrored as the ghost.
uint8_t commitAtPoint(Workspace* w, const CmdOpCall&)
{
    AddRun* r = runOf(w);
    App_SetModified(w);
    if (AddPart_RefdesTaken(w, r->refdes) || !r->currentPart)
        return 0;
    Undo_EndStep(w);
    const GeomPoint at = firstPoint(w);
    const WsEditState& e = w->view->editState;
    const double angle = r->ghost ? Comp_GetRotation(r->ghost) : e.angle;
    const int32_t mirror = r->ghost ? Comp_GetMirror(r->ghost) : e.mirror;
    PartDef* part = r->currentPart;
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, at.x, at.y, angle, mirror, part->pins, part->graphics);
    if (!c)
        return 0;
    AddPart_ConnectPins(w, c, r->refdes, r->devname, 0);
    Disp_DrawComponentEntry(w, c, 0);
    return 1;
}

uint8_t cancel(Workspace* w, const CmdOpCall&)
{
    AddPart_End(w);
    return 1;
}

} // namespace

PartDef* AddPart_DesignPart(Workspace* w, const char* name)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !name)
        return nullptr;
    if (PartDef* part = Part_Find(d->partLibs[0], name))
        return part;
    const PartDef* source = Part_Find(currentLibrary(w), name);
    if (!source)
        return nullptr;
    PartDef* part = Part_Add(d->partLibs[0], name);
    copyPart(w, source, part);
    return part;
}

void AddComp_Command(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    if (!w || !w->command || !w->view)
        return;
    Cur_Hide(w);
    AddRun* r = runOf(w);
    const GeomPoint p{x, y};
    switch (event) {
    case kCmdEventStart:
        w->command->done = 0;
        setFirst(w, p);
        w->view->editState.mirrorAxis = 2;
        if (macroPlays(w))
            break;
        if (!Dsn_Of(w) || !Dsn_Of(w)->nets.head) {
            Ui_Warn(w, Msg_GetText(kMsgPlace, 7), Msg_GetText(kMsgPlace, 8));
            w->command->done = 1;
            break;
        }
        r->libItemKind = 1;
        if (AddPart_LibraryDialog(w))
            Cmd_RunOp(w, kOpAddCompStart, 0, 0, 0, 0, 0, nullptr);
        else
            w->command->done = 1;
        break;
    case kCmdEventPoint:
        setFirst(w, p);
        if (!macroPlays(w))
            AddComp_NamesDialog(w);
        break;
    case kCmdEventEnd:
    case kCmdEventBack: AddPart_End(w); break;
    case kCmdEventSuspend: Cur_SetRubberBand(w, nullptr, nullptr, 0); break;
    case kCmdEventResume: Cur_SetRubberBand(w, &p, nullptr, 17); break;
    default: break;
    }
    if (!w->command->done && event != kCmdEventSuspend)
        showPromptText(w, Msg_GetText(kMsgPlace, 13));
    Cur_Show(w);
}

void AddComp_RegisterOps()
{
    Cmd_RegisterOp(kOpOpenLibItem, openLibItem);
    Cmd_RegisterOp(kOpAddCompStart, startGhost);
    Cmd_RegisterOp(kOpAddCompDevname, setDevname);
    Cmd_RegisterOp(kOpAddCompRefdes, setRefdes);
    Cmd_RegisterOp(kOpAddCompOk, commitAtPoint);
    Cmd_RegisterOp(kOpAddCompCancel, cancel);
}
