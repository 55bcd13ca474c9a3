// The nominal editing view and what the vertex editing commands share: their state, start and
// end, pick filters and messages.

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/snap_obj.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "journal/undo_journal.h"
#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_edit.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_vertex_mode.h"

namespace {

constexpr int kMsgNcElements = 735;

constexpr const char* kWarningKey = "NC_Edit_Compensation_Warning";

// Stops at the first element of any layer whose compensation side is not 0.
bool anyCompensated(Workspace* w)
{
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        for (const NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            if (e->values.compSide != 0)
                return true;
    return false;
}

// Runs in two ways: as the slot's free callback and directly from endMode. It gets only the
// record, so m->waiting serves both as the sign that an undo tag is open and as the workspace to
// pop it from.
void freeMode(void* running)
{
    auto* m = static_cast<ncvtx::VertexMode*>(running);
    Filt_Free(nullptr, m->vertexFilter);
    Filt_Free(nullptr, m->pathFilter);
    if (m->waiting)
        Undo_PopTag(m->waiting);
    delete m;
}

void setUpVertexFilter(Workspace* w, PickFilter* f)
{
    Filt_SetAllKinds(w, f, 0);
    for (int k : {56, 57, 58, 60, 61})
        Filt_SetKind(w, f, k, 1);
}

void setUpPathFilter(Workspace* w, PickFilter* f)
{
    Filt_SetAllKinds(w, f, 0);
    Filt_SetKind(w, f, 45, 1);
    for (int k = 47; k <= 55; ++k)
        Filt_SetKind(w, f, k, 0);
}

void layersAndTools(Workspace* w, PickFilter* f)
{
    if (!f)
        return;
    // A non-zero result from reading the tool text falls back to accepting every tool reference.
    if (Filt_SetToolRefsFromText(w, f, Edit_ToolRefText(w)) != 0)
        Filt_SetAllToolRefs(w, f, 1);
    Filt_SetAllTabIds(w, f, 1);
    Filt_OnlyNcLayers(w, f);
    Filt_ResetIterator(w, f);
}

} // namespace

// The view command sets viewWithComp to the reverse of the workspace switch, so the note can
// appear only while output lists are drawn, and not during a macro.
void NcTools_CompensationWarning(Workspace* w, const char* title)
{
    NcState* s = Nc_State(w);
    if (ncvtx::macroPlays(w) || !s || !s->viewWithComp)
        return;
    Ui_NoteBoxUnlessOff(w, kWarningKey, Msg_GetText(kMsgNcElements, 23), title);
}

// Does nothing when the view is already nominal, so the note and the redraw come once per entry.
void NcTools_EnterNominalView(Workspace* w, const char* title)
{
    NcState* s = Nc_State(w);
    if (!s || s->viewNominal)
        return;
    if (anyCompensated(w))
        NcTools_CompensationWarning(w, title);
    s->viewNominal = 1;
    App_Redraw(w);
}

void NcTools_LeaveNominalView(Workspace* w)
{
    NcState* s = Nc_State(w);
    if (!s || !s->viewNominal)
        return;
    s->viewNominal = 0;
    // Stale elements are regenerated after the flag is cleared and before the redraw, so the
    // screen shows the geometry that results from the edits.
    NcEd_RegenerateStale(w);
    App_Redraw(w);
}

namespace ncvtx {

bool macroPlays(Workspace* w) { return w->command && w->command->busy; }
const char* text(int number) { return Msg_GetText(kMsgVertex, number); }

void warn(Workspace* w, int number, int title)
{
    if (!macroPlays(w))
        Ui_WarningBox(w, text(number), text(title));
}

void prompt(Workspace* w, int number) { Edit_Services().showPrompt(w, text(number)); }

// The first two misses are silent, the third warns and sets the count back to 0, so the next
// warning comes at the sixth. During a macro the count still runs but warn shows nothing.
void countMiss(Workspace* w, VertexMode* m, int number, int title)
{
    if (++m->misses < 3)
        return;
    m->misses = 0;
    warn(w, number, title);
}

// Pushes at most one undo tag: while m->waiting is set, further calls do nothing. closeWait or
// freeMode pops it.
void openWait(Workspace* w, VertexMode* m)
{
    if (!m->waiting) {
        Undo_PushTag(w, 0);
        m->waiting = w;
    }
}

void closeWait(VertexMode* m)
{
    if (m->waiting) {
        Undo_PopTag(m->waiting);
        // Cleared so that a later closeWait or freeMode does not pop the same tag twice.
        m->waiting = nullptr;
    }
}

void draw(Workspace* w, const Layer* layer, const NcElement* e, int mode)
{
    if (layer && e)
        Disp_DrawNcElement(w, layer, e, mode);
}

void regenerateAndDraw(Workspace* w, Layer* layer, NcElement* e)
{
    NcEd_RegenerateElement(w, layer, e);
    draw(w, layer, e, kModeDraw);
}

// The running command's state lives in the NC tools' slot (kept over a reset of the NC state);
// the workspace frees it when it goes first.
constexpr WsSlot kWsSlotVertexEdit{"NC vertex editing"};

VertexMode* modeOf(Workspace* w) { return Nc_State(w) ? WsRecordIfMade<VertexMode>(w, kWsSlotVertexEdit) : nullptr; }

// Makes only the record; filters, nominal view and snap are set up by startMode, and endMode takes
// it all down again.
VertexMode* newMode(Workspace* w, int32_t command)
{
    if (!Nc_State(w))
        return nullptr;
    auto* m = new VertexMode;
    m->command = command;
    Core_SetRecord(w, kWsSlotVertexEdit, m, freeMode); // frees the one before
    return m;
}

// Commands without a vertex filter can call this too, since layersAndTools skips a null filter.
void refreshFilters(Workspace* w, VertexMode* m)
{
    layersAndTools(w, m->vertexFilter);
    layersAndTools(w, m->pathFilter);
}

bool startMode(Workspace* w, VertexMode* m, const char* title, bool vertexFilter)
{
    m->pathFilter = Filt_New(w);
    m->vertexFilter = vertexFilter ? Filt_New(w) : nullptr;
    if (!m->pathFilter || (vertexFilter && !m->vertexFilter)) {
        // endMode deletes m, so after a false result the caller must not touch it.
        endMode(w, m);
        return false;
    }
    setUpPathFilter(w, m->pathFilter);
    if (m->vertexFilter)
        setUpVertexFilter(w, m->vertexFilter);
    refreshFilters(w, m);
    NcTools_EnterNominalView(w, title);
    // The user's snap setting is read before it is forced on, for endMode to put back.
    m->savedSnap = Snap_IsObjectSnapOn(w);
    Snap_SetObjectSnap(w, 1);
    return true;
}

void endMode(Workspace* w, VertexMode* m)
{
    NcState* s = Nc_State(w);
    NcTools_LeaveNominalView(w);
    if (m->command == 1253 || m->command == 1254)
        Nc_EnsureToolSuits(w, s, 1);
    Snap_SetObjectSnap(w, m->savedSnap);
    Cur_SetRubberBand(w, nullptr, nullptr, 0);
    Cur_SetCallback(w, nullptr, nullptr);
    Edit_Services().restoreToolBar(w);
    // The record leaves the slot before it is deleted; otherwise the slot would keep a pointer to
    // freed memory.
    Core_TakeRecord(w, kWsSlotVertexEdit);
    freeMode(m);
    if (w->command)
        w->command->done = 1;
}

} // namespace ncvtx
