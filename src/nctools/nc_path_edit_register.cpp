// The registrations and dialog templates of the NC path editing commands.
#include "nctools/internal/nc_path_edit_state.h"
#include "nctools/nc_path_edit.h"

void NcEd_RegisterPathEditCommands()
{
    NcEd_RegisterPathPropertyOps();
    NcEd_RegisterPathPropertyCommand();
    NcEd_RegisterPathDirection();
    NcEd_RegisterSelectionChanges();
}

void NcEd_PathEditTemplates(std::vector<const UiDlgTemplate*>& out)
{
    NcEd_PathPropertyTemplates(out);
    NcEd_SelectionChangeTemplates(out);
}
