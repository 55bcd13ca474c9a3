// The board-coordinate netlist against the design's copper, after the check pass: the opens (an
// imported net whose points lie on more than one piece of copper, or partly on none) and the
// shorts (a piece of copper that holds points of more than one imported net), each one line of the
// report and markers on the NetCheck layer. A design whose nets were extracted from its copper has
// one net per piece of copper, so these are the opens and shorts of the board against its CAD data.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "analysis/net_check.h"
#include "model/net.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/units.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/netlist.h"

namespace {

constexpr size_t kListedMost = 8; // entries of one finding's list; the rest are counted

struct Spot {
    GeomPoint at;
    std::string text;
};

// One piece of an imported net: the design net its points lie on (null: no copper) and its first
// point.
struct Piece {
    Net* net;
    Spot spot;
};

struct ImportedNet {
    const char* name;
    std::vector<Piece> pieces;
};

// A design net and the imported nets whose points lie on it, each by its first point there.
struct Holder {
    Net* net;
    std::vector<std::pair<const char*, Spot>> nets;
};

struct Compare {
    Workspace* w;
    NlImport& im;
    NlLocated& located;
    int32_t tolerance;
    std::vector<ImportedNet> imported;
    std::map<const char*, size_t> byName; // the name table's stored names
    int pointsRead = 0;
    int pointsOnCopper = 0;
    std::vector<NlAlignPoint> points; // every point read, for the alignment search
};

Spot spotOf(Workspace* w, const NlPointRec& point)
{
    int unit = Units_CurrentUnit(w);
    return Spot{GeomPoint{Units_FromUser(point.x, unit), Units_FromUser(point.y, unit)}, point.text};
}

// The piece the point belongs to: one of the net's own pieces when its copper holds the point
// (a point on copper shared by two design nets stays with the net's first), else a new one.
void addPoint(Compare& c, ImportedNet& net, const NlPointRec& point)
{
    const Spot spot = spotOf(c.w, point);
    ++c.pointsRead;
    c.points.push_back(NlAlignPoint{spot.at, point.side});
    Net* found = NlBuild_LocateOnce(c.w, c.located, spot.at, point.side, c.tolerance);
    c.pointsOnCopper += found != nullptr;
    for (const Piece& p : net.pieces)
        if (p.net && (p.net == found || NlBuild_NetHolds(c.w, p.net, spot.at, point.side, c.tolerance)))
            return;
    net.pieces.push_back(Piece{found, spot});
}

void collect(Compare& c, const NlCoordFile& file)
{
    for (const NlCoordRec& rec : file.nets) {
        const char* name = NlNames_Legal(&c.im.names, rec.name.c_str());
        if (!name || !name[0])
            continue;
        auto at = c.byName.emplace(name, c.imported.size());
        if (at.second)
            c.imported.push_back(ImportedNet{name, {}});
        for (const NlPointRec& point : rec.points)
            if (point.valid)
                addPoint(c, c.imported[at.first->second], point);
    }
}

template <class T, class F>
std::string listOf(const std::vector<T>& entries, F describe)
{
    std::string text;
    for (size_t k = 0; k < entries.size() && k < kListedMost; ++k)
        text += (k ? ", " : "") + describe(entries[k]);
    if (entries.size() > kListedMost)
        text += ", " + std::to_string(entries.size() - kListedMost) + " more";
    return text;
}

bool isOpen(const ImportedNet& net)
{
    return net.pieces.size() > 1 &&
           std::any_of(net.pieces.begin(), net.pieces.end(), [](const Piece& p) { return p.net != nullptr; });
}

void reportOpen(Compare& c, NetCheckRun& marks, const ImportedNet& net)
{
    const std::string pieces = listOf(net.pieces, [](const Piece& p) {
        return p.spot.text + (p.net ? std::string(" on design net ") + p.net->name : std::string(" on no copper"));
    });
    NlReport_Message(&c.im.report, kNlMsgImport, 140, net.name, static_cast<int>(net.pieces.size()), pieces.c_str());
    for (size_t k = 1; k < net.pieces.size(); ++k)
        NetCheck_MarkLine(&marks, net.pieces[k - 1].spot.at, net.pieces[k].spot.at);
}

void reportShort(Compare& c, NetCheckRun& marks, const Holder& h)
{
    const std::string nets = listOf(h.nets, [](const std::pair<const char*, Spot>& n) {
        return std::string(n.first) + " at " + n.second.text;
    });
    NlReport_Message(&c.im.report, kNlMsgImport, 141, h.net->name, nets.c_str());
    for (size_t k = 0; k < h.nets.size(); ++k) {
        NetCheck_MarkCircle(&marks, h.nets[k].second.at, kNetCheckMarkerSize);
        if (k > 0)
            NetCheck_MarkLine(&marks, h.nets.front().second.at, h.nets[k].second.at);
    }
}

// The design nets in the order their first imported point names them.
std::vector<Holder> holders(const Compare& c)
{
    std::vector<Holder> out;
    std::map<const Net*, size_t> index;
    for (const ImportedNet& net : c.imported)
        for (const Piece& p : net.pieces) {
            if (!p.net)
                continue;
            auto at = index.emplace(p.net, out.size());
            if (at.second)
                out.push_back(Holder{p.net, {}});
            out[at.first->second].nets.emplace_back(net.name, p.spot);
        }
    return out;
}

template <class... Args>
std::string catalogueText(int number, Args... args)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kNlMsgImport, number), args...);
    return text;
}

// Most points off the copper: none of them (another origin or unit), or so few that the rest lie
// on it by chance; with the shift that would align them when one does.
void noteOffCopper(Compare& c)
{
    std::string text;
    if (c.pointsOnCopper == 0)
        text = catalogueText(143);
    NlAlignment a;
    if (NlBuild_FindAlignment(c.w, c.points, c.tolerance, &a)) {
        const int unit = Units_CurrentUnit(c.w);
        const std::string dx = Units_FormatValueTrimmed(a.shift.x, unit, Units_CurrentPrecision(c.w)).text;
        const std::string dy = Units_FormatValueTrimmed(a.shift.y, unit, Units_CurrentPrecision(c.w)).text;
        text += (text.empty() ? "" : " ") + catalogueText(144, dx.c_str(), dy.c_str(), Units_Name(unit), a.onCopper,
                                                          a.tried, c.pointsOnCopper, c.pointsRead);
    }
    if (text.empty())
        return;
    NlReport_Text(&c.im.report, text.c_str());
    c.im.offCopper = text;
}

} // namespace

int NlBuild_CompareCopper(Workspace* w, NlImport& im, const NlCoordFile& file, NlLocated& located, int32_t tolerance)
{
    Compare c{w, im, located, tolerance, {}, {}, 0, 0, {}};
    collect(c, file);
    if (c.pointsRead > 0 && c.pointsOnCopper * 2 < c.pointsRead)
        noteOffCopper(c);
    if (c.pointsRead > 0 && c.pointsOnCopper == 0)
        return kNlErrors;
    NetCheckRun marks{w, nullptr, nullptr, 0};
    int opens = 0;
    int shorts = 0;
    for (const ImportedNet& net : c.imported)
        if (isOpen(net)) {
            reportOpen(c, marks, net);
            ++opens;
        }
    for (const Holder& h : holders(c))
        if (h.nets.size() > 1) {
            reportShort(c, marks, h);
            ++shorts;
        }
    if (opens + shorts == 0)
        return kNlClean;
    NlReport_Message(&im.report, kNlMsgImport, 142, opens, shorts);
    return kNlErrors;
}
