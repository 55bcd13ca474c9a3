// Reading the settings block (which also passes over the status header) and the design settings.
#include <cstring>
#include <string>

#include "app/core/app_workspace.h"
#include "app/core/str_text.h"
#include "app/core/ws_settings.h"
#include "designfile/dsn_maps.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/internal/dsn_settings.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/vertex.h"

namespace {

// Records of n integers into an array of the settings block.
struct IntRecord {
    int keyword;
    int count;
    int32_t* (*field)(Workspace* w, int editor);
};

const IntRecord kIntRecords[] = {
    {kKwUnit, 1, [](Workspace* w, int) { return &w->settings->unit; }},
    {kKwResolution, 1, [](Workspace* w, int) { return &w->settings->precision; }},
    {kKwCompositeView, 1, [](Workspace* w, int) { return &w->settings->compositeView; }},
    {kKwCompositeId, 1, [](Workspace* w, int) { return &w->settings->compositeId; }},
    {kKwCurrentAperid, 1, [](Workspace* w, int) { return &w->drawAttr->aperture; }},
    {kKwIpcCr, 1, [](Workspace* w, int) { return &w->settings->ipcCr; }},
    {kKwRefreshfonts, 1, [](Workspace* w, int) { return &w->settings->refreshFonts; }},
    {kKwMachineType, 3, [](Workspace* w, int) { return w->settings->machineType; }},
    {kKwMachineDecdigits, 3, [](Workspace* w, int) { return w->settings->machineDecDigits; }},
    {kKwMachineIntdigits, 3, [](Workspace* w, int) { return w->settings->machineIntDigits; }},
    {kKwMachineZeros, 3, [](Workspace* w, int) { return w->settings->machineZeros; }},
    {kKwMachineUnit, 3, [](Workspace* w, int) { return w->settings->machineUnit; }},
    {kKwMachineMode, 3, [](Workspace* w, int) { return w->settings->machineMode; }},
    {kKwMachineModal, 3, [](Workspace* w, int) { return w->settings->exportModal; }},
    {kKwExpXymodal, 3, [](Workspace* w, int) { return w->settings->exportModal; }},
    {kKwImpXymodal, 3, [](Workspace* w, int) { return w->settings->importModal; }},
    {kKwExcellonVer, 2, [](Workspace* w, int) { return w->settings->excellonVersion; }},
    {kKwExcellonT00, 2, [](Workspace* w, int) { return w->settings->excellonT00; }},
    {kKwExpGenerateHdr, 2, [](Workspace* w, int) { return w->settings->generateHeader; }},
    {kKwExpGenerateTools, 2, [](Workspace* w, int) { return w->settings->generateTools; }},
    {kKwExpParseTools, 2, [](Workspace* w, int) { return w->settings->parseTools; }},
    {kKwFilmbox, 4, [](Workspace* w, int) { return w->settings->filmBox; }},
    {kKwFilmboxOrigin, 1, [](Workspace* w, int) { return &w->settings->filmBoxOrigin; }},
    {kKwFillMode, 1, [](Workspace* w, int) { return &w->settings->fillMode; }},
    {kKwSectorize, 1, [](Workspace* w, int) { return &w->settings->sectorize; }},
    {kKwUndo, 1, [](Workspace* w, int) { return &w->settings->undoRecording; }},
    {kKwAutoBackup, 1, [](Workspace* w, int) { return &w->settings->autosave; }},
    {kKwBackupInterval, 1, [](Workspace* w, int) { return &w->settings->autosaveMinutes; }},
    {kKwImpQuadrant, 1, [](Workspace* w, int) { return &w->settings->importQuadrant; }},
    {kKwImpPhotoex, 1, [](Workspace* w, int) { return &w->settings->importPhotoExtended; }},
    {kKwExpPhotoex, 1, [](Workspace* w, int) { return &w->settings->exportPhotoExtended; }},
    {kKwImpIgnarcend, 1, [](Workspace* w, int) { return &w->settings->ignoreArcEnds; }},
    {kKwExpIncludecr, 1, [](Workspace* w, int) { return &w->settings->exportIncludeCr; }},
    {kKwExpGbrIncludehdr, 1, [](Workspace* w, int) { return &w->settings->includeGerberHeader; }},
    {kKwExpGbrUseSr, 1, [](Workspace* w, int) { return &w->settings->useStepRepeat; }},
    {kKwExpSmFeedrate, 1, [](Workspace* w, int) { return &w->settings->solderMaskFeedRate; }},
    {kKwExpIncludeDrills, 1, [](Workspace* w, int) { return &w->settings->includeDrills; }},
    {kKwExpNcSr, 2, [](Workspace* w, int) { return w->settings->ncStepRepeat; }},
    {kKwExpExcOffset, 2, [](Workspace* w, int) { return w->settings->excellonOffset; }},
    {kKwExpFirenextequalequal, 1, [](Workspace* w, int) { return &w->settings->fireNextEqual; }},
    {kKwImpDefaultpolarity, 1, [](Workspace* w, int) { return &w->settings->defaultImportPolarity; }},
    {kKwStatusbar, 1, [](Workspace* w, int) { return &Dsn_KeptOf(w)->statusBar; }},
    {kKwToolbar, 1, [](Workspace* w, int) { return &Dsn_KeptOf(w)->toolBar; }},
    {kKwLayerbar, 1, [](Workspace* w, int) { return &Dsn_KeptOf(w)->layerBar; }},
    {kKwPanoramicWindow, 1, [](Workspace* w, int) { return &Dsn_KeptOf(w)->panner; }},
    {kKwDrcDelall, 1, [](Workspace* w, int) { return &Drc_Settings(w)->deleteAll; }},
    {kKwDrcDelfile, 1, [](Workspace* w, int) { return &Drc_Settings(w)->deleteFile; }},
    {kKwExpFireswapaxes, 1, [](Workspace* w, int) { return &Dsn_KeptOf(w)->fireSwapAxes; }},
};

bool readIntRecord(DsnLoad* L, const IntRecord& r)
{
    int32_t v[4];
    if (!L->lex->readInts(v, r.count))
        return false;
    int32_t* field = r.field(L->w, L->editor);
    for (int i = 0; i < r.count; ++i)
        field[i] = v[i];
    return true;
}

int editorOfMode(std::string_view word)
{
    if (Dsn_Is(word, kKwCam))
        return 0;
    if (Dsn_Is(word, kKwCap))
        return 2;
    if (Dsn_Is(word, kKwFp))
        return 1;
    if (Dsn_Is(word, kKwSymb_384))
        return 7;
    return -1;
}

bool readBytes(DsnLoad* L, char* bytes)
{
    int32_t v[3];
    if (!L->lex->readInts(v, 3))
        return false;
    for (int i = 0; i < 3; ++i)
        bytes[i] = static_cast<char>(v[i]);
    return true;
}

bool readGrid(DsnLoad* L)
{
    int32_t k = 0, vs[2];
    if (!L->lex->readInt(&k) || !L->lex->readInts(vs, 2))
        return false;
    int32_t g[kWsGridPresetCount * 4];
    if (!L->lex->readInts(g, kWsGridPresetCount * 4))
        return false;
    if (k < 0 || k >= kWsEditors)
        return L->lex->fail(kDsnLexRange);
    WsSettings* s = L->w->settings;
    s->gridVisible[k] = vs[0];
    s->gridSnap[k] = vs[1];
    for (int i = 0; i < kWsGridPresetCount; ++i)
        s->gridPresets[k][i] = WsGridPreset{g[i * 4], g[i * 4 + 1], g[i * 4 + 2], g[i * 4 + 3]};
    return true;
}

// HEADER and EXP_TOOLS_FILE: a kind word (DRILL or MILL) and the rest of the line.
bool readKindText(DsnLoad* L, char* drill, char* mill)
{
    std::string_view kind = L->lex->next();
    std::string text(L->lex->restOfLine());
    if (kind.empty())
        return L->lex->fail(kDsnLexTruncated);
    if (Dsn_IsExact(kind, kKwDrill))
        Str_CopyN(drill, text.c_str(), kWsPathSize);
    else if (Dsn_IsExact(kind, kKwMill))
        Str_CopyN(mill, text.c_str(), kWsPathSize);
    return true;
}

bool readOffsets(DsnLoad* L, WsMachineOffset* offsets)
{
    int32_t v[9];
    if (!L->lex->readInts(v, 9))
        return false;
    for (int i = 0; i < 3; ++i)
        offsets[i] = WsMachineOffset{v[i * 3], v[i * 3 + 1], v[i * 3 + 2]};
    return true;
}

bool readExportTools(DsnLoad* L, bool drill)
{
    int32_t v[7];
    if (!L->lex->readInts(v, 7))
        return false;
    for (int i = 0; i < 7; ++i)
        (drill ? L->w->settings->exportTools[i].drillTool : L->w->settings->exportTools[i].millTool) = v[i];
    return true;
}

bool readFileKind(DsnLoad* L)
{
    std::string_view kind = L->lex->next();
    std::string_view ext = L->lex->next();
    if (ext.empty())
        return L->lex->fail(kDsnLexTruncated);
    for (int k = 0; k < kDsnFileKinds; ++k)
        if (Dsn_Is(kind, Dsn_FileKindKeyword(k))) {
            Dsn_KeptOf(L->w)->extensions[k] = std::string(ext);
            return true;
        }
    return true;
}

bool readView(DsnLoad* L, std::string_view t, bool* handled)
{
    *handled = true;
    WsView* view = L->w->view;
    int e = L->editor >= 0 && L->editor < kWsEditors ? L->editor : 0;
    int32_t v[2];
    if (Dsn_Is(t, kKwWndCenter) || Dsn_Is(t, kKwWndExt)) {
        if (!L->lex->readInts(v, 2))
            return false;
        (Dsn_Is(t, kKwWndCenter) ? view->centre[e] : view->worldSize[e]) = WsXY{v[0], v[1]};
        return true;
    }
    if (Dsn_Is(t, kKwSnap) || Dsn_Is(t, kKwViewmode)) {
        if (!L->lex->readInts(v, 2))
            return false;
        WsSettings* s = L->w->settings;
        if (Dsn_Is(t, kKwSnap))
            s->snapDistance[e] = v[0], s->snapLength[e] = v[1];
        else
            s->fillMode = v[0], s->transparentMode = v[1];
        return true;
    }
    if (Dsn_Is(t, kKwGrid2) || Dsn_Is(t, kKwGrid1))
        return readGrid(L);
    if (Dsn_Is(t, kKwGrid)) {
        int32_t g[4];
        if (!L->lex->readInts(g, 4))
            return false;
        L->w->settings->gridVisible[e] = g[0];
        L->w->settings->gridSnap[e] = g[1];
        return true;
    }
    if (int form = View_OldOptionsForm(t); form >= 0) {
        View_ReadOldOptions(L->w, L->lex, form);
        return !L->lex->failed();
    }
    if (Dsn_Is(t, kSecViewoptions4)) {
        View_ReadOptions(L->w, L->lex);
        return !L->lex->failed();
    }
    *handled = false;
    return true;
}

bool readQuotedInto(DsnLoad* L, char* field)
{
    std::string text;
    if (!L->lex->readQuoted(&text, kDsnQuoteNote))
        return false;
    Str_CopyN(field, text.c_str(), kWsLineTextSize);
    return true;
}

// The NC export texts and words: header and tools files, mill commands, offsets, the extra line.
bool readNcExport(DsnLoad* L, std::string_view t, bool* handled)
{
    WsSettings* s = L->w->settings;
    *handled = true;
    if (Dsn_IsExact(t, kKwHeader))
        return readKindText(L, s->drillHeader, s->millHeader);
    if (Dsn_IsExact(t, kKwExpToolsFile) || Dsn_IsExact(t, kKwExpTrailerFile))
        return readKindText(L, s->drillToolsFile, s->millToolsFile);
    if (Dsn_IsExact(t, kKwMillCommands)) {
        int32_t m[5];
        if (!L->lex->readInts(m, 5))
            return false;
        s->millCommandsOn = m[0];
        for (int i = 0; i < 3; ++i)
            s->millCommandChars[i] = static_cast<char>(m[i + 1]);
        s->millCommandsFlag = m[4];
        return true;
    }
    if (Dsn_IsExact(t, kKwMachineOffsets) || Dsn_IsExact(t, kKwPanelMachineOffsets))
        return readOffsets(L, Dsn_IsExact(t, kKwMachineOffsets) ? s->machineOffsets : s->panelMachineOffsets);
    if (Dsn_IsExact(t, kKwMillAddline)) {
        s->millAddLine = 1;
        Str_CopyN(s->millAddLineText, std::string(L->lex->restOfLine()).c_str(), kWsLineTextSize);
        return true;
    }
    if (Dsn_IsExact(t, kKwExpDrillTool) || Dsn_IsExact(t, kKwExpMillTool))
        return readExportTools(L, Dsn_IsExact(t, kKwExpDrillTool));
    *handled = false;
    return true;
}

bool readOther(DsnLoad* L, std::string_view t)
{
    WsSettings* s = L->w->settings;
    int32_t v = 0;
    if (Dsn_IsExact(t, kKwCurrentLayerid)) {
        if (!L->lex->readInt(&v))
            return false;
        L->attr.layer = Dsn_LayerByNumber(L->w->layers, v);
        return true;
    }
    if (Dsn_IsExact(t, kKwFilmboxSettings)) {
        if (!L->lex->readInt(&v))
            return false;
        Dsn_KeptOf(L->w)->filmBoxEntries.emplace_back(L->lex->restOfLine());
        return true;
    }
    if (Dsn_IsExact(t, kKwSectAngle))
        return L->lex->readDouble(&s->sectorAngle);
    if (Dsn_IsExact(t, kKwTextstyle3) || Dsn_IsExact(t, kKwTextstyle2) || Dsn_IsExact(t, kKwTextstyle))
        return Dsn_ReadTextStyleSetting(L, Dsn_IsExact(t, kKwTextstyle3) ? 3 : Dsn_IsExact(t, kKwTextstyle2) ? 2 : 1);
    if (Dsn_IsExact(t, kKwFext))
        return readFileKind(L);
    if (Dsn_IsExact(t, kKwImpEob))
        return readBytes(L, s->importEob);
    if (Dsn_IsExact(t, kKwExpEob) || Dsn_IsExact(t, kKwMachineEob))
        return readBytes(L, s->exportEob);
    if (Dsn_IsExact(t, kKwImpPoex) || Dsn_IsExact(t, kKwImpPoin))
        return readQuotedInto(L, Dsn_IsExact(t, kKwImpPoex) ? s->excellonPointEx : s->excellonPointIn);
    bool handled = false;
    if (!readNcExport(L, t, &handled) || handled)
        return !L->lex->failed();
    for (const IntRecord& r : kIntRecords)
        if (Dsn_IsExact(t, r.keyword))
            return readIntRecord(L, r);
    return true;
}

} // namespace

bool Dsn_ReadSettings(DsnLoad* L)
{
    L->editor = -1;
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecEndSettings))
            return L->editor >= 0 || L->lex->fail(kDsnLexMalformed);
        if (Dsn_IsExact(t, kKwMode)) {
            L->editor = editorOfMode(L->lex->next());
            if (L->editor < 0)
                return L->lex->fail(kDsnLexMalformed);
            continue;
        }
        if (Dsn_IsExact(t, kKwDatabase)) {
            L->lex->restOfLine();
            continue;
        }
        bool handled = false;
        if (!readView(L, t, &handled))
            return false;
        if (!handled && !readOther(L, t))
            return false;
    }
    return L->lex->fail(kDsnLexTruncated);
}

bool Dsn_ReadDbSettings(DsnLoad* L)
{
    DesignData* d = Dsn_Of(L->w);
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecEndDbSettings))
            return true;
        if (Dsn_Is(t, kKwAnchor)) {
            int32_t v[2];
            if (!L->lex->readInts(v, 2))
                return false;
            d->originX = v[0];
            d->originY = v[1];
        } else if (Dsn_Is(t, kKwLine)) {
            SList* border = Dsn_ReadVertices(L, 0);
            int32_t step = 0;
            if (!border || !L->lex->readInt(&step)) {
                Vtx_FreeList(border, 1);
                return false;
            }
            Vtx_FreeList(d->border, 1);
            d->border = border;
        }
    }
    return L->lex->fail(kDsnLexTruncated);
}
