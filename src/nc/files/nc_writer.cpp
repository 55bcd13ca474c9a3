// The NC export writer: Excellon and SM1000/SM3000 files from an NC layer (the panel output is in
// nc_writer_panel.cpp).
#include "nc/files/nc_writer.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <strings.h>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/model_services.h"
#include "ncdata/nc_circle_points.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_regen.h"
#include "nc/files/internal/nc_writer_state.h"
#include "nc/files/nc_hit_check.h"
#include "nc/files/nc_report.h"
#include "nc/files/nc_scan.h"
#include "platform/os/os_path.h"

namespace ncw {

bool prefFlag(const char* section, const char* key, const char* def)
{
    char value[32] = {};
    // Without a settings file the default holds.
    if (!Pref_ReadString(section, key, def, value, sizeof value))
        return strcasecmp(def, "Yes") == 0;
    return strcasecmp(value, "Yes") == 0;
}

bool isMillType(int32_t t) { return t == kNcMillPath || t == kNcMillSlot || t == kNcMillCircle; }

// A rout belongs to the drill output too when a drill bit (a tool that is no Mill tool) cuts it,
// or when it is a slot of a layer that drills: a drill file's tool that only routs slots is typed
// Mill by its use, and drill output without its slots would lose them.
bool routInDrillOutput(const NcToolTable* table, bool drillLayer, const NcElement* e)
{
    const NcTool* t = NcTool_FindTool(table, e->tool);
    return isMillType(e->type) && t && (t->type != kNcTypeMill || (drillLayer && Nc_IsRoutedSlot(e)));
}

bool inOutput(const NcToolTable* table, const NcExportOptions& o, bool drillLayer, const NcElement* e)
{
    if (isMillType(e->type))
        return o.output != kNcOutputDrill || routInDrillOutput(table, drillLayer, e);
    return o.output != kNcOutputMill;
}

bool isDrillOutput(const NcElement* e)
{
    switch (e->type) {
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        return Nc_CountPoints(e) > 0;
    case kNcDrilledText:
    case kNcDrillSlot:
    case kNcDrillCircle:
        return true;
    default:
        return false;
    }
}

// Whether the layer drills: a hit, drilled text, drill slot or circle of its own.
bool holdsDrills(const Layer* layer)
{
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (isDrillOutput(e))
            return true;
    return false;
}

// Trailing zeros of a "%f" text go, down to `keep` decimals ("1." when keep is 0).
std::string trimDecimals(const char* text, size_t keep)
{
    std::string s(text);
    size_t point = s.find('.');
    if (point == std::string::npos)
        return s;
    while (s.size() > point + 1 + keep && s.back() == '0')
        s.pop_back();
    return s;
}

// A feed rate as inches per minute or millimetres per second, over 3 digits in the zero mode.
std::string feedNumber(const NcExportOptions& o, int32_t rate)
{
    const int64_t n = o.units == 1 ? rate / 500000 : (int64_t {rate} * 6 / 12700 + 50) / 100;
    char text[32];
    std::snprintf(text, sizeof text, o.zeros == 0 ? "%" PRId64 : "%03" PRId64, n);
    std::string s(text);
    if (o.zeros == 1)
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
    return s;
}

const NcTool* toolOf(const Writer& wr, int32_t number) { return NcTool_FindTool(wr.table, number); }

// The used tools of the layer's board elements, by export order (stable).
std::vector<const NcTool*> usedTools(const Writer& wr, bool withLinks)
{
    std::vector<const NcTool*> tools;
    auto add = [&](const NcTool* t) {
        if (t && std::find(tools.begin(), tools.end(), t) == tools.end())
            tools.push_back(t);
    };
    for (NcElement* e = Nc_FirstElement(wr.layer->ncElements); e; e = e->next) {
        // The panel's own elements are written only with its images.
        if (isMarker(e) || (e->panel && wr.images.empty()))
            continue;
        if (!inOutput(wr.table, wr.o, wr.drillLayer, e))
            continue;
        add(toolOf(wr, e->tool));
    }
    if (withLinks)
        for (size_t k = 0; k < tools.size(); ++k)
            if (tools[k]->linkTool)
                add(toolOf(wr, tools[k]->linkTool));
    std::stable_sort(tools.begin(), tools.end(),
                     [](const NcTool* a, const NcTool* b) { return a->exportOrder < b->exportOrder; });
    return tools;
}

// Drill output leaves out the routs of mill tools that are no slots of a layer that drills: it
// says how many, so that none is lost unseen.
void reportRoutsLeftOut(Writer& wr)
{
    if (wr.o.output != kNcOutputDrill)
        return;
    int32_t left = 0;
    for (NcElement* e = Nc_FirstElement(wr.layer->ncElements); e; e = e->next)
        if (isMillType(e->type) && !(e->panel && wr.images.empty()) && !inOutput(wr.table, wr.o, wr.drillLayer, e))
            ++left;
    if (left == 0)
        return;
    wr.result->routsLeftOut = left;
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 241), left, wr.layer->name);
    wr.result->notices.emplace_back(text);
}

// A tool of id 0 or below would be written as T00, which files read as "no tool" (and a header
// defines no such tool): it goes under the first id from 1 that no other used tool has.
void giveToolIds(Writer& wr, const std::vector<const NcTool*>& used)
{
    std::set<int32_t> taken;
    for (const NcTool* t : used)
        taken.insert(t->id);
    int32_t next = 1;
    for (const NcTool* t : used) {
        if (t->id >= 1)
            continue;
        while (taken.count(next))
            ++next;
        wr.ids[t] = next;
        taken.insert(next);
    }
}

std::string sizeText(const Writer& wr, int32_t size)
{
    char text[64];
    const double v = wr.o.units == 1 ? size / 500000.0 : size / 12700000.0;
    std::snprintf(text, sizeof text, "%lf", v);
    return trimDecimals(text, 0);
}

std::string spindleText(int32_t rpm)
{
    char text[48];
    if (rpm >= 100000) {
        std::snprintf(text, sizeof text, "%.7f", rpm / 1000.0);
        return trimDecimals(text, 3);
    }
    std::snprintf(text, sizeof text, "%05d", rpm < 0 ? 0 : rpm);
    std::string s(text);
    while (s.size() > 1 && s.back() == '0')
        s.pop_back();
    return s;
}

void linkChains(Writer& wr, const std::vector<const NcTool*>& used)
{
    std::set<const NcTool*> written;
    for (const NcTool* start = wr.table ? wr.table->first : nullptr; start; start = start->next) {
        if (!start->linkTool || std::find(used.begin(), used.end(), start) == used.end() || written.count(start))
            continue;
        bool isTarget = false;
        for (const NcTool* t = wr.table->first; t; t = t->next)
            if (t->linkTool == start->number && t != start)
                isTarget = true;
        // A tool inside a circle of links is the target of another; the circle starts nowhere.
        // It is written from its first tool in table order, once, and reported.
        std::set<const NcTool*> seen;
        bool circle = false;
        for (const NcTool* t = start; t; t = toolOf(wr, t->linkTool)) {
            if (seen.count(t)) {
                circle = true;
                break;
            }
            seen.insert(t);
            if (!t->linkTool)
                break;
        }
        if (isTarget && !circle)
            continue;
        std::string chain;
        std::set<const NcTool*> inChain;
        for (const NcTool* t = start; t && !inChain.count(t); t = t->linkTool ? toolOf(wr, t->linkTool) : nullptr) {
            chain += (chain.empty() ? "" : "/") + std::to_string(wr.idOf(t));
            inChain.insert(t);
            written.insert(t);
        }
        if (circle) {
            for (const NcTool* t : seen)
                written.insert(t);
            wr.result->linkCycleTool = wr.idOf(start);
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 237), wr.idOf(start));
            wr.result->notices.emplace_back(text);
        }
        wr.line(chain);
    }
}

// Lines of an included file (header or tool descriptions), the line ends dropped; false when
// the file cannot be opened (reported with its path).
bool readIncluded(Writer& wr, const std::string& path, std::vector<std::string>* lines)
{
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (!f) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 101), path.c_str());
        wr.result->notices.emplace_back(text);
        return false;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string l(buffer);
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        lines->push_back(l);
    }
    std::fclose(f);
    return true;
}

// The tool lines of an included tool description file: all (mode 0), or those of the used tools
// of the type (0 any), matched by id (mode 1) or by size (mode 2, renumbered to the matching
// tool's id), each once. Sizes are inches or millimetres (Excellon) or hundredths of a
// millimetre (SM).
void includeToolFile(Writer& wr, const std::vector<const NcTool*>& used, const std::string& file, int32_t mode,
                     int32_t type)
{
    std::vector<std::string> lines;
    if (!readIncluded(wr, file, &lines))
        return;
    std::vector<const NcTool*> left;
    for (const NcTool* u : used)
        if (type == 0 || u->type == type || u->type == kNcTypeEither || u->type == 0)
            left.push_back(u);
    const double perUnit = wr.sm ? 5000.0 : wr.o.units == 1 ? 500000.0 : 12700000.0;
    const int32_t tolerance = wr.sm ? 2500 : 254;
    for (const std::string& l : lines) {
        const size_t t = l.find_first_not_of(" \t");
        const bool toolLine = t != std::string::npos && l[t] == 'T' && t + 1 < l.size() && l[t + 1] >= '0' && l[t + 1] <= '9';
        if (!toolLine || mode == 0) {
            wr.line(l);
            continue;
        }
        int id = 0;
        char unit = 0;
        double size = 0;
        std::sscanf(l.c_str() + t, "T%d%c%lf", &id, &unit, &size);
        const double units = size * perUnit;
        const NcTool* match = nullptr;
        for (const NcTool* u : left) {
            if (mode == 1 ? u->id == id : std::fabs(u->size - units) <= tolerance) {
                match = u;
                break;
            }
        }
        if (!match)
            continue;
        left.erase(std::find(left.begin(), left.end(), match));
        std::string out = l;
        if (mode == 2) {
            const size_t from = l.find_first_of("CD", t);
            char idText[16];
            std::snprintf(idText, sizeof idText, "T%02d", match->id);
            out = l.substr(0, t) + idText + (from == std::string::npos ? "" : l.substr(from));
        }
        wr.line(out);
    }
}

// The included tool descriptions: with drills in a mill output the drill output's file comes
// first (with its own mode, for drill tools), then the output's own file.
void includeTools(Writer& wr, const std::vector<const NcTool*>& used)
{
    const bool both = wr.o.output == kNcOutputBoth;
    if (both && !wr.o.drillToolFile.empty())
        includeToolFile(wr, used, wr.o.drillToolFile, wr.o.drillPassThrough, kNcTypeDrill);
    includeToolFile(wr, used, wr.o.toolFile, wr.o.passThrough, both ? kNcTypeMill : 0);
}

// The tools the tool block defines, by id: every used tool, so that a reader takes no default
// size for a tool the body selects. Ids above 99 only in drill output, whose reader takes the
// number whole (a rout file's reader splits T102 into tool 1 and compensation index 2). Of two
// used tools with one id, the one of the output's type is defined.
std::vector<std::pair<int32_t, const NcTool*>> definedTools(const Writer& wr, const std::vector<const NcTool*>& used)
{
    const int32_t output = wr.o.output;
    auto ofOutput = [output](const NcTool* t) {
        return t->type == kNcTypeEither || t->type == 0 || output == kNcOutputBoth ||
               t->type == (output == kNcOutputMill ? kNcTypeMill : kNcTypeDrill);
    };
    std::map<int32_t, const NcTool*> byId;
    for (const NcTool* t : used) {
        const int32_t id = wr.idOf(t);
        if (id < 1 || (id > 99 && output != kNcOutputDrill))
            continue;
        auto [at, added] = byId.emplace(id, t);
        if (!added && !ofOutput(at->second) && ofOutput(t))
            at->second = t;
    }
    return {byId.begin(), byId.end()};
}

void excellonHeader(Writer& wr, const std::vector<const NcTool*>& used)
{
    const NcExportOptions& o = wr.o;
    bool ended = false;
    if (o.generateHeader) {
        wr.line("M48");
        std::string units = o.units == 1 ? "METRIC" : "INCH";
        if (o.zeros == 0)
            units += ",TZ";
        else if (o.zeros == 1)
            units += ",LZ";
        wr.line(units);
        wr.line("VER," + std::to_string(o.version));
        wr.line("FMAT,2");
    } else {
        std::vector<std::string> lines;
        if (o.headerFile.empty() || !readIncluded(wr, o.headerFile, &lines) || lines.empty() ||
            strcasecmp(lines.front().c_str(), "M48") != 0)
            wr.line("M48");
        for (const std::string& l : lines)
            wr.line(l);
        ended = !lines.empty() && lines.back() == (o.endOfHeader.empty() ? "%" : o.endOfHeader);
    }
    if (ended)
        wr.result->notices.emplace_back(Msg_GetText(kMsgNcExport, 202));
    if (!o.generateTools) {
        includeTools(wr, used);
    } else {
        for (const auto& [id, tool] : definedTools(wr, used)) {
            char idText[16];
            std::snprintf(idText, sizeof idText, "T%02d", id);
            std::string s = std::string(idText) + "C" + sizeText(wr, tool->size);
            if (o.plunge)
                s += "F" + feedNumber(o, tool->inFeed);
            if (o.retract)
                s += "B" + feedNumber(o, tool->outFeed);
            if (o.spindle)
                s += "S" + spindleText(tool->rpm);
            if (o.maxHits && o.output != kNcOutputMill && tool->type != kNcTypeMill)
                s += "H" + std::to_string(tool->maxHits);
            wr.line(s);
        }
        linkChains(wr, used);
        for (int k = 1; k < kNcCompValues; ++k)
            if (wr.table && NcTool_CompValue(wr.table, k) > 0)
                wr.line("CP," + std::to_string(k) + "," + sizeText(wr, NcTool_CompValue(wr.table, k)));
        if (o.detect)
            wr.line("DETECT,ON");
        if (o.atc)
            wr.line("ATC,ON");
    }
    if (!ended)
        wr.line(o.endOfHeader.empty() ? "%" : o.endOfHeader);
}

void writeArcPart(Writer& wr, GeomPoint s, GeomPoint e, GeomPoint c, int cw, bool smFormat, bool maySplit);

void writeArc(Writer& wr, GeomPoint s, GeomPoint e, GeomPoint c, int cw, bool smFormat)
{
    writeArcPart(wr, s, e, c, cw, smFormat, true);
}

// An arc whose start lies on its centre has no radius to draw: the tool goes straight to the end.
bool writeArcWithoutRadius(Writer& wr, GeomPoint s, GeomPoint e, GeomPoint c, bool smFormat)
{
    if (std::lround(std::hypot(double(s.x) - c.x, double(s.y) - c.y)) != 0)
        return false;
    const GeomPoint end = wr.snapped(e);
    if (end.x == wr.lastX && end.y == wr.lastY)
        return true;
    const std::string p = wr.point(e.x, e.y);
    wr.line(smFormat ? p + "G01" : "G01" + p);
    return true;
}

void writeArcPart(Writer& wr, GeomPoint s, GeomPoint e, GeomPoint c, int cw, bool smFormat, bool maySplit)
{
    if (writeArcWithoutRadius(wr, s, e, c, smFormat))
        return;
    // Arcs over 180 degrees (and full circles) are split at their middle, once: a half that the
    // rounding of the middle point leaves a hair over 180 degrees goes as it is.
    const double a0 = std::atan2(double(s.y) - c.y, double(s.x) - c.x);
    const double a1 = std::atan2(double(e.y) - c.y, double(e.x) - c.x);
    double ccw = a1 - a0;
    const double kTwoPi = 6.283185307179586;
    while (ccw <= 0)
        ccw += kTwoPi;
    while (ccw > kTwoPi)
        ccw -= kTwoPi;
    double sweep = cw ? kTwoPi - ccw : ccw;
    if (sweep <= 0)
        sweep = kTwoPi; // start and end coincide: a full circle either way round

    const double r = std::hypot(double(s.x) - c.x, double(s.y) - c.y);
    const bool overHalf = sweep > 3.14159265358979 + 1e-9;
    if (!smFormat && overHalf && maySplit) {
        const double mid = a0 + (cw ? -sweep / 2 : sweep / 2);
        GeomPoint m {static_cast<int32_t>(std::lround(c.x + r * std::cos(mid))),
                     static_cast<int32_t>(std::lround(c.y + r * std::sin(mid)))};
        writeArcPart(wr, s, m, c, cw, smFormat, false);
        writeArcPart(wr, m, e, c, cw, smFormat, false);
        return;
    }
    const int fileCw = wr.reversed ? !cw : cw;
    const int32_t startX = wr.lastX, startY = wr.lastY;
    std::string p = wr.point(e.x, e.y);
    if (smFormat)
        p += fileCw ? "G02" : "G03";
    else
        p.insert(0, fileCw ? "G02" : "G03");
    const int32_t radius = static_cast<int32_t>(std::lround(r));
    if (wr.o.arcForm == 1) {
        // The centre goes where the points go (image, tooling origin).
        const GeomPoint centre = wr.snapped(c);
        const int32_t sc = centre.x, scy = centre.y;
        int64_t i = smFormat ? int64_t {startX} - sc : int64_t {sc} - startX;
        int64_t j = smFormat ? int64_t {startY} - scy : int64_t {scy} - startY;
        if (!smFormat) {
            // The reader takes unsigned offsets and picks the centre by the direction.
            i = std::llabs(i);
            j = std::llabs(j);
        }
        p += "I" + NcWriter_FormatCoord(wr.o, NcFile_Clamp(i)) + "J" + NcWriter_FormatCoord(wr.o, NcFile_Clamp(j));
    } else {
        p += (smFormat ? "R" : "A") + NcWriter_FormatCoord(wr.o, overHalf && (smFormat || maySplit) ? -radius : radius);
    }
    wr.line(p);
}

// The sub-path of a mill path: its points in order, arcs from ARC points to the next point.
// One run of a mill path's output list: from its plunge up to its extract (or the list's end).
// The point after the run; null at the list's end.
NcPoint* millRun(Writer& wr, const NcElement* e, NcPoint* p, bool smFormat, const NcTool* tool)
{
    const int side = e->values.compSide;
    const char* comp = side == 1 ? (wr.reversed ? "G42" : "G41") : side == 2 ? (wr.reversed ? "G41" : "G42") : "G40";
    GeomPoint start = Nc_GetPointPos(p);
    if (smFormat) {
        wr.force = true;
        wr.line(wr.point(start.x, start.y) + "T0T" + std::to_string(tool ? wr.idOf(tool) : 0));
    } else {
        wr.force = true;
        wr.line("G00" + wr.point(start.x, start.y));
        if (side == 1 || side == 2)
            wr.line(comp);
        wr.line("M15");
    }
    bool firstMove = true, afterArc = false; // both straight moves name G01 again
    GeomPoint at = start;
    NcPoint* next = nullptr;
    for (; p && !wr.stopping(); p = next) {
        next = Nc_GetNextNonTabPoint(p);
        if (!next || p->kind == kNcExtract)
            break;
        GeomPoint to = Nc_GetPointPos(next);
        if (p->kind == kNcArc || p->kind == kNcPlungeArc) {
            writeArc(wr, at, to, GeomPoint {p->cx, p->cy}, p->clockwise, smFormat);
            afterArc = true;
        } else {
            const GeomPoint end = wr.snapped(to);
            if (end.x == wr.lastX && end.y == wr.lastY)
                continue;
            std::string s = wr.point(to.x, to.y);
            if (firstMove)
                s = smFormat ? s + "G01" + comp + "F" + std::to_string(e->values.feedRate / 500000 * 6 / 10) : "G01" + s;
            else if (afterArc)
                s = smFormat ? s + "G01" : "G01" + s;
            afterArc = false;
            wr.line(s);
        }
        firstMove = false;
        at = to;
    }
    if (smFormat) {
        wr.force = true;
        wr.line(wr.point(at.x, at.y) + "T0");
    } else {
        wr.line("M16");
        if (side == 1 || side == 2)
            wr.line("G40");
    }
    return p ? Nc_GetNextNonTabPoint(p) : nullptr;
}

// A mill path goes as its output list, one sub-path per run: the tool lifts over every tab gap.
void millPath(Writer& wr, const NcElement* e, bool smFormat, const NcTool* tool)
{
    // A slot of a drill file goes as its own two points: the output list is rounded to the mill
    // output's number format, which is not the drill file's.
    const SList* list = wr.o.output == kNcOutputDrill && Nc_IsRoutedSlot(e) ? e->points : e->outPoints;
    NcPoint* p = list ? static_cast<NcPoint*>(list->head) : nullptr;
    while (p && p->kind == kNcTab)
        p = p->next;
    while (p && !wr.stopping()) {
        p = millRun(wr, e, p, smFormat, tool);
        // A run starts at its plunge: whatever lies between an extract and it is no move.
        while (p && p->kind != kNcPlunge && p->kind != kNcPlungeArc)
            p = Nc_GetNextNonTabPoint(p);
    }
}

// A text the readers take whole: the line reader drops blanks outside double quotes.
std::string quotedText(const char* text)
{
    const std::string t = text ? text : "";
    return t.find(' ') == std::string::npos ? t : "\"" + t + "\"";
}

void excellonElement(Writer& wr, const NcElement* e, const NcTool* tool)
{
    const int32_t* b = e->values.body;
    switch (e->type) {
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p && !wr.stopping(); p = p->next) {
            GeomPoint q = Nc_GetPointPos(p);
            wr.line(wr.point(q.x, q.y));
        }
        break;
    case kNcDrilledText:
        if (e->text && *e->text) {
            wr.line((b[2] ? "M98," : "M97,") + quotedText(e->text));
            wr.force = true;
            wr.line(wr.point(b[0], b[1]));
            wr.force = true;
        }
        break;
    case kNcDrillSlot: {
        wr.force = true;
        std::string s = wr.point(b[0], b[1]) + "G85";
        wr.force = true;
        wr.line(s + wr.point(b[2], b[3]));
        break;
    }
    case kNcDrillCircle: {
        wr.force = true;
        NcExportOptions three = wr.o;
        three.decDigits = 3;
        three.intDigits = wr.o.units == 1 ? 3 : wr.o.intDigits;
        three.decimals = 0;
        wr.line(wr.point(b[0], b[1]) + "G84X" + NcWriter_FormatCoord(three, NcFile_Clamp(int64_t {b[2]} * 2)));
        wr.force = true;
        break;
    }
    case kNcMillPath:
        millPath(wr, e, false, tool);
        break;
    case kNcMillSlot: {
        wr.force = true;
        wr.line("G00" + wr.point(b[0], b[1]));
        if (e->values.compSide == 1 || e->values.compSide == 2)
            wr.line(e->values.compSide == 1 ? "G41" : "G42");
        wr.line("M15");
        wr.line("G01" + wr.point(b[2], b[3]));
        wr.line("M16");
        break;
    }
    case kNcMillCircle: {
        wr.force = true;
        if (b[3] == 0) {
            const int cw = b[4] ? 1 : 0;
            const int fileCw = wr.reversed ? !cw : cw;
            wr.line((fileCw ? "G32" : "G33") + wr.point(b[0], b[1]) + "A" + NcWriter_FormatCoord(wr.o, b[2]));
        } else {
            const GeomPoint c {b[0], b[1]};
            const GeomPoint west {NcFile_Add(b[0], -int64_t {b[2]}), b[1]}, east {NcFile_Add(b[0], b[2]), b[1]};
            wr.line("G00" + wr.point(west.x, west.y));
            wr.line(b[4] ? "G41" : "G42");
            wr.line("M15");
            wr.force = true;
            wr.line("G01" + wr.point(west.x, west.y));
            writeArc(wr, west, east, c, b[4], false);
            writeArc(wr, east, west, c, b[4], false);
            wr.line("M16");
        }
        break;
    }
    case kNcOptionalStop:
        wr.force = true;
        wr.line("M06" + wr.point(b[0], b[1]));
        wr.force = true;
        break;
    case kNcOperatorMessage:
        wr.line("M47," + quotedText(e->text));
        break;
    default:
        break;
    }
}

bool belongsToPass(const Writer& wr, const NcElement* e, int pass)
{
    if (pass == kNcOutputMill)
        return isMillType(e->type) && inOutput(wr.table, wr.o, wr.drillLayer, e);
    return isDrillOutput(e);
}

// One element of the Excellon body with the tool line or feed line and the machine mode it needs.
void excellonEmit(Writer& wr, const NcElement* e, const NcTool* tool, int pass)
{
    if (!isMarker(e)) {
        const NcElement* previous = wr.previous;
        if (!previous || previous->tool != e->tool || previous->values.compIndex != e->values.compIndex) {
            // A pattern ends at a tool change; the next one starts after the tool line.
            if (wr.patternOpen)
                closePattern(wr);
            char text[16];
            const int32_t id = wr.idOf(tool);
            std::snprintf(text, sizeof text, "T%02d", id);
            std::string t = text;
            // A drill file's reader takes the tool number whole: no compensation index there.
            if (pass == kNcOutputMill && wr.o.output != kNcOutputDrill) {
                const int32_t index = e->values.compIndex ? e->values.compIndex : id;
                if (id > 16 || id != index) {
                    std::snprintf(text, sizeof text, "%02d", index);
                    t += text;
                }
            }
            wr.line(t);
            if (wr.o.resetOnToolChange) {
                wr.lastX = wr.lastY = 0;
            }
            wr.force = true;
            std::string f = wr.feed(tool->feedRate);
            if (!f.empty())
                wr.line(f);
        } else {
            std::string f = wr.feed(e->values.feedRate);
            if (!f.empty())
                wr.line(f);
        }
        if (pass == kNcOutputDrill && wr.milling) {
            wr.line("G05");
            wr.milling = false;
        } else if (pass == kNcOutputMill) {
            wr.milling = true;
        }
        wr.previous = e;
    }
    if (wr.patternWanted && !wr.patternOpen) {
        wr.line("M25");
        wr.patternOpen = true;
    }
    excellonElement(wr, e, tool);
}

void smElement(Writer& wr, const NcElement* e, const NcTool* tool)
{
    const std::string id = "T" + std::to_string(tool ? wr.idOf(tool) : 0);
    const int32_t* b = e->values.body;
    const int side = e->values.compSide;
    const char* comp = side == 1 ? "G41" : side == 2 ? "G42" : "G40";
    const int32_t feed = e->values.feedRate ? e->values.feedRate : tool ? tool->feedRate : 0;
    const std::string feedWord = "F" + std::to_string(static_cast<int64_t>(feed / 500000.0 * 0.6));
    switch (e->type) {
    case kNcPlatedDrill:
    case kNcUnplatedDrill:
    case kNcDrillSlot:
    case kNcDrillCircle: {
        // Slots and circles go as the hits generated from them.
        if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill && Nc_CountPoints(e) == 0)
            NcEd_RegenerateCircleOrSlot(wr.w, const_cast<NcElement*>(e), tool ? tool->size : 1270000);
        bool firstHit = true;
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p && !wr.stopping(); p = p->next) {
            GeomPoint q = Nc_GetPointPos(p);
            wr.line(wr.point(q.x, q.y) + (firstHit ? id : ""));
            firstHit = false;
        }
        break;
    }
    case kNcMillSlot:
        wr.force = true;
        wr.line(wr.point(b[0], b[1]) + "T0" + id);
        wr.line(wr.point(b[2], b[3]) + "G01" + comp + feedWord);
        wr.force = true;
        wr.line(wr.point(b[2], b[3]) + "T0");
        break;
    case kNcMillCircle: {
        const char* code = b[3] == 0 ? (b[4] ? "G46" : "G45") : (b[4] ? "G48" : "G47");
        wr.force = true;
        wr.line(wr.point(b[0], b[1]) + id + code + "R" + NcWriter_FormatCoord(wr.o, b[2]) + feedWord);
        wr.force = true;
        wr.line(wr.point(b[0], b[1]) + "T0");
        break;
    }
    case kNcDrilledText:
        if (e->text && *e->text) {
            wr.force = true;
            wr.line(wr.point(b[0], b[1]) + id + (b[2] ? "M98," : "M97,") + e->text);
        }
        break;
    case kNcMillPath:
        millPath(wr, e, true, tool);
        break;
    case kNcOptionalStop:
        wr.force = true;
        wr.line(wr.point(b[0], b[1]) + "M20T0");
        break;
    case kNcOperatorMessage:
        wr.line("M47," + quotedText(e->text));
        break;
    default:
        break;
    }
}

void smToolBlock(Writer& wr, const std::vector<const NcTool*>& used)
{
    if (!wr.o.generateTools) {
        wr.line("$");
        includeTools(wr, used);
        wr.line("$");
        return;
    }
    if (wr.o.format != 7)
        return;
    wr.line("$");
    for (const NcTool* t : used) {
        const int32_t id = wr.idOf(t);
        if (id < 1 || id > 99)
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "T%02dD%d", id, static_cast<int>(std::lround(t->size / 5000.0)));
        std::string s = text;
        if (wr.o.plunge)
            s += "F" + std::to_string(static_cast<int>(std::lround(t->inFeed * 6.0 / 5000000.0)));
        if (wr.o.retract)
            s += "R" + std::to_string(static_cast<int>(std::lround(t->outFeed * 6.0 / 5000000.0)));
        if (wr.o.spindle)
            s += "S" + std::to_string(t->rpm / 1000);
        if (wr.o.maxHits && wr.o.output != kNcOutputMill)
            s += "N" + std::to_string(t->maxHits / 100);
        wr.line(s);
    }
    wr.line("$");
}

// The questions before a file is made: each finding once, OK goes on, Cancel ends the export.
bool validate(Workspace* w, const Layer* layer, const NcExportOptions& o, int kind)
{
    const bool sm = o.format == 6 || o.format == 7;
    const NcToolTable* table = layer->ncTable;
    std::vector<std::string> findings;
    auto note = [&](int number, int32_t value) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, number), value);
        for (const std::string& f : findings)
            if (f == text)
                return;
        findings.emplace_back(text);
    };
    // The panel's own elements are written, and so checked, only with its images.
    const bool panel = o.panel && Pnl_GetFirstImage(Pnl_Of(w));
    const bool drillLayer = holdsDrills(layer);
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
        if (e->panel && !panel)
            continue;
        const bool mill = isMillType(e->type);
        if (e->type == kNcOptionalStop || e->type == kNcOperatorMessage || !inOutput(table, o, drillLayer, e))
            continue;
        const NcTool* tool = NcTool_FindTool(table, e->tool);
        if (!tool)
            note(11, e->tool);
        if (!sm && e->type == kNcMillCircle && e->values.body[3] == 1)
            note(9, 0);
        if (sm && e->type == kNcDrillCircle)
            note(10, 0);
        if (sm && e->type == kNcDrillSlot)
            note(12, 0);
        if (sm && mill && e->values.feedRate == 0 && tool && tool->feedRate == 0)
            note(13, tool->id);
    }
    if (sm && table && table->useComp) {
        char label[300], text[kMsgBufferSize];
        NcTool_FormatTableLabel(table, label, sizeof label);
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 16), label);
        findings.emplace_back(text);
    }
    for (const std::string& f : findings)
        if (Ui_AskOkCancel(w, f.c_str(), Msg_GetText(kMsgNcExport, kind == 2 ? 8 : 15)) != kUiOk)
            return false;
    return true;
}

} // namespace ncw

using namespace ncw;

std::string NcWriter_FormatCoord(const NcExportOptions& o, int32_t value)
{
    char text[48];
    if (o.decimals) {
        if (o.units == 1)
            std::snprintf(text, sizeof text, "%.3f", value / 500000.0);
        else
            std::snprintf(text, sizeof text, "%.4f", value / 12700000.0);
        return text;
    }
    const double per = o.units == 1 ? 500000.0 : 12700.0;
    const int exponent = o.units == 1 ? o.decDigits : o.decDigits - 3;
    const double v = value / per * std::pow(10.0, exponent);
    const int64_t n = static_cast<int64_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
    if (o.zeros == 0) {
        std::snprintf(text, sizeof text, "%" PRId64, n);
        return text;
    }
    int width = std::clamp(o.intDigits + o.decDigits, 1, 13) + (n < 0 ? 1 : 0);
    std::snprintf(text, sizeof text, "%0*" PRId64, width, n);
    std::string s(text);
    if (o.zeros == 1)
        while (s.size() > 1 && s.back() == '0' && !(s.size() == 2 && s[0] == '-'))
            s.pop_back();
    return s;
}

int32_t NcWriter_Snap(const NcExportOptions& o, int32_t value)
{
    const std::string text = "X" + NcWriter_FormatCoord(o, value) + "*";
    const NcImportFormat f = NcFile_MakeFormat(o.units, o.zeros, o.intDigits, o.decDigits);
    NcWord word;
    int pos = 0;
    if (!NcFile_ParseWord(text.c_str(), &pos, "X", f.padDigits, &word))
        return value;
    NcFile_ConvertNumber(&word, f.unit, f.scale);
    return static_cast<int32_t>(word.value);
}

int NcExport_ToolingOrigin(const Workspace* w, int kind, int32_t* x, int32_t* y)
{
    if (!w || !w->settings)
        return 0;
    const bool panel = w->editorMode == kEditorPanel;
    const int markerKind = kind == 2 ? 2 : 3;
    for (const MarkerPoint* m = Mark_First(w->markers[panel ? kEditorPanel : kEditorCam]); m; m = m->next)
        if (m->kind == markerKind) {
            *x = m->x, *y = m->y;
            return 1;
        }
    const WsMachineOffset& offset = (panel ? w->settings->panelMachineOffsets : w->settings->machineOffsets)[kind == 2 ? 2 : 1];
    if (!offset.number)
        return 0;
    *x = offset.x, *y = offset.y;
    return 2;
}

NcExportOptions NcExport_OptionsFromSettings(const Workspace* w, int kind)
{
    NcExportOptions o;
    const int slot = kind == 2 ? 2 : 1;
    const int index = kind == 2 ? 1 : 0;
    o.output = kind == 2 ? kNcOutputMill : kNcOutputDrill;
    if (const WsSettings* s = w ? w->settings : nullptr) {
        o.format = s->machineType[slot];
        o.units = s->machineUnit[slot];
        o.zeros = s->machineZeros[slot];
        o.intDigits = s->machineIntDigits[slot];
        o.decDigits = s->machineDecDigits[slot];
        o.incremental = s->machineMode[slot] ? 1 : 0;
        o.modal = s->exportModal[slot];
        o.version = s->excellonVersion[index];
        o.insertT00 = s->excellonT00[index];
        auto tool = [&](int field) { return index == 0 ? s->exportTools[field].drillTool : s->exportTools[field].millTool; };
        o.decimals = tool(0);
        o.detect = tool(1);
        o.atc = tool(2);
        o.plunge = tool(3);
        o.retract = tool(4);
        o.spindle = tool(5);
        o.maxHits = index == 0 ? tool(6) : 0;
        o.generateHeader = s->generateHeader[index];
        o.generateTools = s->generateTools[index];
        o.passThrough = s->parseTools[index];
        o.headerFile = index == 0 ? s->drillHeader : s->millHeader;
        o.toolFile = index == 0 ? s->drillToolsFile : s->millToolsFile;
        if (kind == 2 && s->includeDrills) {
            o.output = kNcOutputBoth;
            o.drillToolFile = s->drillToolsFile;
            o.drillPassThrough = s->parseTools[0];
        }
        o.srOrder = s->ncStepRepeat[0];
        o.useStepRepeat = s->ncStepRepeat[1];
        int32_t x = 0, y = 0;
        if (NcExport_ToolingOrigin(w, kind, &x, &y)) {
            if (s->excellonOffset[index])
                o.toolingX = x, o.toolingY = y;
            else
                o.g93 = 1, o.g93X = x, o.g93Y = y;
        }
    }
    o.arcForm = prefFlag("MillParams", "UseArcIJ", "No") ? 1 : 2;
    o.negateOffsets = prefFlag("MillParams", "ExcellonNegateArcIJ", "No") ? 1 : 0;
    o.resetOnToolChange = prefFlag("ExcellonOptions", "Reset_Current_Point_To_Zero_On_Tool_Change_Exp", "No") ? 1 : 0;
    char eoh[64] = {};
    o.endOfHeader = Pref_ReadString("MillParams", "ExcellonEndOfHeader", "%", eoh, sizeof eoh) && eoh[0] ? eoh : "%";
    return o;
}

std::string NcWriter_Write(Workspace* w, const Layer* layer, const NcExportOptions& options, NcExportResult* result)
{
    NcExportResult local;
    Writer wr {w, layer, layer ? layer->ncTable : nullptr, options, result ? result : &local};
    if (!layer || !layer->ncElements)
        return {};
    // A mill path is written as its output list: one never built, or gone stale, is rebuilt
    // first, before the writing walks the elements.
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        if (e->type == kNcMillPath && (e->regenerate || !e->outPoints || !e->outPoints->head))
            Nc_RegenerateLayerElement(w, const_cast<Layer*>(layer), e);
    wr.sm = options.format == 6 || options.format == 7;
    wr.drillLayer = holdsDrills(layer);
    wr.reversed = !wr.sm && (options.version == 3 || options.version == 4 || options.version == 7 || options.version == 8);
    if (options.panel)
        wr.images = NcExport_ImageOrder(w, options.srOrder);
    findOwners(wr);
    wr.usePattern = options.useStepRepeat && patternSteps(wr);
    const std::vector<const NcTool*> used = usedTools(wr, !wr.sm);
    reportRoutsLeftOut(wr);
    giveToolIds(wr, used);
    for (const NcTool* t : used)
        wr.result->usedTools.push_back({wr.idOf(t), t->size});
    wr.result->images = static_cast<int32_t>(wr.images.size());
    wr.result->pattern = wr.usePattern ? 1 : 0;
    if (!wr.sm) {
        excellonHeader(wr, used);
        wr.lastFeed = -1;
        if (options.g93)
            wr.line("G93X" + NcWriter_FormatCoord(options, NcWriter_Snap(options, options.g93X)) + "Y" +
                    NcWriter_FormatCoord(options, NcWriter_Snap(options, options.g93Y)));
        if (options.output != kNcOutputMill)
            writePass(wr, used, kNcOutputDrill);
        writePass(wr, used, kNcOutputMill);
        if (options.insertT00)
            wr.line("T00");
        wr.line("M30");
    } else {
        wr.line(options.format == 6 ? "%%1000" : "%%3000");
        wr.line(options.incremental ? "G91" : "G90");
        if (options.output != kNcOutputMill)
            writePass(wr, used, kNcOutputDrill);
        writePass(wr, used, kNcOutputMill);
        smToolBlock(wr, used);
    }
    wr.out += '\n';
    return wr.out;
}

int NcExport_WriteLayer(Workspace* w, int32_t layerNumber, const char* path, int kind, int panelImages,
                        int toolingOffset)
{
    if (!w || !w->layers || !path)
        return 0;
    Layer* layer = Layer_GetOrCreate(w->layers, layerNumber);
    if (!layer || layer->type != 21) {
        Msg_ReportMessage(kSevError, kMsgNcExport, 239, static_cast<int>(layerNumber), path);
        return kNcExportNotNcLayer;
    }
    NcExportOptions o = NcExport_OptionsFromSettings(w, kind);
    if (o.format != 5 && o.format != 6 && o.format != 7)
        o.format = 5;
    o.panel = panelImages ? 1 : 0;
    (void)toolingOffset;
    if (!NcReport_MacroRunning(w) && !validate(w, layer, o, kind))
        return 12;
    NcExportResult result;
    // Redundant hits (one tool twice at one place) are data the file holds: they go only when the
    // settings ask for it.
    if (o.output != kNcOutputMill && prefFlag("DrillParams", "Delete_Redundant_Drill_Hits", "No")) {
        NcHitCheck check;
        check.redundant = 1;
        check.deleteRedundant = 1;
        const NcHitResult found = NcHit_Check(w, layer, check);
        if (found.deleted > 0 && !NcReport_MacroRunning(w)) {
            char text[kMsgBufferSize];
            Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgNcExport, 14), found.deleted, layer->name);
            Ui_TimedMessageBox(w, text, Msg_GetText(kMsgNcExport, 15), kMbOk | kMbIconExclamation, 10);
        }
    }
    const std::string text = NcWriter_Write(w, layer, o, &result);
    if (result.stopped) {
        Msg_ReportMessage(kSevError, kMsgNcExport, 240, path);
        return kNcExportStopped;
    }
    // The file is replaced whole or not at all; one that cannot be written is an error, in a macro
    // too.
    if (!Os_WriteFileAtomic(path, text.data(), text.size())) {
        Msg_ReportMessage(kSevError, kMsgNcExport, 236, path);
        return kNcExportNotWritten;
    }
    // Included tool descriptions say nothing of what was used: the report beside the file does.
    if (!o.generateTools && !NcReport_MacroRunning(w)) {
        const std::string report = NcExport_ToolReportPath(w, path);
        const std::string body = NcExport_ToolReportText(path, o.toolFile.c_str(), o.units, result.usedTools);
        if (Os_WriteFileAtomic(report.c_str(), body.data(), body.size())) {
            Model_Services().editTextFile(w, report.c_str());
        } else {
            char note[kMsgBufferSize];
            Str_FormatChecked(note, sizeof note, Msg_GetText(kMsgNcExport, 238), report.c_str());
            result.notices.emplace_back(note);
        }
    }
    // What the file leaves out is said in a macro too, as a failure (a headless run logs it).
    if (result.routsLeftOut && NcReport_MacroRunning(w)) {
        char said[kMsgBufferSize];
        Str_FormatChecked(said, sizeof said, Msg_GetText(kMsgNcExport, 241), result.routsLeftOut, layer->name);
        Msg_Report(said, kSevError, 0);
    }
    if (!result.notices.empty() && !NcReport_MacroRunning(w)) {
        std::string all;
        for (const std::string& n : result.notices)
            all += (all.empty() ? "" : "\n") + n;
        Msg_Report(all.c_str(), kSevWarning, 0);
    }
    return result.routsLeftOut ? kNcExportRoutsLeftOut : 0;
}
