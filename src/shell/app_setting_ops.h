#pragma once
// The operations that set one field of the workspace: 10058 "setortho@" (0 ortho, 1 45 degrees,
// 2 free; any other mode is refused), 10089 the report commands' switch, 11079
// "change_stepImageId@", 11080 "change_symbInstName@" (cut to the field) and 11167
// "export_setnextequalequal@" (1 NEXT==, 0 NEXT=; any other value is refused).
void App_RegisterSettingOps();
