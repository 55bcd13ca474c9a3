// The NC state's slot for the running mode's state.
#include "nctools/internal/nc_tools_mode.h"

#include "ncdata/nc_data.h"

void* NcTools_ModeState(Workspace* w)
{
    const NcState* s = Nc_State(w);
    return s ? s->modeCommand : nullptr;
}

void NcTools_SetModeState(Workspace* w, void* state, NcToolsModeFree release)
{
    NcState* s = Nc_State(w);
    if (!s)
        return;
    if (s->modeCommand && s->freeModeCommand)
        s->freeModeCommand(s->modeCommand);
    s->modeCommand = state;
    s->freeModeCommand = state ? release : nullptr;
}
