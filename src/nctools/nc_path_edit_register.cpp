// The registrations and dialog templates of the NC path editing commands.
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/nc_path_edit.h"

void NcTools_RegisterPathEditCommands()
{
    NcTools_RegisterPathPropertyOps();
    NcTools_RegisterPathPropertyCommand();
    NcTools_RegisterPathDirection();
    NcTools_RegisterSelectionChanges();
}

void NcTools_PathEditTemplates(std::vector<const UiDlgTemplate*>& out)
{
    NcTools_PathPropertyTemplates(out);
    NcTools_SelectionChangeTemplates(out);
}
