// What the Voltrace export's tests share: a small board built in the fixture design (two parts on
// three layers, routed nets through a via and round an arc, a free via and a text), the export of
// the design to a file of the test's own, and the design's copper, vias and texts as sorted rows
// that an export read back by our import must give again.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "model/workspace.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_export.h"
#include "translators/voltrace/vtr_test_support.h"

constexpr int32_t kMil = 12700;

class VtrExportTest : public VtrTest {
protected:
    void SetUp() override
    {
        VtrTest::SetUp();
        if (HasFatalFailure())
            return;
        Trx_RegisterApertureWriters();
        Trx_Services().versionText = [] { return "Trazel 7.5"; };
    }

    Workspace* w() { return f_.w; }
    Layer* makeLayer(int number, int32_t type, const char* name)
    {
        Layer* l = Layer_GetOrCreate(Layer_CurrentList(w()), number);
        Layer_SetType(l, type);
        std::snprintf(l->name, sizeof l->name, "%s", name);
        return l;
    }
    int32_t aperture(int type, int32_t x, int32_t y, double rotation = 0)
    {
        Aperture* ap = Ap_NewOfType(type);
        ap->SetSizeX(x);
        ap->SetSizeY(y);
        ap->SetRotation(rotation);
        const int32_t index = Dcode_Add(Dcode_TableOf(w()), ap);
        Ap_Delete(ap);
        return index;
    }
    Item* line(SList* list, Net* net, Layer* l, int32_t width, std::vector<GeomPoint> points)
    {
        SList* v = Node_NewList();
        for (const GeomPoint& p : points)
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr attr {l, -1, 0, width};
        return Item_CreateLine(w(), list, v, &attr, net, 1);
    }
    Net* net(const char* name) { return Net_Create(w(), Net_DesignList(w()), name); }
    // An area of the net from (0, 300) to (400, 400) mil with a hole from (100, 320) to (200, 380).
    Item* areaWithHole(Net* n, Layer* l)
    {
        DrawAttr copper {l, -1, 0, 0};
        Item* area = Item_AddPolygon(n->objects, Cadx_RectOutline(0, 400 * kMil, 400 * kMil, 300 * kMil), &copper, 0,
                                     kPolyPlain);
        if (!area)
            return nullptr;
        area->layer = l;
        Item_AddPolygon(area->poly.voids, Cadx_RectOutline(100 * kMil, 380 * kMil, 200 * kMil, 320 * kMil), &copper,
                        0, kPolyPlain);
        return area;
    }
    void connect(Net* n, PlacedComp* c, Pin* pin)
    {
        List_Append(w(), n->pins, c, pin);
        Pin_SetNet(pin, n);
    }
    PlacedComp* place(PartDef* part, const char* refdes, int32_t x, int32_t y, int32_t pad)
    {
        PlacedComp* c = Comp_Create(w(), Comp_DesignList(w()), part, x, y, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(c, refdes);
        Pin_Create(w(), c->pins, nullptr, -20 * kMil, 0, kPinSinglePad, pad, 0, "1");
        Pin_Create(w(), c->pins, nullptr, 20 * kMil, 0, kPinSinglePad, pad, 0, "2");
        return c;
    }

    // Top, bottom and silk; R1 at (0, 0) and R2 at (100, 0) mil with pins at -20 and +20 mil. N1
    // runs from R1.1 on top to a via at 30 mil and on the bottom to R2.1; N2 runs from R1.2 by a
    // line, a half circle below and a line to R2.2; a free via and a text on the silk.
    void buildBoard()
    {
        Ws_ClearDesign(w());
        top_ = makeLayer(0, 0, "TOP");
        bottom_ = makeLayer(1, 3, "BOTTOM");
        silk_ = makeLayer(2, 7, "SILK");
        round_ = aperture(kApTypeRound, 30 * kMil, 30 * kMil);
        const int32_t pad = aperture(kApTypeRectangle, 40 * kMil, 20 * kMil);
        PartDef* part = Part_Add(Dsn_Of(w())->partLibs[0], "RES");
        PlacedComp* r1 = place(part, "R1", 0, 0, pad);
        PlacedComp* r2 = place(part, "R2", 100 * kMil, 0, pad);
        Net* n1 = net("N1");
        Net* n2 = net("N2");
        connect(n1, r1, Comp_GetPins(r1)->first);
        connect(n1, r2, Comp_GetPins(r2)->first);
        connect(n2, r1, Comp_GetPins(r1)->last);
        connect(n2, r2, Comp_GetPins(r2)->last);
        line(n1->objects, n1, top_, 10 * kMil, {{-20 * kMil, 0}, {30 * kMil, 0}});
        line(n1->objects, n1, bottom_, 10 * kMil, {{30 * kMil, 0}, {80 * kMil, 0}});
        via_ = Pstk_GetByIndex(Pstk_Table(w()), 3);
        Pstk_SetPad(via_, top_, round_);
        Pstk_SetPad(via_, bottom_, round_);
        Cadx_SetPadstackDrillTool(w(), 15 * kMil, via_);
        Pstk_AddVia(w(), n1->vias, 30 * kMil, 0, via_, n1);
        line(n2->objects, n2, top_, 8 * kMil, {{20 * kMil, 0}, {40 * kMil, 0}});
        DrawAttr arc {top_, -1, 0, 8 * kMil};
        Item_CreateArc(w(), n2->objects, 70 * kMil, 0, 30 * kMil, 40 * kMil, 0, 100 * kMil, 0, &arc, n2, 1);
        line(n2->objects, n2, top_, 8 * kMil, {{100 * kMil, 0}, {120 * kMil, 0}});
        Pstk_AddVia(w(), Dsn_Of(w())->freeVias, 500 * kMil, 500 * kMil, via_, nullptr);
    }

    // The export of the design in the flavour; "" when it failed.
    std::string exported(int flavour)
    {
        path_ = dir_.file("export" + std::to_string(flavour) + ".asc"); // the test's own: shards run at once
        if (Vtr_ExportFile(w(), flavour, path_.c_str()) != 1)
            return "";
        std::string text;
        Os_ReadFile(path_.c_str(), text);
        return text;
    }

    static int32_t widthOf(Workspace* w, const Item* i)
    {
        return i->width >= 0 ? i->width : ApBase_GetSizeX(Dcode_GetAperture(Dcode_TableOf(w), i->aperture));
    }
    // Every net's lines and arcs (by layer number, points and width) and vias, sorted. (Free vias
    // are parts of the file, which the import does not place yet.)
    std::vector<std::string> copperRows()
    {
        std::vector<std::string> rows;
        for (Net* n = Net_DesignList(w())->head; n; n = n->next) {
            for (const Item* i = Item_First(n->objects); i; i = i->next) {
                std::string row = std::string(n->name) + " L" + std::to_string(i->layer ? i->layer->number : -1);
                if ((i->kind & kItemKindMask) == kItemLine)
                    row += pathOf(i->line.vertices);
                else if ((i->kind & kItemKindMask) == kItemArc)
                    row += " arc " + std::to_string(i->arc.cx) + "," + std::to_string(i->arc.cy) + " " +
                           std::to_string(i->arc.sx) + "," + std::to_string(i->arc.sy) + " " +
                           std::to_string(i->arc.ex) + "," + std::to_string(i->arc.ey);
                else
                    continue;
                rows.push_back(row + " w" + std::to_string(widthOf(w(), i)));
            }
            for (const Via* v = Via_First(n->vias); v; v = v->next)
                rows.push_back(std::string(n->name) + " via " + std::to_string(v->x) + "," + std::to_string(v->y) +
                               padsOf(v->padstack));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Every net's areas: layer, outline and voids (as their corners' boxes, which the reader's
    // closing point and corner order leave alone), sorted.
    std::vector<std::string> pourRows()
    {
        std::vector<std::string> rows;
        const auto box = [](const SList* v) {
            int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
            for (const Vertex* p = Vtx_First(v); p; p = Vtx_Next(p)) {
                x0 = std::min(x0, p->x), y0 = std::min(y0, p->y);
                x1 = std::max(x1, p->x), y1 = std::max(y1, p->y);
            }
            return " " + std::to_string(x0) + "," + std::to_string(y0) + ".." + std::to_string(x1) + "," +
                   std::to_string(y1);
        };
        for (Net* n = Net_DesignList(w())->head; n; n = n->next)
            for (const Item* i = Item_First(n->objects); i; i = i->next) {
                if ((i->kind & kItemKindMask) != kItemPolygon)
                    continue;
                std::string row = std::string(n->name) + " L" + std::to_string(i->layer ? i->layer->number : -1) +
                                  box(i->poly.outline);
                for (const Item* v = Item_First(i->poly.voids); v; v = v->next)
                    row += " void" + box(v->poly.outline);
                rows.push_back(row);
            }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // A part's designator, place, rotation and mirror. The file has one mirror: about x, turned
    // by r, is about y turned by r + 180.
    static std::string placementOf(const PlacedComp* c)
    {
        const GeomPoint at = Comp_GetPosition(c);
        const bool aboutX = Comp_GetMirror(c) == 1;
        const double rotation = std::fmod(Comp_GetRotation(c) + (aboutX ? 180.0 : 0.0), 360.0) + 0.0;
        char text[160];
        std::snprintf(text, sizeof text, "%s %d,%d r%.1f m%d", c->refdes, at.x, at.y, rotation < 0 ? rotation + 360.0 : rotation,
                      aboutX ? 2 : Comp_GetMirror(c));
        return text;
    }
    // A placed part: its designator, place, rotation and mirror, and each pin's name, place, net
    // and pads. A net of one pin has no connection in the file: only nets of two or more show.
    std::string componentRow(const PlacedComp* c)
    {
        std::string row = placementOf(c);
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next) {
            row += std::string(" | ") + p->name + " " + std::to_string(p->x) + "," + std::to_string(p->y) + " " +
                   (p->net && Vtr_NetPinCount(p->net) >= 2 ? p->net->name : "-");
            if (p->padstack)
                row += padsOf(p->padstack);
            else if (const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w()), p->aperture))
                row += " side" + std::to_string(p->side) + " pad " + boxOf(a);
        }
        return row;
    }
    std::vector<std::string> componentRows()
    {
        std::vector<std::string> rows;
        for (const PlacedComp* c = Comp_DesignList(w())->head; c; c = c->next)
            rows.push_back(componentRow(c));
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // A line's points from the end that sorts first: a line has no direction.
    static std::string pathOf(const SList* vertices)
    {
        std::vector<std::string> points;
        for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v))
            points.push_back(" " + std::to_string(v->x) + "," + std::to_string(v->y));
        std::string forwards, backwards;
        for (size_t i = 0; i < points.size(); ++i) {
            forwards += points[i];
            backwards += points[points.size() - 1 - i];
        }
        return std::min(forwards, backwards);
    }
    // The pads (layer number and box) and drill of a padstack.
    std::string padsOf(const Padstack* p)
    {
        std::string text;
        for (const Layer* l = Layer_CurrentList(w())->head; l; l = l->next) {
            const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w()), Pstk_PadAperture(p, l));
            if (a)
                text += " L" + std::to_string(l->number) + ":" + boxOf(a);
        }
        return text + " drill " + std::to_string(Cadx_PadstackDrillSize(w(), p));
    }
    // A pad's box as it lies, to 1,000 units (the file's turned outlines round).
    static std::string boxOf(const Aperture* a)
    {
        const Box b = a->GetExtents();
        const auto r = [](int32_t v) { return std::to_string(static_cast<int32_t>(std::lround(v / 1000.0))); };
        return r(b.xmin) + "," + r(b.ymin) + ".." + r(b.xmax) + "," + r(b.ymax);
    }

    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
    Layer* silk_ = nullptr;
    int32_t round_ = -1;
    Padstack* via_ = nullptr;
    TempDir dir_;
    std::string path_;
};

// The lines of the text that begin with the prefix.
inline std::vector<std::string> Vtr_LinesWith(const std::string& text, const std::string& prefix)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string l = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    return out;
}
