// Version constants and the vent statements.
#include "shell/app_version.h"

#include <cstdio>
#include <ctime>

#include "dispatch/cmd_registry.h"
#include "platform/os/os_clock.h"
#include "shell/app_menus.h"

namespace {

// Venting is steered by the Panel editor's vent dialog and pattern files; these statements stay in
// the language so that macro files that hold them still play.
const AppVentStatement kVents[kAppVentStatements] = {
    {10251, "ventfillpattern@", "000001"},  {10252, "ventfilldcode@", "100000"},
    {10253, "ventpatdcode@", "110000"},     {10254, "ventpatangle@", "110000"},
    {10255, "ventpatoffset@", "120000"},    {10256, "ventpatstep@", "120000"},
    {10260, "vent_type@", "000001"},        {10261, "vent_borderlayer@", "100000"},
    {10262, "vent_layera@", "100000"},      {10263, "vent_layerb@", "100000"},
    {10264, "vent_dcode@", "100000"},       {10265, "vent_offset@", "220000"},
    {10266, "vent_borderoffset@", "200000"}, {10267, "vent_dataoffset@", "200000"},
    {10268, "vent_galvanic@", "000001"},
};

} // namespace

const char* App_VersionText() { return "7.5"; }

double App_DbVersion() { return 7.4999; }

int App_BuildNumber() { return 195; }

const char* App_BuildDate() { return "May 24 2002  13:30:41"; }

const char* App_PlatformName() { return "Windows NT/95"; }

std::string App_VersionStamp(const Workspace* w)
{
    const std::tm local = Clock_LocalTime();
    char date[64] = "";
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", &local);
    char text[256];
    std::snprintf(text, sizeof text, "%s V%s (Build %d) Date:  %s", App_EditorTitle(w), App_VersionText(),
                  App_BuildNumber(), date);
    return text;
}

const AppVentStatement* App_VentStatements() { return kVents; }

int App_IsVentOp(int32_t operation)
{
    for (const AppVentStatement& vent : kVents) {
        if (vent.operation == operation)
            return 1;
    }
    return 0;
}

int App_RunVentOp(Workspace*, int32_t operation, int32_t, int32_t, int32_t, int32_t, int32_t, const char*)
{
    return App_IsVentOp(operation);
}

void App_RegisterVentOps()
{
    for (const AppVentStatement& vent : kVents) {
        Cmd_RegisterOp(vent.operation, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
            return static_cast<uint8_t>(App_RunVentOp(w, c.op, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.text));
        });
    }
}
