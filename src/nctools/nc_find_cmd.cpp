// Info > Find > Tool (1225) and Find > Tabs (1224): the NC data of the current tool, or the tabs of
// the current mill tab definition, selected on the shown layers and the view fitted to them. The
// tool bar stays, so choosing another tool or tab (which suspends and resumes the command) searches
// again. Between suspend and resume the command block keeps the table and tool numbers (point1)
// or the tab number (point1.x) the search was made for.
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/edit_services.h"
#include "model/geom_box.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_points.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_state.h"
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/internal/nct_dialog.h"
#include "nctools/internal/nct_register.h"
#include "nctools/nc_tools.h"
#include "nctools/nc_tools_services.h"
#include "nctools/nc_util.h"

namespace {

// Searches the shown layers for a tool or a mill tab and makes what it finds the current
// selection. The two command handlers search at the start, and on resume only when the current
// numbers differ from those saved at suspension. NcTools_FindTool and NcTools_FindTabs walk the
// layers, elements and points and hand the matches to a Found, which selects them, adds up their
// extents and then fits the view once. A new search drops the selection of the last one, and
// endFind drops it when the command ends.
constexpr int32_t kCmdFindTabs = 1224;
constexpr int32_t kCmdFindTool = 1225;
constexpr int kMsgFind = 768;

struct Found {
    Workspace* w;
    SelList* list;
    // Starts empty so that the first union gives just the first item's extents.
    Box box = kGeomEmptyBox;
    int count = 0;

    void element(Layer* layer, NcElement* e)
    {
        Box b = kGeomEmptyBox;
        Nc_GetElementExtents(&b, w, layer, e, 0);
        add(SelList_NewItem(kSelNcElement, layer, e, nullptr, nullptr), b);
    }
    void point(Layer* layer, NcElement* e, NcPoint* p)
    {
        Box b = kGeomEmptyBox;
        // A point has no size of its own, so its extents are worked out with the size of its
        // element's tool on that layer.
        Nc_GetPointExtents(&b, w, p, e, Nc_GetLayerToolSize(layer, e->tool));
        add(SelList_NewItem(kSelNcPoint, layer, e, p, nullptr), b);
    }
    void add(SelItem* item, const Box& b)
    {
        // Without an item nothing is counted and the box does not grow, so count and box keep
        // matching the list.
        if (!item)
            return;
        // Marked lit before the fit, because a repaint made by the fit draws the items as they are
        // marked.
        NcTools_SetItemLit(item, 1);
        SelList_Append(list, item);
        Geom_BoxUnion(&box, &b);
        ++count;
    }
    // The view fitted to what was found; the selection drawn lit unless the fit repainted (the
    // repaint draws it lit already) or `always`.
    void show(bool always)
    {
        // Both searches call this only with something found; otherwise the view would be fitted to
        // the empty box.
        const bool repainted = NcTools_Services().fitView(w, box) != 0;
        if (always || !repainted)
            Disp_DrawSelList(w, list, kModeHighlight);
    }
};

NcPoint* firstOf(const SList* list) { return list ? static_cast<NcPoint*>(list->head) : nullptr; }

// The element types whose points are searched for pilot plunges and tab copies; other elements can
// match only by their own tool.
bool isMill(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

// A pilot plunge of the tool, or a tab copy whose perforations the tool drills.
bool pointUsesTool(Workspace* w, const Layer* layer, const NcElement* e, const NcPoint* p, int32_t tool)
{
    // A plunge point is decided here alone. The pilot tool counts only with the pilot switched on:
    // pilotTool 5 with pilot 0 does not match tool 5.
    if (Nc_IsPlungePoint(p))
        return e->values.pilot != 0 && e->values.pilotTool == tool;
    if (p->kind != kNcTabCopy)
        return false;
    // The point holds only the number of its tab definition; the layer's tool for that definition
    // is looked up, and without one there is no match.
    const NcTool* drill = NcEd_FindLayerTabTool(layer, MillTab_Find(MillTab_List(w), p->tab));
    return drill && drill->number == tool;
}

const char* text(int number) { return Msg_GetText(kMsgFind, number); }

int32_t currentTool(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTool : 0;
}

int32_t currentTab(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->currentTab : 0;
}

// 0 stands for no NC state as well as for no current table.
int32_t currentTableNumber(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s && s->currentTable ? s->currentTable->number : 0;
}

// restoreBar is set only by findTabsCommand, which puts up a tool bar of its own; findToolCommand
// leaves the bar alone. Setting done also stops the callers from showing their prompt again.
void endFind(Workspace* w, bool restoreBar)
{
    NcTools_DropSelection(w);
    if (restoreBar) {
        Nc_EnsureToolSuits(w, Nc_State(w), 1);
        Edit_Services().restoreToolBar(w);
    }
    w->command->done = 1;
}

void findToolCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w->command)
        return;
    WsCommandState& c = *w->command;
    // Hidden while the search redraws the view. The cases below leave by break, not by return, so
    // that Cur_Show at the end is reached.
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart:
        c.done = 0;
        NcTools_FindTool(w, currentTool(w));
        break;
    case kCmdEventEnd:
    case kCmdEventBack: endFind(w, false); break;
    case kCmdEventSuspend: c.point1 = WsXY {currentTableNumber(w), currentTool(w)}; break;
    case kCmdEventResume:
        // Both numbers are compared because a tool number has meaning only within its table: going
        // from tool 3 of table 1 to tool 3 of table 2 needs a new search. With both unchanged, the
        // selection stays.
        if (c.point1.x != currentTableNumber(w) || c.point1.y != currentTool(w))
            NcTools_FindTool(w, currentTool(w));
        break;
    default: break;
    }
    if (!c.done)
        Edit_Services().showPrompt(w, text(1));
    Cur_Show(w);
}

void findTabsCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute&)
{
    if (!w->command)
        return;
    WsCommandState& c = *w->command;
    Cur_Hide(w);
    switch (event) {
    case kCmdEventStart: {
        static const EditToolBarEntry kBar[] = {{1, 10, 0}, {0, 1192, 0}, {0, 1104, 0}};
        Edit_Services().buildToolBar(w, kBar, int(sizeof kBar / sizeof kBar[0]));
        c.done = 0;
        NcTools_FindTabs(w, currentTab(w));
        break;
    }
    case kCmdEventEnd:
    case kCmdEventBack: endFind(w, true); break;
    case kCmdEventSuspend: c.point1.x = currentTab(w); break;
    // The tab number is enough here, since the tab definitions are looked up without regard to a
    // tool table.
    case kCmdEventResume:
        if (c.point1.x != currentTab(w))
            NcTools_FindTabs(w, currentTab(w));
        break;
    default: break;
    }
    if (!c.done)
        Edit_Services().showPrompt(w, text(5));
    Cur_Show(w);
}

} // namespace

// Returns the number of items selected, which can exceed the number of elements: a mill path cut
// with tool 3 that also has two pilot plunges of tool 3 counts as three.
int NcTools_FindTool(Workspace* w, int32_t tool)
{
    NcTools_DropSelection(w);
    SelList* list = Sel_CurrentList(w);
    Layer* active = NcTools_ActiveLayer(w);
    if (!list || !active)
        return 0;
    const NcToolTable* table = active->ncTable;
    Found found {w, list};
    // Without a table the walk must not start, because the test below would then accept the layers
    // that have no table either.
    for (Layer* l = table ? Layer_FirstShown(w) : nullptr; l; l = Layer_NextShown(l)) {
        if (l->ncTable != table)
            continue;
        for (NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next) {
            if (e->tool == tool)
                found.element(l, e);
            // Reached for elements already selected by their own tool too, so their matching
            // points are added as well.
            if (!isMill(e->type))
                continue;
            for (NcPoint* p = firstOf(Nc_GetElementPointList(e)); p; p = p->next)
                if (pointUsesTool(w, l, e, p, tool))
                    found.point(l, e, p);
        }
    }
    if (found.count) {
        found.show(true);
        return found.count;
    }
    char label[160];
    // Three reasons for finding nothing, each with its own message: the active layer has no table,
    // its table has tools but this one is not used, or its table is empty.
    if (!table) {
        Layer_FormatLabel(active, label, sizeof label);
        Ui_WarningBox(w, nct::format(kMsgFind, 4, label).c_str(), text(2));
    } else if (table->first) {
        NcTool_FormatToolLabel(w, table, tool, label, sizeof label);
        Ui_WarningBox(w, nct::format(kMsgFind, 3, label).c_str(), text(2));
    } else {
        NcTool_FormatTableLabel(table, label, sizeof label);
        Ui_WarningBox(w, nct::format(kMsgFind, 8, label).c_str(), text(2));
    }
    return 0;
}

// Looks through the shown layers whatever their tool tables, unlike the tool search, and at mill
// paths alone. It matches points of kind kNcTab, not the kNcTabCopy points that the tool search
// examines.
int NcTools_FindTabs(Workspace* w, int32_t tab)
{
    NcTools_DropSelection(w);
    SelList* list = Sel_CurrentList(w);
    if (!list)
        return 0;
    Found found {w, list};
    for (Layer* l = Layer_FirstShown(w); l; l = Layer_NextShown(l))
        for (NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
            if (e->type == kNcMillPath)
                for (NcPoint* p = firstOf(Nc_GetElementPointList(e)); p; p = p->next)
                    if (p->kind == kNcTab && p->tab == tab)
                        found.point(l, e, p);
    if (found.count)
        found.show(false);
    else
        Ui_WarningBox(w, text(7), text(6));
    return found.count;
}

void NcTools_RegisterFindCommands()
{
    Cmd_RegisterInteractive(kCmdFindTool, findToolCommand);
    Cmd_RegisterInteractive(kCmdFindTabs, findTabsCommand);
}
