// The DRC violation report: the table of check kinds, the entries made from the violations, the
// selection by kind and layer filter, the lines, the saves and the printouts with their own page
// headers.
#include "reports/rpt_drc.h"

#include <cstdio>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/aperture_base.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"

namespace {

// Turns the stored violations into entries of nine column texts and writes them out kind by kind.
// A kind is a position in the parallel tables below, from 0 to 14. Rpt_BuildDrc makes the kinds
// with their headings and the entries; Rpt_SelectDrc then marks entries by kind and layer filter,
// and Rpt_DrcKindLines writes the marked ones. A selection replaces the marks of the one before,
// so the order of calls matters when several kinds are put out together.
constexpr int kModule = 870;
// Maps a kind to its check value. Violations of type 1 become kind 2, and those of type 512 kind
// 9. A type that is not listed yields no entry. kKindNames and the cases in captionsOf go by the
// same positions, so they have to change together.
constexpr int32_t kKindBits[kDrcReportKinds] = {4,   2,    1,    8,    16,   32,     64,    128,
                                                256, 512, 1024, 2048, 4096, 0x4000, 0x8000};
constexpr int kKindNames[kDrcReportKinds] = {11, 12, 13, 14, 15, 16, 17, 18, 47, 19, 20, 22, 21, 23, 24};

// Object kinds of a violation's sides.
constexpr int32_t kObjItem = 1, kObjNode = 6, kObjNc = 46;

// Captions per kind group (upper / lower, message numbers; 0 a single blank).
struct Captions {
    int upper[9], lower[9];
};
// The cases are kinds, not check values: case 9 serves value 512. Kinds 0 to 3 take the default.
// The tables are static, so the returned reference stays valid.
const Captions& captionsOf(int kind)
{
    static const Captions kClearance = {{43, 0, 0, 0, 0, 0, 0, 0, 0}, {37, 31, 35, 38, 29, 33, 34, 30, 0}};
    static const Captions kMinimum = {{43, 0, 0, 0, 0, 0, 0, 0, 0}, {37, 39, 45, 38, 28, 40, 0, 0, 0}};
    static const Captions kSingle = {{43, 0, 0, 0, 0, 0, 0, 0, 0}, {37, 0, 0, 38, 28, 40, 0, 0, 0}};
    static const Captions kMask = {{43, 27, 0, 42, 42, 0, 0, 41, 41}, {37, 44, 35, 38, 28, 40, 0, 28, 38}};
    static const Captions kDrillMask = {{43, 27, 0, 36, 0, 0, 0, 41, 41}, {37, 44, 35, 38, 36, 40, 0, 28, 38}};
    static const Captions kDrillPad = {{43, 27, 0, 36, 0, 0, 0, 42, 42}, {37, 44, 35, 38, 36, 40, 0, 28, 38}};
    static const Captions kNoPads = {{43, 0, 0, 0, 0, 0, 0, 0, 0}, {37, 0, 0, 38, 36, 40, 0, 0, 0}};
    static const Captions kDrillCopper = {{43, 0, 0, 36, 0, 36, 46, 46, 46}, {37, 31, 35, 38, 36, 32, 32, 28, 38}};
    switch (kind) {
    case 4: case 5: return kMinimum;
    case 6: case 12: return kSingle;
    case 7: case 8: return kMask;
    case 9: return kDrillMask;
    case 10: return kDrillPad;
    case 11: return kNoPads;
    case 13: case 14: return kDrillCopper;
    default: return kClearance;
    }
}

std::string caption(int number) { return number ? Msg_GetText(kModule, number) : " "; }

// Captions and entries pass through the same format, message 10, so headings and rows share one
// layout. The format must take nine strings.
std::string columns(const std::string (&t)[9])
{
    char text[800];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 10), t[0].c_str(), t[1].c_str(), t[2].c_str(), t[3].c_str(),
                  t[4].c_str(), t[5].c_str(), t[6].c_str(), t[7].c_str(), t[8].c_str());
    return text;
}

std::string value(Workspace* w, int32_t v) { return Units_FormatValue(v, w->settings->unit, 10).text; }
std::string point(Workspace* w, int32_t x, int32_t y)
{
    return std::string(Units_FormatWhole(x, w->settings->unit).text) + ":" + Units_FormatWhole(y, w->settings->unit).text;
}

// Picks one point to stand for an object: a line's or polygon's first vertex, a rectangle's
// middle, a circle's centre, the start of an arc or text. An object whose kind, pointer or drill
// index does not fit gives 0, 0.
GeomPoint locationOf(Workspace* w, const DrcSettings* s, const DrcErrObject& o)
{
    if (o.type == kObjItem && o.item) {
        const Item* item = o.item;
        GeomPoint c{0, 0}, start{0, 0}, end{0, 0};
        int32_t radius = 0;
        switch (Item_GetKind(item)) {
        case kItemLine:
        case kItemPolygon: {
            const SList* v = Item_GetVertices(item);
            const Vertex* first = v ? static_cast<const Vertex*>(v->head) : nullptr;
            return first ? GeomPoint{first->x, first->y} : GeomPoint{0, 0};
        }
        case kItemRect: {
            GeomPoint ll{0, 0}, ur{0, 0};
            Item_GetRect(item, &ll, &ur);
            // Added in 64 bits, since corners at 1500000000 and 1700000000 sum to 3200000000,
            // beyond int32_t; the half, 1600000000, fits again.
            return GeomPoint{int32_t((int64_t(ll.x) + ur.x) / 2), int32_t((int64_t(ll.y) + ur.y) / 2)};
        }
        case kItemCircle: Item_GetCircle(item, &c, &radius); return c;
        case kItemArc: Item_GetArc(item, &c, &radius, &start, &end); return start;
        case kItemText: {
            const char* text = nullptr;
            Item_GetText(w, item, &text, &start, &end, nullptr);
            return start;
        }
        default: return GeomPoint{0, 0};
        }
    }
    if (o.type == kObjNode && o.node)
        return GeomPoint{o.node->x, o.node->y};
    if (o.type == kObjNc && o.drill >= 0 && size_t(o.drill) < s->drills.size())
        return GeomPoint{s->drills[size_t(o.drill)].x, s->drills[size_t(o.drill)].y};
    return GeomPoint{0, 0};
}

std::string apertureName(Workspace* w, int32_t index)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    char name[120] = "";
    if (ap)
        ap->LongName(name, sizeof name, w->settings->unit, 10);
    return name;
}

std::string describe(Workspace* w, const DrcSettings* s, const DrcErrObject& o)
{
    char text[200] = "";
    if (o.type == kObjItem && o.item) {
        DrawAttr a{};
        Item_GetDrawAttr(o.item, &a);
        // A negative width marks an item that is described by its aperture, so there is no width
        // to print.
        if (a.width < 0)
            return apertureName(w, a.aperture);
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 25), value(w, a.width).c_str());
        return text;
    }
    if (o.type == kObjNode && o.node)
        return apertureName(w, o.node->aperture);
    if (o.type == kObjNc && o.drill >= 0 && size_t(o.drill) < s->drills.size()) {
        const DrcDrillMark& m = s->drills[size_t(o.drill)];
        std::snprintf(text, sizeof text, Msg_GetText(kModule, 26), value(w, std::max(m.size[0], m.size[1])).c_str());
        return text;
    }
    return "";
}

std::string cut35(const std::string& t) { return t.substr(0, 35); }

// The check value decides which columns are filled; the rest get one blank. Value 4 shows both
// measured points and the second object but no second layer. Value 256 shows the first object's
// location, the second object and its layer.
DrcReportEntry entryOf(Workspace* w, const DrcSettings* s, const DrcViolation& v, int kind, size_t index)
{
    DrcReportEntry e;
    e.kind = kind;
    e.layer1 = v.objects[0].layer, e.layer2 = v.objects[1].layer;
    const int32_t bit = v.type;
    // Counts from the violation's place in the whole list, so an entry keeps its id whatever the
    // kind and filter chosen.
    e.texts[0] = std::to_string(index + 1);
    const bool noValues = bit == 64 || bit == 2048 || bit == 4096;
    e.texts[1] = noValues ? " " : value(w, v.tolerance);
    e.texts[2] = noValues ? " " : value(w, v.distance);
    // Layers are printed from 1, while layer1 and layer2 keep the stored numbers that the filter
    // compares.
    e.texts[3] = std::to_string(v.objects[0].layer + 1);
    e.texts[4] = cut35(describe(w, s, v.objects[0]));
    const bool points = bit <= 8 || bit >= 0x4000;
    const GeomPoint first = locationOf(w, s, v.objects[0]);
    e.texts[5] = points ? point(w, v.point1[0], v.point1[1]) : point(w, first.x, first.y);
    e.texts[6] = points ? point(w, v.point2[0], v.point2[1]) : " ";
    const bool second = bit <= 8 || (bit >= 128 && bit <= 1024) || bit >= 0x4000;
    e.texts[7] = second ? cut35(describe(w, s, v.objects[1])) : " ";
    const bool secondLayer = (bit >= 128 && bit <= 1024) || bit >= 0x4000;
    e.texts[8] = secondLayer ? std::to_string(v.objects[1].layer + 1) : " ";
    return e;
}

bool shown(Workspace* w, int32_t number)
{
    Layer* l = number >= 0 ? Layer_Find(Layer_CurrentList(w), number) : nullptr;
    return l && Layer_GetState(l) == kLayerShown;
}

} // namespace

std::string Rpt_DrcCaption(const DrcReportKind& kind, int column)
{
    const std::string& upper = kind.upper[column];
    return upper == " " ? kind.lower[column] : upper + " " + kind.lower[column];
}

// Clears the old report, and with it the marks of an earlier selection. A result of 1 can still
// come with no entries, when no violation's type is in kKindBits.
int Rpt_BuildDrc(Workspace* w, DrcViolationReport* out)
{
    *out = DrcViolationReport{};
    out->project = Rpt_ProjectName(w);
    out->date = Rpt_FormatNow();
    for (int k = 0; k < kDrcReportKinds; ++k) {
        DrcReportKind kind{kKindBits[k], Msg_GetText(kModule, kKindNames[k]), {}, {}, {}};
        for (int c = 0; c < 9; ++c)
            kind.upper[c] = caption(captionsOf(k).upper[c]), kind.lower[c] = caption(captionsOf(k).lower[c]);
        kind.headings[0] = columns(kind.upper);
        kind.headings[1] = columns(kind.lower);
        kind.headings[2] = Rpt_UnderlineHeading(kind.headings[1]);
        out->kinds.push_back(kind);
    }
    DrcSettings* s = DrcData_Settings(w);
    if (!s || s->violations.empty())
        return 0;
    for (size_t i = 0; i < s->violations.size(); ++i) {
        const DrcViolation& v = s->violations[i];
        for (int k = 0; k < kDrcReportKinds; ++k)
            if (kKindBits[k] == v.type)
                out->entries.push_back(entryOf(w, s, v, k, i));
    }
    return 1;
}

// Sets or clears the mark of every entry, so a call wipes the selection of the one before. Filter
// 1 needs one of the two layers to be shown, filter 2 one of them to be the given, existing layer.
// Other filter values select nothing.
int Rpt_SelectDrc(Workspace* w, DrcViolationReport* r, int kind, int filter, int32_t layer)
{
    int n = 0;
    for (DrcReportEntry& e : r->entries) {
        e.selected = e.kind == kind && (filter == 0 || (filter == 1 && (shown(w, e.layer1) || shown(w, e.layer2))) ||
                                        (filter == 2 && layer >= 0 && Layer_Find(Layer_CurrentList(w), layer) &&
                                         (e.layer1 == layer || e.layer2 == layer)));
        n += e.selected;
    }
    return n;
}

// Tests the kind as well as the mark, which lets marks of several kinds stand side by side in
// Rpt_PrintDrcAll. The count line comes last, and the dialog takes it from there. The kind must be
// 0 to 14 because it indexes r.kinds.
void Rpt_DrcKindLines(const DrcViolationReport& r, int kind, std::vector<std::string>* lines)
{
    int n = 0;
    for (const DrcReportEntry& e : r.entries)
        if (e.selected && e.kind == kind) {
            lines->push_back(columns(e.texts));
            ++n;
        }
    lines->push_back(" ");
    char text[300];
    std::snprintf(text, sizeof text, Msg_GetText(kModule, 9), r.kinds[size_t(kind)].name.c_str(), n);
    lines->push_back(text);
}

namespace {

std::string projectLine(const DrcViolationReport& r)
{
    return std::string(Msg_GetText(kModule, 1)) + " " + r.project + "            " + Msg_GetText(kModule, 2) + " " +
           r.date;
}

void kindBlock(const DrcViolationReport& r, int kind, RptLines* lines)
{
    lines->add(r.kinds[size_t(kind)].name);
    for (const std::string& h : r.kinds[size_t(kind)].headings)
        lines->add(h);
    std::vector<std::string> body;
    Rpt_DrcKindLines(r, kind, &body);
    for (const std::string& l : body)
        lines->add(l);
}

// Pages of the kinds' blocks: the first page's header (title, project and date, the first
// kind's name), each block's headings and lines, and the headings again on continuation pages.
std::vector<std::vector<std::string>> drcPages(const DrcViolationReport& r, const std::vector<int>& kinds, int perPage)
{
    // The first page opens with 5 header lines and 3 headings, so 9 is the least that leaves room
    // for a body line.
    perPage = std::max(perPage, 9);
    std::vector<std::vector<std::string>> pages(1);
    pages[0] = {Msg_GetText(kModule, 8), "", projectLine(r), "", kinds.empty() ? "" : r.kinds[size_t(kinds[0])].name};
    for (size_t i = 0; i < kinds.size(); ++i) {
        const DrcReportKind& k = r.kinds[size_t(kinds[i])];
        if (i > 0)
            pages.back().push_back(k.name);
        for (const std::string& h : k.headings)
            pages.back().push_back(h);
        std::vector<std::string> body;
        Rpt_DrcKindLines(r, kinds[i], &body);
        // With 60 lines per page and one kind of 70 entries the body has 72 lines: 52 fit under
        // the 8 opening lines, and the other 20 follow on a page that begins with 4.
        for (const std::string& line : body) {
            if (int(pages.back().size()) >= perPage)
                pages.push_back({k.headings[0], k.headings[1], k.headings[2], ""});
            pages.back().push_back(line);
        }
    }
    return pages;
}

// Leaves the report with the marks of the last kind tried, not of the kinds returned, so callers
// select again before writing.
std::vector<int> kindsWithSelection(Workspace* w, DrcViolationReport* r, int filter, int32_t layer)
{
    std::vector<int> kinds;
    for (int k = 0; k < kDrcReportKinds; ++k)
        if (Rpt_SelectDrc(w, r, k, filter, layer) > 0)
            kinds.push_back(k);
    return kinds;
}

} // namespace

// A kind out of range or a check without results gives 0 and writes nothing. A kind with no
// selected entries is still saved, with a count of 0.
int Rpt_SaveDrc(Workspace* w, int kind, int filter, int32_t layer, const char* path)
{
    DrcViolationReport r;
    if (kind < 0 || kind >= kDrcReportKinds || !Rpt_BuildDrc(w, &r))
        return 0;
    Rpt_SelectDrc(w, &r, kind, filter, layer);
    RptLines lines;
    lines.add(Msg_GetText(kModule, 8));
    lines.add("");
    lines.add(projectLine(r));
    lines.add("");
    kindBlock(r, kind, &lines);
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_SaveDrcAll(Workspace* w, int filter, int32_t layer, const char* path)
{
    DrcViolationReport r;
    if (!Rpt_BuildDrc(w, &r))
        return 0;
    RptLines lines;
    lines.add(Msg_GetText(kModule, 8));
    lines.add("");
    lines.add(projectLine(r));
    lines.add("");
    // The list is complete before the loop starts; inside, the kind is selected anew because the
    // search overwrote the marks.
    for (int k : kindsWithSelection(w, &r, filter, layer)) {
        Rpt_SelectDrc(w, &r, k, filter, layer);
        kindBlock(r, k, &lines);
        lines.add("");
        lines.add("");
    }
    return Rpt_SaveLines(w, path, lines);
}

int Rpt_PrintDrc(Workspace* w, int kind, int filter, int32_t layer)
{
    DrcViolationReport r;
    if (kind < 0 || kind >= kDrcReportKinds || !Rpt_BuildDrc(w, &r))
        return 0;
    Rpt_SelectDrc(w, &r, kind, filter, layer);
    return Rpt_PrintPages(w, Rpt_MainWindow(w), Msg_GetText(kModule, 8),
                          [&](int perPage) { return drcPages(r, {kind}, perPage); });
}

int Rpt_PrintDrcAll(Workspace* w, int filter, int32_t layer)
{
    DrcViolationReport r;
    if (!Rpt_BuildDrc(w, &r))
        return 0;
    const std::vector<int> kinds = kindsWithSelection(w, &r, filter, layer);
    // Every kind keeps its own selection: the entries of the other kinds are never selected.
    for (DrcReportEntry& e : r.entries)
        e.selected = false;
    for (int k : kinds) {
        // Selecting in a copy keeps the marks gathered so far in r, which a direct call would
        // clear. With 3 entries of kind 0 and 2 of kind 9, r ends with 5 marks, and each block
        // still counts its own.
        DrcViolationReport one = r;
        Rpt_SelectDrc(w, &one, k, filter, layer);
        for (size_t i = 0; i < r.entries.size(); ++i)
            r.entries[i].selected = r.entries[i].selected || one.entries[i].selected;
    }
    return Rpt_PrintPages(w, Rpt_MainWindow(w), Msg_GetText(kModule, 8),
                          [&](int perPage) { return drcPages(r, kinds, perPage); });
}
