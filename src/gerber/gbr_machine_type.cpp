// Operations 10187 (machine type) and 10014 (net-extraction word).
#include "gerber/gbr_machine_type.h"

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "ncdata/nc_data.h"

int Gbr_SetMachineType(Workspace* w, int machine, int32_t type)
{
    WsSettings* s = w ? w->settings : nullptr;
    if (!s || machine < 0 || machine > 2 || type < 0)
        return 0;
    if (s->machineType[machine] != type) {
        s->machineType[machine] = type;
        App_SetModified(w);
        if (machine != 0)
            Nc_RegenerateAllLayers(w);
    }
    // Whatever the machine, as the set-up dialogs rely on: the photoplotter's own types 1 and 2
    // let the step-and-repeat option act, type 0 stops it.
    if (type == 0)
        s->plotStepRepeatInEffect = 0;
    else if (type == 1 || type == 2)
        s->plotStepRepeatInEffect = s->plotStepRepeat;
    return 1;
}

void Gbr_SetNetExtract(Workspace* w, int32_t value)
{
    if (w && w->settings)
        w->settings->netExtract = value;
}
