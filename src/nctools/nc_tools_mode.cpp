// The NC tools' slot for the running mode's state.
#include "nctools/internal/nc_tools_mode.h"

#include "ncdata/nc_data.h"

void* NcTools_ModeState(Workspace* w) { return Nc_State(w) ? Core_RecordOf(w, kWsSlotNcMode) : nullptr; }

void NcTools_SetModeState(Workspace* w, void* state, NcToolsModeFree release)
{
    if (Nc_State(w))
        Core_SetRecord(w, kWsSlotNcMode, state, state ? release : nullptr);
}
