#pragma once
// The NC export writer: the NC elements of one NC layer as an Excellon drill or rout file, or an
// SM1000 or SM3000 word-address file. Drill output (drill paths, drilled text, drill slots and
// circles), mill output (mill paths, slots and circles) or both, tools in export order.
//
// Every coordinate is written as the reader reads it back (snapped): what is remembered as the
// last written position is the value read back, so modal and incremental output never drift.
#include <cstdint>
#include <string>
#include <vector>

struct Layer;
struct PanelImage;
struct Workspace;

enum NcOutputSelection : int32_t {
    kNcOutputBoth = 1,
    kNcOutputMill = 2,
    kNcOutputDrill = 3,
};

struct NcExportOptions {
    int32_t format = 5; // 5 Excellon, 6 SM1000, 7 SM3000
    int32_t units = 0;  // 0 English, 1 metric
    int32_t zeros = 1;  // 0 leading omitted, 1 trailing omitted, 2 none
    int32_t intDigits = 2;
    int32_t decDigits = 4;
    int32_t incremental = 0;
    int32_t modal = 1;
    int32_t decimals = 0; // Excellon: coordinates with a decimal point
    int32_t version = 1;  // Excellon machine version
    int32_t insertT00 = 0;
    int32_t detect = 1;
    int32_t atc = 1;
    int32_t plunge = 1, retract = 1, spindle = 1, maxHits = 1; // tool fields written
    int32_t output = kNcOutputDrill;
    int32_t arcForm = 2; // 1 centre offsets I, J; 2 radius
    int32_t negateOffsets = 0;
    int32_t resetOnToolChange = 0;
    std::string endOfHeader = "%";
    int32_t generateHeader = 1; // 0: the header file is included
    int32_t generateTools = 1;  // 0: the tool description file is included
    int32_t passThrough = 1;    // included tool lines: 0 all, 1 used tools by id, 2 used tools by size
    std::string headerFile, toolFile;
    // Output of both kinds: the drill output's tool description file and mode, included first.
    std::string drillToolFile;
    int32_t drillPassThrough = 1;
    int32_t toolingX = 0, toolingY = 0; // subtracted from every point
    // The tooling origin written as "G93" and the point after the header (Excellon), the points
    // themselves left as they are; the other way of a tooling origin is toolingX/Y above.
    int32_t g93 = 0;
    int32_t g93X = 0, g93Y = 0;
    // Panels: with `panel` set and step-and-repeat images on the panel, the board's elements are
    // written once per image in the image order `srOrder` (0 to 7), or once as a step-and-repeat
    // pattern with `useStepRepeat` where the format can say every image's turn.
    int32_t panel = 0;
    int32_t srOrder = 1;
    int32_t useStepRepeat = 1;
};

struct NcUsedToolEntry {
    int32_t id;
    int32_t size;
};

struct NcExportResult {
    std::vector<std::string> notices; // catalogue texts, formatted
    int32_t linkCycleTool = 0;        // id of a tool whose link chain runs in a circle, 0 none
    int32_t writeFailed = 0;
    std::vector<NcUsedToolEntry> usedTools; // in export order
    int32_t images = 0;                     // panel images written, 0 for the board alone
    int32_t pattern = 0;                    // 1 when they were written as a step-and-repeat pattern
    int32_t stopped = 0; // a stop signal ended the writing: the text is a part of the file only
    int32_t routsLeftOut = 0; // drill output: routs of mill tools that are no drill data (a notice says so)
};

// The options of the output kind (1 drill, 2 mill) from the workspace settings and the settings
// file. The tooling origin is the editor's tooling marker of the kind (type 3 drill, 2 mill), or
// else the kind's enabled origin offset (the panel's in the Panel editor); it is subtracted from
// every point when the Excellon tooling-offset option is on, else written as G93.
NcExportOptions NcExport_OptionsFromSettings(const Workspace* w, int kind);
// The tooling origin of the kind (1 drill, 2 mill): 1 from the marker, 2 from the enabled origin
// offset, 0 none (the point then untouched).
int NcExport_ToolingOrigin(const Workspace* w, int kind, int32_t* x, int32_t* y);
// The file text of the layer's elements; a part of it only when a stop signal ended the writing
// (result->stopped). A mill path goes as its output list, one sub-path per run; a path without one,
// or stale, is regenerated first.
std::string NcWriter_Write(Workspace* w, const Layer* layer, const NcExportOptions& options, NcExportResult* result);
// One coordinate word's number as the format writes it ("005", "5000", "0.5000").
std::string NcWriter_FormatCoord(const NcExportOptions& o, int32_t value);
// The value the reader reads back from that number.
int32_t NcWriter_Snap(const NcExportOptions& o, int32_t value);

// The panel's step-and-repeat images in the writing order of the pattern (0 to 7); empty without
// panel data.
std::vector<const PanelImage*> NcExport_ImageOrder(const Workspace* w, int32_t pattern);

// The tool report of an export whose tool descriptions were included: the export, the tool
// description file, then each used tool's id and size (millimetres for metric output, else
// inches).
std::string NcExport_ToolReportText(const char* exportPath, const char* toolFile, int32_t units,
                                    const std::vector<NcUsedToolEntry>& tools);
// Where the tool report of an export goes: beside it, with the extension of the error-log file
// type (never the export's own path).
std::string NcExport_ToolReportPath(Workspace* w, const char* exportPath);

// What NcExport_WriteLayer answers besides 0 (written) and 12 (a validation question cancelled).
constexpr int kNcExportNotNcLayer = 2; // the layer is no NC layer: nothing written (an error report)
constexpr int kNcExportNotWritten = 3; // the file could not be written: the old one stays (an error report)
constexpr int kNcExportStopped = 4;    // a stop signal ended the export: the old file stays (an error report)
// Drill output written without the layer's routs that are no drill data: the file holds all the
// drill data, yet the export fails so that a batch run does not take the routs for written (an
// error report; the mill export writes them).
constexpr int kNcExportRoutsLeftOut = 5;

// Writes the layer (by number) into the file, replacing it whole: 0 after writing, 12 when a
// validation question was cancelled, kNcExportNotNcLayer, kNcExportNotWritten, kNcExportStopped or
// kNcExportRoutsLeftOut
// (reported as errors). A stop signal (SIGTERM, SIGINT) ends the export as Cancel would, at the next
// element or hit, and nothing is written.
// With `panelImages` the panel's step-and-repeat images are written (see NcExportOptions). With
// included tool descriptions and no macro running, the tool report is written beside the file
// (whole or not at all) and opened in the text editor.
int NcExport_WriteLayer(Workspace* w, int32_t layerNumber, const char* path, int kind, int panelImages,
                        int toolingOffset);
