// The display unit and precision setters, run as the operations "setunit@" and "setresolution@".
#include "dispatch/units_display.h"

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"

namespace {

constexpr int kMsgCommandRoad = 932;

constexpr int32_t kPrecisionLimit = 10000000; // 7 decimals: the finest the units module formats

bool isPowerOfTen(int32_t value)
{
    for (int32_t p = 1; p <= kPrecisionLimit; p *= 10) {
        if (p == value)
            return true;
    }
    return false;
}

void followUps(Workspace* w)
{
    App_SetModified(w);
    Cmd_Services().refreshGridList(w);
    Cmd_Services().showUnits(w); // the label kept the old unit until the mouse moved
    if (w->editorMode == kEditorCustomAperture)
        Cmd_Services().showToolBarWidth(w);
}

// A unit or precision from a macro or an import that the units module cannot work with is
// reported and leaves the settings as they were.
uint8_t setUnitOp(Workspace* w, const CmdOpCall& call)
{
    if (call.a[0] < kUnitMil || call.a[0] > kUnitInternal) {
        Msg_ReportMessage(kSevWarning, kMsgCommandRoad, 1, call.a[0]);
        return 0;
    }
    Units_SetEditorUnit(w, call.a[0]);
    return 1;
}

uint8_t setDecimalsOp(Workspace* w, const CmdOpCall& call)
{
    if (!isPowerOfTen(call.a[0])) {
        Msg_ReportMessage(kSevWarning, kMsgCommandRoad, 2, call.a[0]);
        return 0;
    }
    Units_SetDecimals(w, call.a[0]);
    return 1;
}

} // namespace

void Units_SetEditorUnit(Workspace* w, int32_t unit)
{
    if (!w || !w->settings)
        return;
    w->settings->unit = unit;
    followUps(w);
}

void Units_SetDecimals(Workspace* w, int32_t precision)
{
    if (!w || !w->settings)
        return;
    w->settings->precision = precision;
    followUps(w);
}

int32_t Units_DefaultPrecision(int isMetric) { return isMetric ? 100 : 10; }

void Cmd_UnitsRegisterOperations()
{
    Cmd_RegisterOp(kOpSetUnit, setUnitOp);
    Cmd_RegisterOp(kOpSetResolution, setDecimalsOp);
}
