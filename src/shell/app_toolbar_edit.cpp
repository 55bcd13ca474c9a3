// The edit commands' use of the tool bar.
#include "shell/app_toolbar_edit.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_support.h"
#include "edit/arcs/arcs.h"
#include "edit/edit_services.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_toolbar.h"
#include "optimize/d2f.h"
#include "picking/cur_cursor.h"
#include "picking/filt_area.h"
#include "polygons/log_files.h"
#include "shell/app_area_select.h"
#include "shell/app_services.h"
#include "shell/app_toolbar.h"

// Lets the editing and polygon code drive the tool bar through function tables: the two register
// functions fill what Edit_Services and Log_Services return with functions and small lambdas. A
// layout request clears the bar, adds its entries in order and lays the bar out last. A field
// request reads the present value from the workspace at the time of the call and hands it to the
// Tb_ function that shows it. Nothing is kept here between calls, and the tables must be
// registered before the modules use them.
void Tb_ApplyEditLayout(Workspace* w, const EditToolBarEntry* entries, int count)
{
    if (!w || !w->view)
        return;
    Tb_Clear(w);
    bool ortho = false;
    for (int i = 0; entries && i < count; ++i) {
        const EditToolBarEntry& e = entries[i];
        if (e.kind == kEditTbSpace)
            Tb_AddSpace(w, e.id);
        else if (e.kind == kEditTbIndent)
            Tb_AddIndent(w, 2, 0, e.fraction);
        else
            Tb_AddControl(w, e.id);
        ortho = ortho || (e.kind == kEditTbControl && e.id == 1106);
    }
    // The ortho mode is shown when 1106 came as a control; a space or indent with that id does not
    // count.
    if (ortho)
        Tb_ShowOrtho(w, w->view->orthoMode);
    Tb_Layout(w);
}

void Tb_RefreshEditField(Workspace* w, int32_t id)
{
    if (!w || !w->view)
        return;
    switch (id) {
    case 1110:
        Tb_ShowMirrorAxis(w);
        return;
    case 1111:
        Tb_ShowRotAngle(w);
        return;
    case 1112:
        Tb_ShowCopies(w);
        return;
    case 1136:
        Tb_ShowTurnAngle(w);
        return;
    case 1121:
        // This hands over the setting's own buffer, which is why Tb_ShowPinNumber compares
        // pointers before it copies.
        Tb_ShowPinNumber(w, w->settings ? w->settings->pinName : "");
        return;
    case 1122:
        // 2 puts one fixed choice ahead of the nets, where 1 would put two and 0 none.
        Tb_FillNetList(w, 2);
        return;
    case 1179:
        Tb_FillStiffeners(w);
        return;
    case 1134:
        Tb_FillPadstackList(w);
        return;
    case 1184:
        Tb_ShowArcType(w, Arcs_ConvType(w));
        return;
    case 1209:
    case 1211:
    case 1213:
    case 1215:
        // Without a line corner state the four fields keep what they show.
        if (const D2fWsState* s = D2f_State(w)) {
            const LineCornerParams& p = s->lineCorners;
            if (id == 1209)
                Tb_ShowBackoff(w, p.chamferDistance);
            else if (id == 1211)
                Tb_ShowRadius(w, p.filletRadius);
            else if (id == 1213)
                Tb_SelectMinAngle(w, p.minAngle);
            else
                Tb_SelectMaxAngle(w, p.maxAngle);
        }
        return;
    default:
        return;
    }
}

void Tb_CheckEditBox(Workspace* w, int32_t id, int checked)
{
    if (UiWindow* bar = w ? Tb_Window(w) : nullptr)
        Ui_CheckDlgButton(bar, id, checked ? 1 : 0);
}

void Tb_RegisterEditServices()
{
    EditServices& s = Edit_Services();
    s.buildToolBar = Tb_ApplyEditLayout;
    s.refreshToolBarField = Tb_RefreshEditField;
    s.checkToolBarBox = Tb_CheckEditBox;
    s.restoreToolBar = Tb_BuildForEditor;
    s.partPlacementBar = [](Workspace* w, int on) {
        if (on)
            Tb_SetupPartPlacement(w);
        else
            Tb_EndPartPlacement(w);
    };
    s.showPartRefdes = Tb_ShowRefdes;
    s.showNetName = Tb_ShowNetName;
    // The refill selects position 0, so the wanted entry has to be picked after it. A non-empty
    // name wins, and Tb_ShowNetName adds it if the list lacks it. Otherwise fixedEntry is a
    // position that counts the fixed choices: with withChoices 1, the first net is at position 2.
    s.fillNetList = [](Workspace* w, int withChoices, int fixedEntry, const char* name) {
        Tb_FillNetList(w, withChoices);
        if (name && *name)
            Tb_ShowNetName(w, name);
        else if (UiWindow* bar = Tb_Window(w))
            Ui_SendDlgItem(bar, 1122, kCbSetCurSel, static_cast<UiWParam>(fixedEntry), 0);
    };
    App_ShellServices().toolBarCopies = Edit_CopyCount;
}

void Tb_RegisterPolygonServices()
{
    LogServices& s = Log_Services();
    s.commandToolBar = [](Workspace* w, double indent, const int32_t* ids, int count) {
        if (!w)
            return;
        // A count of zero or less asks for the editor's own bar instead of a command bar.
        if (count <= 0) {
            Tb_BuildForEditor(w);
            return;
        }
        Tb_Clear(w);
        Tb_AddIndent(w, 2, 0, indent);
        for (int i = 0; i < count; ++i)
            Tb_AddControl(w, ids[i]);
        Tb_Layout(w);
    };
    s.checkToolBarBox = Tb_CheckEditBox;
    s.dcodeFilterText = App_DcodeFilterText;
    s.clearDcodeFilterText = App_ClearDcodeFilterText;
    s.rubberBox = [](Workspace* w, const GeomPoint* anchor) { // taken off the view while it changes
        Cur_Hide(w);
        Cur_SetRubberBand(w, anchor, anchor, anchor ? kAreaSelBoxShape : 0);
        Cur_Show(w);
    };
}
