// The Add commands and operations on the command road.
#include "core/app_workspace.h"
#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "edit/add/add_text.h"
#include "edit/add/internal/add_run.h"

namespace {

using Handler = void (*)(Workspace*, int32_t, int32_t, int32_t);

// Binds command and operation numbers to their handlers. Add_RegisterCommands walks a table of
// these entries, registers the operations, then lets the part, text and pour code register their
// own. At run time a command arrives through route, an operation through a small function that
// unpacks its call.
struct Entry {
    int32_t id;
    CmdInteractiveFn fn;
};

// Makes one function per handler at compile time, giving it the signature the registry expects by
// dropping the unused CmdRoute.
template <Handler H>
void route(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute&)
{
    H(w, x, y, event);
}

// The eight drawing commands from 211 to 218 each have a second number 229 higher, such as 218 and
// 447 for Add_Polygon, with the same handler.
constexpr Entry kCommands[] = {
    {211, route<Add_Line>},           {440, route<Add_Line>},
    {212, route<Add_Rectangle>},      {441, route<Add_Rectangle>},
    {213, route<Add_CircleCenterRadius>}, {442, route<Add_CircleCenterRadius>},
    {214, route<Add_Circle3Points>},  {443, route<Add_Circle3Points>},
    {215, route<Add_ArcCenterAngle>}, {444, route<Add_ArcCenterAngle>},
    {216, route<Add_Arc3Points>},     {445, route<Add_Arc3Points>},
    {217, route<Add_Arc2Points>},     {446, route<Add_Arc2Points>},
    {218, route<Add_Polygon>},        {447, route<Add_Polygon>},
    {kAddCmdVoidLine, route<Add_PolygonVoidLine>},
    {kAddCmdVoidCircle, route<Add_PolygonVoidCircle>},
    {kAddCmdBorder, route<Add_Border>},
    {kAddCmdEllipse, route<Add_FilledEllipse>},
    {kAddCmdFlash, route<Add_Flash>},
    {kAddCmdPin, route<Add_Pin>},
    {kAddCmdRefdes, route<Add_RefdesText>},
    {kAddCmdDevname, route<Add_DevnameText>},
    {kAddCmdDrillSeq, route<Add_DrillSequence>},
    {kAddCmdComp, route<AddComp_Command>},
    {kAddCmdPart, route<AddPart_Command>},
};

// The call's numbers are width, height and step in that order; 0 reports a refused size.
uint8_t setEllipseSize(Workspace* w, const CmdOpCall& call)
{
    return uint8_t(Add_SetFilledEllipseSize(w, call.a[0], call.a[1], call.a[2]));
}

uint8_t setPinType(Workspace* w, const CmdOpCall& call) { return uint8_t(Add_SetPinType(w, call.a[0])); }

// The pin name of the tool bar's field, around which the running command is suspended.
uint8_t setPinSeq(Workspace* w, const CmdOpCall& call)
{
    if (!w || !w->settings)
        return 0;
    // The name changes only between suspend and resume, so the resumed command works with the new
    // one. Null text clears the name.
    Cmd_SuspendCurrent(w);
    Str_CopyN(w->settings->pinName, call.text ? call.text : "", sizeof w->settings->pinName);
    Cmd_ResumeSuspended(w);
    return 1;
}

} // namespace

void Add_RegisterCommands()
{
    for (const Entry& e : kCommands)
        Cmd_RegisterInteractive(e.id, e.fn);
    Cmd_RegisterOp(kOpSetEllipseSize, setEllipseSize);
    Cmd_RegisterOp(kOpSetPinType, setPinType);
    Cmd_RegisterOp(kOpSetPinSeq, setPinSeq);
    AddPart_RegisterOps();
    TextCmd_Register();
    AddPour_RegisterCommands();
}
