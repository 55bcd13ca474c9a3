// The traces file: wires of segments with widths and vias, and area fills by their outlines; then
// the thermal pads of the power nets' pins and vias where they meet their planes.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/poly_params.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "model/xf_point.h"
#include "polyengine/poly_build.h"
#include "polyengine/poly_items.h"
#include "polygons/poly_cfg.h"
#include "polygons/poly_fill.h"
#include "polygons/poly_outline.h"
#include "polygons/poly_shape.h"
#include "translators/mentor/mentor_import.h"

namespace {

// Larger tables are no layer cross-reference: a board has some tens of layers.
constexpr int32_t kMaxXref = 4096;

int recordError(MentorImport* m, const BsReader* r, int message)
{
    Mentor_SetError(m, r, message);
    return 1;
}

int integers(MentorImport* m, BsReader* r, int32_t* out, int count)
{
    for (int i = 0; i < count; ++i)
        if (Bs_ExpectInteger(m, r, &out[i]))
            return recordError(m, r, r->kind == kBsEnd ? 22 : 23);
    return 0;
}

void newWire(MentorImport* m, int kind)
{
    m->points.clear();
    m->prevLayer = 0;
    m->prevTag.clear();
    m->wireKind = kind == kMsTie ? kMsWir : kind;
}

MentorLayer* xrefLayer(MentorImport* m, int32_t k)
{
    return k > 0 && static_cast<size_t>(k) < m->xref.size() ? m->xref[static_cast<size_t>(k)] : nullptr;
}

void placeVia(MentorImport* m, double x, double y, const std::string& tag)
{
    bool isPin = false;
    if (!Mentor_IsPinOrVia(m, tag.c_str(), &isPin) || isPin)
        return;
    const CadxNamedEntry* e = Cadx_FindByName(tag.c_str(), &m->padstackNames);
    Padstack* p = e ? static_cast<Padstack*>(e->data) : nullptr;
    if (!p)
        return; // a via geometry that made no padstack has nothing to place
    const int32_t cx = Mentor_ConvertWith(x, m->units, kMsTmil), cy = Mentor_ConvertWith(y, m->units, kMsTmil);
    if (m->net)
        for (Via* v = static_cast<Via*>(Net_GetVias(m->net)->head); v; v = v->next)
            if (v->x == cx && v->y == cy)
                return;
    Workspace* w = m->w;
    Pstk_AddVia(w, m->net ? Net_GetVias(m->net) : Via_DesignList(w), cx, cy, p, m->net);
    for (PadstackPad* pad = p->firstPad; pad; pad = pad->next) {
        const int32_t t = pad->layer ? pad->layer->type : 0;
        if (pad->layer && pad->aperture >= 0 && !(t == 0 || t == 1 || t == 2 || t == 3 || t == 14))
            Node_Create(w, Node_DesignList(w), cx, cy, pad->layer, pad->aperture, nullptr, 1);
    }
}

bool isViaOrPinName(MentorImport* m, const std::string& tag)
{
    return !tag.empty() && !std::isdigit(static_cast<unsigned char>(tag[0])) && Mentor_IsPinOrVia(m, tag.c_str(), nullptr);
}

void appendPoint(MentorImport* m, double x, double y)
{
    if (!m->points.empty() && m->points.back().x == x && m->points.back().y == y)
        return;
    m->points.push_back({x, y});
}

void flushLine(MentorImport* m, int32_t k)
{
    if (m->points.size() >= 2) {
        MentorLayer* ml = xrefLayer(m, k);
        DrawAttr attr {};
        const double width = std::atof(m->prevTag.c_str());
        Mentor_WidthAttr(m, ml ? ml->name.c_str() : nullptr, std::trunc(width), &attr);
        if (attr.layer) {
            SList* v = Node_NewList();
            for (const MentorPoint& p : m->points)
                Vtx_Append(v, Mentor_ConvertWith(p.x, m->units, kMsTmil), Mentor_ConvertWith(p.y, m->units, kMsTmil), 0);
            Workspace* w = m->w;
            Item_CreateLine(w, m->net ? Net_GetObjects(m->net) : Dsn_Items(w), v, &attr, m->net, 1);
        }
    }
}

int readSeg(MentorImport* m, BsReader* r)
{
    int32_t v[3] = {0, 0, 0};
    if (integers(m, r, v, 3))
        return 1;
    if (Bs_NextToken(m, r) || r->kind == kBsEnd)
        return recordError(m, r, 22);
    const std::string tag = r->text;
    const int32_t k = v[2];
    if (k < 0 || (k > 0 && !xrefLayer(m, k) && static_cast<size_t>(k) >= m->xref.size()))
        return recordError(m, r, 51);
    const double x = v[0], y = v[1];
    bool brk = false;
    if (isViaOrPinName(m, tag)) {
        appendPoint(m, x, y);
        placeVia(m, x, y, tag);
        brk = true;
    } else if (m->prevLayer != 0) {
        if (m->prevLayer != k) {
            placeVia(m, x, y, m->prevTag);
            brk = true;
        } else if (tag != m->prevTag) {
            brk = !isViaOrPinName(m, m->prevTag);
        }
    } else {
        brk = !m->prevTag.empty() && m->prevTag[0] == '0';
    }
    if (k != 0) {
        if (m->prevTag == "0")
            m->points.clear();
        else
            appendPoint(m, x, y);
        if (brk && m->points.size() >= 2) {
            flushLine(m, k);
            m->points.clear();
            m->points.push_back({x, y});
        }
    } else {
        m->points.clear();
    }
    m->prevTag = tag.substr(0, 259);
    m->prevLayer = k;
    return 0;
}

// The fill block of a hatched area: the current polygon settings with the area's hatch rows,
// drawn with the area's aperture on its layer.
PolyFillParams hatchBlock(MentorImport* m, const DrawAttr& attr, char letter)
{
    PolyFillParams block {};
    PolyCfg_Get(m->w, &block);
    int32_t* word = block.word;
    word[kPwPattern] = kPolyPatternHatched;
    word[kPwMethod] = kPolyMethodVector;
    word[kPwRowDcode] = word[kPwRowDcode + 1] = attr.aperture >= 0 ? ApBase_DcodeIndexToNumber(attr.aperture) : 0;
    word[kPwLayer] = Layer_GetNumber(attr.layer);
    const double diagonal = letter == 'X' ? 1.414213562373 : 1.0;
    for (int row = 0; row < 2; ++row)
        word[kPwRowStep + row] =
            static_cast<int32_t>(Mentor_ConvertWith(m->hatch[row], m->units, kMsTmil) * diagonal);
    word[kPwRowAngle] = letter == 'X' ? 45 : 0;
    word[kPwRowAngle + 1] = letter == 'X' ? -45 : 90;
    word[kPwRowStep + 2] = word[kPwRowAngle + 2] = 0;
    return block;
}

// The outline brought in by half the hatch pen, so that the hatch lines' ends stay inside the
// area (counter-clockwise, an outline shrinks to the left of its way); null when nothing is left.
SList* shrunkOutline(Workspace* w, const SList* outline, int32_t pen)
{
    SList* copy = Node_NewList();
    for (Vertex* p = Vtx_First(outline); p; p = Vtx_Next(p))
        Vtx_Append(copy, p->x, p->y, 0);
    if (PolyEng_GetOrientation(copy) > 0)
        PolyEng_ReverseVertices(copy);
    if (pen <= 1)
        return copy;
    // An outline narrower than the pen turns inside out: its offset then reaches beyond it.
    const auto bounds = [](const SList* v) {
        Box b = kGeomEmptyBox;
        for (Vertex* p = Vtx_First(v); p; p = Vtx_Next(p)) {
            b.xmin = std::min(b.xmin, p->x);
            b.ymin = std::min(b.ymin, p->y);
            b.xmax = std::max(b.xmax, p->x);
            b.ymax = std::max(b.ymax, p->y);
        }
        return b;
    };
    SList* out = nullptr;
    const int made = Outline_Offset(w, copy, &out, pen / 2.0, 0);
    const Box before = bounds(copy);
    Vtx_FreeList(copy, 1);
    if (made && out && PolyEng_GetOrientation(out) < 0) {
        const Box after = bounds(out);
        if (after.xmin > before.xmin && after.ymin > before.ymin && after.xmax < before.xmax &&
            after.ymax < before.ymax)
            return out;
    }
    if (out)
        Vtx_FreeList(out, 1);
    return nullptr;
}

// A hatched area: a copy of the polygon with the area's pen, filled with its hatch rows, into
// the net's items (or the design's). 1 when the fill could not be made.
int hatchArea(MentorImport* m, const Item* polygon, const DrawAttr& attr, char letter)
{
    Workspace* w = m->w;
    const Aperture* pen = Dcode_GetAperture(Dcode_TableOf(w), attr.aperture);
    SList* v = shrunkOutline(w, polygon->poly.outline, pen ? pen->GetSizeX() : 0);
    if (!v)
        return 0; // narrower than the pen: no hatch line fits
    SList temp {};
    if (!Item_AddPolygon(&temp, v, &attr, 0, kPolyPlain))
        return 1;
    const int result = PolyFill_ApplyForImport(w, &temp, hatchBlock(m, attr, letter));
    if (result != kPolyFillDone) {
        Item_FreeAll(&temp);
        return 1;
    }
    if (m->net)
        Item_SpliceListWithRefsTo(w, &temp, m->net);
    else
        Item_SpliceListWithRefs(w, &temp, Dsn_Items(w));
    return 0;
}

int areaToItems(MentorImport* m, Item* polygon, const DrawAttr& attr, char letter)
{
    Workspace* w = m->w;
    SList* target = m->net ? Net_GetObjects(m->net) : Dsn_Items(w);
    DrawAttr plain {attr.layer, -1, 0, 0};
    switch (letter) {
    case 'H':
    case 'X': return hatchArea(m, polygon, attr, letter);
    case 'O': {
        const auto outline = [&](const SList* vertices) {
            SList* v = Node_NewList();
            for (Vertex* p = Vtx_First(vertices); p; p = Vtx_Next(p))
                Vtx_Append(v, p->x, p->y, 0);
            Item_CreateLine(w, Dsn_Items(w), v, &attr, nullptr, 1);
        };
        outline(polygon->poly.outline);
        for (Item* hole = Item_First(polygon->poly.voids); hole; hole = hole->next)
            outline(hole->poly.outline);
        SList* v = Node_NewList();
        for (Vertex* p = Vtx_First(polygon->poly.outline); p; p = Vtx_Next(p))
            Vtx_Append(v, p->x, p->y, 0);
        if (Item* copy = Item_CreatePolygon(w, target, v, &plain, 0, kPolyType2, m->net, 1))
            m->outlines.push_back({copy, m->net});
        break;
    }
    case 'S': {
        SList* v = Node_NewList();
        for (Vertex* p = Vtx_First(polygon->poly.outline); p; p = Vtx_Next(p))
            Vtx_Append(v, p->x, p->y, 0);
        // Cleaned as the design file cleans a polygon it opens: a collinear vertex or a spike
        // kept here was gone once the design was saved and opened, and the next save differed.
        if (Item* solid = Item_CreatePolygon(w, target, v, &plain, 0, kPolyPlain, m->net, 1))
            PolyShape_CleanItem(w, solid);
        break;
    }
    default: break;
    }
    return 0;
}

int closeArea(MentorImport* m)
{
    Workspace* w = m->w;
    SList* v = Node_NewList();
    for (const MentorPoint& p : m->points)
        Vtx_Append(v, Mentor_ConvertWith(p.x, m->units, kMsTmil), Mentor_ConvertWith(p.y, m->units, kMsTmil), 0);
    m->points.clear();
    const int closed = PolyEng_CloseVertexList(v);
    const int orientation = closed ? PolyEng_GetOrientation(v) : 0;
    if (!closed || orientation == 0) {
        Vtx_FreeList(v, 1);
        return 0;
    }
    if (orientation > 0)
        PolyEng_ReverseVertices(v);
    DrawAttr attr {};
    Mentor_WidthAttr(m, m->areaLayer ? m->areaLayer->name.c_str() : nullptr, m->areaWidth, &attr);
    if (!attr.layer) {
        Vtx_FreeList(v, 1);
        return 0; // an area on no known layer has nowhere to go
    }
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(m->fillLetter)));
    if ((letter == 'H' || letter == 'X') && !m->powerLayers)
        letter = 'S';
    SList temp {};
    Item* polygon = Item_AddPolygon(&temp, v, &attr, 0, kPolyPlain);
    if (!polygon)
        return 0;
    PolyEng_MergeItemList(w, &temp);
    int result = 0;
    for (Item* it = Item_First(&temp); it && result == 0; it = it->next)
        if ((it->kind & kItemKindMask) == kItemPolygon)
            result = areaToItems(m, it, attr, letter);
    Item_FreeAll(&temp);
    return result;
}

int readArea(MentorImport* m, BsReader* r)
{
    std::string net, layer, fill;
    int32_t v[3] = {0, 0, 0};
    if (Bs_ExpectString(m, r, &net) || Bs_ExpectString(m, r, &layer) || Bs_ExpectWordOrString(m, r, &fill))
        return recordError(m, r, r->kind == kBsEnd ? 22 : 23);
    if (integers(m, r, v, 3))
        return 1;
    newWire(m, kMsAre);
    m->areaLayer = Mentor_FindLayer(m, layer.c_str());
    m->areaNet = net.substr(0, 39);
    m->net = net == "$NONE" ? nullptr : Net_FindOrCreate(m->w, Mentor_NetName(m, net.c_str()).c_str());
    m->fillLetter = fill.empty() ? 0 : fill[0];
    m->areaCount = m->areaLeft = v[0];
    m->areaWidth = v[1];
    m->areaValue = v[2];
    if (m->fillLetter == 'H' || m->fillLetter == 'X' || m->fillLetter == 'h' || m->fillLetter == 'x') {
        if (Bs_NextToken(m, r) || r->kind == kBsEnd)
            return recordError(m, r, 22);
        if (integers(m, r, m->hatch, 4))
            return 1;
    }
    return 0;
}

int traceRecord(MentorImport* m, BsReader* r, int id)
{
    int32_t v[6] = {0, 0, 0, 0, 0, 0};
    switch (id) {
    case kMsUnits: {
        int unit = 0;
        if (Bs_ExpectKeyword(m, r, &unit))
            return recordError(m, r, 23);
        m->units = unit;
        return 0;
    }
    case kMsSt:
        if (!m->haveXref) {
            if (integers(m, r, v, 4))
                return 1;
            if (v[2] < 0 || v[2] > kMaxXref)
                return recordError(m, r, 56);
            m->xref.assign(static_cast<size_t>(v[2]) + 1, nullptr);
            m->haveXref = true;
            return 0;
        }
        return integers(m, r, v, 6);
    case kMsXrf: {
        std::string name;
        if (integers(m, r, v, 1) || Bs_ExpectWordOrString(m, r, &name))
            return m->error ? 1 : recordError(m, r, 23);
        if (!m->haveXref || v[0] < 1 || static_cast<size_t>(v[0]) >= m->xref.size())
            return recordError(m, r, 51);
        m->xref[static_cast<size_t>(v[0])] = Mentor_FindLayer(m, name.c_str());
        return 0;
    }
    case kMsWir:
    case kMsTie:
        if (integers(m, r, v, 5))
            return 1;
        newWire(m, id);
        return 0;
    case kMsAnt:
        if (integers(m, r, v, 4))
            return 1;
        if (v[3] > static_cast<int32_t>(m->xref.size()) - 1 && integers(m, r, v + 4, 1))
            return 1;
        newWire(m, id);
        return 0;
    case kMsInc:
    case kMsGui:
    case kMsChg: newWire(m, id); return 0;
    case kMsSeg: return readSeg(m, r);
    case kMsAre: return readArea(m, r);
    case kMsVer:
        if (integers(m, r, v, 2))
            return 1;
        if (m->wireKind != kMsAre)
            return 0; // a vertex outside an area has no outline to join
        appendPoint(m, v[0], v[1]);
        if (m->areaLeft-- <= 1) {
            char detail[80];
            const int percent = static_cast<int>(static_cast<int64_t>(r->line) * 100 / (m->traceLines > 0 ? m->traceLines : 1));
            std::snprintf(detail, sizeof detail, Msg_GetText(kMentorModule, 89), static_cast<int>(m->areaCount),
                          percent);
            Mentor_MeterStep(m, r->line, detail);
            m->wireKind = 0;
            if (closeArea(m))
                return recordError(m, r, 74);
        }
        return 0;
    case kMsTtt: return 0;
    default: return recordError(m, r, 23);
    }
}

} // namespace

void Mentor_ReadTraces(MentorImport* m)
{
    if (m->error)
        return;
    FILE* f = Mentor_OpenFile(m, m->tracesPath, "Traces");
    if (!f)
        return;
    m->geometry = nullptr;
    m->net = nullptr;
    m->units = kMsTn;
    Mentor_MeterBeginFile(m, f, Msg_GetText(kMentorModule, 94));
    BsReader r;
    r.file = f;
    bool held = false;
    while (!m->error) {
        if (!held && Bs_NextToken(m, &r)) {
            m->error = true;
            break;
        }
        held = false;
        if (r.kind == kBsEnd)
            break;
        if (!Mentor_MeterStep(m, r.line, nullptr)) {
            m->error = m->cancelled = true;
            break;
        }
        if (r.kind == kBsWord && r.text[0] == '#') {
            const int32_t line = r.tokenLine;
            if (Bs_NextToken(m, &r)) {
                m->error = true;
                break;
            }
            if (r.kind == kBsEnd)
                break;
            if (r.tokenLine != line) {
                held = true;
                continue;
            }
            if (Bs_IsText(&r, "NET")) {
                std::string name;
                if (!Bs_ExpectString(m, &r, &name))
                    m->net = Net_FindOrCreate(m->w, Mentor_NetName(m, name.c_str()).c_str());
            }
            if (r.tokenLine == line)
                Bs_SkipLine(&r);
            continue;
        }
        if (r.kind != kBsWord) {
            Mentor_KindError(m, &r);
            break;
        }
        const int32_t line = r.tokenLine;
        if (traceRecord(m, &r, Mentor_LookupSymbol(r.text)))
            break;
        // The rest of the record's line is not read.
        if (r.tokenLine == line && !r.eof && r.look != '\n')
            Bs_SkipLine(&r);
    }
    std::fclose(f);
    Mentor_MeterEnd(m);
    m->xref.clear();
    m->haveXref = false;
    m->points.clear();
}

namespace {

void makeThermalPad(Workspace* w, Padstack* p, int32_t aperture, Layer* layer)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), aperture);
    if (!ap || !(ap->GetType() == 1 || ap->GetType() == 2 || ap->GetType() == 7))
        return;
    ApThermal thermal(ap->GetSizeX(), static_cast<int32_t>(0.75 * ap->GetSizeX()));
    const int32_t index = Dcode_FindOrAdd(Dcode_TableOf(w), &thermal, -1);
    if (index >= 0 && index != aperture)
        Pstk_SetPad(p, layer, index);
}

bool planeHasArea(MentorImport* m, Layer* layer, Net* net, int32_t x, int32_t y)
{
    for (ItemRef* ref = layer->itemRefs && layer->itemRefs->head ? layer->itemRefs->head->next : nullptr; ref;
         ref = ref->next) {
        const Item* it = ref->item;
        if (it && ref->owner == net && (it->kind & kItemKindMask) == kItemPolygon && it->poly.polyType == kPolyType2 &&
            PolyEng_IsPointInPolygonItem(x, y, it))
            return true;
    }
    (void)m;
    return false;
}

Padstack* thermalPadstack(MentorImport* m, Padstack* p, int32_t x, int32_t y, Net* net)
{
    if (!p)
        return p;
    Padstack copy;
    Pstk_Init(&copy);
    Pstk_Copy(&copy, p);
    bool changed = false;
    for (PadstackPad* pad = p->firstPad; pad; pad = pad->next) {
        if (!pad->layer || pad->layer->type != 2 || pad->aperture < 0)
            continue;
        MentorLayer* ml = Mentor_MentorLayerOfTrazel(m, pad->layer);
        if ((ml && ml->powerNet == net) || planeHasArea(m, pad->layer, net, x, y)) {
            makeThermalPad(m->w, &copy, pad->aperture, pad->layer);
            changed = changed || Pstk_PadAperture(&copy, pad->layer) != pad->aperture;
        }
    }
    Padstack* result = changed ? Mentor_StorePadstack(m, &copy, p) : p;
    Pstk_Free(&copy);
    return result;
}

} // namespace

void Mentor_CreateThermals(MentorImport* m)
{
    if (m->error)
        return;
    Workspace* w = m->w;
    long total = 1;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        total += c->pins ? c->pins->count : 0;
    Mentor_MeterBegin(m, Msg_GetText(kMentorModule, 95), total);
    bool stopped = false;
    for (const MentorPowerNet& pn : m->powerNets) {
        long step = 0;
        for (PlacedComp* c = Comp_DesignList(w)->head; c && !stopped; c = c->next)
            for (Pin* p = c->pins ? c->pins->first : nullptr; p && !stopped; p = p->next) {
                if (!Mentor_MeterStep(m, ++step, nullptr)) {
                    stopped = true;
                    break;
                }
                if (p->kind != kPinPadstack || p->net != pn.net)
                    continue;
                GeomPoint at {p->x, p->y};
                XfPoint_ComponentPointToWorld(c, &at);
                Pin_SetPadstack(p, thermalPadstack(m, p->padstack, at.x, at.y, pn.net));
            }
        for (Via* v = pn.net ? static_cast<Via*>(Net_GetVias(pn.net)->head) : nullptr; v && !stopped; v = v->next) {
            GeomPoint at {};
            Padstack* p = nullptr;
            Net* net = nullptr;
            Pstk_GetVia(v, &at, &p, &net);
            Pstk_SetVia(v, at.x, at.y, thermalPadstack(m, p, at.x, at.y, pn.net), net);
        }
    }
    for (auto& [item, net] : m->outlines)
        Item_Delete(w, net ? Net_GetObjects(net) : Dsn_Items(w), item, 1);
    m->outlines.clear();
    Mentor_MeterEnd(m);
}
