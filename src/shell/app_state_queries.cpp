// The script queries of the shell's own state: the product and version, the cursor and mouse
// positions, the current padstack with its pad on the current layer and its drill tool, and the
// current macro marker, and the last negative-plane thermal check's count.
#include "shell/app_dcode_queries.h"

#include <cstdio>
#include <cstring>

#include "shell/app_menus.h"
#include "shell/app_version.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "analysis/net_check.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "picking/cur_cursor.h"
#include "picking/pick.h"
#include "picking/snap_obj.h"
#include "edit/add/add_tools.h"
#include "model/marker_point.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/padstack.h"
#include "model/units.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

void product(Workspace* w, BasValue* r)
{
    Bas_SetString(r, w ? App_EditorTitle(w) : "");
}

// The digits before the version text's first "." as a number (8.0 for "8.0.3"); 0 without a ".".
void version(Workspace*, BasValue* r)
{
    double value = 0.0;
    const char* text = App_VersionText();
    if (text && std::strchr(text, '.'))
        std::sscanf(text, "%lf", &value);
    Bas_SetDouble(r, static_cast<double>(static_cast<int64_t>(value)));
}

// The cursor, or with object snap on the object point nearest to it.
GeomPoint coordinate(Workspace* w)
{
    GeomPoint p {w->view->cursorX, w->view->cursorY};
    GeomPoint snapped {};
    if (Snap_IsObjectSnapOn(w) && Pick_SnapPointInView(w, p.x, p.y, &snapped))
        p = snapped;
    return p;
}

void coordX(Workspace* w, BasValue* r)
{
    Bas_SetDouble(r, w && w->view ? Units_ToUserCurrent(w, coordinate(w).x) : 0.0);
}

void coordY(Workspace* w, BasValue* r)
{
    Bas_SetDouble(r, w && w->view ? Units_ToUserCurrent(w, coordinate(w).y) : 0.0);
}

// The world point under the mouse pointer: the mouse block's last position in client pixels
// through the current editor's view, unsnapped. False without a mouse block or a view size.
bool mousePoint(Workspace* w, GeomPoint* p)
{
    return w && w->mouse && w->view && Cur_ScreenToWorld(w, w->mouse->x, w->mouse->y, p);
}

void mouseX(Workspace* w, BasValue* r)
{
    GeomPoint p {};
    Bas_SetDouble(r, mousePoint(w, &p) ? Units_ToUserCurrent(w, p.x) : 0.0);
}

void mouseY(Workspace* w, BasValue* r)
{
    GeomPoint p {};
    Bas_SetDouble(r, mousePoint(w, &p) ? Units_ToUserCurrent(w, p.y) : 0.0);
}

const Padstack* currentPadstack(Workspace* w) { return w && w->view ? w->view->currentPadstack : nullptr; }

void activePadstack(Workspace* w, BasValue* r)
{
    const Padstack* p = currentPadstack(w);
    Bas_SetLong(r, p ? p->index + 1 : 0);
}

// The aperture of the current padstack's pad on the current layer; null when it has none there,
// in the symbol editor, or when the index names no aperture.
const Aperture* padAperture(Workspace* w)
{
    const Padstack* p = currentPadstack(w);
    const Layer* layer = w && w->drawAttr ? w->drawAttr->layer : nullptr;
    if (!p || !layer || w->editorMode == kEditorSymbol)
        return nullptr;
    int32_t index = Pstk_PadAperture(p, layer);
    return index >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), index) : nullptr;
}

void padSizeX(Workspace* w, BasValue* r)
{
    const Aperture* ap = padAperture(w);
    Bas_SetDouble(r, ap ? Units_ToUserCurrent(w, ap->GetSizeX()) : 0.0);
}

void padSizeY(Workspace* w, BasValue* r)
{
    const Aperture* ap = padAperture(w);
    Bas_SetDouble(r, ap ? Units_ToUserCurrent(w, ap->GetSizeY()) : 0.0);
}

// The explicit drill tool number; 0 when the padstack has none or there is no current padstack.
void drillTool(Workspace* w, BasValue* r)
{
    int32_t number = 0;
    int set = Pstk_GetToolNumber(currentPadstack(w), &number);
    Bas_SetLong(r, set ? number : 0);
}

// The current macro marker of the current editor; 0 when it has none.
void markerX(Workspace* w, BasValue* r)
{
    const MarkerPoint* m = Marker_CurrentMacro(w);
    Bas_SetDouble(r, m ? Units_ToUserCurrent(w, m->x) : 0.0);
}

void markerY(Workspace* w, BasValue* r)
{
    const MarkerPoint* m = Marker_CurrentMacro(w);
    Bas_SetDouble(r, m ? Units_ToUserCurrent(w, m->y) : 0.0);
}

// The last Negative Plane Thermal Conflicts check's count (-1 when its file could not be written).
void thermalConflicts(Workspace* w, BasValue* r) { Bas_SetLong(r, NetCheck_LastConflictCount(w)); }

} // namespace

void App_RegisterStateQueries()
{
    Mac_SetQueryHandler("product!", product);
    Mac_SetQueryHandler("version!", version);
    Mac_SetQueryHandler("coordx!", coordX);
    Mac_SetQueryHandler("coordy!", coordY);
    Mac_SetQueryHandler("activepadstack!", activePadstack);
    Mac_SetQueryHandler("mouseposx!", mouseX);
    Mac_SetQueryHandler("mouseposy!", mouseY);
    Mac_SetQueryHandler("padstacksizex!", padSizeX);
    Mac_SetQueryHandler("padstacksizey!", padSizeY);
    Mac_SetQueryHandler("drilltool!", drillTool);
    Mac_SetQueryHandler("markerX!", markerX);
    Mac_SetQueryHandler("markerY!", markerY);
    Mac_SetQueryHandler("number_negplanethermconflicts!", thermalConflicts);
}
