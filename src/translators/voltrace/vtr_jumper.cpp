// The drawing of a jumper on a route: its body line from end to end and, when its type's length
// window admits it, a closed outline 12 mil wider than the body on each side and 4 mil longer at
// each end, with the corner at the start end cut by a 20 mil chamfer; and its type's labels, the
// jumper's name placed in the jumper's frame.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "core/msg_catalog.h"
#include "core/text_style_rec.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "model/xf_point.h"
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

// The layer of jumper drawings: the first of type 7, else the zero layer.
Layer* drawingLayer(const VtrImport* imp)
{
    LayerList* layers = Layer_CurrentList(imp->w);
    Layer* layer = layers ? Layer_FindByType(layers, 7) : nullptr;
    return layer ? layer : imp->zeroLayer;
}

// The style of a label's text: ROMANSIM at the label's height, turned with the jumper's frame and
// kept upright as the label asks, never mirrored.
TextStyle labelStyle(const VtrImport* imp, const VtrFontRecord& font, VtrLabel label, double frameDegrees)
{
    TextStyle style = imp->textStyle;
    style.prev = style.next = nullptr;
    const int32_t cell = font.font->metrics[1] + font.font->metrics[2];
    style.font = font.font;
    style.height = label.height;
    style.charSpacing = cell > 0 ? static_cast<int32_t>(static_cast<int64_t>(label.height) * 5 / cell) : 0;
    style.lineSpacing = 63500;
    style.slant = 0.0;
    style.xScale = imp->widthFactor;
    Vtr_UprightLabel(frameDegrees, &label);
    style.rotation = XfPoint_NormalizeAngle(label.rotation + frameDegrees);
    style.justification = Vtr_TextJustification(label.horizontal, label.vertical);
    style.flags = static_cast<uint8_t>(style.flags & ~kTextMirrored);
    return style;
}

// The labels of the jumper's type, each the jumper's name (after "Ref.Des.=" for the kinds that
// show the designator) at its offset in the frame, on its layer; none on a layer the design lacks.
void drawLabels(VtrImport* imp, const VtrJumperDef& def, const VtrFontRecord& font, VtrPoint origin, double angle)
{
    const double degrees = angle * 180.0 / std::numbers::pi;
    for (const VtrLabel& label : def.labels) {
        Layer* layer = Vtr_DesignLayer(imp, label.layer);
        if (!layer)
            continue;
        int32_t x = 0, y = 0;
        Vtr_RotatePoint(origin.x, origin.y, angle, label.x, label.y, &x, &y);
        const TextStyle style = labelStyle(imp, font, label, degrees);
        const DrawAttr attr {layer, Vtr_RoundAperture(imp, label.width), 1, -1};
        const std::string text = (label.visibility >= 2 && label.visibility <= 5 ? "Ref.Des.=" : "") + def.name;
        Item_CreateText(imp->w, Dsn_Items(imp->w), text.c_str(), x, y, x, y, &style, &attr, nullptr, 1);
    }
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
    const VtrFontRecord* font = Vtr_FindFont(imp, "ROMANSIM");
    if (!font || !font->font) {
        Msg_ReportMessage(kSevError, kVtrModule, 217, imp->path.c_str(), static_cast<int>(r->line), Vtr_LineText(r));
        return 1;
    }
    const double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    const int32_t length = static_cast<int32_t>(std::round(std::hypot(dx, dy)));
    const VtrPoint origin = startFlag ? from : to;
    const double angle = startFlag ? std::atan2(dy, dx) : std::atan2(-dy, -dx);
    if (!def.labels.empty()) {
        Vtr_WarnOnce(imp, 9);
        drawLabels(imp, def, *font, origin, angle);
    }
    if (!def.display || length < def.minLength || length > def.maxLength)
        return 0;
    Layer* layer = drawingLayer(imp);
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
