// Real board outlines routed and pictured by gerbv: the outer loop of a KiCad demo board's
// Edge.Cuts (read through KiCad's own Python module), as a closed mill path with a break tab,
// compensated left and right, written as Excellon by the NC writer. The rout the file programs
// must be the path our output list holds: gerbv's picture of the rout against our own picture of
// the output list (the rule of the gerbv suites: 99.9 % of the dark pixels agree within a pixel).
//
// gerbv reads no rout (it drops G00 ... M15 ... M16 blocks as unsupported), so the test rewrites
// the file's rout block for block into RS-274X: each G00 a move, each G01, G02 and G03 with the
// tool down a draw of the same kind, the arc's centre worked out from its end and radius, drawn
// with a 0.5 mm round aperture. Skipped without KiCad or gerbv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/machine_format.h"
#include "ncdata/nc_mill_tab.h"
#include "ncdata/nc_regen.h"
#include "nc/files/nc_writer.h"
#include "nc_files_fixture.h"
#include "support/gerbv_compare.h"
#include "support/kicad_outline.h"
#include "support/temp_dir.h"

namespace {

constexpr double kUnitsPerMm = 500000;
constexpr double kPen = 0.5 * kUnitsPerMm; // the drawn width of the rout, both pictures

struct Pt {
    double x, y;
};

// ---- The rout of an Excellon mill file as RS-274X -----------------------------------------------

// The value of a word (metric, every digit written, three decimals) in our units.
bool word(const std::string& line, char letter, double* v)
{
    size_t at = line.find(letter);
    if (at == std::string::npos)
        return false;
    *v = std::strtod(line.c_str() + at + 1, nullptr) / 1000 * kUnitsPerMm;
    return true;
}

std::string gerberCoord(char letter, double units)
{
    char s[40];
    std::snprintf(s, sizeof s, "%c%lld", letter, static_cast<long long>(std::llround(units / kUnitsPerMm * 1e6)));
    return s;
}

// The rout as Gerber; *draws counts the cutting moves.
std::string routToGerber(const std::string& excellon, int* draws)
{
    std::ostringstream g;
    g << "%FSLAX46Y46*%\n%MOMM*%\n%ADD10C," << kPen / kUnitsPerMm << "*%\nD10*\nG75*\nG01*\n";
    std::istringstream in(excellon);
    std::string line;
    bool body = false, down = false;
    Pt at {0, 0};
    *draws = 0;
    while (std::getline(in, line)) {
        if (!body) {
            body = line == "%";
            continue;
        }
        Pt to = at;
        const bool hasX = word(line, 'X', &to.x), hasY = word(line, 'Y', &to.y);
        if (line == "M15")
            down = true;
        else if (line == "M16")
            down = false;
        else if (line.rfind("G00", 0) == 0)
            g << gerberCoord('X', to.x) << gerberCoord('Y', to.y) << "D02*\n";
        else if (down && (line.rfind("G02", 0) == 0 || line.rfind("G03", 0) == 0)) {
            const bool cw = line[2] == '2';
            double r = 0;
            word(line, 'A', &r);
            // The centre lies left of the chord for a counter-clockwise arc of half a turn or
            // less, right of it for a clockwise one (a negative radius: over half a turn).
            const double dx = to.x - at.x, dy = to.y - at.y, d = std::hypot(dx, dy);
            const double h = std::sqrt(std::max(0.0, r * r - d * d / 4)) * ((cw == (r < 0)) ? 1 : -1);
            const Pt c {(at.x + to.x) / 2 - dy / d * h, (at.y + to.y) / 2 + dx / d * h};
            g << (cw ? "G02" : "G03") << gerberCoord('X', to.x) << gerberCoord('Y', to.y)
              << gerberCoord('I', c.x - at.x) << gerberCoord('J', c.y - at.y) << "D01*\n";
            ++*draws;
        } else if (down && (hasX || hasY)) {
            g << "G01" << gerberCoord('X', to.x) << gerberCoord('Y', to.y) << "D01*\n";
            ++*draws;
        }
        at = to;
    }
    g << "M02*\n";
    return g.str();
}

// ---- Our picture of the output list ------------------------------------------------------------

struct Piece {
    bool arc;
    bool cw;
    Pt a, b, c;
};

// The cutting pieces of the output list: every segment of a run (none from an extract).
std::vector<Piece> cuts(const SList* list)
{
    std::vector<Piece> out;
    for (const NcPoint* p = static_cast<const NcPoint*>(list->head); p; p = p->next) {
        if (p->kind == kNcTab || p->kind == kNcExtract)
            continue;
        const NcPoint* n = Nc_GetNextNonTabPoint(p);
        if (!n)
            break;
        const bool arc = p->kind == kNcArc || p->kind == kNcPlungeArc;
        out.push_back({arc, p->clockwise != 0, {double(p->x), double(p->y)}, {double(n->x), double(n->y)},
                       {double(p->cx), double(p->cy)}});
    }
    return out;
}

double distTo(const Piece& s, Pt q)
{
    if (s.arc) {
        const double r = std::hypot(s.a.x - s.c.x, s.a.y - s.c.y);
        double a0 = std::atan2(s.a.y - s.c.y, s.a.x - s.c.x), a1 = std::atan2(s.b.y - s.c.y, s.b.x - s.c.x);
        double aq = std::atan2(q.y - s.c.y, q.x - s.c.x);
        if (s.cw)
            std::swap(a0, a1);
        auto ccw = [](double from, double to) {
            double d = to - from;
            while (d < 0)
                d += 2 * M_PI;
            return d;
        };
        const double sweep = ccw(a0, a1) == 0 ? 2 * M_PI : ccw(a0, a1);
        if (ccw(a0, aq) <= sweep)
            return std::fabs(std::hypot(q.x - s.c.x, q.y - s.c.y) - r);
        return std::min(std::hypot(q.x - s.a.x, q.y - s.a.y), std::hypot(q.x - s.b.x, q.y - s.b.y));
    }
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((q.x - s.a.x) * dx + (q.y - s.a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(q.x - s.a.x - t * dx, q.y - s.a.y - t * dy);
}

// Every pixel whose centre lies within half the pen of a cutting piece, over the window.
gerbv::Picture picture(const std::vector<Piece>& pieces, const gerbv::Window& w)
{
    gerbv::Picture p;
    p.width = int32_t(w.width);
    p.height = int32_t(w.height);
    p.dark.assign(size_t(p.width) * size_t(p.height), 0);
    const double px = 12700000.0 / w.dpi;
    for (const Piece& s : pieces) {
        double lo[2] = {std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y)};
        double hi[2] = {std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y)};
        if (s.arc) {
            const double r = std::hypot(s.a.x - s.c.x, s.a.y - s.c.y);
            lo[0] = s.c.x - r, lo[1] = s.c.y - r, hi[0] = s.c.x + r, hi[1] = s.c.y + r;
        }
        const int64_t x0 = std::max<int64_t>(0, int64_t(std::floor((lo[0] - kPen) / px)) - w.left);
        const int64_t x1 = std::min<int64_t>(p.width - 1, int64_t(std::ceil((hi[0] + kPen) / px)) - w.left);
        const int64_t y0 = std::max<int64_t>(0, int64_t(std::floor((lo[1] - kPen) / px)) - w.bottom);
        const int64_t y1 = std::min<int64_t>(p.height - 1, int64_t(std::ceil((hi[1] + kPen) / px)) - w.bottom);
        for (int64_t y = y0; y <= y1; ++y)
            for (int64_t x = x0; x <= x1; ++x)
                if (distTo(s, {(w.left + x + 0.5) * px, (w.bottom + y + 0.5) * px}) <= kPen / 2)
                    p.dark[size_t(p.height - 1 - y) * size_t(p.width) + size_t(x)] = 1;
    }
    return p;
}

// ---- The boards --------------------------------------------------------------------------------

class NcRoutGerbvTest : public NcFilesTest, public testing::WithParamInterface<const char*> {};

TEST_P(NcRoutGerbvTest, RoutedContourOfTheBoardOutlineIsTheOutputList)
{
    const std::string board = Kicad_DemoBoard(GetParam());
    std::ifstream exists(board);
    if (!exists)
        GTEST_SKIP() << "KiCad's demo boards are not installed";
    if (gerbv::program().empty())
        GTEST_SKIP() << "gerbv is not installed; tools/install-deps.sh installs it";
    bool ran = false;
    std::vector<KicadVertex> loop = Kicad_OuterLoop(Kicad_Outline(board, &ran));
    if (!ran)
        GTEST_SKIP() << "KiCad's pcbnew module is not installed";
    ASSERT_GE(loop.size(), 4u) << "no closed outline";
    // The output list on the grid the file holds: millimetres with three decimals.
    w_->settings->machineUnit[kMachineMill] = 1;
    w_->settings->machineDecDigits[kMachineMill] = 3;
    // A 1.6 mm router: StickHub's 1 mm notches stay wider than it.
    NcTool* tool = NcTool_GetOrAddToolBySize(table_, Mm(1.6), kNcTypeMill);
    MillTab* tab = MillTab_AddNumbered(w_, MillTab_List(w_));
    tab->style = kMillTabBreak;
    tab->tabSize = Mm(3);
    tab->toolSize = Mm(1.6);
    for (int side : {1, 2}) {
        SCOPED_TRACE(std::string(GetParam()) + (side == 1 ? " left" : " right"));
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, tool->number, 0));
        e->values.compSide = side;
        // The tab halfway along the path's first piece (the second half of a straight edge).
        std::vector<KicadVertex> tabbed = loop;
        const GeomPoint a = loop[0].p, b = loop[1].p;
        tabbed.insert(tabbed.begin() + 1, KicadVertex {{int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)}});
        Kicad_AddLoop(e, tabbed);
        NcPoint* t = static_cast<NcPoint*>(e->points->head)->next;
        t->kind = kNcTab;
        t->tab = tab->number;
        ASSERT_TRUE(Nc_RegenerateLayerElement(w_, layer_, e));
        NcExportOptions o;
        o.output = kNcOutputMill;
        o.units = 1;
        o.zeros = 2;
        o.intDigits = 3;
        o.decDigits = 3;
        o.arcForm = 2;
        const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
        EXPECT_NE(file.find(side == 1 ? "\nG41\n" : "\nG42\n"), std::string::npos) << file;
        int runs = 0;
        for (size_t at = file.find("\nM15\n"); at != std::string::npos; at = file.find("\nM15\n", at + 1))
            ++runs;
        EXPECT_EQ(runs, 2) << "the tab splits the rout in two";

        TempDir dir;
        int draws = 0;
        std::ofstream(dir.file("rout.gbr")) << routToGerber(file, &draws);
        const std::vector<Piece> pieces = cuts(e->outPoints);
        // Arcs over half a turn go as two halves; moves that snap to nothing are left out.
        ASSERT_GT(draws, 0) << file;
        int64_t box[4] = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
        for (const Piece& s : pieces) {
            // An arc's whole circle, so that no bulge leaves the window.
            const double r = s.arc ? std::hypot(s.a.x - s.c.x, s.a.y - s.c.y) : 0;
            for (Pt q : s.arc ? std::vector<Pt> {{s.c.x - r, s.c.y - r}, {s.c.x + r, s.c.y + r}} : std::vector<Pt> {s.a, s.b}) {
                box[0] = std::min<int64_t>(box[0], int64_t(q.x - kPen)), box[1] = std::min<int64_t>(box[1], int64_t(q.y - kPen));
                box[2] = std::max<int64_t>(box[2], int64_t(q.x + kPen)), box[3] = std::max<int64_t>(box[3], int64_t(q.y + kPen));
            }
        }
        const gerbv::Window w = gerbv::windowOf(box);
        ASSERT_TRUE(gerbv::renderGerbv(dir.file("rout.gbr"), w, dir, dir.file("gerbv.png")));
        gerbv::Picture theirs;
        ASSERT_TRUE(gerbv::readPicture(dir.file("gerbv.png"), &theirs));
        const gerbv::Picture mine = picture(pieces, w);
        const gerbv::Agreement agree = gerbv::compare(mine, theirs);
        printf("[rout] %s side %d: %.3f %% of %lld dark pixels agree at %d dpi\n", GetParam(), side, agree.share(),
               static_cast<long long>(agree.dark), w.dpi);
        EXPECT_GE(agree.share(), gerbv::kRequiredShare) << agree.agree << " of " << agree.dark << " at " << w.dpi << " dpi";
        // The other side's path alone on the layer next.
        NcElement* before = nullptr;
        for (NcElement* k = Nc_FirstElement(layer_->ncElements); k && k != e; k = k->next)
            before = k;
        Nc_UnlinkElementAfter(layer_->ncElements, before, e);
        Nc_FreeElement(e);
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, NcRoutGerbvTest,
                         testing::Values("video/video", "pic_programmer/pic_programmer", "ecc83/ecc83-pp",
                                         "stickhub/StickHub"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             n = n.substr(n.find('/') + 1);
                             return n == "ecc83-pp" ? std::string("ecc83") : n;
                         });

} // namespace
