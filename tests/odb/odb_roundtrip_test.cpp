// The design exported as an ODB++ job and imported again: the components keep their reference
// designators, places, sides, turns and the nets of their pins; the nets keep their pins and
// copper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/list.h"
#include "model/net.h"
#include "model/note.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "odb/odb_components.h"
#include "odb/odb_export.h"
#include "odb/odb_import.h"
#include "odb_test_support.h"
#include "support/design_fixture.h"

namespace {

constexpr int32_t kMil = 12'700;

// Where a component stands and which way it turns, whatever mirror code says it: codes 1 and 3
// are codes 2 and 0 turned half round.
struct Placement {
    bool bottom;
    double rotation;
};

Placement canonical(const PlacedComp* c)
{
    double r = c->rotation + (c->mirror == 1 || c->mirror == 3 ? 180 : 0);
    r = std::fmod(r, 360.0);
    return {c->mirror == 1 || c->mirror == 2, r < 0 ? r + 360 : r};
}

// The net of each pin of the component, by the pin's place in its list ("-" without one).
std::vector<std::string> pinNets(const PlacedComp* c)
{
    std::vector<std::string> out;
    for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
        out.push_back(p->net ? p->net->name : "-");
    return out;
}

int padCount(const Padstack* p)
{
    int n = 0;
    for (const PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next)
        n += pad->aperture >= 0;
    return n;
}

int offPlanes(const SList* objects)
{
    int n = 0;
    for (const Item* i = Item_First(objects); i; i = i->next)
        n += i->layer && i->layer->type != kLayerTypePlane;
    return n;
}

int countKind(Workspace* w, uint8_t kind)
{
    int n = 0;
    for (Item* i = Item_First(Dsn_Items(w)); i; i = i->next)
        n += (i->kind & kItemKindMask) == kind;
    return n;
}

TEST(OdbRoundTrip, ExportThenImportKeepsComponentsTracesAndPlanes)
{
    odb_test::openCatalogue();
    Ap_RegisterModule();
    NcData_RegisterServices();
    NcData_AddModelServices();
    FixtureDesign f;
    Fixture_Build(&f);
    Dcode_RegisterUndoKinds();
    DcodeTable* table = Dcode_TableOf(f.w);
    ASSERT_NE(table, nullptr);
    for (int32_t i = 0; i <= 12; ++i)
        ASSERT_EQ(Dcode_DefineAt(table, i, kApTypeRound, (i + 1) * 10 * kMil, 0, 0, nullptr, nullptr), i);
    // Components on both sides, of every mirror code, each found by its name (the fixture's
    // TYPE 1 components share their part's lists and have no name of their own).
    const std::pair<const char*, int32_t> extra[] = {{"R5", 0}, {"R6", 3}};
    for (const auto& [name, mirror] : extra) {
        PlacedComp* c = Comp_Create(f.w, Comp_DesignList(f.w), f.resistor, 3'000'000 + mirror * 1'000'000, 2'000'000, 30.0,
                                    mirror, Part_Pins(f.resistor), nullptr);
        ASSERT_NE(c, nullptr);
        Comp_SetRefdes(c, name);
    }
    Note_RegisterService();
    Note* note = Note_Begin(f.w, "CHECKS");
    Note_AddLine(note, "solder mask 2 mil");
    archive_test::ScratchFolder root;
    const std::string path = root.path() + "/trip";
    {
        OdbJob out(odb_test::optionsIn(root.path()));
        ASSERT_TRUE(out.Init(path, true) && Odb_ExportDesign(f.w, out, path));
    }
    OdbJob back(odb_test::optionsIn(root.path()));
    ASSERT_TRUE(back.Init(path, false) && back.Read());
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0);
    OdbImportReport report;
    ASSERT_TRUE(Odb_ConvertJob(w, back, "", false, &report));
    int compared = 0, matched = 0;
    for (PlacedComp* c = Comp_DesignList(f.w)->head; c; c = c->next, ++compared) {
        const char* ref = Comp_GetRefdes(f.w, c);
        if (!ref || !*ref)
            continue; // no name to find it by: counted only
        PlacedComp* again = Comp_FindByRefdes(w, Comp_DesignList(w), ref);
        if (!again) {
            ADD_FAILURE() << "no component " << (ref ? ref : "(null)");
            continue;
        }
        ++matched;
        EXPECT_NEAR(again->x, c->x, 1270) << ref;
        EXPECT_NEAR(again->y, c->y, 1270) << ref;
        const Placement a = canonical(c), b = canonical(again);
        EXPECT_EQ(b.bottom, a.bottom) << ref;
        EXPECT_NEAR(b.rotation, a.rotation, 0.0001) << ref;
        auto text = [](const char* s) { return std::string(s ? s : ""); };
        EXPECT_EQ(text(Comp_GetDevname(w, again)), text(Comp_GetDevname(f.w, c))) << ref;
        EXPECT_EQ(pinNets(again), pinNets(c)) << ref;
    }
    // The nets keep their pins and their copper; areas on plane layers come back free, as every
    // import of plane layers leaves them.
    int nets = 0;
    for (const Net* n = Net_DesignList(f.w)->head; n; n = n->next) {
        const int objects = offPlanes(n->objects), pins = List_Count(Net_GetPinList(n));
        if (objects + pins + n->nodes->count + n->vias->count == 0)
            continue;
        const Net* again = Net_FindByName(w, n->name);
        if (!again) {
            EXPECT_EQ(objects + pins + n->vias->count, 0) << n->name;
            continue;
        }
        ++nets;
        EXPECT_EQ(List_Count(Net_GetPinList(again)), pins) << n->name;
        EXPECT_EQ(offPlanes(again->objects), objects) << n->name;
        EXPECT_EQ(again->vias->count, n->vias->count) << n->name;
        EXPECT_GE(again->nodes->count, n->nodes->count - 1) << n->name << ": its flashes";
        // A via keeps its place (to the file's four decimals of an inch) and its pads.
        for (const Via* v = Via_First(again->vias), *o = Via_First(n->vias); v && o; v = v->next, o = o->next) {
            EXPECT_NEAR(v->x, o->x, 635) << n->name;
            EXPECT_NEAR(v->y, o->y, 635) << n->name;
            ASSERT_NE(v->padstack, nullptr) << n->name;
            EXPECT_EQ(padCount(v->padstack), padCount(o->padstack)) << n->name;
        }
    }
    EXPECT_GE(nets, 5);
    // The note comes back as a note of its own with its line.
    EXPECT_EQ(report.notes, 1);
    const Note* noted = Note_First(w);
    ASSERT_NE(noted, nullptr);
    std::vector<std::string> lines;
    for (const NoteLine* l = noted->first; l; l = l->next)
        lines.push_back(l->text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "User=Trazel CHECKS"), lines.end());
    EXPECT_EQ(lines.back(), "solder mask 2 mil");
    EXPECT_EQ(report.components, compared);
    EXPECT_GE(compared, 4);
    EXPECT_EQ(matched, 4); // R1 and R2 on the bottom, R5 and R6 on top
    EXPECT_GT(countKind(w, kItemLine), 0) << "traces";
    EXPECT_GT(countKind(w, kItemPolygon), 0) << "planes";
    EXPECT_GT(report.nodes, 0) << "flashes";
    Ws_Destroy(w);
    Fixture_Destroy(&f);
}

} // namespace
