#pragma once
// The label of a step image: the image's outline (the design's border, else the box the image
// stands for) as a hairline, and the image id as stroke text in its centre when the outline is at
// least one inch each way. The preview and the view draw it placed onto the panel.
//
// Both lists are new and belong to the caller (Item_FreeList); their items are in no layer's
// reference list and record nothing in the journal. Null for a null image or without a workspace.
#include <cstdint>

struct PanelImage;
struct SList;
struct Workspace;

constexpr int32_t kPnlLabelTextMinSize = 12700000; // one inch: smaller outlines carry no id text

// In design coordinates: the LINE first, then the TEXT when the outline is large enough.
SList* PnlOps_ImageBuildLabel(Workspace* w, const PanelImage* image);
// The label placed by the image: vertices and text points mapped, the text turned by the image
// angle (in whole hundredths of a degree) when that is above 1e-6 degrees.
SList* PnlOps_ImageDisplayList(Workspace* w, const PanelImage* image);
