// The figures of the Vorlax export: drawn items as path, circle, arc and filled figures, and the
// copper, annotation, plane and hatch forms that carry them.
#include <algorithm>
#include <cmath>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/poly_params.h"
#include "model/vertex.h"
#include "model/xf_point.h"
#include "translators/vorlax/vlx_export.h"
#include "translators/vlx_pads.h"

namespace {

int32_t widthOf(const Workspace* w, const Item* item)
{
    if (item->width >= 0)
        return item->width;
    const DcodeTable* table = w ? Dcode_TableOf(w) : nullptr;
    return table && Dcode_IsValidIndex(table, item->aperture)
               ? ApBase_GetSizeX(Dcode_GetAperture(table, item->aperture))
               : 0;
}

void points(VlxForms& out, const SList* vertices, int indent, int32_t ox, int32_t oy)
{
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
        out.PointLine(Vlx_Units(v->x - ox), Vlx_Units(v->y - oy), indent);
}

void polygon(VlxForms& out, const SList* outline, int indent, int32_t ox, int32_t oy)
{
    out.Open("POLYGON", indent);
    points(out, outline, indent + 2, ox, oy);
    out.Close();
}

void filled(VlxForms& out, const Item* p, int indent, int32_t ox, int32_t oy)
{
    out.Open("FILLEDFIGURE", indent);
    polygon(out, p->poly.outline, indent + 2, ox, oy);
    if (Item_First(p->poly.voids)) {
        out.Open("CUTOUT", indent + 2);
        for (const Item* v = Item_First(p->poly.voids); v; v = v->next)
            polygon(out, v->poly.outline, indent + 4, ox, oy);
        out.Close();
    }
    out.Close();
}

// The sweep from the start to the end seen from the centre, counter-clockwise, in [0, 360); the
// whole turn for an arc whose ends meet.
double sweepOf(const Item* a)
{
    if (a->arc.sx == a->arc.ex && a->arc.sy == a->arc.ey)
        return 360.0;
    const double s = std::atan2(static_cast<double>(a->arc.sy) - a->arc.cy, static_cast<double>(a->arc.sx) - a->arc.cx);
    const double e = std::atan2(static_cast<double>(a->arc.ey) - a->arc.cy, static_cast<double>(a->arc.ex) - a->arc.cx);
    return XfPoint_NormalizeAngle((e - s) * 180.0 / M_PI);
}

void pathFigure(const Workspace* w, VlxForms& out, const Item* item, int indent, int32_t ox, int32_t oy)
{
    out.Open("PATHFIGURE", indent).Open("PATH", indent + 2);
    if ((item->kind & kItemKindMask) == kItemLine) {
        points(out, item->line.vertices, indent + 4, ox, oy);
    } else {
        const Box& b = item->rect.rect;
        const int32_t corners[5][2] = {{b.xmax, b.ymax}, {b.xmax, b.ymin}, {b.xmin, b.ymin}, {b.xmin, b.ymax}, {b.xmax, b.ymax}};
        for (const auto& c : corners)
            out.PointLine(Vlx_Units(c[0] - ox), Vlx_Units(c[1] - oy), indent + 4);
    }
    out.Close().InlineNumber("WIDTH", Vlx_Units(widthOf(w, item))).Close();
}

bool fillLines(const Item* p) { return Item_First(p->poly.fills) != nullptr; }

void hatch(VlxExport* e, VlxForms& out, const Item* p, const std::string& name, int32_t layer, int signal, int indent)
{
    const PolyFillParams* f = p->poly.params;
    const int32_t pitch = f ? f->word[kPwRowStep] : 0;
    const int32_t angle = f ? f->word[kPwRowAngle] : 0;
    const Aperture* border = f ? Dcode_GetAperture(Dcode_TableOf(e->w), f->word[kPwBorderDcode]) : nullptr;
    const int i = indent + 2;
    out.Open("COPHATCH", indent).Word(name).LineWord("LAYERREF", Vlx_LayerName(layer), i);
    out.LineNumber("PITCH", Vlx_Units(pitch), i).LineNumber("ORIENTATION", angle, i).LinePoint("POSITION", 0, 0, i);
    out.LineNumber("BOUNDWIDTH", Vlx_Units(border ? border->GetSizeX() : 0), i).Open("BOUNDARY", i);
    polygon(out, p->poly.outline, i, 0, 0);
    for (const Item* v = Item_First(p->poly.voids); v; v = v->next) {
        out.Open("ISLAND", i + 2);
        polygon(out, v->poly.outline, i + 4, 0, 0);
        out.Close();
    }
    // The reader wants the hatch form (its lines are drawn by the target from the pitch and angle)
    // between the boundary and the width.
    out.Close().Open("HATCH", i).Close().LineNumber("WIDTH", Vlx_Units(widthOf(e->w, Item_First(p->poly.fills))), i);
    if (signal > 0)
        out.LineWord("SIGNALREF", Vlx_Name("S", signal), i);
    out.Close();
}

void polygonFigure(VlxExport* e, VlxForms& out, const Item* p, const std::string& name, int32_t layer, bool routing,
                   int signal, int indent)
{
    const int i = indent + 2;
    if (p->poly.polyType == kPolyType2) {
        out.Open("PLANE", indent).Word(name).LineWord("PLANETYPE", "SPLIT", i);
        filled(out, p, i, 0, 0);
        out.LineWord("LAYERREF", Vlx_LayerName(layer), i);
        if (signal > 0)
            out.LineWord("SIGNALREF", Vlx_Name("S", signal), i);
        out.Close();
    } else if (p->poly.polyType == kPolyFilled) {
        if (fillLines(p))
            hatch(e, out, p, name, layer, signal, indent);
        else
            e->unfilledHatch = true;
    } else {
        out.Open(routing ? "COPPER" : "ANNOFIG", indent).Word(name).LineWord("LAYERREF", Vlx_LayerName(layer), i);
        filled(out, p, i, 0, 0);
        if (routing && signal > 0)
            out.LineWord("SIGNALREF", Vlx_Name("S", signal), i);
        out.Close();
    }
}

} // namespace

bool Vlx_WriteFigure(const Workspace* w, VlxForms& out, const Item* item, int indent, int32_t ox, int32_t oy)
{
    switch (item->kind & kItemKindMask) {
    case kItemLine:
    case kItemRect:
        pathFigure(w, out, item, indent, ox, oy);
        return true;
    case kItemCircle: {
        // The format's CIRCLE takes the diameter, as the round pads' figures write it and the
        // reader takes it: the radius brought a circle back at half its size. A filled circle of
        // no width is a disc (a custom pad's round end), written as a path of no width it came
        // back a ring that covers nothing.
        const int64_t twice = 2 * int64_t {item->circle.radius};
        const int32_t diameter = Vlx_Units(static_cast<int32_t>(std::min<int64_t>(twice, INT32_MAX)));
        const bool disc = (item->fill & kFillFilled) && widthOf(w, item) <= 0;
        out.Open(disc ? "FILLEDFIGURE" : "PATHFIGURE", indent).Open("CIRCLE", indent + 2).Number(diameter);
        out.Point(Vlx_Units(item->circle.cx - ox), Vlx_Units(item->circle.cy - oy)).Close();
        if (!disc)
            out.InlineNumber("WIDTH", Vlx_Units(widthOf(w, item)));
        out.Close();
        return true;
    }
    case kItemArc:
        out.Open("PATHFIGURE", indent).Open("OPENSHAPE", indent + 2);
        out.PointLine(Vlx_Units(item->arc.sx - ox), Vlx_Units(item->arc.sy - oy), indent + 4);
        out.Open("ARC", indent + 4).Real(sweepOf(item)).Point(Vlx_Units(item->arc.ex - ox), Vlx_Units(item->arc.ey - oy));
        out.Close(2).InlineNumber("WIDTH", Vlx_Units(widthOf(w, item))).Close();
        return true;
    case kItemPolygon:
        if (item->poly.polyType != kPolyPlain)
            return false;
        filled(out, item, indent, ox, oy);
        return true;
    default:
        return false;
    }
}

void Vlx_WriteNetFigure(VlxExport* e, VlxForms& out, const Item* item, const char* prefix, int signal, int indent)
{
    const int32_t layer = Vlx_LayerNumber(e, item->layer);
    const int kind = item->kind & kItemKindMask;
    if (layer < 0)
        return;
    if (kind == kItemText) {
        Vlx_WriteText(e, out, item, 0, 0, indent);
        return;
    }
    const bool routing = Vlx_IsRoutingType(item->layer->type);
    const std::string name = Vlx_Name(routing ? prefix : "AF", ++e->figureCounter);
    if (kind == kItemPolygon) {
        polygonFigure(e, out, item, name, layer, routing, signal, indent);
        return;
    }
    out.Open(routing ? "COPPER" : "ANNOFIG", indent).Word(name).LineWord("LAYERREF", Vlx_LayerName(layer), indent + 2);
    Vlx_WriteFigure(e->w, out, item, indent + 2, 0, 0);
    if (routing && signal > 0)
        out.LineWord("SIGNALREF", Vlx_Name("S", signal), indent + 2);
    out.Close();
}

void Vlx_WriteItemFigures(VlxExport* e, VlxForms& out, const SList* items, const char* prefix, int signal, int indent)
{
    for (const Item* i = Item_First(items); i; i = i->next)
        Vlx_WriteNetFigure(e, out, i, prefix, signal, indent);
}

int Vlx_WriteCustomPad(FILE* f, int n, int indent, const SList* items)
{
    std::string text;
    VlxForms out(&text);
    const std::string name = "Custom " + std::to_string(n);
    out.Open("PADSYMBOL", indent).Word(Vlx_Name("PSYM", n)).LineString("SYMNAME", name, indent + 2);
    Box b {0, 0, 0, 0};
    bool any = false;
    for (const Item* i = Item_First(items); i; i = i->next) {
        if (Vlx_WriteFigure(nullptr, out, i, indent + 2, 0, 0)) {
            b = any ? Box {std::min(b.xmin, i->box.xmin), std::max(b.ymax, i->box.ymax), std::max(b.xmax, i->box.xmax),
                           std::min(b.ymin, i->box.ymin)}
                    : i->box;
            any = true;
        }
    }
    out.Close();
    const int64_t w = static_cast<int64_t>(b.xmax) - b.xmin, h = static_cast<int64_t>(b.ymax) - b.ymin;
    const int32_t size = static_cast<int32_t>(std::min<int64_t>(w > h ? w : h, INT32_MAX));
    out.Open("PADSHAPE", indent).Word(Vlx_Name("PS", n)).Open("PADUSRDEF", indent + 2).String(name);
    out.Number(Vlx_Units(size)).Number(0).Open("PADNORMAL", indent + 4).InlineNumber("PADBACK", 0);
    out.InlineWord("PADSYMREF", Vlx_Name("PSYM", n)).Open("FILLEDFIGURE", indent + 6).Open("CIRCLE", indent + 8);
    out.Number(25400).Point(0, 0).Close(5);
    return Vlx_PutText(f, text);
}
