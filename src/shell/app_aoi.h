#pragma once
// The AOI job export's place in the shell: its services, commands and operations.
void App_RegisterAoi();
