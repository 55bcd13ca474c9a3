#pragma once
// The dialogs of the net commands: they only collect values and run the macro operations, so a
// recorded macro repeats the work without them.
#include <cstdint>

struct Layer;
struct Workspace;

// Net Check ("NET_CHECK_DLG"): method, shorts, antennas, all nets or one. OK runs
// setnetextrparm@ and setnetcheckparms@; nonzero when confirmed.
int NetCheck_Dialog(Workspace* w);

// The choices of the Netlist Extract dialog.
struct NetExtractChoice {
    int allow;     // nets without pads
    int single;    // single point nets
    int treatment; // kExtract* treatment of the nets the design has
    int planesAsOneNet;
};
// Netlist Extract ("NETL_EXTRACT_DLG"); nonzero when confirmed. "Allow nets without pads" is read
// from and written to the settings ("NetParams", "DanglingWires"); the treatment and the planes
// switch are kept while the program runs. Its advisory group tells from the layer sets how the
// layers will be joined (technology sets, blind-and-buried sets or through holes), whether every
// copper layer is in a set, and the thru-hole drill layer, which the user may choose among the NC
// layers with drill data; OK stores that layer (layerset_setThruDrill@).
int NetExtract_Dialog(Workspace* w, NetExtractChoice* out);

// Utilities > Netlist Extract (command 610): the dialog, then netextract4@ with its choices; and
// Utilities > Assign Single Pt Nets (686): two questions, then singlenetextract@.
void NetEx_RegisterExtractCommand();

// 1 when every copper layer (types 0, 1, 2, 3, 14) of the current list belongs to a used layer set
// of the type.
int NetExtract_LayersCovered(Workspace* w, int32_t setType);
// The first NC layer of the current list that holds drill data; none.
Layer* NetExtract_FirstDrillLayer(Workspace* w);
