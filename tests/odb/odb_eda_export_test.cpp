// The EDA data the export writes for the board step: packages of the placed parts, nets whose
// sub-nets name the features the layers hold, and components files whose toeprints name them back.
#include <gtest/gtest.h>

#include <set>

#include "apertures/ap_module.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/aperture_base.h"
#include "ncdata/nc_data.h"
#include "odb/odb_components.h"
#include "odb/odb_eda.h"
#include "odb/odb_export.h"
#include "odb/odb_string.h"
#include "odb_test_support.h"
#include "support/design_fixture.h"
#include "support/text_file.h"

namespace {

// Engine units in a thousandth of an inch; 12,700,000 units make an inch.
constexpr int32_t kMil = 12'700;

// The exported job as read back. An entry of layers and the entry of featureCounts at the same
// position belong to the layer at that position in eda.layers. The layer pointers lead into the
// job held by the fixture and are valid only as long as it is.
struct Exported {
    OdbEdaFile eda;
    OdbComponentsFile top, bottom;
    std::vector<size_t> featureCounts; // by LYR position
    std::vector<const OdbLayerDir*> layers;
};

// Returns the first package of that name, or null. The pointer leads into x, so x must outlive it.
const OdbEdaPackage* packageNamed(const Exported& x, const std::string& name)
{
    for (const OdbEdaPackage& p : x.eda.packages) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

// Builds the fixture design with known round D-codes. Tests add their own parts to it, call
// exportJob once, and then check the parsed files rather than the exporter's own data.
class OdbEdaExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        odb_test::openCatalogue();
        Ap_RegisterModule();
        NcData_RegisterServices();
        NcData_AddModelServices();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        // Index i becomes a round of (i + 1) * 10 mils: 3 is 40 mils, 5 is 60 and 11 is 120. The
        // expected outline sizes below rest on this.
        for (int32_t i = 0; i <= 12; ++i)
            ASSERT_EQ(Dcode_DefineAt(Dcode_TableOf(f.w), i, kApTypeRound, (i + 1) * 10 * kMil, 0, 0, nullptr, nullptr), i);
    }
    void TearDown() override { Fixture_Destroy(&f); }

    // Exports the design, reads the job back through a second OdbJob, and parses the EDA data and
    // both components files from disk. It returns false when the export or the reading fails;
    // parse errors go only to log, so a test that cares must check it.
    bool exportJob(Exported* out)
    {
        const std::string path = root.path() + "/eda";
        OdbJob job(odb_test::optionsIn(root.path()));
        if (!job.Init(path, true) || !Odb_ExportDesign(f.w, job, path, &report))
            return false;
        // Kept in the fixture because the layer pointers handed out below lead into this job; a
        // local job would leave them dangling on return.
        back = std::make_unique<OdbJob>(odb_test::optionsIn(root.path()));
        if (!back->Init(path, false) || !back->Read())
            return false;
        const std::string step = path + "/steps/pcbdata";
        out->eda = Odb_ParseEdaData(Test_ReadFile(step + "/eda/data"), &log, "eda/data");
        out->top = Odb_ParseComponents(Test_ReadFile(step + "/layers/comp_+_top/components"), &log, "top");
        out->bottom = Odb_ParseComponents(Test_ReadFile(step + "/layers/comp_+_bot/components"), &log, "bot");
        const OdbStepDir* s = back->FindStep("pcbdata");
        // A feature id names its layer by position in this list, so the order must be kept and a
        // name without a layer still takes a place, as null.
        for (const std::string& name : out->eda.layers) {
            const OdbLayerDir* found = nullptr;
            for (const auto& l : s->layers)
                found = l->name == name ? l.get() : found;
            out->layers.push_back(found);
            // A layer that was not found counts 0 features, so any feature id pointing at it fails
            // the range check.
            out->featureCounts.push_back(found ? found->features.features.size() : 0);
        }
        return true;
    }

    FixtureDesign f;
    archive_test::ScratchFolder root;
    // Declared after root and therefore destroyed before it, so the job goes before the folder it
    // was read from.
    std::unique_ptr<OdbJob> back;
    OdbExportReport report;
    OdbErrorLog log;
};

// Every toeprint of the components files names a sub-net of its net that names it back, and every
// feature id names a feature the layer has: the two files agree as an importer reads them.
TEST_F(OdbEdaExport, ToeprintsAndSubnetsNameEachOther)
{
    Exported x;
    ASSERT_TRUE(exportJob(&x));
    EXPECT_EQ(log.ErrorCount(), 0) << log.FormatText();
    int toeprints = 0;
    // The flag is the side that sub-nets of this file's toeprints must state.
    for (const auto& [file, top] : {std::pair{&x.top, true}, std::pair{&x.bottom, false}}) {
        for (size_t c = 0; c < file->components.size(); ++c) {
            for (const OdbToeprint& t : file->components[c].toeprints) {
                ++toeprints;
                // Holds for unconnected pins too: they belong to a net of their own, checked
                // further down, instead of having a negative index.
                ASSERT_GE(t.net, 0);
                ASSERT_LT(static_cast<size_t>(t.net), x.eda.nets.size());
                const auto& subnets = x.eda.nets[static_cast<size_t>(t.net)].subnets;
                // The cast turns a negative index into a huge one, so this check rejects both ends
                // of the range.
                ASSERT_LT(static_cast<size_t>(t.subnet), subnets.size());
                const OdbSubnet& s = subnets[static_cast<size_t>(t.subnet)];
                EXPECT_EQ(s.kind, OdbSubnetKind::Toeprint);
                EXPECT_EQ(s.top, top);
                // Component numbers start at 0 in each of the two files, so a number means
                // something only together with the side.
                EXPECT_EQ(s.component, static_cast<int32_t>(c));
                EXPECT_EQ(s.toeprint, t.pin);
            }
        }
    }
    // Without a minimum, empty components files would pass the loops above.
    EXPECT_GE(toeprints, 4);
    for (const OdbEdaNetRecord& n : x.eda.nets) {
        bool pastToeprints = false;
        for (const OdbSubnet& s : n.subnets) {
            // Once set, the flag stays set for the rest of the net: toeprint, via, toeprint fails
            // at the third sub-net, while toeprint, via, trace passes.
            pastToeprints = pastToeprints || s.kind != OdbSubnetKind::Toeprint;
            EXPECT_FALSE(pastToeprints && s.kind == OdbSubnetKind::Toeprint) << n.name << ": toeprints come first";
            for (const OdbFid& fid : s.fids) {
                // Must stop the test on failure, because the next check indexes featureCounts with
                // this layer.
                ASSERT_LT(static_cast<size_t>(fid.layer), x.featureCounts.size()) << n.name;
                EXPECT_LT(static_cast<size_t>(fid.feature), x.featureCounts[static_cast<size_t>(fid.layer)]) << n.name;
            }
        }
    }
    ASSERT_NE(x.eda.NoneNet(), nullptr) << "the pins without a net";
    for (const OdbEdaNetRecord& n : x.eda.nets)
        EXPECT_NE(n.name, "EMPTY") << "an empty net is not written";
    EXPECT_EQ(report.nets, static_cast<int>(x.eda.nets.size()));
}

// The resistor's package has its two surface pins; the net GND holds R1's first pin (its pad on
// the copper of R1's side), the via and its traces, in that order.
TEST_F(OdbEdaExport, PackagesAndNetsOfTheDesign)
{
    Exported x;
    ASSERT_TRUE(exportJob(&x));
    const OdbEdaPackage* resistor = packageNamed(x, "R0805");
    ASSERT_NE(resistor, nullptr);
    ASSERT_EQ(resistor->pins.size(), 2u);
    EXPECT_EQ(resistor->pins[0].name, "1");
    EXPECT_EQ(resistor->pins[0].type, OdbPinType::Surface);
    // The pin stands at -1000 units, about -0.000079 inch, which four decimals turn into -0.0001.
    // The tolerance is half of the last decimal: it accepts that rounding but not a 0.
    EXPECT_NEAR(resistor->pins[0].x, -1000.0 / 12'700'000, 0.00005) << "four decimals of an inch";
    EXPECT_NEAR(resistor->pitch, 2000.0 / 12'700'000, 0.00005);
    // The part's box, and a body outline of its graphics' box (one silk line 4000 units long).
    EXPECT_NEAR(resistor->xmin, -2000.0 / 12'700'000, 0.00005);
    EXPECT_NEAR(resistor->ymax, 1000.0 / 12'700'000, 0.00005);
    ASSERT_EQ(resistor->outlines.size(), 1u);
    EXPECT_EQ(resistor->outlines[0].kind, OdbOutlineKind::Rect);
    // The third value of a rectangle is its width: 4000 units are about 0.000315 inch, written as
    // 0.0003.
    EXPECT_NEAR(resistor->outlines[0].values[2], 4000.0 / 12'700'000, 0.00005);
    // Each pin's outline is its pad: D-code index 5, a round of 60 mils.
    ASSERT_EQ(resistor->pins[0].outlines.size(), 1u);
    const OdbOutline& round = resistor->pins[0].outlines[0];
    EXPECT_EQ(round.kind, OdbOutlineKind::Circle);
    EXPECT_NEAR(round.values[0], resistor->pins[0].x, 0.00005);
    // A circle holds its centre and then its radius, so the 60 mil round gives 0.030 and not
    // 0.060.
    EXPECT_NEAR(round.values[2], 0.030, 0.00005);
    const OdbEdaNetRecord* gnd = nullptr;
    for (const OdbEdaNetRecord& n : x.eda.nets)
        gnd = n.name == "GND" ? &n : gnd;
    ASSERT_NE(gnd, nullptr);
    std::vector<OdbSubnetKind> kinds;
    for (const OdbSubnet& s : gnd->subnets)
        kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<OdbSubnetKind>{OdbSubnetKind::Toeprint, OdbSubnetKind::Via, OdbSubnetKind::Trace}));
    const OdbSubnet& pin = gnd->subnets[0];
    ASSERT_EQ(pin.fids.size(), 1u) << "the pin's one pad";
    // Follows the feature id the way a reader of the job does: layer position, then layer, then
    // the feature's index in it.
    const OdbLayerDir* layer = x.layers[static_cast<size_t>(pin.fids[0].layer)];
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(pin.fids[0].type, OdbFidType::Copper);
    const OdbFeature& pad = layer->features.features[static_cast<size_t>(pin.fids[0].feature)];
    EXPECT_EQ(pad.kind, OdbFeatureKind::Pad);
    // The sub-net's side picks the components file, and its component number is the index there.
    const OdbCmpRecord& r1 = (pin.top ? x.top : x.bottom).components[static_cast<size_t>(pin.component)];
    EXPECT_EQ(r1.name, "R1");
    const OdbToeprint& t = r1.toeprints[static_cast<size_t>(pin.toeprint)];
    // The pad comes from a layer's features and the toeprint from a components file, so the two
    // positions may differ by one step of the fourth decimal.
    EXPECT_NEAR(pad.x, t.x, 0.0001);
    EXPECT_NEAR(pad.y, t.y, 0.0001);
    EXPECT_EQ(x.eda.packages[static_cast<size_t>(r1.package)].name, "R0805");
    EXPECT_GE(gnd->subnets[1].fids.size(), 2u) << "the via's pads on both sides";
    EXPECT_EQ(gnd->subnets[2].fids.size(), 3u) << "the line and the two flashes";
}

// Parts whose names become the same legal name are two packages of two names.
TEST_F(OdbEdaExport, PackageNamesStayApart)
{
    PartLib* lib = Dsn_Of(f.w)->partLibs[0];
    // Both names come out as A_B once the blank is made legal. Each part is also placed, since
    // packages are written for placed parts.
    for (const char* name : {"A B", "A_B"}) {
        PartDef* part = Part_Add(lib, name);
        ASSERT_NE(part, nullptr);
        PlacedComp* c = Comp_Create(f.w, Comp_DesignList(f.w), part, 0, 0, 0, 0, nullptr, nullptr);
        ASSERT_NE(c, nullptr);
        Comp_SetRefdes(c, name[1] == ' ' ? "U1" : "U2");
    }
    Exported x;
    ASSERT_TRUE(exportJob(&x));
    std::set<std::string> names;
    for (const OdbEdaPackage& p : x.eda.packages) {
        EXPECT_TRUE(Odb_IsLegalName(p.name)) << p.name;
        names.insert(p.name);
    }
    // A name used twice would collapse in the set and make it smaller than the package list.
    EXPECT_EQ(names.size(), x.eda.packages.size());
    EXPECT_TRUE(names.count("A_B"));
}

// The pitch is the smallest distance of any two pins, not only of neighbours in the list.
TEST_F(OdbEdaExport, PitchIsTheSmallestDistanceOfAnyTwoPins)
{
    PartDef* part = Part_Add(Dsn_Of(f.w)->partLibs[0], "ROW");
    // Neighbours in this order are 10 and 9 mils apart, but the first and last pins only 1 mil.
    // Comparing neighbours alone would give 0.009 instead of 0.001.
    for (int32_t x : {0, 127'000, 12'700})
        Pin_Create(f.w, Part_Pins(part), nullptr, x, 0, kPinSinglePad, 5, 0, nullptr);
    Comp_SetRefdes(Comp_Create(f.w, Comp_DesignList(f.w), part, 0, 0, 0, 0, Part_Pins(part), nullptr), "J1");
    Exported x;
    ASSERT_TRUE(exportJob(&x));
    const OdbEdaPackage* row = packageNamed(x, "ROW");
    ASSERT_NE(row, nullptr);
    EXPECT_NEAR(row->pitch, 0.001, 0.00005);
    ASSERT_EQ(row->outlines.size(), 1u) << "no graphics: the outline of the pins' box";
    // The box spans the pin positions, 0 to 127,000 units or 0.010 inch; the 60 mil pads do not
    // widen it.
    EXPECT_NEAR(row->outlines[0].values[2], 0.010, 0.00005);
}

// A through pin's outline is its padstack's pad on the top copper, wherever that pad stands in
// the padstack.
TEST_F(OdbEdaExport, ThroughPinOutlineIsTheTopPad)
{
    Padstack* stack = Pstk_FindFreeSlot(Pstk_Table(f.w));
    ASSERT_NE(stack, nullptr);
    // The bottom pad is set first on purpose: taking the padstack's first pad would give a radius
    // of 0.060, the top pad gives 0.020.
    Pstk_SetPad(stack, f.bottom, 11); // 120 mils, first
    Pstk_SetPad(stack, f.top, 3);     // 40 mils
    Pstk_SetUsed(stack, 1);
    PartDef* part = Part_Add(Dsn_Of(f.w)->partLibs[0], "THRU");
    Pin_Create(f.w, Part_Pins(part), stack, 0, 0, kPinPadstack, -1, 0, "1");
    Comp_SetRefdes(Comp_Create(f.w, Comp_DesignList(f.w), part, 0, 0, 0, 0, Part_Pins(part), nullptr), "T1");
    Exported x;
    ASSERT_TRUE(exportJob(&x));
    const OdbEdaPackage* thru = packageNamed(x, "THRU");
    ASSERT_NE(thru, nullptr);
    ASSERT_EQ(thru->pins.size(), 1u);
    EXPECT_EQ(thru->pins[0].type, OdbPinType::Through);
    ASSERT_EQ(thru->pins[0].outlines.size(), 1u);
    EXPECT_NEAR(thru->pins[0].outlines[0].values[2], 0.020, 0.00005);
}

// A pad of a square, a rectangle or another shape gives a square, a rectangle or the pad's contour.
TEST_F(OdbEdaExport, PinOutlinesFollowThePadShape)
{
    DcodeTable* table = Dcode_TableOf(f.w);
    // Indices 20 to 22 lie beyond the rounds defined in SetUp, so none of those is replaced.
    const int32_t square = Dcode_DefineAt(table, 20, kApTypeSquare, 40 * kMil, 0, 0, nullptr, nullptr);
    const int32_t rect = Dcode_DefineAt(table, 21, kApTypeRectangle, 40 * kMil, 20 * kMil, 0, nullptr, nullptr);
    const int32_t oblong = Dcode_DefineAt(table, 22, kApTypeOblong, 40 * kMil, 20 * kMil, 0, nullptr, nullptr);
    ASSERT_GE(oblong, 0);
    PartDef* part = Part_Add(Dsn_Of(f.w)->partLibs[0], "SHAPES");
    // The pins are created in the order in which their outlines are checked below. Only the first
    // is named, with a slash that a legal name cannot keep.
    for (int32_t ap : {square, rect, oblong})
        Pin_Create(f.w, Part_Pins(part), nullptr, 0, 0, kPinSinglePad, ap, 0, ap == square ? "A/1" : nullptr);
    PlacedComp* c = Comp_Create(f.w, Comp_DesignList(f.w), part, 0, 0, 0, 0, Part_Pins(part), nullptr);
    Comp_SetRefdes(c, "S1");
    Exported x;
    ASSERT_TRUE(exportJob(&x));
    const OdbEdaPackage* shapes = packageNamed(x, "SHAPES");
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->pins.size(), 3u);
    // Stops the test before the checks below index an outline that is not there.
    for (const OdbEdaPin& pin : shapes->pins)
        ASSERT_EQ(pin.outlines.size(), 1u) << pin.name;
    EXPECT_EQ(shapes->pins[0].name, "A_1") << "a legal name, as its toeprint's";
    // Counts instead of testing inside the loop, so that a missing S1 fails as well; the component
    // is expected on the top side.
    int named = 0;
    for (const OdbCmpRecord& r : x.top.components) {
        if (r.name == "S1")
            named += r.toeprints.at(0).name == "A_1";
    }
    EXPECT_EQ(named, 1);
    EXPECT_EQ(shapes->pins[0].outlines[0].kind, OdbOutlineKind::Square);
    EXPECT_NEAR(shapes->pins[0].outlines[0].values[2], 0.020, 0.00005) << "half the side";
    // Unlike the square's half side, a rectangle holds its lower left corner and then its full
    // width and height: 40 by 20 mils around 0 gives -0.020, -0.010, 0.040, 0.020.
    const OdbOutline& r = shapes->pins[1].outlines[0];
    EXPECT_EQ(r.kind, OdbOutlineKind::Rect);
    EXPECT_NEAR(r.values[0], -0.020, 0.00005);
    EXPECT_NEAR(r.values[1], -0.010, 0.00005);
    EXPECT_NEAR(r.values[2], 0.040, 0.00005);
    EXPECT_NEAR(r.values[3], 0.020, 0.00005);
    // The oblong is written as a contour, which must open with OB, close with OE and have at least
    // one element between them.
    const OdbOutline& o = shapes->pins[2].outlines[0];
    EXPECT_EQ(o.kind, OdbOutlineKind::Contour);
    ASSERT_GE(o.contour.size(), 3u);
    EXPECT_EQ(o.contour.front().key, "OB");
    EXPECT_EQ(o.contour.back().key, "OE");
}

} // namespace
