// Pads whose outlines hold arcs, through each CAD export and read back by our reader of the
// format (Vorlax through Tessel): a rounded rectangle (the 0402 pad), an oval and a custom pad
// with one round side, each at a right angle and turned. What comes back covers the same ground:
// its area within the chord rules of the way there and back, and every point of either outline
// near the other's edges. A corner that loses its arc moves by 0.41 of its radius, an arc's centre
// taken for a corner by the whole radius; the chords on the way (the aperture's 635 units, an
// oval's 10-degree chords, the readers' arcs) move a point by well under 2 % of it.
//
// The faults these rows show: every writer gave a rounded rectangle at a right angle (Vorlax at any
// angle) as a plain rectangle; Vorlax gave a custom pad's disc as a circle path of no width and
// of its radius where the format takes the diameter.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "apertures/ap_rect.h"
#include "designfile/dsn_file.h"
#include "model/cap_build.h"
#include "model/capdef.h"
#include "polyengine/poly_items.h"
#include "translators/cadcore/cadx_custom.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/vorlax/vlx_readback.h"

namespace pad_arc_readback {

using Ring = std::vector<GeomPoint>;

Ring outlineOf(const Aperture* a)
{
    Ring ring;
    SList* outline = a ? Ap_GetOutline(a) : nullptr;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v))
        ring.push_back({v->x, v->y});
    Vtx_FreeList(outline, 1);
    if (!ring.empty() && (ring.front().x != ring.back().x || ring.front().y != ring.back().y))
        ring.push_back(ring.front());
    return ring;
}

double areaOf(const Ring& r)
{
    double twice = 0;
    for (size_t i = 1; i < r.size(); ++i)
        twice += static_cast<double>(r[i - 1].x) * r[i].y - static_cast<double>(r[i].x) * r[i - 1].y;
    return std::fabs(twice) / 2;
}

double perimeterOf(const Ring& r)
{
    double length = 0;
    for (size_t i = 1; i < r.size(); ++i)
        length += std::hypot(double(r[i].x) - r[i - 1].x, double(r[i].y) - r[i - 1].y);
    return length;
}

double segmentDistance(GeomPoint p, GeomPoint a, GeomPoint b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2 : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(double(p.x) - (a.x + t * dx), double(p.y) - (a.y + t * dy));
}

// The farthest any point of `from` lies from the edges of `to`.
double farthest(const Ring& from, const Ring& to)
{
    double worst = 0;
    for (const GeomPoint& p : from) {
        double nearest = INFINITY;
        for (size_t i = 1; i < to.size(); ++i)
            nearest = std::min(nearest, segmentDistance(p, to[i - 1], to[i]));
        worst = std::max(worst, nearest);
    }
    return worst;
}

struct Shape {
    const char* name;
    int32_t radius; // the smallest arc's
    std::function<int32_t(Workspace*, CadxCustomCache*)> make;
};

int32_t standard(Workspace* w, int type, int32_t x, int32_t y, double rotation, int32_t corner = 0)
{
    Aperture* ap = Ap_NewOfType(type);
    ap->SetSizeX(x);
    ap->SetSizeY(y);
    if (corner)
        static_cast<ApRectCornered*>(ap)->SetCornerSize(corner);
    ap->SetRotation(rotation);
    const int32_t index = Dcode_Add(Dcode_TableOf(w), ap);
    Ap_Delete(ap);
    return index;
}

// A pad 30 mil long whose right end is a half circle of 10 mil radius: a rectangle and a disc as
// a CAD import builds a custom pad, turned by the angle.
int32_t dShape(Workspace* w, CadxCustomCache* cache, double angle)
{
    CapDef* def = Cadx_NewCustomAperture(cache, Dsn_Of(w)->capLibs[0]);
    if (!def)
        return -1;
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    auto turned = [&](int32_t x, int32_t y) {
        return GeomPoint {static_cast<int32_t>(std::lround(x * c - y * s)),
                          static_cast<int32_t>(std::lround(x * s + y * c))};
    };
    SList* outline = Node_NewList();
    for (const GeomPoint& p : {GeomPoint {-20 * kMil, -10 * kMil}, GeomPoint {0, -10 * kMil}, GeomPoint {0, 10 * kMil},
                               GeomPoint {-20 * kMil, 10 * kMil}, GeomPoint {-20 * kMil, -10 * kMil}}) {
        const GeomPoint q = turned(p.x, p.y);
        Vtx_Append(outline, q.x, q.y, 0);
    }
    Obj_AddPolygonOnActive(w, def->items, 0, outline);
    Obj_AddCircleOnActive(w, def->items, 0, 10 * kMil, 0, 0);
    return Cadx_CustomApertureDcode(w, &def);
}

std::vector<Shape> shapes()
{
    constexpr int32_t mm = 500000;
    auto rounded = [](int32_t x, int32_t y, double rotation, int32_t corner) {
        return [=](Workspace* w, CadxCustomCache*) { return standard(w, kApTypeRectRounded, x, y, rotation, corner); };
    };
    auto oval = [](double rotation) {
        return [=](Workspace* w, CadxCustomCache*) {
            return standard(w, kApTypeOblong, 60 * kMil, 30 * kMil, rotation);
        };
    };
    auto dShaped = [](double angle) {
        return [=](Workspace* w, CadxCustomCache* cache) { return dShape(w, cache, angle); };
    };
    return {
        {"rounded0402", mm / 10, rounded(mm / 2, mm * 6 / 10, 0, mm / 10)},
        {"rounded0402turned", mm / 10, rounded(mm / 2, mm * 6 / 10, 30, mm / 10)},
        {"roundedUpright", 5 * kMil, rounded(40 * kMil, 25 * kMil, 90, 5 * kMil)},
        {"oval", 15 * kMil, oval(0)},
        {"ovalTurned", 15 * kMil, oval(30)},
        {"oneRoundSide", 10 * kMil, dShaped(0)},
        {"oneRoundSideTurned", 10 * kMil, dShaped(30)},
    };
}

enum class Writer { kVoltrace, kGencad, kZarnoc, kVorlax };

struct Row {
    Writer writer;
    const char* writerName;
    Shape shape;
};

std::vector<Row> rows()
{
    std::vector<Row> out;
    for (const auto& [writer, name] : {std::pair {Writer::kVoltrace, "Voltrace"}, std::pair {Writer::kGencad, "GenCAD"},
                                       std::pair {Writer::kZarnoc, "Zarnoc"}, std::pair {Writer::kVorlax, "Vorlax"}})
        for (const Shape& s : shapes())
            out.push_back({writer, name, s});
    return out;
}

class PadArcReadback : public VlxExportTest, public testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        VlxExportTest::SetUp();
        Dsn_RegisterServices();
        PolyEng_RegisterApertureServices(); // the arcs of outlines and draw lists, as the program has them
    }
    void TearDown() override
    {
        Cadx_CustomListFree(&cache_);
        VlxExportTest::TearDown();
    }
    // One part of two pins of the pad, joined by a net; the pad's D-code.
    int32_t board(const Shape& shape)
    {
        Ws_ClearDesign(w());
        top_ = makeLayer(0, 0, "TOP");
        bottom_ = makeLayer(1, 3, "BOTTOM");
        const int32_t pad = shape.make(w(), &cache_);
        if (pad < 0)
            return pad;
        PartDef* part = Part_Add(Dsn_Of(w())->partLibs[0], "ARCS");
        PlacedComp* u = Comp_Create(w(), Comp_DesignList(w()), part, 300 * kMil, 300 * kMil, 0.0, 0, nullptr, nullptr);
        Comp_SetRefdes(u, "U1");
        Pin_Create(w(), u->pins, nullptr, -60 * kMil, 0, kPinSinglePad, pad, 0, "1");
        Pin_Create(w(), u->pins, nullptr, 60 * kMil, 0, kPinSinglePad, pad, 0, "2");
        Net* n = net("N1");
        connect(n, u, Comp_GetPins(u)->first);
        connect(n, u, Comp_GetPins(u)->last);
        return pad;
    }
    // Exported by the writer and read back into the workspace: what it said when it failed.
    std::string roundTrip(Writer writer)
    {
        std::string log;
        switch (writer) {
        case Writer::kVoltrace:
            if (exported(3).empty())
                return "export failed";
            return importFile(path_, &log) == 1 ? "" : "import failed: " + log;
        case Writer::kGencad:
            path_ = dir_.file("pads.cad");
            if (Gencad_ExportFile(w(), path_.c_str()) != 1)
                return "export failed";
            return Gencad_ImportFile(w(), path_.c_str()) == 1 ? "" : "import failed";
        case Writer::kZarnoc:
            path_ = dir_.file("pads.pcb");
            if (Zarnoc_ExportFile(w(), path_.c_str(), 1) != 1)
                return "export failed";
            return Zarnoc_ImportFile(w(), 0, path_.c_str()) == 1 ? "" : "import failed";
        case Writer::kVorlax: {
            const std::string text = exportVorlax();
            if (text.empty())
                return "export failed";
            // Only what the pads cover is compared here: a pad of another type is no failure.
            VlxReadback_RoundTrip(w(), text, dir_);
            return "";
        }
        }
        return "no writer";
    }
    CadxCustomCache cache_;
};

TEST_P(PadArcReadback, ThePadComesBackCoveringTheSameGround)
{
    const Row& row = GetParam();
    const int32_t pad = board(row.shape);
    ASSERT_GE(pad, 0);
    const Ring before = outlineOf(Dcode_GetAperture(Dcode_TableOf(w()), pad));
    ASSERT_GE(before.size(), 4u);
    const std::string failed = roundTrip(row.writer);
    ASSERT_EQ(failed, "");
    const PlacedComp* back = Cadx_FindComponentByRefdes(w(), "U1");
    ASSERT_NE(back, nullptr);
    const Pin* pin = Comp_GetPins(back)->first;
    ASSERT_NE(pin, nullptr);
    const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w()), pin->aperture);
    ASSERT_NE(a, nullptr) << "pin " << pin->name << " has no pad";
    const Ring after = outlineOf(a);
    ASSERT_GE(after.size(), 4u);
    const double tolerance = 0.02 * row.shape.radius;
    // What came back, for the message.
    SCOPED_TRACE(std::string(Ap_GetTypeText(a)) + " " + std::to_string(a->GetSizeX()) + " x " +
                 std::to_string(a->GetSizeY()) + ", " + std::to_string(after.size()) + " points");
    EXPECT_LE(farthest(after, before), tolerance);
    EXPECT_LE(farthest(before, after), tolerance);
    EXPECT_NEAR(areaOf(after), areaOf(before), tolerance * perimeterOf(before));
}

INSTANTIATE_TEST_SUITE_P(WriterByShape, PadArcReadback, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.writerName) + "_" + info.param.shape.name;
                         });

} // namespace pad_arc_readback
