#pragma once
// Component outlines and centroid markers of the full layers pass.
struct Workspace;
struct DrawCtx;

// The extents boxes of the placed components whose side's outline switch equals value (1 under
// the data, 2 over it): top side in a solid grey pen, bottom side dashed; merged-data parts only
// while merged data is shown.
void Disp_DrawComponentBoxes(Workspace* w, DrawCtx* ctx, int value);
// With the editor's centroid switch on: an X and a circle in the highlight colour at the centre of
// every placed component of an ordinary part (TYPE 0), culled by the marker's box.
void Disp_DrawCentroids(Workspace* w, DrawCtx* ctx);
