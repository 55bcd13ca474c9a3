// Print Display (file_print@): the current editor's shown layers over its view, at a scale the
// Plot Scale dialog confirms, on one page of the plot device with the scale banner.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "display/disp_palette.h"
#include "display/disp_print.h"
#include "model/layer.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "reports/internal/prt_display.h"
#include "reports/internal/prt_state.h"
#include "reports/prt_engine.h"
#include "reports/prt_services.h"

namespace {

constexpr int kMsgPrintDisplay = 516;

constexpr int kScaleEdit = 1000;
constexpr int kScaleOkId = 1998;
constexpr int kScaleCancelId = 1999;

const UiDlgItem kItems[] = {
    {1100, UiCtlKind::Text, "Plot scale:", 10, 12, 80, 18},
    {kScaleEdit, UiCtlKind::Edit, "", 90, 10, 90, 20, kUiDlgTabStop | kUiDlgBorder, 39},
    {kScaleOkId, UiCtlKind::Button, "OK", 10, 44, 80, 26, kUiDlgTabStop},
    {kScaleCancelId, UiCtlKind::Button, "Cancel", 100, 44, 80, 26, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate{"PrintScaleDlg", "Plot Scale", 190, 80, kScaleOkId, kItems,
                              static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Shared by Prt_PrintDisplay and scaleProc for one run of the dialog. It lies on the caller's
// stack, which the dialog call keeps alive; entered starts as the fitting scale and then holds the
// last usable value.
struct ScaleRun {
    Workspace* w;
    double entered;
};

void showScale(UiWindow* dlg, double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%0.2lf", v);
    Ui_SetDlgItemText(dlg, kScaleEdit, text);
}

// Returns the leading number of the text, or 0.0 for text without one, which both callers reject
// along with negative values. With fitWord set, "fit" stands for printScale, which holds the
// fitting scale until OK replaces it.
double readScale(UiWindow* dlg, Workspace* w, bool fitWord)
{
    char text[40] = "";
    Ui_GetDlgItemText(dlg, kScaleEdit, text, sizeof text);
    if (fitWord && strcasecmp(text, "fit") == 0)
        return Prt_State(w)->printScale;
    double v = 0.0;
    return std::sscanf(text, "%lf", &v) == 1 ? v : 0.0;
}

void warnAbove(Workspace* w) { Ui_WarningBox(w, Msg_GetText(kMsgPrintDisplay, 5), Msg_GetText(kMsgPrintDisplay, 6)); }

UiResult scaleProc(UiWindow* dlg, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        Ui_SetUserData(dlg, lParam);
        auto* r = reinterpret_cast<ScaleRun*>(lParam);
        showScale(dlg, r->entered);
        Ui_CenterWindow(dlg);
        return 1;
    }
    // The run is stored only by the init message, so a command that arrives before it is left
    // unhandled.
    if (message != kWmCommand || !Ui_GetUserData(dlg))
        return 0;
    auto* r = reinterpret_cast<ScaleRun*>(Ui_GetUserData(dlg));
    PrtState* s = Prt_State(r->w);
    const int id = int(Ui_ParamLow(wParam));
    if (id == kScaleOkId || id == kIdOk) {
        const double v = readScale(dlg, r->w, true);
        if (v > 0.0 && v != r->entered) {
            r->entered = v;
            // printScale is still the fitting scale here, so the comparison must come before the
            // assignment below. The larger scale is kept after the warning.
            if (v > s->printScale)
                warnAbove(r->w);
        }
        s->printScale = r->entered;
        Ui_EndDialog(dlg, 1);
    } else if (id == kScaleCancelId || id == kIdCancel) {
        Ui_EndDialog(dlg, 0);
    } else if (id == kScaleEdit && Ui_ParamHigh(wParam) == kEnKillFocus) {
        // Leaving the field rewrites it: unusable text gives way to the last good value, and 1.239
        // is shown as 1.24. OK then reads 1.24, so the scale used is the one shown.
        const double v = readScale(dlg, r->w, false);
        if (v > 0.0 && v != r->entered)
            r->entered = v;
        showScale(dlg, r->entered);
    }
    return 1;
}

UiWindow* mainWindowOf(Workspace* w) { return w->window ? w->window->mainWindow : nullptr; }

// The shown layers of the current list over the view's centre, each in its screen colour.
void drawDisplayPage(Workspace* w, const PageInfo& page, double scale)
{
    const int editor = w->editorMode;
    const double perDb = page.unitsPerInch / double(kDbPerInch);
    // Half the page in database units at this scale: 96000 units at 9600 an inch are 127,000,000
    // database units, and scale 2 leaves 31,750,000 on either side of the centre.
    const double halfW = page.pageWidth / (perDb * scale) / 2, halfH = page.pageHeight / (perDb * scale) / 2;
    const double cx = w->view->centre[editor].x, cy = w->view->centre[editor].y;
    // Small scales can pass the int32_t range, where the conversion would be undefined: ten inches
    // at 0.01 give a half width of 6.35e9, held at 2.0e9.
    auto narrow = [](double v) { return int32_t(std::clamp(v, -2.0e9, 2.0e9)); };
    const Box world{narrow(cx - halfW), narrow(cy + halfH), narrow(cx + halfW), narrow(cy - halfH)};
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next) {
        if (l->state != kLayerShown || Layer_IsUnused(w, l))
            continue;
        PrintJob job{};
        job.dc = page.dc->dc;
        job.number = l->number;
        job.scale = perDb * scale;
        job.zoom = 1.0;
        job.pageWidth = page.pageWidth;
        job.pageHeight = page.pageHeight;
        job.worldBox = world;
        job.drawColor = Disp_PaletteColor(w, l->altColour);
        job.flashColor = Disp_PaletteColor(w, l->colour);
        job.fillMode = 1;
        job.singleColor = 1;
        Disp_PrintLayer(w, &job);
    }
    // The banner fills a white strip over the top of the page, so it must follow the layers.
    Prt_PrintScaleBanner(w, page, scale);
}

int32_t printDisplayCommand(Workspace* w, int32_t, int32_t, const CmdRoute&)
{
    Prt_Services().showPrompt(w, Msg_GetText(kMsgPrintDisplay, 4));
    if (Prt_CheckPrinter(w, mainWindowOf(w)))
        Prt_PrintDisplay(w);
    if (w->command)
        w->command->done = 1;
    return 0;
}

} // namespace

double Prt_DisplayScale(Workspace* w, int32_t pageWidth, int32_t pageHeight, int32_t unitsPerInch)
{
    const int editor = w->editorMode;
    const double vw = w->view->worldSize[editor].x, vh = w->view->worldSize[editor].y;
    if (vw <= 0 || vh <= 0 || unitsPerInch <= 0)
        return 1.0;
    const double sx = double(pageWidth) * kDbPerInch / unitsPerInch / vw;
    const double sy = double(pageHeight) * kDbPerInch / unitsPerInch / vh;
    // Cut down, not rounded: an eight-inch page for a three-inch view gives 2.666, and 2.67 would
    // push the view past the page's edge.
    const double s = std::trunc(std::min(sx, sy) * 100.0) / 100.0;
    // A view more than a hundred times the page truncates to 0, by which drawDisplayPage would
    // divide; 0.01 is the least scale returned.
    return s > 0.0 ? s : 0.01;
}

// Returns 0 after printing and after Cancel, 1 on failure. Once Prt_GetPageInfo succeeds, this
// function owns page.dc and deletes it on both ways out.
int Prt_PrintDisplay(Workspace* w)
{
    PrtState* s = Prt_State(w);
    if (!s || !w->view)
        return 1;
    char name[200];
    std::snprintf(name, sizeof name, Msg_GetText(kMsgPrintDisplay, 2), "Trazel");
    PageInfo page;
    if (!Prt_GetPageInfo(w, &page))
        return 1;
    s->printScale = Prt_DisplayScale(w, page.pageWidth, page.pageHeight, page.unitsPerInch);
    if (w->interactive) {
        ScaleRun run{w, s->printScale};
        if (Ui_DialogBoxParam(&kTemplate, mainWindowOf(w), scaleProc, reinterpret_cast<UiLParam>(&run)) != 1) {
            Prt_DeletePrinter(page.dc);
            return 0;
        }
    }
    // Prt_StartDoc counts up from here: job 1 may ask for the file and writes it unnumbered, while
    // a count left from before would reuse the old answer.
    s->job.jobs = 0;
    int result = 1;
    if (Prt_StartDoc(w, page.dc, name)) {
        drawDisplayPage(w, page, s->printScale);
        result = Prt_EndDoc(w, page.dc) ? 0 : 1;
    }
    Prt_DeletePrinter(page.dc);
    return result;
}

void Prt_RegisterDisplayCommands()
{
    for (int32_t id : {150, 152, 153, 154})
        Cmd_RegisterImmediate(id, printDisplayCommand);
}
