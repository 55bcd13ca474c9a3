// The bitmap operations behind "write_bitmap@", "set_bitmap1_forcompare@",
// "set_bitmap2_forcompare@" and "compare_bitmaps@".
#include <cstdio>
#include <cstring>
#include <utility>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_records.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_services.h"
#include "raster/ras_bmp.h"
#include "raster/ras_draw.h"
#include "raster/ras_region.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/os/os_path.h"
#include "platform/os/os_replace.h"
#include "polygons/log_files.h"

// The bitmap compare's state of one workspace: the two files the set operations chose.
struct RasWsState {
    char comparePaths[2][kRasComparePathSize];
};
// Its slot in the workspace's records.
constexpr WsSlot kWsSlotRaster{"bitmap compare"};

namespace {

// The record when made, else null.
RasWsState* recordOf(const Workspace* w) { return WsRecordIfMade<RasWsState>(w, kWsSlotRaster); }

constexpr int kMsgBitmap = 665;
constexpr int kMsgRaster = 970;

void construct(Workspace* w)
{
    if (w && !recordOf(w)) {
        auto* s = static_cast<RasWsState*>(Mem_Alloc(sizeof(RasWsState)));
        *s = RasWsState{};
        Core_SetRecord(w, kWsSlotRaster, s, nullptr); // freed by the service
    }
}

void destroy(Workspace* w)
{
    if (recordOf(w)) {
        Mem_Free(recordOf(w), sizeof(RasWsState));
        Core_TakeRecord(w, kWsSlotRaster);
    }
}

constexpr WsService kService{construct, nullptr, destroy};

// The workspace's record, made on first use; null without a workspace.
RasWsState* stateOf(Workspace* w) { return Ws_SlotRecord<RasWsState>(w, kWsSlotRaster, kWsServiceRaster, kService); }

void warn(Workspace* w, int module, int text, int caption)
{
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    Ui_SystemMessageBox(owner, Msg_GetText(module, text), Msg_GetText(kMsgBitmap, caption),
                        kMbTaskModal | kMbIconExclamation);
}

// name + extension into out; false when the name is missing, holds a dot or does not fit.
bool outputName(const char* name, const char* extension, char* out, size_t size)
{
    if (!name || !*name || std::strchr(name, '.'))
        return false;
    int n = std::snprintf(out, size, "%s%s", name, extension);
    return n > 0 && size_t(n) < size;
}

Layer* currentLayer(Workspace* w)
{
    if (!w || !w->drawAttr || !w->drawAttr->layer)
        return nullptr;
    return Layer_Find(w->layers, w->drawAttr->layer->number);
}

// Draws the layer into a new bitmap over the window and replaces the file with it; the file is
// left empty when memory runs out. False when the file could not be written (the old one kept).
bool writeLayer(Workspace* w, Layer* layer, const char* path, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                int32_t p)
{
    RasterBitmap* b = nullptr;
    ApertureMask* masks = nullptr;
    EdgeTable* tables = nullptr;
    if (Ras_NewBitmap(&b, p, Geom_Narrow(int64_t(x2) - x1), Geom_Narrow(int64_t(y2) - y1)) != kRasOk)
        return Os_WriteFileAtomic(path, "", 0);
    Ras_CentreAt(b, Geom_Narrow((int64_t(x1) + x2) / 2), Geom_Narrow((int64_t(y1) + y2) / 2));
    bool drawn = Ras_BuildEdgeTables(w, layer, p, b->adjust, &tables, nullptr) == kRasOk &&
                 Ras_DrawLayer(w, b, &masks, tables, layer);
    bool ok = drawn ? Ras_WriteBmp(b, path, 0) != 0 : Os_WriteFileAtomic(path, "", 0);
    Ras_FreeApertureMaskList(&masks);
    Ras_FreeEdgeTableList(&tables);
    Ras_FreeBitmap(&b);
    return ok;
}

int setPath(Workspace* w, int which, const char* name)
{
    RasWsState* s = stateOf(w);
    if (!s)
        return 0;
    Str_CopyN(s->comparePaths[which], name ? name : "", kRasComparePathSize);
    FILE* f = name && *name ? std::fopen(name, "rb") : nullptr;
    if (!f) {
        warn(w, kMsgBitmap, 7, 8);
        return 0;
    }
    std::fclose(f);
    return 1;
}

// The outputs of one compare, each a replacement of its file: the previous report and image stay
// whole until the compare has written the new ones.
struct CompareFiles {
    OsReplacement* report = nullptr;
    OsReplacement* image = nullptr;
    std::FILE* reportStream = nullptr;
};

void report(const CompareFiles& c, const char* text)
{
    if (c.reportStream)
        std::fputs(text, c.reportStream);
}

// Moves every difference region that holds an m x m block from diff into regions, listing each
// region's box; true when any was found.
bool listRegions(Workspace* w, const CompareFiles& c, RasterBitmap* diff, RasterBitmap* regions, int32_t m)
{
    bool failed = false;
    RasPoint at{};
    Ras_ClearBitmap(regions);
    while (Ras_FindBlock(diff, m, m, &at)) {
        RasPoint lo{}, hi{};
        if (!Ras_MoveRegion(diff, regions, at.x, at.y, &lo, &hi))
            break;
        failed = true;
        GeomPoint a = Ras_PixelToWorld(diff, lo.x, lo.y), b = Ras_PixelToWorld(diff, hi.x, hi.y);
        char line[160];
        std::snprintf(line, sizeof line, "' Compare failed at ( %7.3f : %7.3f )  ( %7.3f : %7.3f )\n",
                      Units_ToUserCurrent(w, a.x), Units_ToUserCurrent(w, a.y), Units_ToUserCurrent(w, b.x),
                      Units_ToUserCurrent(w, b.y));
        report(c, line);
    }
    return failed;
}

// Starts the report and the image as the switches ask (an image left without a difference is an
// empty file); false (after the warning) when either cannot be created.
bool openOutputs(Workspace* w, CompareFiles* c, int32_t reportSwitch, int32_t imageSwitch, const char* name)
{
    char reportPath[kRasComparePathSize + 8];
    char imagePath[kRasComparePathSize + 8];
    if (!(reportSwitch || imageSwitch) || !name || !*name || std::strchr(name, '.'))
        return true;
    bool ok = outputName(name, ".rpt", reportPath, sizeof reportPath) &&
              outputName(name, ".bmp", imagePath, sizeof imagePath);
    if (ok && imageSwitch)
        ok = (c->image = Os_BeginReplace(imagePath)) != nullptr;
    if (ok && reportSwitch)
        ok = (c->reportStream = Os_ReplacementStream(c->report = Os_BeginReplace(reportPath))) != nullptr;
    if (!ok) {
        Os_AbandonReplace(c->image);
        Os_AbandonReplace(c->report);
        *c = CompareFiles {};
        warn(w, kMsgBitmap, 3, 1);
    }
    return ok;
}

// Puts the outputs in place, the image with the difference regions when the compare failed;
// false (after the warning) when one could not be written, its previous file then kept.
bool closeOutputs(Workspace* w, CompareFiles* c, const RasterBitmap* difference)
{
    bool ok = true;
    if (c->image && difference && !Ras_WriteBmpFile(difference, Os_ReplacementStream(c->image), 1)) {
        Os_AbandonReplace(c->image);
        c->image = nullptr;
        ok = false;
    }
    ok = (!c->image || Os_CommitReplace(c->image, nullptr, nullptr)) && ok;
    ok = (!c->report || Os_CommitReplace(c->report, nullptr, nullptr)) && ok;
    *c = CompareFiles {};
    if (!ok)
        warn(w, kMsgBitmap, 3, 1);
    return ok;
}

} // namespace

void Ras_RegisterWorkspaceService() { Ws_RegisterService(kWsServiceRaster, kService); }

std::string Ras_ComparePath(Workspace* w, int which)
{
    RasWsState* s = stateOf(w);
    return s && (which == 1 || which == 2) ? s->comparePaths[which - 1] : "";
}

int Ras_WriteLayerBitmapOp(Workspace* w, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pixelSize,
                           const char* name)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    char path[kRasComparePathSize + 8];
    if (!outputName(name, ".bmp", path, sizeof path)) {
        warn(w, kMsgBitmap, 2, 1);
        return 0;
    }
    if (pixelSize <= 0) {
        warn(w, kMsgRaster, 1, 1);
        return 0;
    }
    Layer* layer = currentLayer(w);
    if (!(layer ? writeLayer(w, layer, path, x1, y1, x2, y2, pixelSize) : Os_WriteFileAtomic(path, "", 0))) {
        warn(w, kMsgBitmap, 2, 1);
        return 0;
    }
    return 1;
}

int Ras_SetCompareBitmap1Op(Workspace* w, const char* name) { return setPath(w, 0, name); }

int Ras_SetCompareBitmap2Op(Workspace* w, const char* name) { return setPath(w, 1, name); }

int Ras_CompareBitmapsOp(Workspace* w, int32_t minimumSize, int32_t reportSwitch, int32_t imageSwitch, const char* name)
{
    RasWsState* s = stateOf(w);
    CompareFiles c;
    if (!s || !openOutputs(w, &c, reportSwitch, imageSwitch, name))
        return 0;
    char line[2 * kRasComparePathSize + 32];
    report(c, "' Tolvane Technologies Bitmap Comparison Log File Version: 1.0\n");
    // The logs' stamp: the editor's title, the version and the time of the compare.
    report(c, ("' " + Log_Services().versionStamp(w) + "\n").c_str());
    RasterBitmap* a = Ras_ReadBmp(s->comparePaths[0]);
    RasterBitmap* b = a ? Ras_ReadBmp(s->comparePaths[1]) : nullptr;
    if (!a || !b) {
        warn(w, kMsgBitmap, 6, 4);
        Ras_FreeBitmap(&a);
        closeOutputs(w, &c, nullptr);
        return 0;
    }
    std::snprintf(line, sizeof line, "Comparing %s with %s\n\n", s->comparePaths[0], s->comparePaths[1]);
    report(c, line);
    Log_WriteSummary(w, {"Comparing ", s->comparePaths[0], " with ", s->comparePaths[1]});
    bool failed = Ras_Xor(a, b) != 0 || listRegions(w, c, a, b, minimumSize < 1 ? 1 : minimumSize);
    std::snprintf(line, sizeof line, "\n' Compare %s\n", failed ? "FAILED" : "PASSED");
    report(c, line);
    Log_WriteSummary(w, {"Compare ", failed ? "FAILED" : "PASSED"});
    bool written = closeOutputs(w, &c, failed ? b : nullptr);
    Ras_FreeBitmap(&a);
    Ras_FreeBitmap(&b);
    s->comparePaths[0][0] = s->comparePaths[1][0] = '\0';
    return written ? 1 : 0;
}

void Ras_RegisterBitmapOps()
{
    Cmd_RegisterOp(10970, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        return static_cast<uint8_t>(Ras_WriteLayerBitmapOp(w, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.text));
    });
    Cmd_RegisterOp(10971, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        return static_cast<uint8_t>(Ras_SetCompareBitmap1Op(w, c.text));
    });
    Cmd_RegisterOp(10972, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        return static_cast<uint8_t>(Ras_SetCompareBitmap2Op(w, c.text));
    });
    Cmd_RegisterOp(10973, [](Workspace* w, const CmdOpCall& c) -> uint8_t {
        return static_cast<uint8_t>(Ras_CompareBitmapsOp(w, c.a[0], c.a[1], c.a[2], c.text));
    });
}
