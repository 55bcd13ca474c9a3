#pragma once
// The aperture an NC tool's hits are drawn with, which the display stamps and "drilllegend!"
// enters in the D-code table.
class Aperture;
struct NcTool;

// A new aperture of the tool's display shape and size (its own size when the display size is 0);
// a custom shape draws its definition, one whose definition went is round. Null for a null tool or
// when the size is refused or memory is short; the caller deletes it (Ap_Delete).
Aperture* Ap_NewOfNcTool(const NcTool* tool);
