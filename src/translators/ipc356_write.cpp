// The IPC-D-356 and IPC-D-356A netlist and test-point exports: one record builder for vias, pins
// and flashes.
#include "translators/ipc356_write.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <ctime>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "drc/drc_pads.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/units.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_tool_table.h"
#include "platform/os/os_path.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/cadcore/cadx_search.h"
#include "translators/ipc356_lines.h"
#include "translators/ipc356_mask.h"
#include "translators/ipc356_testpt.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/netlist/netlist.h"
#include "translators/trx_services.h"

namespace {

constexpr int kMsgNetlistExport = 758;

constexpr int kModule = 756;
constexpr int kColumns = 80;
constexpr int kAliasLength = 14;
constexpr int32_t kDrillTolerance = 12700;
constexpr int32_t kPerMicrometre = 500;
constexpr int32_t kPerTenthMil = 1270;
constexpr const char* kSettingsSection = "Interfaces";
constexpr const char* kAdjacencyKey = "IPC356AdjacencyExported";

struct Exporter {
    Workspace* w;
    std::string* out;
    int endsOnly;
    int side;
    const char* filter;
    bool metric;
    bool zeroFill; // IPC-D-356A
    std::string bottomCode;
    const Layer* top;
    const Layer* bottom;
    // Every record names its net's alias: looked up by net, not searched, on boards of many nets.
    std::unordered_map<const Net*, std::string> aliases;
    const Ipc356MaskIndex* mask = nullptr;
    bool refused = false;
    bool testPoints = false; // only the features that carry a test point
};

void line(Exporter& e, const std::string& text) { *e.out += text + "\n"; }

std::string record() { return std::string(kColumns, ' '); }

void put(std::string& r, int column, const std::string& text)
{
    size_t at = static_cast<size_t>(column - 1);
    if (at >= r.size())
        return;
    r.replace(at, std::min(text.size(), r.size() - at), text.substr(0, r.size() - at));
}

// Digits right-aligned in `width` columns; a longer number keeps its first `width` digits.
std::string digits(int64_t value, int width, bool zeroFill)
{
    std::string d = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(d.size()) >= width)
        return d.substr(0, static_cast<size_t>(width));
    return std::string(static_cast<size_t>(width) - d.size(), zeroFill ? '0' : ' ') + d;
}

const std::string& aliasOf(const Exporter& e, const Net* net)
{
    static const std::string none;
    const auto found = e.aliases.find(net);
    return found == e.aliases.end() ? none : found->second;
}

// "X" and the width, "Y" and the height (left out for a round aperture, or for every round-bodied
// one when `roundBodies`).
std::string sizeField(const Exporter& e, const Aperture* ap, bool zeroFill, bool roundBodies)
{
    if (!ap)
        return std::string();
    int32_t per = e.metric ? kPerMicrometre : kPerTenthMil;
    std::string s = "X" + digits(ApBase_GetSizeX(ap) / per, 4, zeroFill);
    s += "Y";
    if (roundBodies ? !Ipc356_HasRoundBody(ap) : ApBase_GetType(ap) != 1)
        s += digits(ApBase_GetSizeY(ap) / per, 4, zeroFill);
    return s;
}

std::string rotationField(const Exporter& e, const Aperture* ap)
{
    if (!ap)
        return std::string();
    double r = Ap_GetRotation(ap);
    if (std::fabs(r) <= 0.001 || std::fabs(r - 360.0) <= 0.001)
        return std::string();
    r = std::fmod(r, 360.0);
    if (r < 0)
        r += 360.0;
    double value = e.metric ? r * M_PI / 180.0 * 100.0 : r;
    return "R" + digits(std::lround(value), 3, true);
}

// Hole field "D dddd P|U": an NC drill hit near the place, else the padstack's drill tool.
std::string holeField(const Exporter& e, int32_t x, int32_t y, const Padstack* padstack)
{
    int32_t size = 0;
    int32_t type = 0;
    char plating = 'P';
    if (Cadx_FindDrillAt(e.w, x, y, kDrillTolerance, &size, &type)) {
        plating = type == kNcUnplatedDrill ? 'U' : 'P';
    } else if (padstack && (size = Cadx_PadstackDrillSize(e.w, padstack)) > 0) {
        plating = Pstk_IsNonPlated(padstack) ? 'U' : 'P';
    } else {
        return std::string();
    }
    int64_t d = e.metric ? int64_t{size} * 1000 / 500000 : int64_t{size} * 10 / 12700;
    return "D" + digits(d, 4, false) + plating;
}

std::string accessField(const Exporter& e, int code)
{
    return code == 0 ? "A00" : code == 2 ? "A01" : "A" + e.bottomCode;
}

// The solder-mask field of a pad of the access code at (x, y): "S3" when it has no opening on its
// side(s), otherwise by the side that is open. A pad without an aperture counts as open.
std::string maskField(const Exporter& e, int code, int32_t x, int32_t y, const Aperture* ap)
{
    int side = code == 0 ? kIpc356SideBoth : code == 2 ? kIpc356SideTop : code == 1 ? kIpc356SideBottom : kIpc356SideNone;
    if (ap && e.mask && !e.mask->padOpen(x, y, &side))
        return "S3";
    return side == kIpc356SideTop ? "S2" : side == kIpc356SideBottom ? "S1" : side == kIpc356SideBoth ? "S0" : "S3";
}

bool position(Exporter& e, std::string& r, int32_t x, int32_t y)
{
    char fx[8];
    char fy[8];
    if (!Ipc356_PositionField(x, e.metric, e.zeroFill, fx) || !Ipc356_PositionField(y, e.metric, e.zeroFill, fy)) {
        e.refused = true;
        return false;
    }
    put(r, 42, std::string("X") + fx + "Y" + fy);
    return true;
}

const Aperture* apertureOf(const Exporter& e, int32_t index)
{
    return index < 0 ? nullptr : Dcode_GetAperture(Dcode_TableOf(e.w), index);
}

// The fields after the name and position columns; (x, y) is where the mask is looked up.
void finish(Exporter& e, std::string& r, const char* code, const Net* net, const std::string& hole, int access,
            const Aperture* ap, bool mid, GeomPoint at)
{
    put(r, 1, hole.size() == 6 && hole[5] == 'U' ? "367" : code);
    put(r, 4, aliasOf(e, net));
    if (mid)
        put(r, 32, "M");
    put(r, 33, hole);
    put(r, 39, accessField(e, access));
    put(r, 58, sizeField(e, ap, e.zeroFill, false));
    put(r, 68, rotationField(e, ap));
    put(r, 73, maskField(e, access, at.x, at.y, ap));
}

// The test point of a feature: the test-point exports write only features that carry one, and
// IPC-D-356A follows each such feature with its test-point records.
const TestPoint* testPointOf(const Exporter& e, const Net* net, int feature, GeomPoint at)
{
    return e.testPoints || e.zeroFill ? Ipc356_TestPointAt(net, feature, at) : nullptr;
}

void writeTestPoint(Exporter& e, const std::string& feature, const TestPoint* t)
{
    if (t && e.zeroFill && !e.refused &&
        !Ipc356_AppendTestPointRecords(e.w, e.out, feature, t, e.metric, Ipc356_LayerNumberText(e.w, e.bottom)))
        e.refused = true;
}

// The first and the last copper layer (in layer order) that the padstack spans.
bool spanEnds(const Exporter& e, const Padstack* p, const Layer** first, const Layer** last)
{
    *first = *last = nullptr;
    const LayerList* layers = Layer_CurrentList(e.w);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        if (Ipc356_IsCopperType(l->type) && Pstk_SpansLayer(e.w, p, l)) {
            *first = *first ? *first : l;
            *last = l;
        }
    return *first != nullptr;
}

// A via whose span leaves out the top or the bottom layer: code 307 with the span's layers in
// columns 75-80; a blind one (reaching an outer layer) is followed by a 027 record with the size
// of its outer pad.
bool writeBlindBuried(Exporter& e, std::string& r, const Via* v, int code, int32_t top, int32_t bottom)
{
    const Layer* first = nullptr;
    const Layer* last = nullptr;
    if (!spanEnds(e, v->padstack, &first, &last))
        return false;
    if (r.compare(0, 3, "317") == 0)
        put(r, 1, "307");
    if (code == 3)
        put(r, 39, "A" + Ipc356_LayerNumberText(e.w, first));
    put(r, 75, "L" + Ipc356_LayerNumberText(e.w, first) + "L" + Ipc356_LayerNumberText(e.w, last));
    line(e, r);
    if (code == 3)
        return true;
    std::string pad = r;
    put(pad, 1, "027");
    put(pad, 4, std::string(17, ' '));
    put(pad, 33, std::string(6, ' '));
    put(pad, 58, std::string(10, ' '));
    put(pad, 58, sizeField(e, apertureOf(e, top >= 0 ? top : bottom), true, true));
    line(e, pad);
    return true;
}

void writeVia(Exporter& e, const Net* net, const Via* v, bool end)
{
    int code = Nl_PadstackAccessCode(e.w, v->padstack);
    int32_t top = e.top ? Pstk_PadAperture(v->padstack, e.top) : -1;
    int32_t bottom = e.bottom ? Pstk_PadAperture(v->padstack, e.bottom) : -1;
    const Layer* first = nullptr;
    const Layer* last = nullptr;
    // A via with no pad on an outer layer to probe is left out.
    if (code == 0 ? top < 0 && bottom < 0 : code == 3 && !spanEnds(e, v->padstack, &first, &last))
        return;
    const TestPoint* t = testPointOf(e, net, kIpc356FeatureVia, {v->x, v->y});
    if (e.testPoints && !t)
        return;
    int32_t pad = code == 1 ? bottom : code == 2 ? top : top >= 0 ? top : bottom;
    if (code == 3)
        pad = Pstk_PadAperture(v->padstack, first);
    std::string r = record();
    put(r, 21, "VIA");
    if (!position(e, r, v->x, v->y))
        return;
    finish(e, r, "317", net, holeField(e, v->x, v->y, v->padstack), code, apertureOf(e, pad), !end, {v->x, v->y});
    if (code == 0)
        line(e, r);
    else if (!writeBlindBuried(e, r, v, code, top, bottom))
        return;
    writeTestPoint(e, r, t);
}

void writePin(Exporter& e, const Net* net, const PlacedComp* c, const Pin* pin, bool end)
{
    int code = Nl_PinAccessCode(e.w, c, pin);
    int32_t pad = -1;
    std::string hole;
    GeomPoint p = Nl_PinLocation(c, pin);
    const TestPoint* t = testPointOf(e, net, kIpc356FeaturePin, p);
    if (e.testPoints && !t)
        return;
    if (code == 0 && pin->kind != kPinSinglePad) {
        hole = holeField(e, p.x, p.y, pin->padstack);
        pad = e.top ? Pstk_PadAperture(pin->padstack, e.top) : -1;
    } else {
        Layer* layer = const_cast<Layer*>(code == 2 ? e.top : e.bottom);
        pad = layer ? Pin_PadApertureOnLayerMapped(e.w, c, pin, layer) : -1;
    }
    const Aperture* ap = apertureOf(e, pad);
    // A single pad is probed where it has copper: on the ring of a ring-shaped pad.
    const GeomPoint at = pin->kind == kPinSinglePad ? Ipc356_CopperPoint(ap, p) : p;
    std::string r = record();
    put(r, 21, std::string(c && c->refdes ? c->refdes : "").substr(0, 6));
    put(r, 27, "-");
    put(r, 28, std::string(pin->name).substr(0, 4));
    if (!position(e, r, at.x, at.y))
        return;
    finish(e, r, pin->kind == kPinSinglePad ? "327" : "317", net, hole, code, ap, !end, p);
    line(e, r);
    writeTestPoint(e, r, t);
}

void writeFlash(Exporter& e, const Net* net, const NetNode* n, bool end)
{
    int32_t type = Layer_GetType(n->layer);
    if (type != kLayerTypeTop && type != kLayerTypeBottom)
        return;
    const TestPoint* t = testPointOf(e, net, kIpc356FeatureFlash, {n->x, n->y});
    if (e.testPoints && !t)
        return;
    const Aperture* ap = apertureOf(e, n->aperture);
    const GeomPoint at = Ipc356_CopperPoint(ap, {n->x, n->y});
    std::string r = record();
    put(r, 21, "VIA");
    if (!position(e, r, at.x, at.y))
        return;
    finish(e, r, "327", net, std::string(), type == kLayerTypeTop ? 2 : 1, ap, !end, {n->x, n->y});
    line(e, r);
    writeTestPoint(e, r, t);
}

// With "All Points" the mid-point mark is decided here; with "Ends Only" every object is an end.
bool viaEnd(const Exporter& e, const Net* net, const Via* v)
{
    return e.endsOnly || Drc_IsEndPoint(e.w, net ? net->objects : nullptr, v->padstack, v->x, v->y) != 0;
}

bool pinEnd(const Exporter& e, const Net* net, const PlacedComp* c, const Pin* pin)
{
    if (e.endsOnly)
        return true;
    GeomPoint p = Nl_PinLocation(c, pin);
    const SList* conductors = net ? net->objects : nullptr;
    if (pin->kind != kPinSinglePad)
        return Drc_IsEndPoint(e.w, conductors, pin->padstack, p.x, p.y) != 0;
    return Drc_IsEndPointOnLayer(e.w, conductors, Pin_GetLayerForSide(e.w, c, pin), p.x, p.y, pin->aperture) != 0;
}

bool nodeEnd(const Exporter& e, const Net* net, const NetNode* n)
{
    return e.endsOnly ||
           Drc_IsEndPointOnLayer(e.w, net ? net->objects : nullptr, n->layer, n->x, n->y, n->aperture) != 0;
}

void writeNet(Exporter& e, Net* net)
{
    // Buried vias too: a tester's netlist that dropped one would lose a via of the net.
    for (Via* v = Nl_ExportFirstViaBuried(e.w, net, e.endsOnly, e.side, e.filter); v;
         v = Nl_ExportNextViaBuried(e.w, net, v, e.endsOnly, e.side, e.filter))
        writeVia(e, net, v, viaEnd(e, net, v));
    for (ListNode* l = Nl_ExportFirstPin(e.w, net, e.endsOnly, e.side, e.filter); l;
         l = Nl_ExportNextPin(e.w, net, l, e.endsOnly, e.side, e.filter)) {
        auto* c = static_cast<const PlacedComp*>(l->aux);
        auto* pin = static_cast<const Pin*>(l->data);
        writePin(e, net, c, pin, pinEnd(e, net, c, pin));
    }
    for (NetNode* n = Nl_ExportFirstNetNode(e.w, net, e.endsOnly, e.side, e.filter); n;
         n = Nl_ExportNextNetNode(e.w, net, n, e.endsOnly, e.side, e.filter))
        writeFlash(e, net, n, nodeEnd(e, net, n));
}

void writeUnused(Exporter& e)
{
    // "N/C" stands in the name columns of these records: an alias entry for no net.
    e.aliases[nullptr] = "N/C";
    for (Via* v = Via_First(Via_DesignList(e.w)); v; v = v->next)
        if (Nl_PadstackPasses(e.w, e.filter, v->padstack))
            writeVia(e, nullptr, v, true);
    PlacedComp* c = nullptr;
    for (Pin* pin = Nl_ExportFirstPartPin(e.w, e.side, e.filter, &c); pin;
         pin = Nl_ExportNextPartPin(e.w, pin, e.side, e.filter, &c))
        writePin(e, nullptr, c, pin, true);
    for (NetNode* n = Nl_ExportFirstFreeNode(e.w, e.side, e.filter); n; n = Nl_ExportNextNode(e.w, n, e.side, e.filter))
        writeFlash(e, nullptr, n, true);
    e.aliases.erase(nullptr);
}

void writeUnplatedHoles(Exporter& e)
{
    const LayerList* layers = Layer_CurrentList(e.w);
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next) {
        if (l->type != kLayerTypeNc || !l->ncElements)
            continue;
        for (const NcElement* el = static_cast<const NcElement*>(l->ncElements->head); el; el = el->next) {
            if (el->panel || el->type != kNcUnplatedDrill)
                continue;
            const NcTool* tool = NcTool_FindTool(l->ncTable, el->tool);
            int32_t size = tool ? tool->size : 0;
            int64_t d = e.metric ? int64_t{size} * 1000 / 500000 : int64_t{size} * 10 / 12700;
            for (const NcPoint* p = el->points ? static_cast<const NcPoint*>(el->points->head) : nullptr; p;
                 p = p->next) {
                std::string r = record();
                put(r, 1, "367");
                put(r, 33, "D" + digits(d, 4, false));
                put(r, 38, "UA00");
                if (position(e, r, p->x, p->y))
                    line(e, r);
            }
        }
    }
}

// A name stands in the name columns when it fits and is one word of printable characters: a
// line end would split the record, and readers take the first word.
bool fitsNameColumns(const char* name)
{
    const size_t n = std::strlen(name);
    return n <= static_cast<size_t>(kAliasLength) &&
           std::all_of(name, name + n, [](char c) { return std::isgraph(static_cast<unsigned char>(c)) != 0; });
}

// The full name of an alias record: each blank or control character becomes '_'.
std::string printableName(const char* name)
{
    std::string s(name);
    for (char& c : s)
        if (!std::isgraph(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

void makeAliases(Exporter& e)
{
    int number = 0;
    for (const Net* net = Net_DesignList(e.w)->head; net; net = net->next) {
        if (fitsNameColumns(net->name)) {
            e.aliases[net] = net->name;
            continue;
        }
        const std::string count = std::to_string(number++);
        const std::string alias = "NNAME" + count;
        e.aliases[net] = alias;
        // The number in columns 9-13, the full name from column 15, where readers look for it.
        line(e, "P  " + alias + std::string(6 - std::min<size_t>(count.size(), 5), ' ') + printableName(net->name));
    }
}

void writeHeader(Exporter& e, int flavour)
{
    std::time_t now = std::time(nullptr);
    char date[32] = "";
    std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", std::localtime(&now));
    line(e, "C  Trazel IPC-D-356 netlist");
    line(e, "C  Database: ");
    line(e, "C  ");
    line(e, std::string("P  JOB   Trazel V1 NETLIST, DATE: ") + date);
    line(e, "P  CODE 00");
    line(e, e.metric ? "P  UNITS SI" : "P  UNITS CUST 0");
    if (flavour == 2 || flavour == 8) {
        line(e, "P  DIM   N");
    } else {
        line(e, "P  VER IPC-D-356A");
        line(e, "P  IMAGE PRIMARY");
    }
}

bool adjacencyWanted()
{
    char value[16] = "";
    Pref_ReadString(kSettingsSection, kAdjacencyKey, "Yes", value, sizeof value);
    // Written back so that the key shows in the settings file where it can be turned off.
    Pref_WriteString(kSettingsSection, kAdjacencyKey, value);
    return strcasecmp(value, "No") != 0;
}

// The nets near each other: among the nets with test points for the test-point export.
void writeAdjacency(Exporter& e, const Ipc356LineWriter& lw)
{
    if (!adjacencyWanted())
        return;
    std::vector<const Net*> nets;
    for (const Net* net = Net_DesignList(e.w)->head; net; net = net->next)
        if (!e.testPoints || Tp_First(net->testPoints))
            nets.push_back(net);
    std::vector<std::vector<int>> adjacent;
    if (!nets.empty() && Trx_Services().adjacentNets(e.w, nets, &adjacent))
        Ipc356_WriteAdjacency(lw, nets, adjacent);
}

int exportAll(Exporter& e, int flavour, bool assignUnused)
{
    const Ipc356MaskIndex mask(e.w);
    e.mask = &mask;
    LayerList* layers = Layer_CurrentList(e.w);
    int copper = 0;
    for (const Layer* l = layers ? layers->head : nullptr; l; l = l->next)
        copper += Ipc356_IsCopperType(l->type) ? 1 : 0;
    e.bottomCode = digits(copper, 2, true);
    e.top = Layer_FindType0(layers);
    e.bottom = Layer_FindType3(layers);
    writeHeader(e, flavour);
    makeAliases(e);
    for (Net* net = Net_DesignList(e.w)->head; net && !e.refused; net = net->next)
        if (!e.testPoints || Tp_First(net->testPoints))
            writeNet(e, net);
    if (assignUnused && !e.refused)
        writeUnused(e);
    if (!e.testPoints && !e.refused)
        writeUnplatedHoles(e);
    if (e.zeroFill && !e.refused) {
        const Ipc356LineWriter lw {e.w, e.out, e.metric, [&e](const Net* net) -> const std::string& { return aliasOf(e, net); }};
        e.refused = !Ipc356_WriteConductors(lw);
        if (!e.refused)
            writeAdjacency(e, lw);
        e.refused = e.refused || !Ipc356_WriteOutline(lw);
    }
    line(e, "999");
    return e.refused ? 1 : 0;
}

} // namespace

bool Ipc356_PositionField(int32_t value, bool metric, bool zeroFill, char* out7)
{
    // The magnitude in the unit with one (tenths of a mil) or three (micrometres) decimals, the
    // point taken out: what is left are the digits of the field.
    double magnitude = std::fabs(Units_ToUser(value, metric ? kUnitsMm : kUnitsMil));
    char text[48];
    std::snprintf(text, sizeof text, metric ? "%.3f" : "%.1f", magnitude);
    std::string d;
    for (const char* c = text; *c; ++c)
        if (*c != '.')
            d += *c;
    if (d.size() > 6)
        return false;
    std::string s = (value < 0 ? "-" : "+") + std::string(6 - d.size(), zeroFill ? '0' : ' ') + d;
    std::memcpy(out7, s.c_str(), 8);
    return true;
}

int Ipc356_NetCount(Workspace* w)
{
    int n = 0;
    for (const Net* net = Net_DesignList(w)->head; net; net = net->next)
        ++n;
    return n;
}

int Ipc356_ExportNetlist(Workspace* w, std::string* out, int endsOnly, int assignUnused, int side,
                         const char* filter, int flavour)
{
    Exporter e{w, out, endsOnly, side, filter, Units_CurrentUnit(w) == kUnitsMm, flavour == 9 || flavour == 10, "", nullptr,
               nullptr, {}};
    return exportAll(e, flavour, assignUnused != 0);
}

int Ipc356_ExportTestPoints(Workspace* w, std::string* out, int flavour)
{
    // Every feature of the net, whatever its side or D-code; the mid-point mark is still decided.
    Exporter e{w, out, 0, 0, "", Units_CurrentUnit(w) == kUnitsMm, flavour == 10, "", nullptr, nullptr, {}};
    e.testPoints = true;
    return exportAll(e, flavour, false);
}

int Ipc356_WriteNetlistFile(Workspace* w, const char* path, int format, int endsOnly, int assignUnused, int side,
                            const char* filterText)
{
    if (!w || !path || !*path)
        return 0;
    const bool testPoints = format == 8 || format == 10;
    std::string text;
    try {
        const int refused = testPoints ? Ipc356_ExportTestPoints(w, &text, format)
                                       : Ipc356_ExportNetlist(w, &text, endsOnly, assignUnused, side, filterText, format);
        if (refused != 0) {
            Msg_ReportMessage(kSevError, kModule, 105, path);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        Msg_ReportMessage(kSevNoMemory, kModule, 106);
        return 0;
    }
    if (Os_WriteFileAtomic(path, text.data(), text.size()))
        return 1;
    Msg_ReportMessage(kSevError, kMsgNetlistExport, 42, path);
    return 0;
}
