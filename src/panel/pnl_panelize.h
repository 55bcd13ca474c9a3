#pragma once
// Turning a design's step-and-repeat data into panel images: the index with the most offsets
// becomes the board, each of its offsets an image, and whatever does not repeat moves onto the
// panel. PnlOps_Prepare runs it when the Panel editor is entered with no image yet, so that a design
// opened in the CAM editor keeps its step-and-repeat data until the panel is wanted.
struct Workspace;

// Nothing without step-and-repeat data (0). Otherwise the other indexes are flattened, objects
// and free flashes of the kept index become the board (index cleared), those without an index the
// panel's own (NC elements without an index become panel elements), the anchor is set to (0, 0),
// one image is made at (0, 0) and one at each offset, the table is emptied and the settings' design
// and image boxes take the design's extents. A panel never set up takes its size from the film
// box, else from the images plus 50,800,000 each way, with no borders or spacing. 1 when it ran.
int PnlOps_PanelizeStepRepeat(Workspace* w);
