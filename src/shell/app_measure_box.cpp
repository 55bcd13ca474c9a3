#include "shell/app_measure_box.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "picking/meas_cmd.h"
#include "model/units.h"
#include "platform/ui/ui_msgbox.h"
#include "shell/app_window.h"

namespace {

// The lines of the read-out that hold the offsets and the distance, for both measure commands.
constexpr int kLineDeltaX = 2;
constexpr int kLineDeltaY = 3;
constexpr int kLineDistance = 4;
constexpr int kBoxText = 18;
constexpr int kStatusText = 19;

} // namespace

void App_ShowMeasureReadout(Workspace* w, const MeasInfoBox* box)
{
    // A closed box, or one whose distance is not known yet (labels only), leaves the prompt.
    if (!w || !box || !box->open || !box->value[kLineDistance][0])
        return;
    const char* unit = Units_Name(box->unit);
    const char* dx = box->value[kLineDeltaX];
    const char* dy = box->value[kLineDeltaY];
    const char* distance = box->value[kLineDistance];
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMeasMsgModule, kStatusText), distance, unit, dx, dy);
    App_ShowStatusText(w, text);
    if (!box->measured)
        return;
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMeasMsgModule, kBoxText), distance, unit, dx, unit, dy, unit);
    Ui_SystemMessageBox(w->window ? w->window->mainWindow : nullptr, text, box->title, kMbOk | kMbIconInformation);
}
