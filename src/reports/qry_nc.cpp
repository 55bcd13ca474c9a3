// The query window's lines for an NC element and for a point of one.
#include "reports/internal/qry_nc.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/draw_attr.h"
#include "model/layer.h"
#include "model/sel_item.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "ncdata/nc_state.h"
#include "nctools/nc_path_edit.h"
#include "picking/pick.h"
#include "reports/qry_window.h"

namespace {

// Turns a picked NC element, or one point of it, into the lines of the query window. The two entry
// points take layer, element and point from words 0, 1 and 2 of the selection item, and the
// helpers pass a running line number along: each writes at the number it gets and returns the one
// to go on from. What is written depends on the element type, with milled types getting feed and
// pilot lines and drilled ones a hit count. A missing record returns kQryFirstLabel, which tells
// the caller that nothing was written. Showing an element also makes its layer and tool the
// current ones.
constexpr int kBox = kQryBoxQuery;
constexpr int kYes = 120;
constexpr int kNo = 121;

const char* msg(int n) { return Msg_GetText(kQryMsg, n); }

int typeLine(Workspace* w, int line, const char* text) { return Qry_SetMsgLine(w, kBox, line, 106, text); }

int pointLine(Workspace* w, int line, int label, int32_t x, int32_t y)
{
    return Qry_AddPointLine(w, kBox, line, msg(label), x, y);
}

int pointLine(Workspace* w, int line, int label, GeomPoint p) { return pointLine(w, line, label, p.x, p.y); }

int lengthLine(Workspace* w, int line, int label, int32_t length)
{
    return Qry_AddLengthLine(w, kBox, line, msg(label), length);
}

int countLine(Workspace* w, int line, int label, int32_t n) { return Qry_AddNumberLine(w, kBox, line, msg(label), n); }

// A null layer gives a null table, which compensationLines tests before it reads useComp.
const NcToolTable* tableOf(const Layer* layer) { return layer ? layer->ncTable : nullptr; }

int toolLine(Workspace* w, int line, const Layer* layer, int32_t tool)
{
    // Starts empty so the line still gets a terminated string if the formatter writes nothing.
    char label[128] = "";
    NcTool_FormatToolLabel(w, tableOf(layer), tool, label, sizeof label);
    return Qry_SetMsgLine(w, kBox, line, 102, label);
}

// Decides between the two families of lines: feed and pilot for these three types, a hit count for
// drilled slots and point sets.
bool isMilled(int32_t type) { return type == kNcMillPath || type == kNcMillSlot || type == kNcMillCircle; }

// The element's own rate, else its tool's; the default text when neither is set.
int feedLine(Workspace* w, int line, const Layer* layer, const NcElement* e)
{
    int32_t rate = e->values.feedRate;
    // Zero stands for "not set". An element rate of 0 with a tool rate of 30 shows 30; when the
    // tool is missing or its rate is 0 as well, text 170 is shown.
    if (rate == 0)
        if (const NcTool* tool = NcTool_FindTool(tableOf(layer), e->tool))
            rate = tool->feedRate;
    if (rate == 0)
        return Qry_SetMsgPair(w, kBox, line, 169, 170);
    char text[96];
    // Catalog text 171 is itself the format string, so it must keep two string places, the rate
    // first and the unit second.
    std::snprintf(text, sizeof text, msg(171), NcTools_FeedRateText(w, rate).c_str(),
                  NcTools_FeedUnitText(w).c_str());
    return Qry_SetMsgLine(w, kBox, line, 169, text);
}

int headLines(Workspace* w, int line, const Layer* layer, const NcElement* e)
{
    line = typeLine(w, line, Nc_ElementTypeText(e->type));
    line = Qry_AddLayerLines(w, kBox, line, layer);
    line = toolLine(w, line, layer, e->tool);
    return isMilled(e->type) ? feedLine(w, line, layer, e) : line;
}

int pilotLines(Workspace* w, int line, const Layer* layer, const NcElement* e)
{
    // The pilot tool is looked up in the same layer table as the element's own tool, and its line
    // is left out when there is no pilot.
    if (!e->values.pilot)
        return Qry_SetMsgPair(w, kBox, line, 186, kNo);
    line = Qry_SetMsgPair(w, kBox, line, 186, kYes);
    return toolLine(w, line, layer, e->values.pilotTool);
}

// Side 1 and 2 of the compensation; the index and its value only while the table uses them.
int compensationLines(Workspace* w, int line, const Layer* layer, const NcElement* e)
{
    const int32_t side = e->values.compSide;
    line = Qry_SetMsgPair(w, kBox, line, 172, side == 1 ? 52 : side == 2 ? 88 : kNo);
    const NcToolTable* table = tableOf(layer);
    // Besides choosing the lines, this test guards the table that is read below.
    if ((side != 1 && side != 2) || !table || !table->useComp)
        return line;
    const int32_t index = e->values.compIndex;
    // Indexes 1 to 99 are shown with two digits, 7 as "07"; anything outside gets text 199. The
    // value line below is written in both cases.
    if (index >= 1 && index <= 99) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d", index);
        line = Qry_SetMsgLine(w, kBox, line, 197, text);
    } else {
        line = Qry_SetMsgPair(w, kBox, line, 197, 199);
    }
    return lengthLine(w, line, 198, NcTool_CompValue(table, index));
}

GeomPoint firstOf(const SList* points)
{
    // A null or empty list hands a null point to Nc_GetPointPos, so that function has to accept
    // one.
    return Nc_GetPointPos(points && points->head ? static_cast<const NcPoint*>(points->head) : nullptr);
}

GeomPoint lastOf(const SList* points)
{
    return Nc_GetPointPos(points && points->tail ? static_cast<const NcPoint*>(points->tail) : nullptr);
}

int directionLine(Workspace* w, int line, int32_t direction)
{
    return Qry_SetMsgPair(w, kBox, line, 173, direction == 1 ? 175 : 176);
}

// The head of an element, with the pilot lines of a milled one.
int headAndPilot(Workspace* w, int line, const Layer* layer, const NcElement* e)
{
    // The pilot lines follow the feed line. A mill path does not come through here, because its
    // compensation lines stand between the two.
    line = headLines(w, line, layer, e);
    return isMilled(e->type) ? pilotLines(w, line, layer, e) : line;
}

// Start and end of a piece (a point pair), its length, and its hits when it is drilled.
int spanLines(Workspace* w, int line, const NcElement* e, GeomPoint start, GeomPoint end, int32_t length)
{
    line = pointLine(w, line, 98, start);
    line = pointLine(w, line, 42, end);
    line = lengthLine(w, line, 188, length);
    return isMilled(e->type) ? line : countLine(w, line, 191, Nc_CountPoints(e));
}

int elementLines(Workspace* w, Layer* layer, const NcElement* e)
{
    // The meaning of the body words depends on the type: a slot keeps two end points in 0 to 3, a
    // circle its centre in 0 and 1, a length in 2 and, when milled, a flag in 3 and the direction
    // in 4. Stops and messages keep only a position, in 0 and 1.
    const int32_t* body = e->values.body;
    const int32_t length = NcEd_ElementLength(w, layer, e);
    int line = kQryFirstLabel;
    switch (e->type) {
    case kNcMillPath: {
        line = headLines(w, line, layer, e);
        line = compensationLines(w, line, layer, e);
        line = pilotLines(w, line, layer, e);
        // A path's ends come from its view points, while the drilled types below use the element's
        // own point list.
        const SList* shown = Nc_GetElementViewPoints(w, e);
        line = pointLine(w, line, 189, firstOf(shown));
        line = pointLine(w, line, 190, lastOf(shown));
        return lengthLine(w, line, 188, length);
    }
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
    case kNcDrilledText:
        line = headLines(w, line, layer, e);
        line = spanLines(w, line, e, firstOf(e->points), lastOf(e->points), length);
        return e->type == kNcDrilledText ? Qry_SetMsgLine(w, kBox, line, 192, e->text ? e->text : "") : line;
    case kNcMillSlot:
    case kNcDrillSlot:
        line = headAndPilot(w, line, layer, e);
        return spanLines(w, line, e, {body[0], body[1]}, {body[2], body[3]}, length);
    case kNcMillCircle:
    case kNcDrillCircle:
        line = headAndPilot(w, line, layer, e);
        line = pointLine(w, line, 26, body[0], body[1]);
        line = lengthLine(w, line, 83, body[2]);
        line = lengthLine(w, line, 188, length);
        // A drilled circle ends with its hit count; body[3] and body[4] are read for the milled
        // circle only.
        if (e->type == kNcDrillCircle)
            return countLine(w, line, 191, Nc_CountPoints(e));
        line = Qry_SetMsgPair(w, kBox, line, 127, body[3] ? 194 : 193);
        return directionLine(w, line, body[4]);
    case kNcOptionalStop:
    case kNcOperatorMessage:
        line = typeLine(w, line, Nc_ElementTypeText(e->type));
        line = Qry_AddLayerLines(w, kBox, line, layer);
        if (e->type == kNcOptionalStop)
            return pointLine(w, line, 195, body[0], body[1]);
        line = pointLine(w, line, 201, body[0], body[1]);
        return Qry_SetMsgLine(w, kBox, line, 196, e->text ? e->text : "");
    default:
        // A type without a case of its own still gets its type text, so the window is not left
        // empty.
        return typeLine(w, line, Nc_ElementTypeText(e->type));
    }
}

// The queried element's layer and tool become the current ones, for the next Add command.
void makeCurrent(Workspace* w, Layer* layer, const NcElement* e)
{
    // Without a layer the current one stays, but the tool below is set all the same.
    if (w->drawAttr && layer && w->drawAttr->layer != layer)
        w->drawAttr->layer = layer;
    Nc_SetCurrentTool(w, Nc_State(w), e->tool);
}

int tabLines(Workspace* w, int line, const NcPoint* p)
{
    const GeomPoint at = Nc_GetPointPos(p);
    line = pointLine(w, line, 21, at);
    // The point holds only the tab's number. If the list has no such tab, label and style are
    // written empty, so the number of lines stays the same.
    const MillTab* tab = MillTab_Find(MillTab_List(w), p->tab);
    char label[64] = "";
    if (tab)
        Mill_FormatTabLabel(tab, label, sizeof label);
    line = Qry_SetMsgLine(w, kBox, line, 61, label);
    line = Qry_SetMsgLine(w, kBox, line, 177, tab ? MillTab_StyleName(tab) : "");
    return Qry_SetMsgPair(w, kBox, line, 203, tab && tab->side == 1 ? 204 : 205);
}

int arcLines(Workspace* w, int line, const NcPoint* p)
{
    const GeomPoint at = Nc_GetPointPos(p);
    line = pointLine(w, line, 98, at);
    // The arc ends at the next point that is not a tab, so tabs set along the arc do not cut it
    // short.
    line = pointLine(w, line, 42, Nc_GetPointPos(Nc_GetNextNonTabPoint(p)));
    line = pointLine(w, line, 26, p->cx, p->cy);
    // The coordinates are widened before subtracting, since the difference of two int32 values can
    // overflow. The radius is the distance from centre to start: offsets of 300000 and 400000 give
    // 500000.
    const double dx = double(at.x) - p->cx, dy = double(at.y) - p->cy;
    line = lengthLine(w, line, 83, static_cast<int32_t>(std::lround(std::sqrt(dx * dx + dy * dy))));
    return directionLine(w, line, p->clockwise);
}

} // namespace

int Qry_ShowNcElement(Workspace* w, const SelItem* item)
{
    auto* layer = static_cast<Layer*>(item ? item->data[0] : nullptr);
    auto* e = static_cast<const NcElement*>(item ? item->data[1] : nullptr);
    if (!e)
        return kQryFirstLabel;
    const int line = elementLines(w, layer, e);
    makeCurrent(w, layer, e);
    return line;
}

int Qry_ShowNcPoint(Workspace* w, const SelItem* item)
{
    auto* layer = static_cast<Layer*>(item ? item->data[0] : nullptr);
    auto* e = static_cast<const NcElement*>(item ? item->data[1] : nullptr);
    auto* p = static_cast<const NcPoint*>(item ? item->data[2] : nullptr);
    if (!e || !p)
        return kQryFirstLabel;
    // The type text is that of the point, while the tool comes from the element, as a point has
    // none of its own here.
    int line = typeLine(w, kQryFirstLabel, Nc_PointTypeText(p->kind));
    line = Qry_AddLayerLines(w, kBox, line, layer);
    line = toolLine(w, line, layer, e->tool);
    if (p->kind == kNcArc || p->kind == kNcPlungeArc)
        line = arcLines(w, line, p);
    else if (p->kind == kNcTab)
        line = tabLines(w, line, p);
    else
        line = pointLine(w, line, 21, Nc_GetPointPos(p));
    makeCurrent(w, layer, e);
    return line;
}

bool Qry_NcPointShownAsElement(const SelItem* item)
{
    // Qry_ShowObject asks this before showing, to see whether the point must give way to its
    // element. The range test below relies on the enum order: types from kNcMillPath to
    // kNcUnplatedDrill keep the point, all others are shown as a whole.
    if (!item || item->kind != kSelNcPoint)
        return false;
    auto* e = static_cast<const NcElement*>(item->data[1]);
    return e && (e->type < kNcMillPath || e->type > kNcUnplatedDrill);
}
