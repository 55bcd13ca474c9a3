#pragma once
// Passes that bring an imported design into the shape the rest of the program expects, and the
// splitting of net lines that exporters run before they write routes: every LINE of a net gets a
// vertex (flag 1) wherever it passes through a via or pin of its net, or crosses another line of
// its net on its layer.
struct Net;
struct Workspace;

// Every part definition of the design that no placed component uses is deleted.
void Cadx_DeleteUnusedParts(Workspace* w);
// Hidden layers that hold data are shown.
void Cadx_ShowUsedLayers(Workspace* w);
// Every net in list order, with a progress meter (225/8) whose Cancel stops the pass.
void Cadx_SplitNetLines(Workspace* w);
void Cadx_SplitNetLinesAtVias(Workspace* w, Net* net);
// Padstack pins split the net's lines on every layer; single-aperture pins only those on the
// layer of the pin's side.
void Cadx_SplitNetLinesAtPins(Workspace* w, Net* net);
// Lines with teardrops take no part.
void Cadx_SplitNetLinesAtCrossings(Workspace* w, Net* net);
