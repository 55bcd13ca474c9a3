#pragma once
// The display engine's drawings that the input module asks for: the cursor's image (flash
// preview, dragged lists, padstacks, arcs) and the objects the measure commands picked.

// Fills the input module's drawing entries the engine has; texts and the fixture probe size stay
// stand-ins.
void Disp_RegisterCursorEngine();
