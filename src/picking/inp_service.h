#pragma once
// The workspace slot of the view's input record (cursor, area selection, measure read-out, pick
// hit). The program registers it at start-up; a workspace made before any registration registers
// it on first use, so its record is freed with it all the same.
void Inp_RegisterWorkspaceService();
