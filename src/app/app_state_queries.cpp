// The script queries of the shell's own state: the product and version, the cursor position and
// the current padstack.
#include "app/app_dcode_queries.h"

#include <cstdio>
#include <cstring>

#include "app/app_services.h"
#include "app/app_version.h"
#include "app/core/app_workspace.h"
#include "app/core/ws_blocks.h"
#include "display/input/pick.h"
#include "display/input/snap_obj.h"
#include "model/padstack.h"
#include "model/units.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

void product(Workspace* w, BasValue* r)
{
    const AppShellServices& s = App_ShellServices();
    Bas_SetString(r, s.editorTitle && w ? s.editorTitle(w) : "");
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

void activePadstack(Workspace* w, BasValue* r)
{
    const Padstack* p = w && w->view ? w->view->currentPadstack : nullptr;
    Bas_SetLong(r, p ? p->index + 1 : 0);
}

} // namespace

void App_RegisterStateQueries()
{
    Mac_SetQueryHandler("product!", product);
    Mac_SetQueryHandler("version!", version);
    Mac_SetQueryHandler("coordx!", coordX);
    Mac_SetQueryHandler("coordy!", coordY);
    Mac_SetQueryHandler("activepadstack!", activePadstack);
}
