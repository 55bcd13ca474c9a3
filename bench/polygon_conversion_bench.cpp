// The polygon conversions on a painted area: a square of 16,000 mils painted as a photoplotter
// paints a raster polygon (a border stroke and horizontal fill strokes of a 10-mil round pen at an
// 8-mil pitch, about 2,000 strokes). Draw To Raster Poly groups the strokes and merges them into one
// polygon; Raster Poly To Vector Poly turns that polygon back into a vector polygon of the pen.
// Reports the strokes, the time of each step and the peak memory (own main).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "optimize/draw_raster.h"
#include "optimize/raster_vector.h"
#include "picking/sel_current.h"
#include "picking/snap_obj.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int32_t kSide = 16000 * kMil;
constexpr int32_t kPen = 10 * kMil;
constexpr int32_t kPitch = 8 * kMil;

Item* stroke(Workspace* w, Layer* layer, int32_t pen, std::initializer_list<GeomPoint> points)
{
    SList* v = Node_NewList();
    for (const GeomPoint& p : points)
        Vtx_Append(v, p.x, p.y, 0);
    const DrawAttr a{layer, pen, 0, -1};
    return Item_CreateLine(w, Dsn_Items(w), v, &a, nullptr, 1);
}

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main()
{
    Mem_Init();
    Msg_OpenCatalogFile(TRAZEL_BIN_DIR "/trazel.msg", kMsgMajorRevision, kMsgMinorRevision);
    Ap_RegisterModule();
    PolyEng_RegisterApertureServices();
    Sel_RegisterSelectionsService();
    FixtureDesign f;
    Fixture_Build(&f);
    Dcode_RegisterUndoKinds();
    Snap_RegisterServices();
    D2r_RegisterCommands();
    R2V_RegisterCommands();
    Workspace* w = f.w;
    Layer* layer = Layer_AppendNew(Layer_CurrentList(w));
    Layer_SetType(layer, 1);
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == layer ? kLayerShown : kLayerHidden);
    const int32_t pen = Dcode_Define(Dcode_TableOf(w), 1, kPen, 0, 0, nullptr, nullptr);
    const int32_t h = kPen / 2;
    int strokes = 0;
    strokes += stroke(w, layer, pen, {{h, h}, {kSide - h, h}, {kSide - h, kSide - h}, {h, kSide - h}, {h, h}}) != nullptr;
    for (int32_t y = h + kPitch; y < kSide - h; y += kPitch)
        strokes += stroke(w, layer, pen, {{h, y}, {kSide - h, y}}) != nullptr;
    w->interactive = 0;

    auto t0 = std::chrono::steady_clock::now();
    Cmd_Start(w, 663);
    Cmd_SendEvent(w, kSide / 2, h + kPitch, kCmdEventPoint);
    const int grouped = D2r_GroupSize(w, 0);
    const double groupTime = since(t0);
    t0 = std::chrono::steady_clock::now();
    Cmd_RunOp(w, 10613, 0, 0, 0, 0, 0, nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    const double mergeTime = since(t0);

    t0 = std::chrono::steady_clock::now();
    Cmd_Start(w, 664);
    Cmd_SendEvent(w, kSide / 2, kSide / 2, kCmdEventPoint);
    Cmd_RunOp(w, 10611, ApBase_DcodeIndexToNumber(pen), 0, 0, 0, 0, nullptr);
    Cmd_SendEvent(w, 0, 0, kCmdEventEnd);
    const double vectorTime = since(t0);
    int polygons = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        polygons += Item_GetLayer(it) == layer && Item_GetKind(it) == kItemPolygon;

    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%-32s %d strokes, %d grouped, group %.3f s, merge %.3f s\n", "Draw To Raster Poly", strokes, grouped,
                groupTime, mergeTime);
    std::printf("%-32s %d polygon(s), %.3f s, %.1f MB peak\n", "Raster Poly To Vector Poly", polygons, vectorTime,
                u.ru_maxrss / 1024.0);
    Fixture_Destroy(&f);
    return 0;
}
