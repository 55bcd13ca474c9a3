/*
 * Fills the workspace's settings, view, mouse, command and window blocks with their starting
 * values. A settings reset empties the whole block, lets a chain of helpers write the values that
 * differ from empty, then lays the stored preferences over them; emptying later would wipe what
 * was written. Lengths are integers in one unit shared by both systems, 12700 to the mil and
 * 500000 to the millimetre, so 1 mil and 0.0254 mm give the same number. The public functions do
 * nothing when the block they fill is absent.
 */
#include "core/ws_init.h"

#include <cstdlib>
#include <cstring>

#include "core/pref_settings.h"

namespace {

// The English and metric tables are matched by position but are separate round values, not
// conversions of each other: position 2 pairs 25 mil with 3.0 mm.
constexpr int32_t kMilPresets[kWsGridPresetCount] = {100, 50, 25, 20, 10};
constexpr double kMmPresets[kWsGridPresetCount] = {10.0, 5.0, 3.0, 2.5, 1.0};
constexpr int32_t kCapMilPresets[kWsGridPresetCount] = {20, 10, 8, 4, 2};
constexpr double kCapMmPresets[kWsGridPresetCount] = {4.0, 2.0, 1.5, 1.0, 0.5};

void setGrids(WsSettings* s)
{
    for (int e = 0; e < kWsEditors; ++e) {
        bool cap = e == kEditorCustomAperture;
        for (int p = 0; p < kWsGridPresetCount; ++p) {
            int32_t english = (cap ? kCapMilPresets[p] : kMilPresets[p]) * kWsMil;
            // The product is formed in double before the cast, so fractional presets keep their
            // value: 2.5 mm gives 1250000.
            auto metric = static_cast<int32_t>((cap ? kCapMmPresets[p] : kMmPresets[p]) * kWsMm);
            s->gridPresets[e][p] = WsGridPreset{english, english, metric, metric};
        }
        s->gridVisible[e] = 1;
        // Taken as a position in the rows just filled, 3 is the 4 mil / 1.0 mm row of the custom
        // aperture editor and 2 the 25 mil / 3.0 mm row of the others.
        s->gridPreset[e] = cap ? 3 : 2;
        s->gridSnap[e] = 1;
        s->snapDistance[e] = 10;
        s->snapLength[e] = 10 * kWsMil;
    }
}

void setMachine(WsSettings* s)
{
    // Each array is read by column: index 0 gets zeros 0, type 0 and 3 decimals, while 1 and 2
    // share 1, 5 and 4.
    const int32_t zeros[3] = {0, 1, 1}, types[3] = {0, 5, 5}, dec[3] = {3, 4, 4};
    for (int i = 0; i < 3; ++i) {
        s->machineZeros[i] = zeros[i];
        s->machineType[i] = types[i];
        s->machineDecDigits[i] = dec[i];
        s->machineIntDigits[i] = 2;
        s->importModal[i] = 1;
        s->exportModal[i] = 1;
        s->importEob[i] = s->exportEob[i] = i == 0 ? '*' : '\n';
    }
    s->includeGerberHeader = 1;
    s->words3[0] = s->words3[1] = 1;
    // Starts at 1, so entry 0 keeps the value the reset gave it.
    for (int i = 1; i < 7; ++i)
        s->exportTools[i] = WsExportTool{1, 1, 1};
    s->solderMaskFeedRate = 50 * kWsMm;
    s->includeDrills = 1;
    s->ncStepRepeat[0] = s->ncStepRepeat[1] = 1;
    s->importQuadrant = 1;
    s->exportIncludeCr = 1;
    s->defaultImportPolarity = -1;
    s->word5 = 1;
}

void setExportTexts(WsSettings* s)
{
    s->headerTexts[0] = s->drillHeader;
    s->headerTexts[1] = s->millHeader;
    s->headerTexts[2] = s->drillToolsFile;
    s->headerTexts[3] = s->millToolsFile;
    for (int i = 0; i < 2; ++i)
        s->generateHeader[i] = s->generateTools[i] = s->parseTools[i] = s->excellonVersion[i] = 1;
    s->millCommandChars[0] = ' ';
    s->millCommandChars[1] = '-';
    s->millCommandChars[2] = '/';
    s->millCommandsFlag = 1;
}

void setViewOptions(WsSettings* s)
{
    s->word8 = 1;
    s->millPathDirShown = 1;
    s->drillTentShown = 1;
    for (int e = 0; e < kWsEditors; ++e) {
        // The two probe editors count as CAM editors for the detail setting, but only they show
        // test points.
        bool cam = e == kEditorCam || e == kEditorFlyingProbe || e == kEditorBedOfNails;
        bool probe = e == kEditorFlyingProbe || e == kEditorBedOfNails;
        s->viewDetail[e] = cam ? 1 : 0;
        s->viewRepaint[e] = 1;
        s->viewPadstackMarker[e] = 1;
        for (int k = 0; k < 3; ++k)
            s->viewTestPoints[e][k] = probe ? 1 : 0;
        s->viewPartOutlineTop[e] = 2;
        s->viewPartOutlineBottom[e] = 2;
    }
    s->word10 = 1024;
    // Elements 0 and 1 stay as the reset left them. The larger product, 24 * 1000 * 12700 =
    // 304800000, still fits in 32 bits.
    s->filmBox[2] = 24 * 1000 * kWsMil;
    s->filmBox[3] = 20 * 1000 * kWsMil;
    s->filmBoxOrigin = 1;
}

void setTextAndMisc(WsSettings* s)
{
    // This size and the next are also the fallbacks that Ws_InitSettings hands to readMils when a
    // preference is unusable.
    s->pinDisplaySize = 50 * kWsMil;
    s->symDrillDisplaySize = 50 * kWsMil;
    TextStyle& t = s->textStyle;
    t.height = 50 * kWsMil;
    t.lineSpacing = 50 * kWsMil;
    t.tabWidth = kTextDefaultTabWidth;
    t.xScale = 1.0;
    t.justification = kTextJustLeft | kTextJustBaseline;
    t.flags = 4;
    s->sectorAngle = 10.0;
    s->secondAngle = 30.0;
    s->word15 = 1;
    s->fillMode = 1;
    s->flag2 = 1;
    s->useStepRepeat = 1;
    s->undoRecording = 1;
    s->ipcCr = 1;
    s->autosaveMinutes = 10;
    s->ipcDim = ' ';
    for (int i = 0; i < 9; ++i)
        s->ipcTolerance[0][i] = 1;
    s->words20[0] = s->words20[1] = s->words20[2] = 1;
    s->toolBarHelp = 1;
    s->explodeCustomsMode = 1;
    s->spacesPerTab = 5;
    s->fireNextEqual = 1;
}

// A length preference given in mils; the default when it does not read as a number.
int32_t readMils(const char* key, int32_t fallback)
{
    char text[64] = "";
    if (!Pref_ReadString("Preferences", key, "50", text, sizeof text))
        return fallback;
    char* end = nullptr;
    double mils = std::strtod(text, &end);
    // The upper limit also keeps the scaled result within 32 bits: 50000 * 12700 = 635000000. Text
    // after the number is ignored, so "12.5x" reads as 12.5 and returns 158750.
    if (end == text || mils < 0.0 || mils > 50000.0)
        return fallback;
    return static_cast<int32_t>(mils * kWsMil);
}

} // namespace

// Nothing of the old block survives, so preferences have to be applied after this call, as
// Ws_InitSettings does.
void Core_InitSettingsDefaults(WsSettings* s)
{
    if (!s)
        return;
    *s = WsSettings{};
    setGrids(s);
    s->precision = 10;
    setMachine(s);
    setExportTexts(s);
    setViewOptions(s);
    setTextAndMisc(s);
}

void Ws_InitSettings(Workspace* w)
{
    if (!w || !w->settings)
        return;
    WsSettings* s = w->settings;
    Core_InitSettingsDefaults(s);
    char text[64] = "";
    Pref_ReadString("Preferences", "ExplodeCustomsMode", "1", text, sizeof text);
    // Only the first character counts: "0" and "0.5" both give 0, while an empty text or "no"
    // gives 1.
    s->explodeCustomsMode = text[0] == '0' ? 0 : 1;
    s->pinDisplaySize = readMils("DisplayPinSize", s->pinDisplaySize);
    s->symDrillDisplaySize = readMils("DisplaySymDrillSize", s->symDrillDisplaySize);
    Ws_ClearModifiedFlags(w);
}

void Ws_ClearModifiedFlags(Workspace* w)
{
    if (w && w->settings)
        std::memset(w->settings->modified, 0, sizeof w->settings->modified);
}

void Ws_InitView(Workspace* w)
{
    if (!w || !w->view)
        return;
    WsView* v = w->view;
    // The copy has to be taken before the reset, which would otherwise lose the pointers put back
    // below.
    WsView kept = *v;
    *v = WsView{};
    std::memcpy(v->selections, kept.selections, sizeof v->selections);
    v->pickFilter = kept.pickFilter;
    v->currentPadstack = kept.currentPadstack;
    v->orthoMode = 2;
    v->words2[1] = 1;
    for (int e = 0; e < kWsEditors; ++e) {
        int32_t size = 1000 * kWsMil;
        if (e == kEditorPart || e == kEditorSymbol)
            size = 600 * kWsMil;
        else if (e == kEditorCustomAperture)
            size = 200 * kWsMil;
        // The first zoom size starts equal to the world size, e.g. 600 * 12700 = 7620000 each way
        // for parts and symbols.
        v->worldSize[e] = WsXY{size, size};
        v->zoomSizes[e][0] = v->worldSize[e];
    }
    const int32_t extent = 1000 * kWsMil;
    // The sign pattern matters: elements 0 and 3 are the negative limits, 1 and 2 the positive
    // ones.
    v->extents[0] = -extent;
    v->extents[1] = extent;
    v->extents[2] = extent;
    v->extents[3] = -extent;
    v->flag4 = 1;
    v->cursorMode = 1;
    v->savedCursorMode = 1;
    v->optionMasks[0] = 2015;
    v->optionMasks[1] = 1023;
    v->flags[0] = v->flags[1] = 1;
    v->angles[0] = v->angles[1] = 90.0;
}

void Ws_ResetMouse(Workspace* w)
{
    if (!w || !w->mouse)
        return;
    *w->mouse = WsMouse{};
    w->mouse->flag0 = 1;
}

void Ws_InitCommandState(Workspace* w)
{
    if (!w || !w->command)
        return;
    *w->command = WsCommandState{};
    w->command->done = 1;
    w->command->macroSwitch808 = 1;
    w->command->word = 1;
}

void Core_InitWindowBlock(WsWindowBlock* block, UiWindow* mainWindow, void* instance, void* deviceContext,
                        uint32_t background, uint32_t foreground)
{
    if (!block)
        return;
    *block = WsWindowBlock{};
    block->mainWindow = mainWindow;
    block->instance = instance;
    block->deviceContext = deviceContext;
    block->background = background;
    block->foreground = foreground;
}
