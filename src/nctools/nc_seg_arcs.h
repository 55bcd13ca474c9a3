#pragma once
// Segments To Arcs of the NC editor: runs of short segments of mill paths become arcs.
struct Layer;
struct NcElement;
struct SelList;
struct Workspace;

// The mill path's runs converted with the arc type (0 through the middle point, 1 through the
// middle of the middle segment, 2 both circles averaged), journaled; the number of arcs made.
// A run of fewer than five entries is left as it is.
int NcTools_ConvertPathToArcs(Workspace* w, Layer* layer, NcElement* path, int type);
// Every selected mill path converted under one undo step, with a progress meter that can cancel;
// converted paths are regenerated and mark the design modified. The number of arcs made.
int NcTools_ConvertSelectionToArcs(Workspace* w, SelList* selection, int type);
// The interactive command 1278 "nc_edit_segments_to_arcs@".
void NcTools_RegisterSegmentsToArcs();
