// Writers of the *SETTINGS block, its view-options block and the *DB_SETTINGS block.
#include <charconv>
#include <string>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_shell.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_settings.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/vertex.h"
#include "model/drc_data.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

// "KEYWORD v0 v1 ..." with an optional blank before the line end.
// The keyword and the values in two texts: a formatted write of each value was a good part of
// every save's settings.
int putInts(DsnOut* out, int keyword, const int32_t* values, int count, bool trailingBlank)
{
    // The last argument is the character that ends the values. With a trailing blank that is ' ',
    // and the line end follows by itself, so one value of 1 gives "KEYWORD 1 " and then the line
    // end.
    if (Dsn_PutKeyInts(out, keyword, values, count, trailingBlank ? ' ' : '\n'))
        return 1;
    return trailingBlank ? Dsn_PutText(out, "\n", 1) : 0;
}

int putInt(DsnOut* out, int keyword, int32_t value) { return putInts(out, keyword, &value, 1, false); }

int putTriple(DsnOut* out, int keyword, const int32_t* values) { return putInts(out, keyword, values, 3, true); }

int putBytes(DsnOut* out, int keyword, const char* bytes)
{
    // Plain char may be signed, so without the cast a byte of 0xFF would be written as -1 instead
    // of 255. Exactly three bytes are read and zeros are written like the rest: 13, 10, 0 gives
    // "13 10 0".
    int32_t v[3] = {static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]),
                    static_cast<unsigned char>(bytes[2])};
    return putInts(out, keyword, v, 3, false);
}

int writeView(Workspace* w, DsnOut* out)
{
    const WsSettings* s = w->settings;
    // The index picks the view and the snap values that are saved, so it has to be one that
    // Dsn_SavedEditor lets through.
    int e = Dsn_SavedEditor(w->editorMode);
    // Centre and size are copied out of the view, so what Dsn_FitViewToDesign changes in these two
    // arrays goes into the file and not into w->view.
    int32_t c[2] = {w->view->centre[e].x, w->view->centre[e].y};
    int32_t size[2] = {w->view->worldSize[e].x, w->view->worldSize[e].y};
    Dsn_FitViewToDesign(w, c, size);
    if (putInt(out, kKwUnit, s->unit) || putInt(out, kKwResolution, s->precision) ||
        Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwWndCenter), c[0], c[1]) ||
        Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwWndExt), size[0], size[1]))
        return 1;
    // Each editor gets a line with its index and grid switches, followed by one line for each of
    // its presets. The preset lines carry no keyword, so they belong to the grid line before them
    // by position alone.
    for (int k = 0; k < kWsEditors; ++k) {
        const int32_t grid[3] = {k, s->gridVisible[k], s->gridSnap[k]};
        if (putInts(out, kKwGrid2, grid, 3, true))
            return 1;
        for (const WsGridPreset& g : s->gridPresets[k]) {
            // "%d %d %d %d\n": the values with a blank between, in one text.
            char line[4 * 12];
            // Four values of at most 11 characters and a separator each fill the 48 bytes at the
            // worst, with no byte to spare. A fifth value would need a larger array.
            char* p = line;
            for (int32_t v : {g.xEnglish, g.yEnglish, g.xMetric, g.yMetric}) {
                p = std::to_chars(p, line + sizeof line, v).ptr;
                *p++ = ' ';
            }
            // The blank after the last value becomes the line end, so these lines have no trailing
            // blank.
            p[-1] = '\n';
            if (Dsn_PutText(out, line, static_cast<size_t>(p - line)))
                return 1;
        }
    }
    return Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwSnap), s->snapDistance[e], s->snapLength[e]) ||
           Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwViewmode), s->fillMode, s->transparentMode);
}

int writeBarsAndMachine(Workspace* w, DsnOut* out)
{
    const WsSettings* s = w->settings;
    // The bar states are put in variables because putInts takes the address of its values; putInt
    // can take the call's result directly.
    const int32_t toolBar = Dsn_BarShown(w, kDsnBarTool);
    const int32_t layerBar = Dsn_BarShown(w, kDsnBarLayer);
    if (putInt(out, kKwCompositeView, s->compositeView) || putInt(out, kKwCompositeId, s->compositeId) ||
        putInt(out, kKwStatusbar, Dsn_BarShown(w, kDsnBarStatus)) || putInts(out, kKwToolbar, &toolBar, 1, true) ||
        putInts(out, kKwLayerbar, &layerBar, 1, true) ||
        putInt(out, kKwPanoramicWindow, Dsn_BarShown(w, kDsnBarPanner)) ||
        putInt(out, kKwCurrentLayerid, Layer_GetNumber(w->drawAttr->layer)) ||
        putInt(out, kKwCurrentAperid, w->drawAttr->aperture) || putInt(out, kKwIpcCr, s->ipcCr) ||
        putInt(out, kKwRefreshfonts, s->refreshFonts))
        return 1;
    // The two arrays run in step: triples[i] is written under keys[i]. A new entry has to go into
    // both at the same place, and the 7 in the loop must grow with them.
    const int32_t* triples[] = {s->machineType, s->machineIntDigits, s->machineDecDigits, s->machineZeros,
                                s->machineUnit, s->machineMode,      s->exportModal};
    const int keys[] = {kKwMachineType, kKwMachineIntdigits, kKwMachineDecdigits, kKwMachineZeros,
                        kKwMachineUnit, kKwMachineMode,      kKwMachineModal};
    for (int i = 0; i < 7; ++i)
        if (putTriple(out, keys[i], triples[i]))
            return 1;
    // The parse settings are not stored as they stand: each goes through Dsn_ParseToolsCode first,
    // and the codes are what the file holds.
    int32_t parse[2] = {Dsn_ParseToolsCode(s->parseTools[0]), Dsn_ParseToolsCode(s->parseTools[1])};
    return putInts(out, kKwExcellonVer, s->excellonVersion, 2, true) ||
           putInts(out, kKwExcellonT00, s->excellonT00, 2, true) ||
           putInts(out, kKwExpGenerateHdr, s->generateHeader, 2, true) ||
           putInts(out, kKwExpGenerateTools, s->generateTools, 2, true) ||
           putInts(out, kKwExpParseTools, parse, 2, true);
}

int putKindText(DsnOut* out, int keyword, int kind, const char* text)
{
    // An empty text leaves out the whole line and counts as success. The text must not be null, as
    // its first character is read without a test.
    if (!text[0])
        return 0;
    return Dsn_Put(out, "%s %s %s\n", Dsn_Keyword(keyword), Dsn_Keyword(kind), text);
}

int putOffsets(DsnOut* out, int keyword, const WsMachineOffset* offsets)
{
    // The keyword goes out without a blank because each group below starts with its own. The
    // result is one line with nine numbers: number, x and y, three times over.
    if (Dsn_Put(out, "%s", Dsn_Keyword(keyword)))
        return 1;
    for (int i = 0; i < 3; ++i)
        if (Dsn_Put(out, " %d %d %d", offsets[i].number, offsets[i].x, offsets[i].y))
            return 1;
    return Dsn_Put(out, "\n");
}

int writeNcFiles(Workspace* w, DsnOut* out)
{
    const WsSettings* s = w->settings;
    // The same keyword serves drill and mill, and the second keyword on the line tells them apart.
    if (putKindText(out, kKwHeader, kKwDrill, s->drillHeader) || putKindText(out, kKwHeader, kKwMill, s->millHeader) ||
        putKindText(out, kKwExpToolsFile, kKwDrill, s->drillToolsFile) ||
        putKindText(out, kKwExpToolsFile, kKwMill, s->millToolsFile))
        return 1;
    if (Dsn_Put(out, "%s %d %d %d %d %d\n", Dsn_Keyword(kKwMillCommands), s->millCommandsOn, s->millCommandChars[0],
                s->millCommandChars[1], s->millCommandChars[2], s->millCommandsFlag))
        return 1;
    if (putOffsets(out, kKwMachineOffsets, s->machineOffsets) ||
        putOffsets(out, kKwPanelMachineOffsets, s->panelMachineOffsets))
        return 1;
    // With the option off the result is 0, so a line left out counts as success; with it on, the
    // && turns a failed write into 1.
    return s->millAddLine && Dsn_Put(out, "%s %s\n", Dsn_Keyword(kKwMillAddline), s->millAddLineText);
}

int writeFilmAndText(Workspace* w, DsnOut* out)
{
    const WsSettings* s = w->settings;
    const int32_t statusBar = Dsn_BarShown(w, kDsnBarStatus);
    // This function returns non-zero for success, the reverse of the helpers around it, hence the
    // negation.
    if (!Dsn_WriteFilmboxSettings(w, out))
        return 1;
    if (putInt(out, kKwFillMode, s->fillMode) || putInts(out, kKwSectorize, &s->sectorize, 1, true) ||
        Dsn_Put(out, "%s %lf \n", Dsn_Keyword(kKwSectAngle), s->sectorAngle) ||
        putInts(out, kKwStatusbar, &statusBar, 1, true))
        return 1;
    if (Dsn_PutTextStyle(out, kKwTextstyle3, 0, &s->textStyle, s->strokeFont))
        return 1;
    if (putInt(out, kKwUndo, s->undoRecording) || putInt(out, kKwAutoBackup, s->autosave) ||
        putInt(out, kKwBackupInterval, s->autosaveMinutes))
        return 1;
    for (int k = 0; k < kDsnFileKinds; ++k) {
        std::string ext = Dsn_FileKindExtension(w, k);
        // Only file kinds that have an extension get a line, and the kind is written as a keyword
        // rather than as its number k, so the lines don't depend on their order.
        if (!ext.empty() &&
            Dsn_Put(out, "%s %s %s \n", Dsn_Keyword(kKwFext), Dsn_Keyword(Dsn_FileKindKeyword(k)), ext.c_str()))
            return 1;
    }
    return 0;
}

} // namespace

// Modes 1, 2 and 7 are kept and all others fall back to 0: 7 stays 7, while 5 gives 0. The result
// is used as an index into the per-editor arrays, so those must reach as far as 7.
int Dsn_SavedEditor(int mode) { return mode == 1 || mode == 2 || mode == 7 ? mode : 0; }

// Returns 1 when everything was written and 0 on failure, so callers have to negate it before
// joining it to a chain of the other writers.
int Dsn_WriteFilmboxSettings(Workspace* w, DsnOut* out)
{
    const WsSettings* s = w->settings;
    const int count = Film_SettingCount(w);
    // The running index is part of the record, ahead of the two keys and the value. A failed write
    // leaves with 0, which means failure here.
    for (int i = 0; i < count; ++i) {
        const DsnFilmEntry* e = Film_Setting(w, i);
        if (Dsn_Put(out, "%s %d %d %d %d\n", Dsn_Keyword(kKwFilmboxSettings), i, e->key1, e->key2, e->value))
            return 0;
    }
    return !(Dsn_Put(out, "%s %d %d %d %d\n", Dsn_Keyword(kKwFilmbox), s->filmBox[0], s->filmBox[1], s->filmBox[2],
                     s->filmBox[3]) ||
             putInt(out, kKwFilmboxOrigin, s->filmBoxOrigin));
}

// The settings come in as an argument and the workspace is not used, so a caller may write a set
// other than the workspace's own. Returns 1 for success, like the film box writer.
int Dsn_WriteImportOptions(Workspace*, const WsSettings* s, DsnOut* out)
{
    // The || chain stops at the first failed write and the negation turns that into 0. The two
    // quoted texts are put together from pieces: keyword and blank, the text, then the line end,
    // which for the first one is sent along with the next keyword.
    return !(putBytes(out, kKwImpEob, s->importEob) || putInts(out, kKwImpXymodal, s->importModal, 3, false) ||
             putInt(out, kKwImpQuadrant, s->importQuadrant) || putInt(out, kKwImpPhotoex, s->importPhotoExtended) ||
             putInt(out, kKwImpIgnarcend, s->ignoreArcEnds) || Dsn_Put(out, "%s ", Dsn_Keyword(kKwImpPoex)) ||
             Dsn_PutQuoted(out, s->excellonPointEx) || Dsn_Put(out, "\n%s ", Dsn_Keyword(kKwImpPoin)) ||
             Dsn_PutQuoted(out, s->excellonPointIn) || Dsn_Put(out, "\n") ||
             putInt(out, kKwImpDefaultpolarity, s->defaultImportPolarity));
}

int Dsn_WriteExportOptions(Workspace*, const WsSettings* s, DsnOut* out)
{
    int32_t drill[7], mill[7];
    // Settings hold a drill and a mill tool side by side in each entry, while the file wants one
    // line of drills and one of mills. Entry 2 thus ends up as the third value of both lines.
    for (int i = 0; i < 7; ++i) {
        drill[i] = s->exportTools[i].drillTool;
        mill[i] = s->exportTools[i].millTool;
    }
    // As in Dsn_WriteImportOptions, 1 means success. The array lengths given here have to match
    // the arrays: 7 for the two tool lines gathered above.
    return !(putBytes(out, kKwExpEob, s->exportEob) || putInts(out, kKwExpXymodal, s->exportModal, 3, false) ||
             putInt(out, kKwExpPhotoex, s->exportPhotoExtended) || putInt(out, kKwExpIncludecr, s->exportIncludeCr) ||
             putInt(out, kKwExpGbrIncludehdr, s->includeGerberHeader) ||
             putInt(out, kKwExpGbrUseSr, s->useStepRepeat) || putInts(out, kKwExpDrillTool, drill, 7, false) ||
             putInts(out, kKwExpMillTool, mill, 7, false) || putInt(out, kKwExpSmFeedrate, s->solderMaskFeedRate) ||
             putInt(out, kKwExpIncludeDrills, s->includeDrills) ||
             putInts(out, kKwExpNcSr, s->ncStepRepeat, 2, false) ||
             putInts(out, kKwExpExcOffset, s->excellonOffset, 2, false) ||
             putInt(out, kKwExpFireswapaxes, s->fireSwapAxes) ||
             putInt(out, kKwExpFirenextequalequal, s->fireNextEqual));
}

int Dsn_WriteSettings(Workspace* w, DsnOut* out)
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecSettings)) || writeView(w, out))
        return 1;
    // The view options form a block of their own inside the settings block, so its end line has to
    // go out before the settings continue.
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecViewoptions4)) || Dsn_WriteViewOptions(w, out) ||
        Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndViewoptions4)))
        return 1;
    // The first three writers report failure with 1, the two option writers with 0, so only the
    // latter are negated. Mixing them up would end the save on success.
    if (writeBarsAndMachine(w, out) || writeNcFiles(w, out) || writeFilmAndText(w, out) ||
        !Dsn_WriteImportOptions(w, w->settings, out) || !Dsn_WriteExportOptions(w, w->settings, out))
        return 1;
    const DrcSettings* drc = w->drcSettings;
    // Without DRC settings both switches are written as 0, so the lines are there in either case.
    return putInt(out, kKwDrcDelall, drc ? drc->deleteAll : 0) || putInt(out, kKwDrcDelfile, drc ? drc->deleteFile : 0) ||
           Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndSettings));
}

int Dsn_WriteDbSettings(Workspace* w, DsnOut* out)
{
    DesignData* d = Dsn_Of(w);
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecDbSettings)))
        return 1;
    // The flag lets an anchor at 0, 0 be saved, and an origin off zero is saved even without the
    // flag. Only a zero origin with no flag leaves the line out.
    if (d && (d->anchorPresent || d->originX || d->originY) && Dsn_Put(out, "%s %d %d\n", Dsn_Keyword(kKwAnchor), d->originX, d->originY))
        return 1;
    // A border needs two vertices to make a line, so a shorter one is left out. The block itself
    // is written even without design data, as just its header and end line.
    if (d && Vtx_ListCount(d->border) >= 2 && (Dsn_WriteVertexRecord(d->border, kKwLine, 0, out) || Dsn_Put(out, "\n")))
        return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndDbSettings));
}
