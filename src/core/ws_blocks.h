#pragma once
// The plain-data blocks that the workspace points to: settings, window block, view, mouse and
// command state. Fields keep the order of the blocks as the design file and the settings
// accessors know them; "word" fields are kept at their defaults and belong to the module that
// reads them. Lengths are internal units (2 nm) unless said otherwise; "per editor" arrays are
// indexed by the editor mode.
#include <cstdint>

#include "core/text_style_rec.h"

constexpr int kWsEditors = 8;
constexpr int kWsGridPresetCount = 5;
constexpr int kWsPathSize = 261;
constexpr int kWsLineTextSize = 80;
constexpr int kWsLongTextSize = 264;
constexpr int kWsSymbolInstNameSize = 64;
constexpr int kWsTextVarNameSize = 256;
constexpr int kWsNcOriginKinds = 3; // NC export origins: kinds 1 drill, 2 mill; room for 0 to 2
constexpr int kWsZoomHistory = 16;

struct WsXY {
    int32_t x;
    int32_t y;
};

struct WsGridPreset {
    int32_t xEnglish;
    int32_t yEnglish;
    int32_t xMetric;
    int32_t yMetric;
};

struct WsMachineOffset {
    int32_t number;
    int32_t x;
    int32_t y;
};

struct WsExportTool {
    int32_t word;
    int32_t drillTool;
    int32_t millTool;
};

struct WsNcOrigin {
    int32_t set;
    int32_t x;
    int32_t y;
};

struct WsSettings {
    int32_t word0;
    int32_t gridVisible[kWsEditors];
    WsGridPreset gridPresets[kWsEditors][kWsGridPresetCount];
    int32_t gridPreset[kWsEditors];
    int32_t gridSnap[kWsEditors];
    int32_t snapDistance[kWsEditors]; // object-snap catch distance in pixels
    int32_t snapLength[kWsEditors];
    int32_t objectSnap[kWsEditors];
    int32_t editorWord[kWsEditors];
    int32_t suppressGraphics;
    int32_t word1;
    int32_t viewNeedsRepaint;
    int32_t resetInProgress; // set while the design is being cleared
    int32_t flag0;
    int32_t editorWords[kWsEditors][2];
    char prompt[kWsLineTextSize];
    char macroLine[kWsLineTextSize];
    int32_t unit;      // 0 mil, 1 mm, 2 inch, 3 internal units
    int32_t precision; // the resolution: a power of ten, 10 to 10,000,000
    int32_t words2[2];
    int32_t machineUnit[3];
    int32_t machineZeros[3];
    int32_t machineMode[3];
    int32_t machineType[3];
    int32_t machineDecDigits[3];
    int32_t machineIntDigits[3];
    int32_t importModal[3];
    char importEob[3];
    int32_t exportModal[3];
    char exportEob[3];
    int32_t includeGerberHeader;
    int32_t words3[2];
    WsExportTool exportTools[7];
    int32_t solderMaskFeedRate;
    int32_t includeDrills;
    int32_t excellonOffset[2];
    int32_t excellonWord;
    int32_t ncStepRepeat[2];
    int32_t ignoreArcEnds;
    int32_t importQuadrant;
    int32_t importPhotoExtended;
    int32_t exportPhotoExtended;
    int32_t exportIncludeCr;
    int32_t word4;
    int32_t defaultImportPolarity;
    int32_t word5;
    char* headerTexts[4]; // the four texts that follow
    char drillHeader[kWsPathSize];
    char millHeader[kWsPathSize];
    char drillToolsFile[kWsPathSize];
    char millToolsFile[kWsPathSize];
    // Stored and kept with the options only: the export writer does not read them.
    char drillTrailerFile[kWsPathSize];
    char millTrailerFile[kWsPathSize];
    int32_t generateHeader[2];
    int32_t generateTools[2];
    int32_t parseTools[2];
    int32_t millCommandsOn;
    char millCommandChars[3];
    int32_t millCommandsFlag;
    int32_t excellonT00[2];
    int32_t excellonVersion[2];
    WsMachineOffset machineOffsets[3];
    WsMachineOffset panelMachineOffsets[3];
    int32_t millAddLine;
    char millAddLineText[kWsLineTextSize];
    int32_t word6;
    char longText[kWsLongTextSize];
    int32_t statusDisplayStep;
    int32_t word7;
    int32_t compositeId;
    int32_t compositeView;
    int32_t editorLock;
    int32_t backSideShown;
    double viewRotation; // degrees
    int32_t word8;
    int32_t millPathDirShown;
    int32_t drillTentShown;
    int32_t word9;
    int32_t viewFilmBox[kWsEditors];
    int32_t viewDetail[kWsEditors];
    int32_t viewMergedPcb[kWsEditors];
    int32_t viewRepaint[kWsEditors];
    int32_t viewCentroids[kWsEditors];
    int32_t viewPadstackMarker[kWsEditors];
    int32_t viewTestPoints[kWsEditors][3];
    int32_t viewPartOutlineTop[kWsEditors];
    int32_t viewPartOutlineBottom[kWsEditors];
    int32_t viewFurther[kWsEditors];
    int32_t flag1;
    int32_t word10;
    int32_t word11;
    int32_t filmBox[4]; // x1, y1, x2, y2
    int32_t filmBoxOrigin;
    int32_t word12;
    int32_t pinDisplaySize;
    int32_t symDrillDisplaySize;
    int32_t words13[2];
    FontRec* strokeFont; // the current stroke font
    TextStyle textStyle; // the current text style: a plain value, never interned
    int32_t refreshFonts;
    int32_t word14;
    int32_t sectorize;
    double sectorAngle;
    double secondAngle;
    int32_t word15;
    int32_t fillMode;
    int32_t transparentMode;
    int32_t modified[kWsEditors]; // the editor's data changed since it was last saved
    int32_t flag2;
    int32_t word16;
    int32_t useStepRepeat; // check box "EXP_GBR_USE_SR"
    int32_t undoRecording;
    int32_t word17;
    void* wordNone;
    int32_t word18;
    int32_t ipcCr;
    int32_t autosave;
    int32_t autosaveMinutes;
    int32_t autosaveCounter;
    // The IPC-D-350 header: job, dimension character, title, number and revision texts, and the
    // tolerance table of 9 classes (code, first value, second value).
    char ipcJob[kWsLineTextSize];
    uint8_t ipcDim;
    char ipcTexts[3][kWsLineTextSize];
    int32_t ipcTolerance[3][9];
    int32_t word19;
    uint8_t byte1;
    char text80b[kWsLineTextSize];
    char excellonPointEx[kWsLineTextSize];
    char excellonPointIn[kWsLineTextSize];
    int32_t words20[3];
    int32_t toolBarHelp;
    int32_t explodeCustomsMode;
    uint8_t byte2;
    char text80c[kWsLineTextSize];
    int32_t flag3;
    // Fields of the settings accessors whose place in the block the layout does not fix.
    int32_t spacesPerTab; // 1 to 49
    int32_t ncCompView;
    int32_t stepImageId;
    char symbolInstName[kWsSymbolInstNameSize];
    WsNcOrigin ncOriginCam[kWsNcOriginKinds];
    WsNcOrigin ncOriginPanel[kWsNcOriginKinds];
    int32_t prevEditor;
    int32_t fireNextEqual; // 1: the Fire 9XXX export writes NEXT== instead of NEXT=
    int32_t fireSwapAxes;  // 1: the Fire 9XXX export includes the command that swaps the axes
    int32_t reportOption;
    int32_t netNextNumber; // the next automatic net number ("$Net%d")
    char pinName[8];       // the tool bar's pin-name field: 7 characters and the terminator
    int32_t plotStepRepeat;         // the photoplot step-and-repeat option ("set_plotsteprepeat@")
    int32_t plotStepRepeatInEffect; // the option as the photoplotter type lets it act
    int32_t importStatus;           // 19: an import asked to be read again with an offset
    int32_t netExtract;             // the net-extraction word ("setnetextract@")
    int32_t queryFound;             // the query-found flag that scripts read ("queryfound!")
    int32_t centroidMarkerSize = 762000; // world size of the view's centroid markers (60 mil)
    int32_t textCapHeight = 0; // the capital height "textcapheight@" gave the current style; 0 forgotten
    // The name of the design text variable the variable-text operations work on ("" none).
    char textVarSelected[kWsTextVarNameSize] = {};
};

// The edit state of the view: the transform that the move, rotate and mirror commands apply, and
// the mirror axis setting (1 or 2) that chooses between the two mirror operations.
struct WsEditState {
    int32_t offsetX;
    int32_t offsetY;
    int32_t centreX;
    int32_t centreY;
    double angle; // degrees
    int32_t mirror;
    int32_t mirrorAxis;
    int32_t words[4];
};

struct UiWindow;
struct SelList;
struct PickFilter;
struct Padstack;

struct WsWindowBlock {
    UiWindow* mainWindow;
    void* instance;
    void* deviceContext;
    UiWindow* infoBox;
    UiWindow* coordEntry;
    UiWindow* graphicsOffIndicator;
    UiWindow* noticeWindow;
    UiWindow* pannerWindow;
    UiWindow* toolBar;
    UiWindow* statusBar;
    UiWindow* progressMeter;
    UiWindow* layerBar;
    UiWindow* printAbort;
    UiWindow* queryWindow;
    void* menus[kWsEditors]; // CAM, Custom Aperture, Part, Flying Probe, Bed of Nails, NC, Panel, Symbol
    uint32_t background;
    uint32_t foreground;
    int32_t word;
    int32_t sizeChanged;
    int32_t helpContext;
    UiWindow* macroStopWindow; // the Stop window of the macro recording; null when none
};

struct WsView {
    int32_t rubberBand;
    int32_t word0;
    WsXY anchors[3][2];
    int32_t cursorX;
    int32_t cursorY;
    WsXY points[2][2];
    SelList* selections[kWsEditors]; // the current selection of each editor
    int32_t words1[6];
    int32_t orthoMode;
    int32_t words2[2];
    WsXY centre[kWsEditors];    // world centre of each editor's view
    WsXY worldSize[kWsEditors]; // world width and height
    WsXY screenCentre[kWsEditors];
    WsXY screenSize[kWsEditors];
    WsXY zoomCentres[kWsEditors][kWsZoomHistory];
    WsXY zoomSizes[kWsEditors][kWsZoomHistory];
    int32_t word3;
    WsXY savedPoint[kWsEditors];
    WsEditState editState;
    int32_t extents[4]; // xmin, ymax, xmax, ymin
    int32_t flag4;
    Padstack* currentPadstack; // the padstack that new vias and pins take
    int32_t word5;
    uint8_t cursorMode; // bit 7 group, bit 6 multiple, bit 5 crossing, bit 4 outside; 1 single
    uint8_t savedCursorMode;
    int32_t ctrlHeld;
    PickFilter* pickFilter; // the standing pick filter
    int32_t optionMasks[2];
    int32_t flags[2];
    double angles[2];
    int32_t words6[3];
    char text[kWsLongTextSize];
};

struct WsMouse {
    int32_t x; // pixels
    int32_t y;
    int32_t flag0;
    int32_t flag1;
    int32_t word;
    int32_t cursorState;
    int32_t cursorGlyph;
};

// A command suspended while a transparent command runs: its id, state and three points.
struct WsSuspendedCommand {
    int32_t used;
    int32_t id;
    int32_t done;
    int32_t step;
    WsXY points[3];
};

struct WsCommandState {
    int32_t commandId;
    int32_t lastRepeatable;
    int32_t done;
    int32_t step;
    WsXY point1;
    WsXY point2;
    int32_t stepUndoOffered;
    int32_t stepRedoOffered;
    int32_t fkey;
    int32_t fkeyStartsCommand;
    int32_t busy;
    int32_t macroSwitch808;
    int32_t macroSwitch821;
    int32_t word;
    WsSuspendedCommand suspended; // the one suspended command; used 0 when none
    WsXY point3; // the handlers' third point; travels with the command through the suspended slot
};
