// The GenCAD round trip: the demo board imported, exported and the export imported into a fresh
// design gives the same components, pins, nets with their pins, vias, padstacks and tracks. Names
// the export makes up (pads, padstacks) are not compared; what they stand for is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "model/via.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_fixture.h"
#include "support/kicad_demos.h"
#include "support/test_paths.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/trx_services.h"

namespace gencad_roundtrip {

using Rows = std::vector<std::string>;

std::string num(int64_t v) { return std::to_string(v); }

// An aperture as its shape and size, whatever its D-code.
std::string apertureText(Workspace* w, int32_t index)
{
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(w), index);
    if (!ap)
        return "none";
    const std::string type = Ap_GetTypeText(ap);
    if (type == "Custom") {
        // Written as its turned outline, to a thousandth of a mil: its extents to a hundredth.
        SList* outline = Ap_GetOutline(ap);
        Box box {};
        Vtx_ListExtents(&box, outline, nullptr);
        Vtx_FreeList(outline, 1);
        auto hundredth = [](int32_t v) { return num(std::lround(v / 127.0)); };
        return type + " " + hundredth(box.xmin) + "," + hundredth(box.ymin) + " " + hundredth(box.xmax) + "," +
               hundredth(box.ymax);
    }
    char angle[32];
    std::snprintf(angle, sizeof angle, "%.3f", Ap_GetRotation(ap));
    return type + " " + num(Ap_GetWidth(ap)) + "x" + num(Ap_GetHeight(ap)) + " r" +
           angle;
}

// A padstack as its drill and its pads by layer, whatever its name.
std::string padstackText(Workspace* w, const Padstack* p)
{
    if (!p)
        return "no padstack";
    Rows pads;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
        if (pad->aperture >= 0)
            pads.push_back(std::string(Layer_GetName(pad->layer)) + ":" + apertureText(w, pad->aperture));
    std::sort(pads.begin(), pads.end());
    std::string out = "drill " + num(Cadx_PadstackDrillSize(w, p)) + (p->nonPlated ? " unplated" : "");
    for (const std::string& s : pads)
        out += " " + s;
    return out;
}

std::string pinText(Workspace* w, const Pin* pin)
{
    std::string out = std::string(pin->name) + " @" + num(pin->x) + "," + num(pin->y);
    if (pin->kind == 2)
        return out + " " + padstackText(w, pin->padstack);
    return out + " side" + num(pin->side) + " " + apertureText(w, pin->aperture);
}

// The part's name without the variant number the export gives a shape per pin geometry
// ("RES_2"): the pins themselves are compared.
std::string partName(const PlacedComp* c)
{
    std::string name = c->part ? c->part->name : "-";
    const size_t cut = name.find_last_of('_');
    if (cut != std::string::npos && cut + 1 < name.size() &&
        name.find_first_not_of("0123456789", cut + 1) == std::string::npos)
        name.erase(cut);
    return name;
}

Rows components(Workspace* w)
{
    Rows rows;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        char angle[32];
        std::snprintf(angle, sizeof angle, "%.3f", c->rotation);
        rows.push_back(std::string(c->refdes ? c->refdes : "") + " @" + num(c->x) + "," + num(c->y) + " r" + angle +
                       " m" + num(c->mirror) + " part " + partName(c) + " device " +
                       (c->devname ? c->devname : "-") + " pins " + num(Comp_GetPins(c)->count));
    }
    return rows;
}

Rows pins(Workspace* w)
{
    Rows rows;
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            rows.push_back(std::string(c->refdes ? c->refdes : "") + "." + pinText(w, p) + " net " +
                           (p->net ? p->net->name : "-"));
    return rows;
}

Rows netPins(Workspace* w)
{
    Rows rows;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next) {
        Rows members;
        for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next) {
            const Pin* pin = static_cast<const Pin*>(e->data);
            const PlacedComp* c = static_cast<const PlacedComp*>(e->aux);
            members.push_back(std::string(c && c->refdes ? c->refdes : "?") + "." + pin->name);
        }
        std::sort(members.begin(), members.end());
        std::string row = n->name;
        for (const std::string& m : members)
            row += " " + m;
        rows.push_back(row);
    }
    return rows;
}

Rows vias(Workspace* w)
{
    Rows rows;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        for (const Via* v = Via_First(Net_GetVias(n)); v; v = v->next)
            rows.push_back(std::string(n->name) + " @" + num(v->x) + "," + num(v->y) + " " +
                           padstackText(w, v->padstack));
    return rows;
}

// Padstacks that pins and vias use (the table may hold working copies nothing uses).
Rows padstacks(Workspace* w)
{
    Rows rows;
    for (const std::string& v : vias(w))
        rows.push_back(v.substr(v.find(" drill ") + 1));
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            if (p->kind == 2)
                rows.push_back(padstackText(w, p->padstack));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Net lines and arcs: layer, width and their points.
Rows tracks(Workspace* w)
{
    Rows rows;
    for (Net* n = Net_DesignList(w)->head; n; n = n->next)
        for (const Item* i = Item_First(Net_GetObjects(n)); i; i = i->next) {
            const int kind = i->kind & 0x3f;
            std::string row = std::string(n->name) + " " + Layer_GetName(i->layer) + " ";
            row += i->width < 0 ? apertureText(w, i->aperture) : "w" + num(i->width);
            if (kind == kItemLine) {
                const SList* vs = i->line.vertices;
                const Vertex* v = static_cast<const Vertex*>(vs->head);
                for (int32_t k = 0; v && k < vs->count; ++k, v = v->next)
                    row += " " + num(v->x) + "," + num(v->y);
            } else if (kind == kItemArc) {
                const ItemArcTail& a = i->arc;
                row += " arc c" + num(a.cx) + "," + num(a.cy) + " r" + num(a.radius) + " " + num(a.sx) + "," +
                       num(a.sy) + " " + num(a.ex) + "," + num(a.ey);
            } else {
                continue;
            }
            rows.push_back(row);
        }
    return rows;
}

struct Aspect {
    const char* name;
    Rows (*rows)(Workspace*);
    size_t atLeast; // the demo board has this many, so an empty aspect cannot pass
};

const Aspect kAspects[] = {
    {"components", components, 7}, {"pins", pins, 20},         {"net pins", netPins, 6},
    {"vias", vias, 3},             {"padstacks", padstacks, 3}, {"tracks", tracks, 3},
};

std::string joined(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const std::string& r : rows)
        out += r + "\n";
    return out;
}

class GencadRoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        NcData_RegisterServices();
        NcData_AddModelServices();
        Trx_RegisterApertureWriters();
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Trx_Services().versionText = [] { return "7.5"; };
        UiResponder_Clear();
        path_ = testing::TempDir() + "gencad_roundtrip.cad";
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Trx_Services().resetAll();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
        std::remove(path_.c_str());
    }
    FixtureDesign f_;
    std::string path_;
};

TEST_F(GencadRoundTrip, ExportThenImportGivesTheSameDesign)
{
    ASSERT_EQ(Gencad_ImportFile(f_.w, Test_DataPath("/gencad/demo_board.cad").c_str()), 1);
    std::vector<Rows> first;
    for (const Aspect& a : kAspects) {
        first.push_back(a.rows(f_.w));
        EXPECT_GE(first.back().size(), a.atLeast) << a.name;
    }
    ASSERT_EQ(Gencad_ExportFile(f_.w, path_.c_str()), 1);
    ASSERT_EQ(Gencad_ImportFile(f_.w, path_.c_str()), 1);
    for (size_t k = 0; k < std::size(kAspects); ++k)
        EXPECT_EQ(joined(kAspects[k].rows(f_.w)), joined(first[k])) << kAspects[k].name;
}

// A padstack whose pads lie on the other side from its component (KiCad's edge fingers): the pins
// read as single pads of side 1, and the export wrote them both on a bottom padstack and with the
// layer word BOTTOM, which mirrored them back to the top when read.
TEST_F(GencadRoundTrip, PadsOnTheOtherSideFromTheirComponentKeepTheirSide)
{
    std::string text = kicad::readText(Test_DataPath("/gencad/demo_board.cad"));
    for (const auto& [from, to] : {std::pair<std::string, std::string> {"PAD P_SMD TOP 0 0", "PAD P_SMD BOTTOM 0 0"},
                                   {"PAD P_SMD SOLDERPASTE_TOP 0 0", "PAD P_SMD SOLDERPASTE_BOTTOM 0 0"},
                                   {"PIN 1 P_SMD", "PIN 1 PS_SMD"},
                                   {"PIN 2 P_SMD", "PIN 2 PS_SMD"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const std::string source = testing::TempDir() + "gencad_roundtrip_bottom_pads.cad";
    std::ofstream(source, std::ios::binary) << text;
    ASSERT_EQ(Gencad_ImportFile(f_.w, source.c_str()), 1);
    const Rows first = pins(f_.w);
    EXPECT_NE(joined(first).find("R1.1 @-508000,0 side1"), std::string::npos) << joined(first);
    ASSERT_EQ(Gencad_ExportFile(f_.w, path_.c_str()), 1);
    ASSERT_EQ(Gencad_ImportFile(f_.w, path_.c_str()), 1);
    EXPECT_EQ(joined(pins(f_.w)), joined(first));
    std::remove(source.c_str());
}

// A bottom part with asymmetric pads: a triangle with its apex up in the part and a rectangle the
// part turns by 30 degrees. "MIRRORX" negates the part's y offsets, and the pads go the same way:
// on the board the apex points down and the rectangle lies at -30 (the pads had been mirrored
// about the other axis, the apex up and the rectangle at +30). The export writes them so that they
// read back covering the same ground (the turned rectangle comes back as its outline).
TEST_F(GencadRoundTrip, BottomPartsAsymmetricPadsMirrorWithTheirPinsAndReadBack)
{
    std::string text = kicad::readText(Test_DataPath("/gencad/demo_board.cad"));
    for (const auto& [before, added] :
         {std::pair<std::string, std::string> {"$ENDSHAPES", "SHAPE TRI\nINSERT SMD\nPIN 1 P_POLY 0.0 0.0 TOP 0 0\n"
                                                             "PIN 2 P_SMD 0.2 0.0 TOP 30 0\n"},
          {"COMPONENT U1", "COMPONENT U9\nPLACE 1.0 1.2\nLAYER BOTTOM\nROTATION 0\nSHAPE TRI MIRRORX FLIP\n"}}) {
        const size_t at = text.find(before);
        ASSERT_NE(at, std::string::npos) << before;
        text.insert(at, added);
    }
    const std::string source = testing::TempDir() + "gencad_roundtrip_bottom_asymmetric.cad";
    std::ofstream(source, std::ios::binary) << text;
    ASSERT_EQ(Gencad_ImportFile(f_.w, source.c_str()), 1);
    auto part = [&]() {
        const PlacedComp* found = nullptr;
        for (const PlacedComp* c = Comp_DesignList(f_.w)->head; c; c = c->next)
            if (c->refdes && std::string(c->refdes) == "U9")
                found = c;
        return found;
    };
    // Each pin's place and its pad's outline box, to a hundredth of a mil.
    auto outlines = [&]() {
        Rows rows;
        for (const Pin* p = part() ? Comp_GetPins(part())->first : nullptr; p; p = p->next) {
            SList* outline = Ap_GetOutline(Dcode_GetAperture(Dcode_TableOf(f_.w), p->aperture));
            Box b {};
            Vtx_ListExtents(&b, outline, nullptr);
            Vtx_FreeList(outline, 1);
            auto h = [](int32_t v) { return num(std::lround(v / 127.0)); };
            rows.push_back(std::string(p->name) + " @" + num(p->x) + "," + num(p->y) + " " + h(b.xmin) + "," +
                           h(b.ymin) + " " + h(b.xmax) + "," + h(b.ymax));
        }
        return rows;
    };
    const PlacedComp* u9 = part();
    ASSERT_NE(u9, nullptr);
    const Pin* triangle = Comp_GetPins(u9)->first;
    ASSERT_NE(triangle, nullptr);
    ASSERT_NE(triangle->next, nullptr);
    const Aperture* rect = Dcode_GetAperture(Dcode_TableOf(f_.w), triangle->next->aperture);
    EXPECT_NEAR(Ap_GetRotation(rect), 330.0, 1e-6);
    SList* outline = Ap_GetOutline(Dcode_GetAperture(Dcode_TableOf(f_.w), triangle->aperture));
    Box box {};
    Vtx_ListExtents(&box, outline, nullptr);
    Vtx_FreeList(outline, 1);
    constexpr int32_t kInch = 12700000;
    EXPECT_NEAR(box.ymin, -0.03 * kInch, 2) << "the apex points down";
    EXPECT_NEAR(box.ymax, 0.02 * kInch, 2);
    const Rows first = outlines();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(Gencad_ExportFile(f_.w, path_.c_str()), 1);
    ASSERT_EQ(Gencad_ImportFile(f_.w, path_.c_str()), 1);
    EXPECT_EQ(joined(outlines()), joined(first));
    std::remove(source.c_str());
}

} // namespace gencad_roundtrip
