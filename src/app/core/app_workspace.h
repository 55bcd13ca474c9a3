#pragma once
// The workspace: the one application context of the program, passed as the first argument of
// nearly every function. It is declared here, in the lowest tier that every module can see, so
// that the design model and everything above it can take it; records of higher modules are
// reached through pointers to types those modules declare.
//
// Only the fields that exist so far are listed; the design container, the D-code table, the
// window block and the other blocks join as their modules are built.
#include <cstdint>

enum EditorMode : int32_t {
    kEditorCam = 0,
    kEditorPart = 1,
    kEditorCustomAperture = 2,
    kEditorFlyingProbe = 3,
    kEditorBedOfNails = 4,
    kEditorNc = 5,
    kEditorPanel = 6,
    kEditorSymbol = 7,
};
constexpr int kEditorCount = 8;

// NC export origin of one kind (1 drill, 2 mill; room for kinds 0 to 2), internal units.
struct WsNcOrigin {
    int32_t set;
    int32_t x;
    int32_t y;
};
constexpr int kWsNcOriginKinds = 3;
constexpr int kWsSymbolInstNameSize = 64;

struct WsSettings {
    int32_t modified[kEditorCount]; // the editor's data changed since it was last saved
    int32_t spacesPerTab;           // 1 to 49
    int32_t ncCompView;
    int32_t ncMillAnnotate;
    int32_t ncDrillAnnotate;
    int32_t stepImageId;
    char symbolInstName[kWsSymbolInstNameSize];
    WsNcOrigin ncOriginCam[kWsNcOriginKinds];
    WsNcOrigin ncOriginPanel[kWsNcOriginKinds];
    int32_t prevEditor;
    int32_t fireNextEqual; // 1: the Fire 9XXX export writes NEXT== instead of NEXT=
    int32_t reportOption;
    // Added with the unit conversions of the design model: the user's unit (0 mil, 1 mm, 2 inch,
    // 3 internal units) and the shown precision (a power of ten, 10 to 10,000,000).
    int32_t unit;
    int32_t precision;
};

struct Workspace {
    int32_t editorMode;
    WsSettings* settings;
};

// The defaults of a new settings block.
void Ws_InitSettingsDefaults(WsSettings* s);
