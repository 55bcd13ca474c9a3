// The drawing of a jumper on a route: its body line from end to end and, when its type's length
// window admits it, a closed outline 12 mil wider than the body on each side and 4 mil longer at
// each end, with the corner at the start end cut by a 20 mil chamfer.
#include <cmath>
#include <cstdint>

#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "translators/voltrace/vtr_import.h"

namespace {

constexpr int32_t kMargin = 152400;  // 12 mil beside the body
constexpr int32_t kOverhang = 50800; // 4 mil beyond each end
constexpr int32_t kChamfer = 254000; // 20 mil

// The body size: the largest pad of the type's via, else the length.
int32_t bodySize(const VtrImport* imp, const VtrJumperDef& def, int32_t length)
{
    const VtrViaEntry* via = def.via ? Vtr_ViaRegFind(&imp->regs, def.startPad.c_str()) : nullptr;
    if (!via)
        return length;
    int32_t o = 0;
    for (const VtrPadEntry& e : via->pads)
        o = e.size > o ? e.size : o;
    return o;
}

} // namespace

void Vtr_JumperOutline(int32_t length, int32_t body, VtrPoint out[6])
{
    const int64_t a = body / 2 + kMargin;
    const int64_t x0 = -a - kOverhang, x1 = a + length + kOverhang;
    const auto p = [](int64_t x, int64_t y) { return VtrPoint {static_cast<int32_t>(x), static_cast<int32_t>(y)}; };
    out[0] = p(x0, a - kChamfer);
    out[1] = p(x0 + kChamfer, a);
    out[2] = p(x1, a);
    out[3] = p(x1, -a);
    out[4] = p(x0, -a);
    out[5] = out[0];
}

int Vtr_DrawJumper(VtrReader* r, const VtrJumperDef& def, VtrPoint from, VtrPoint to, int startFlag, int32_t width)
{
    VtrImport* imp = r->imp;
    if (!Vtr_FindFont(imp, "ROMANSIM")) {
        Msg_ReportMessage(kSevError, kVtrModule, 217, imp->path.c_str(), static_cast<int>(r->line), Vtr_LineText(r));
        return 1;
    }
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const int32_t length = static_cast<int32_t>(std::round(std::hypot(dx, dy)));
    const VtrPoint origin = startFlag ? from : to;
    const double angle = startFlag ? std::atan2(dy, dx) : std::atan2(-dy, -dx);
    if (!def.labels.empty()) {
        Vtr_WarnOnce(imp, 9);
        ++imp->routeStandIns.jumperLabels;
    }
    if (!def.display || length < def.minLength || length > def.maxLength)
        return 0;
    LayerList* layers = Layer_CurrentList(imp->w);
    Layer* layer = layers ? Layer_FindByType(layers, 7) : nullptr;
    if (!layer)
        layer = imp->zeroLayer;
    if (!layer) {
        Msg_ReportMessage(kSevWarning, kVtrModule, 254, imp->path.c_str(), static_cast<int>(r->line));
        return 0;
    }
    Vtr_WarnOnce(imp, 9);
    DrawAttr attr {layer, Vtr_RoundAperture(imp, width), 0, -1};
    Workspace* w = imp->w;
    SList* body = Node_NewList();
    Vtx_Append(body, from.x, from.y, 0);
    Vtx_Append(body, to.x, to.y, 0);
    Item_CreateLine(w, Dsn_Items(w), body, &attr, nullptr, 1);
    VtrPoint frame[6];
    Vtr_JumperOutline(length, bodySize(imp, def, length), frame);
    SList* outline = Node_NewList();
    for (const VtrPoint& p : frame) {
        int32_t x = 0, y = 0;
        Vtr_RotatePoint(origin.x, origin.y, angle, p.x, p.y, &x, &y);
        Vtx_Append(outline, x, y, 0);
    }
    Item_CreateLine(w, Dsn_Items(w), outline, &attr, nullptr, 1);
    return 0;
}
