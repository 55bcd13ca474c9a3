#pragma once
// The handlers of commands that the command road owns itself: Save Defaults (165), the retired
// Change Drill (357), the macro switches (806, 807, 808, 821), Clear Markers (810) and the Help
// menu (900, 902, 905, 907, 908, 909, 926).
namespace cmd_shell {

void RegisterHandlers();

} // namespace cmd_shell
