#pragma once
// The display engine's drawings that the cursor's image asks for (flash preview, dragged lists,
// padstacks, arcs), registered with the cursor at start-up.

// Registers every drawing the engine has; texts and the fixture probe size stay unregistered.
void Disp_RegisterCursorEngine();
