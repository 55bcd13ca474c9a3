#pragma once
// The dialogs of the net commands: they only collect values and run the macro operations, so a
// recorded macro repeats the work without them.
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
// switch are kept while the program runs.
int NetExtract_Dialog(Workspace* w, NetExtractChoice* out);

// Utilities > Netlist Extract (command 610): the dialog, then netextract4@ with its choices.
void Net_RegisterExtractCommand();
