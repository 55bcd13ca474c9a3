// The NC data's tool-bar, highlight, element drawing and mark-extent services.
#include "shell/app_toolbar_nc.h"

#include "core/app_workspace.h"
#include "display/disp_paint.h"
#include "display/disp_palette.h"
#include "display/disp_pass.h"
#include "display/disp_sel.h"
#include "display/disp_services.h"
#include "display/disp_text.h"
#include "display/disp_view.h"
#include "model/geom_box.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"
#include "shell/app_main.h"
#include "shell/app_toolbar.h"

namespace {

// Fills the NC data's service table, so that NC code can reach the tool bar and the display
// through it. Setting changes arrive as operation numbers, which showSetting passes to the
// function for the matching control; unknown numbers are ignored. Highlight and element drawing go
// to the Disp_ functions, and markBox works out the area that a stop or message mark covers.
void showSetting(Workspace* w, int32_t op, int32_t value)
{
    switch (op) {
    case 10795: Tb_ShowSegType(w, value); return;
    case 10796: Tb_ShowTangential(w, value); return;
    case 10909: Tb_ShowCircleSide(w, value); return;
    case 10908: Tb_ShowCircleDir(w, value); return;
    case 10823: Tb_ShowPlated(w, value); return;
    case 10957: Tb_ShowTextOrientation(w, value); return;
    case 10821: Tb_ShowMsgPos(w, value); return;
    case 10893: Tb_ShowFirstLast(w, value); return;
    case 10889: Tb_FillTabList(w, value); return;
    default: return;
    }
}

void drawHighlight(Workspace* w, int mode)
{
    if (w && w->editorMode == kEditorNc && Disp_Services().highlightCurrent(w))
        Disp_DrawCurrentHighlight(w, mode);
}

// The box a stop's octagon or a message's frame covers at the element's position.
void markBox(Workspace* w, const NcElement* e, Box* box)
{
    *box = kGeomEmptyBox;
    // The box is already empty here, so missing input and other element types yield an empty box.
    if (!w || !w->view || !e)
        return;
    GeomPoint at = Rec_GetXY(e->values.body);
    int32_t pixels = 0;
    if (e->type == kNcOptionalStop) {
        int32_t half = Disp_StopTextSize(w, &pixels) / 2;
        *box = Box{at.x - half, at.y + half, at.x + half, at.y - half};
    } else if (e->type == kNcOperatorMessage) {
        // This call also sets pixels, from which the next line derives the height, so the order
        // matters. The halves are integers: a width of 101 gives 50 to either side.
        int32_t half = Disp_TextSizeWorld(w, e->text ? e->text : "", &pixels) / 2;
        int32_t halfHeight = View_PixelsToWorld(w, pixels) / 2;
        *box = Box{at.x - half, at.y + halfHeight, at.x + half, at.y - halfHeight};
    }
}

} // namespace

void Tb_RegisterNcServices()
{
    NcServices& s = Nc_Services();
    s.showToolBarSetting = showSetting;
    s.refillToolList = [](Workspace* w, int32_t tool) { Tb_RefreshNcTools(w, tool); };
    s.drawToolHighlight = drawHighlight;
    // The service receives a number and no workspace, so the current workspace is used.
    s.colourForNumber = [](int32_t n) { return static_cast<int32_t>(Pal_RankedIndex(App_CurrentWorkspace(), n)); };
    s.markBox = markBox;
    s.drawElement = [](Workspace* w, const Layer* layer, const NcElement* e, int erase) {
        Disp_DrawNcElement(w, layer, e, erase ? kModeErase : kModeDraw);
    };
}
