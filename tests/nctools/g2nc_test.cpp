// Gerber to Drill and NC data to Gerber over small layers built in code: which flashes are drilled
// with which tools, where the hits go, what becomes of the flashes; and the flashes, lines and arcs
// an NC layer's elements become.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "nctools/nc_convert.h"
#include "platform/ui/ui_msgbox.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "g2nc_fixture.h"

namespace {

// The number before each size in the expected text is the kind of hit: 2 when the plated argument
// is 1, 3 when it is 0. Sizes are in database units, 12700 to the mil, so the 40 mil aperture
// reads 508000.
TEST_F(G2NcTest, DrillsTheSelectedFlashesOnANewLayerWithOneToolPerApertureSize)
{
    const int32_t d10 = round(10, 40 * kMil), d11 = round(11, 20 * kMil), d12 = round(12, 60 * kMil);
    flash(source_, d10, 0, 0);
    flash(source_, d11, 5000, 5000);
    flash(source_, d10, 1000, 0);
    flash(source_, d12, 9, 9);

    // The arguments after the workspace are source layer number, target layer number (-1 asks for
    // a new layer), tool table number (0 names none), plated, remove redundant flashes, and the
    // D-code filter.
    G2Nc_GerberToDrill(w_, 0, -1, 0, 1, 0, "10:11");

    Layer* made = Layer_Find(w_->layers, 4);
    ASSERT_NE(made, nullptr) << "one above the highest layer number";
    EXPECT_EQ(made->type, kLayerTypeNc);
    ASSERT_NE(made->ncTable, nullptr);
    EXPECT_EQ(made->ncTable->type, kNcTypeDrill);
    EXPECT_EQ(std::string(made->fileName), std::string(made->name) + ".drl") << "named after the layer";
    // Hits are grouped by tool, not by flash order: the third flash joins the first under the 40
    // mil tool although a D11 flash lies between them. D12 is outside 10:11, so 9,9 appears
    // nowhere.
    EXPECT_EQ(hits(made), (std::vector<std::string> {"2 508000: 0,0 1000,0", "2 254000: 5000,5000"}));
    EXPECT_EQ(flashesOn(made), 0) << "the copied flashes are removed";
    EXPECT_EQ(flashesOn(source_), 4) << "the source keeps its flashes";
}

// The filter applies to the target's own flashes as well as to the source's. Here D10 is on both
// layers and D20 only on the target.
TEST_F(G2NcTest, AnExistingTargetLosesItsFlashesAndTheSelectedOnesAreDrilledToo)
{
    const int32_t d10 = round(10, 40 * kMil), d20 = round(20, 30 * kMil);
    flash(source_, d10, 100, 200);
    flash(layer_, d10, 7, 7);
    flash(layer_, d20, 8, 8);

    G2Nc_GerberToDrill(w_, 0, layer_->number, 0, 0, 0, "10");

    EXPECT_EQ(layer_->ncTable, table_) << "the layer's own table is kept";
    // The target's own flash at 7,7 comes before the one from the source at 100,200. The leading 3
    // follows from the plated argument being 0.
    EXPECT_EQ(hits(layer_), (std::vector<std::string> {"3 508000: 7,7 100,200"}));
    EXPECT_EQ(flashesOn(layer_), 0) << "the unselected flash goes as well";
    EXPECT_EQ(Layer_Find(w_->layers, 4), nullptr) << "no new layer";
}

// A tenth of a mil is 1270 units, and the limit itself still counts as redundant. The comparison
// stays within one D-code, so D11 keeps its hit at 0,0 although D10 has the same size and has
// already drilled there.
TEST_F(G2NcTest, RedundantFlashesWithinATenthOfAMilOnBothAxesCountOnce)
{
    const int32_t d10 = round(10, 40 * kMil), d11 = round(11, 40 * kMil);
    flash(source_, d10, 0, 0);
    flash(source_, d10, 1270, -1270); // within on both axes
    // Only the distance to a flash that was kept matters. This one is 1 and 1270 units from the
    // dropped flash at 1270,-1270, which is within the limit on both axes, yet it is drilled
    // because it is 1271 from 0,0.
    flash(source_, d10, 1271, 0);     // one unit too far
    flash(source_, d11, 0, 0);        // another aperture of the same size
    G2Nc_GerberToDrill(w_, 0, layer_->number, 0, 1, 1, "");
    EXPECT_EQ(hits(layer_), (std::vector<std::string> {"2 508000: 0,0 1271,0 0,0"}));
}

// A flash whose D-code has no aperture has no size to take over, so a fallback of 100 mil is used:
// 100 * 12700 = 1270000.
TEST_F(G2NcTest, APadWithoutApertureIsDrilledWithARoundHundredMilTool)
{
    flash(source_, ApBase_DcodeNumberToIndex(13), 5, 6); // D13 is not defined
    G2Nc_GerberToDrill(w_, 0, layer_->number, 0, 1, 0, "");
    EXPECT_EQ(hits(layer_), (std::vector<std::string> {"2 1270000: 5,6"}));
    const NcElement* e = Nc_FirstElement(layer_->ncElements);
    ASSERT_NE(e, nullptr);
    // An element holds only a tool number, so the tool has to be looked up in the layer's table
    // before its shape can be checked.
    const NcTool* tool = NcTool_FindTool(table_, e->tool);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->shape, 1);
    // With no aperture behind the pad, the tool has none to be displayed with, and code that reads
    // this field must accept null.
    EXPECT_EQ(tool->displayAperture, nullptr);
}

// The counterpart of the redundancy case: with that argument 0, even two flashes on exactly the
// same point give two hits.
TEST_F(G2NcTest, WithoutRedundantRemovalEveryFlashIsDrilled)
{
    const int32_t d10 = round(10, 40 * kMil);
    flash(source_, d10, 0, 0);
    flash(source_, d10, 0, 0);
    G2Nc_GerberToDrill(w_, 0, layer_->number, 0, 1, 0, "");
    EXPECT_EQ(hits(layer_), (std::vector<std::string> {"2 508000: 0,0 0,0"}));
}

TEST_F(G2NcTest, AMillTableTakesNoDrillToolAndThePadsAreSkipped)
{
    // The type is changed on the table that the target layer already uses, so the conversion meets
    // a mill table where it needs drill tools.
    table_->type = kNcTypeMill;
    const int32_t d10 = round(10, 40 * kMil);
    flash(source_, d10, 0, 0);
    G2Nc_GerberToDrill(w_, 0, layer_->number, 0, 1, 0, "");
    EXPECT_TRUE(hits(layer_).empty());
    // The target is left without flashes even though nothing was drilled, so skipped pads do not
    // stay behind as photoplot data.
    EXPECT_EQ(flashesOn(layer_), 0);
}

// The table number argument counts when the target has no table of its own; the layer then refers
// to that very table, not to a copy.
TEST_F(G2NcTest, ANumberedTableIsTakenForATargetWithoutTable)
{
    NcToolTable* numbered = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 7, kNcTypeDrill, "Seven");
    // The fixture's layer comes with a table, so it must be detached first or number 7 would not
    // be what decides.
    layer_->ncTable = nullptr;
    flash(source_, round(10, 40 * kMil), 0, 0);
    G2Nc_GerberToDrill(w_, 0, layer_->number, 7, 1, 0, "");
    EXPECT_EQ(layer_->ncTable, numbered);
    EXPECT_EQ(hits(layer_).size(), 1u);
}

// Target -1 would normally make layer 4. Its absence shows that the source is checked before a new
// layer is created.
TEST_F(G2NcTest, AMissingSourceChangesNothing)
{
    G2Nc_GerberToDrill(w_, 9, -1, 0, 1, 0, "");
    EXPECT_EQ(Layer_Find(w_->layers, 4), nullptr);
}

TEST_F(G2NcTest, TheSourceAsItsOwnTargetIsWalkedOnce)
{
    // To be a valid target the source must itself be an NC layer with a tool table, so both are
    // set before the call names layer 0 twice.
    source_->type = kLayerTypeNc;
    Layer_SetNcToolTable(w_, source_, table_);
    const int32_t d10 = round(10, 40 * kMil);
    flash(source_, d10, 0, 0);
    G2Nc_GerberToDrill(w_, 0, 0, 0, 1, 0, "");
    // The single flash gives two hits on the same point, as redundant removal is off. A second
    // walk over the layer would add more.
    EXPECT_EQ(hits(source_), (std::vector<std::string> {"2 508000: 0,0 0,0"}));
}

// One filter text with D-code numbers that must come out selected and numbers that must not. The
// lists are samples, chosen around the ends of the ranges.
struct FilterRow {
    const char* text;
    std::vector<int32_t> on;
    std::vector<int32_t> off;
};

TEST_F(G2NcTest, TheDcodeFilterSelectsByNumber)
{
    // Terms work from left to right and a later one overrides. A list opening with an exclusion
    // starts from all D-codes, otherwise from none: "-20:30, 25" keeps 10 and 31, drops 20 to 30,
    // then takes 25 back. 0 stands for all, so "-0" selects nothing and "0, -12" everything but
    // 12. A reversed range such as "20:11" takes 11 and 20 but not 15. "10x" selects 500 too, not
    // just 10.
    const FilterRow rows[] = {
        {"", {10, 11, 9999}, {}},
        {"-0", {}, {10, 11, 9999}},
        {"70, 11:20, -15", {70, 11, 14, 16, 20}, {10, 15, 21, 69}},
        {"-20:30, 25", {10, 19, 25, 31}, {20, 24, 26, 30}},
        {"20:11", {11, 20}, {15}},
        {"10x", {10, 500}, {}},
        {"0, -12", {10, 13}, {12}},
    };
    for (const FilterRow& r : rows) {
        // The result is indexed by aperture index, not by D-code number, so each number goes
        // through the conversion before the lookup.
        const std::vector<uint8_t> on = G2Nc_ParseDcodes(r.text);
        for (const int32_t n : r.on)
            EXPECT_TRUE(on[static_cast<size_t>(ApBase_DcodeNumberToIndex(n))]) << '"' << r.text << "\" D" << n;
        for (const int32_t n : r.off)
            EXPECT_FALSE(on[static_cast<size_t>(ApBase_DcodeNumberToIndex(n))]) << '"' << r.text << "\" D" << n;
    }
}

TEST_F(G2NcTest, TheDrillStatementRunsTheConversion)
{
    const int32_t d10 = round(10, 40 * kMil);
    flash(source_, d10, 3, 4);
    // The statement takes the same values in the same order as the direct call, with the filter as
    // its text argument.
    Cmd_RunOp(w_, 10770, 0, layer_->number, 0, 1, 0, "");
    EXPECT_EQ(hits(layer_), (std::vector<std::string> {"2 508000: 3,4"}));
}

TEST_F(G2NcTest, TheMillSwitchesAnswerWhatTheyStored)
{
    EXPECT_EQ(G2Nc_GetFixErrors(w_), 0);
    EXPECT_EQ(G2Nc_GetUseDataTolerance(w_), 0);
    // Any nonzero value is stored as 1, and the setter returns what it stored, not the 5 it was
    // given.
    EXPECT_EQ(G2Nc_SetFixErrors(w_, 5), 1);
    // Statement 11193 sets the data tolerance switch and 10968 the fix errors switch. After each
    // one both are read, to show that setting one leaves the other alone.
    Cmd_RunOp(w_, 11193, 1, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(G2Nc_GetFixErrors(w_), 1);
    EXPECT_EQ(G2Nc_GetUseDataTolerance(w_), 1);
    Cmd_RunOp(w_, 10968, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(G2Nc_GetFixErrors(w_), 0);
    EXPECT_EQ(G2Nc_GetUseDataTolerance(w_), 1);
}

// ---- NC data to Gerber ----------------------------------------------------------------------

class NcToGerberTest : public G2NcTest {
protected:
    // "kind aperture tag: x,y ..." of the items on the layer, in list order.
    std::vector<std::string> items(const Layer* layer) const
    {
        std::vector<std::string> out;
        // This walks the items of the whole design, so those on other layers are filtered out
        // here. List order is kept because the tests compare the sequence in which the pieces of a
        // path were made.
        for (const Item* i = Item_First(Dsn_Of(w_)->items); i; i = i->next) {
            if (i->layer != layer)
                continue;
            // The kind is in the low six bits; masking off the rest keeps other bits in that field
            // from changing the text.
            std::string s = std::to_string(i->kind & 0x3f) + " " + std::to_string(i->aperture) + " " +
                            std::to_string(i->tag) + ":";
            if ((i->kind & 0x3f) == kItemLine) {
                for (const Vertex* v = Vtx_First(i->line.vertices); v; v = Vtx_Next(v))
                    s += " " + std::to_string(v->x) + "," + std::to_string(v->y);
            } else if ((i->kind & 0x3f) == kItemArc) {
                // An arc is written as centre, radius, start point, end point. The order of the
                // last two tells the drawing direction, which the clockwise test relies on.
                s += " c" + std::to_string(i->arc.cx) + "," + std::to_string(i->arc.cy) + " r" +
                     std::to_string(i->arc.radius) + " " + std::to_string(i->arc.sx) + "," + std::to_string(i->arc.sy) +
                     " " + std::to_string(i->arc.ex) + "," + std::to_string(i->arc.ey);
            }
            out.push_back(s);
        }
        return out;
    }
    // Flashes are free nodes, not items, so they need a walk of their own. Each reads "aperture
    // image: x,y".
    std::vector<std::string> flashes(const Layer* layer) const
    {
        std::vector<std::string> out;
        for (const NetNode* n = Node_FirstOnLayer(Dsn_Of(w_)->freeNodes, layer); n; n = Node_NextOnLayer(n, layer))
            out.push_back(std::to_string(n->aperture) + " " + std::to_string(n->image) + ": " + std::to_string(n->x) +
                          "," + std::to_string(n->y));
        return out;
    }
};

// One path covers the splitting rules: straight moves in a row share one line item, an arc ends
// that line and becomes an item of its own, and a new line starts where the arc stops.
TEST_F(NcToGerberTest, MillCutsBecomeLinesAndArcsAndHitsBecomeFlashesOfOneDcodePerLook)
{
    addTool(table_, 1, kNcTypeEither, 20 * kMil)->displaySize = 20 * kMil;
    addTool(table_, 2, kNcTypeEither, 20 * kMil)->displaySize = 20 * kMil;
    NcElement* path = Nc_NewElement(kNcMillPath, 1, 0);
    // The step of an element is carried over: as the tag of lines and arcs (3 here) and as the
    // image of flashes (5 for the drill element below).
    path->values.step = 3;
    Nc_AddPoint(path, kNcPlunge, 0, 0);
    Nc_AddPoint(path, kNcPoint, 1000, 0);
    // An arc point holds the arc's start, its centre and a clockwise flag; the end is the next
    // point in the path. So this runs from 2000,0 around 3000,0 to 4000,0 with radius 1000.
    Nc_AddArcPoint(path, 2000, 0, 3000, 0, 0);
    Nc_AddPoint(path, kNcPoint, 4000, 0);
    Nc_AddPoint(path, kNcExtract, 4000, 1000);
    // A second cut: the move between the two draws nothing.
    Nc_AddPoint(path, kNcPlunge, 9000, 0);
    Nc_AddPoint(path, kNcExtract, 9000, 500);
    Nc_AppendElement(layer_, path);
    NcElement* drill = addElement(kNcPlatedDrill, 2, 2);
    drill->values.step = 5;
    addElement(kNcPlatedDrill, 9, 1); // a tool the table lacks: nothing

    Cmd_RunOp(w_, 10772, layer_->number, -1, 0, 0, 0, nullptr);

    Layer* made = Layer_Find(w_->layers, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->state, kLayerShown);
    // The conversion has already made the D-code, and asking again for the same tool gives the
    // same one, so it can be used to build the expected text.
    const int32_t dcode = NcGerber_ToolDcode(w_, NcTool_FindTool(table_, 1));
    ASSERT_GE(dcode, 0);
    EXPECT_EQ(NcGerber_ToolDcode(w_, NcTool_FindTool(table_, 2)), dcode) << "one D-code for one look";
    EXPECT_EQ(Ap_GetMinSize2(Dcode_GetAperture(Dcode_TableOf(w_), dcode)), 20 * kMil);
    const std::string d = std::to_string(dcode);
    EXPECT_EQ(items(made), (std::vector<std::string> {
                               "1 " + d + " 3: 0,0 1000,0 2000,0",
                               "8 " + d + " 3: c3000,0 r1000 2000,0 4000,0",
                               "1 " + d + " 3: 4000,0 4000,1000",
                               "1 " + d + " 3: 9000,0 9000,500",
                           }));
    EXPECT_EQ(flashes(made), (std::vector<std::string> {d + " 5: 0,0", d + " 5: 1000,0"}));
}

// Kind 45 selects a whole element and kind 46 a single point of one. Each successful call draws on
// the target layer and adds what it drew to the list, returning 1.
TEST_F(NcToGerberTest, ASelectedElementOrHitBecomesPhotoplotDataInTheList)
{
    addTool(table_, 1, kNcTypeEither, 20 * kMil);
    NcElement* drill = addElement(kNcPlatedDrill, 1, 2);
    NcElement* path = Nc_NewElement(kNcMillPath, 1, 0);
    NcPoint* plunge = Nc_AddPoint(path, kNcPlunge, 0, 0);
    Nc_AddPoint(path, kNcExtract, 1000, 0);
    Nc_AppendElement(layer_, path);
    Layer* target = Layer_GetOrCreate(w_->layers, 1);
    SelList* made = SelList_NewList();
    SelItem* element = SelList_NewItem(45, layer_, path, nullptr, nullptr);
    SelItem* hit = SelList_NewItem(46, layer_, drill, drill->points->head, nullptr);
    // A point of a mill path is not a drill hit, so it yields nothing even though it is selected
    // with the kind used for hits.
    SelItem* notHit = SelList_NewItem(46, layer_, path, plunge, nullptr);
    SelItem* other = SelList_NewItem(1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, nullptr, element, target), 0) << "no list";
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, made, nullptr, target), 0);
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, made, element, nullptr), 0);
    // Checked after the calls with a null argument: they must return 0 before anything is drawn,
    // or data would be left on the layer that no list knows of.
    EXPECT_TRUE(items(target).empty());
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, made, element, target), 1);
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, made, hit, target), 1);
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, made, notHit, target), 0);
    EXPECT_EQ(NcGerber_SelItemToGerber(w_, made, other, target), 0);
    EXPECT_EQ(SelList_Count(made), 2) << "one line and one flash";
    EXPECT_EQ(items(target).size(), 1u);
    EXPECT_EQ(flashes(target).size(), 1u);
    // The four items are only input to the conversion and are not in the list, so they are
    // released one by one, apart from the list.
    for (SelItem* i : {element, hit, notHit, other})
        SelList_ReleaseItem(i);
    SelList_FreeList(made);
    freeSelections();
}

// Going clockwise from 0,0 around 1000,0 to 2000,0 passes above the centre. Counter-clockwise from
// 2000,0 to 0,0 covers the same half circle, so swapping the ends keeps the shape.
TEST_F(NcToGerberTest, AClockwiseArcIsDrawnCounterClockwiseFromItsEnd)
{
    addTool(table_, 1, kNcTypeMill, 10 * kMil);
    NcElement* path = Nc_NewElement(kNcMillPath, 1, 0);
    // The path opens with an arc point and no plunge, and the arc is still drawn.
    Nc_AddArcPoint(path, 0, 0, 1000, 0, 1);
    Nc_AddPoint(path, kNcExtract, 2000, 0);
    Nc_AppendElement(layer_, path);
    Layer* target = Layer_GetOrCreate(w_->layers, 1);
    NcGerber_NcDataToGerber(w_, layer_->number, 1);
    const std::vector<std::string> got = items(target);
    ASSERT_EQ(got.size(), 1u);
    // Only the geometry is searched for, since the D-code in front of it is whatever the
    // conversion assigned.
    EXPECT_NE(got[0].find("c1000,0 r1000 2000,0 0,0"), std::string::npos) << got[0];
}

TEST_F(NcToGerberTest, AMissingSourceMakesNoLayer)
{
    EXPECT_EQ(NcGerber_NcDataToGerber(w_, 9, -1), 0);
    EXPECT_EQ(Layer_Find(w_->layers, 4), nullptr);
}

// Exporting is a pair of calls: one puts the photoplot data on the NC layer, the other takes it
// off again. The answers still queued after a call show whether the note appeared: 0 means it took
// the answer, 1 that it did not come.
TEST_F(NcToGerberTest, AnExportedNcLayerHoldsItsPhotoplotDataOnlyWhileItIsWritten)
{
    addTool(table_, 1, kNcTypeEither, 20 * kMil);
    addElement(kNcPlatedDrill, 1, 2);
    TempDir dir;
    ScopedSettingsBase base(dir.path());
    // The choice not to show the note again outlives a single export, so the startup preferences
    // are pointed at the temporary folder for this test.
    Pref_InitStartup(dir.file("trazel32").c_str());
    // The note is the own box with its show-again check box; a queued answer is taken when it shows.
    const NcGerberKept none; // the layer held nothing of its own
    UiResponder_AnswerDialog("OwnMessageBox");
    NcGerber_NcLayerToGerber(w_, layer_, "NC Data Export");
    EXPECT_EQ(flashes(layer_).size(), 2u);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the note came";
    // Queued before the clearing call but taken by the second export, which is why the count is
    // checked only after that one.
    UiResponder_AnswerDialog("OwnMessageBox");
    NcGerber_ClearNcLayerGerber(w_, layer_, none);
    EXPECT_TRUE(flashes(layer_).empty());
    EXPECT_TRUE(items(layer_).empty());
    NcGerber_NcLayerToGerber(w_, layer_, "NC Data Export");
    EXPECT_EQ(UiResponder_Pending(), 0) << "after an export the note comes again";
    NcGerber_ClearNcLayerGerber(w_, layer_, none);
    w_->interactive = 0;
    UiResponder_AnswerDialog("OwnMessageBox");
    NcGerber_NcLayerToGerber(w_, layer_, "NC Data Export");
    EXPECT_EQ(UiResponder_Pending(), 1) << "no note while a macro plays";
    EXPECT_EQ(flashes(layer_).size(), 2u);
    NcGerber_ClearNcLayerGerber(w_, layer_, none);
    // The answer the silent export left behind must go, or the next note would take it instead of
    // the one with the box unticked.
    UiResponder_Clear();
    // Unticked, the note stays away from then on.
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("OwnMessageBox");
    UiResponder_SetCheck(answer, kOwnBoxShowAgain, 0);
    UiResponder_Press(answer, kIdOk);
    // This export still shows the note and stores the unticked box; the one after it is the first
    // to stay silent.
    NcGerber_NcLayerToGerber(w_, layer_, "NC Data Export");
    NcGerber_ClearNcLayerGerber(w_, layer_, none);
    UiResponder_AnswerDialog("OwnMessageBox");
    NcGerber_NcLayerToGerber(w_, layer_, "NC Data Export");
    EXPECT_EQ(UiResponder_Pending(), 1) << "turned off";
    NcGerber_ClearNcLayerGerber(w_, layer_, none);
    UiResponder_Clear();
    Pref_ResetStartup();

    Layer* plain = Layer_GetOrCreate(w_->layers, 1);
    NcGerber_NcLayerToGerber(w_, plain, "NC Data Export");
    EXPECT_TRUE(flashes(plain).empty()) << "only NC layers convert";
    NcGerber_NcLayerToGerber(w_, nullptr, "NC Data Export");
    // No result to check here: a null layer or workspace must simply be accepted by both calls.
    NcGerber_ClearNcLayerGerber(w_, nullptr, none);
    NcGerber_ClearNcLayerGerber(nullptr, layer_, none);
}

// ---- The dialogs --------------------------------------------------------------------------

constexpr int kDcodeEdit = 1004, kRedundantBox = 1005, kUnplatedRadio = 1012, kOkButton = 1020, kCancelButton = 1021;

// Checks both the recorded statement and its effect, as the dialog does its work by running the
// statement, with the choices as arguments.
TEST_F(G2NcTest, TheDrillDialogRunsItsStatementWithTheChoices)
{
    flash(source_, round(10, 40 * kMil), 3, 4);
    const int answer = UiResponder_AnswerDialog("GERBER_TO_NCDRILL");
    UiResponder_SetText(answer, kDcodeEdit, "10:20");
    // The box is ticked by default, so it has to be cleared to get 0 as the fifth argument.
    UiResponder_SetCheck(answer, kRedundantBox, 0);
    UiResponder_Press(answer, kUnplatedRadio);
    UiResponder_Press(answer, kOkButton);
    EXPECT_EQ(G2Nc_DrillDialog(w_), 1);
    // The source is the first layer with photoplot data, the target a new layer, the table new.
    EXPECT_EQ(opsNumbered(10770), (std::vector<std::string> {"10770 0 -1 0 0 0 \"10:20\""}));
    Layer* made = Layer_Find(w_->layers, 4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(hits(made), (std::vector<std::string> {"3 508000: 3,4"}));
}

// The queued Cancel serves the first call only. The second finds no answer and ends as if OK were
// pressed: plated, redundant removal on, and an empty filter, which selects every D-code.
TEST_F(G2NcTest, TheDrillDialogUnansweredTakesItsDefaultsAndCancelRunsNothing)
{
    flash(source_, round(10, 40 * kMil), 3, 4);
    const int answer = UiResponder_AnswerDialog("GERBER_TO_NCDRILL");
    UiResponder_Press(answer, kCancelButton);
    EXPECT_EQ(G2Nc_DrillDialog(w_), 0);
    EXPECT_TRUE(opsNumbered(10770).empty());
    EXPECT_EQ(G2Nc_DrillDialog(w_), 1) << "headless: OK with the defaults";
    // One entry after two calls: the cancelled dialog recorded no statement.
    EXPECT_EQ(opsNumbered(10770), (std::vector<std::string> {"10770 0 -1 0 1 1 \"\""}));
}

TEST_F(G2NcTest, TheDrillDialogWithoutPhotoplotLayersSaysSoAndRunsNothing)
{
    // Turning the source into an NC layer leaves no layer the dialog could offer as a source.
    source_->type = kLayerTypeNc;
    EXPECT_EQ(G2Nc_DrillDialog(w_), 0);
    EXPECT_TRUE(opsNumbered(10770).empty());
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_FALSE(boxes.empty());
    // The message is looked up by number and searched for within the last box, so the test does
    // not depend on its wording.
    EXPECT_NE(boxes.back().find(Msg_GetText(770, 3)), std::string::npos) << boxes.back();
}

TEST_F(G2NcTest, TheNcDataToGerberDialogRunsItsStatementOnTheActiveNcLayer)
{
    addTool(table_, 1, kNcTypeEither, 20 * kMil);
    addElement(kNcPlatedDrill, 1, 1);
    EXPECT_EQ(NcTools_NcDataToGerberDialog(w_), 1);
    // The active layer, number 3, is the source, and -1 asks for a new target layer. With no text
    // argument, nothing follows the numbers.
    EXPECT_EQ(opsNumbered(10772), (std::vector<std::string> {"10772 3 -1 0 0 0"}));
}

TEST_F(G2NcTest, TheNcDataToGerberDialogWithoutNcDataWarns)
{
    // With its type cleared the active layer is no longer an NC layer, so the dialog warns and
    // returns 0 before any statement is run.
    layer_->type = 0;
    EXPECT_EQ(NcTools_NcDataToGerberDialog(w_), 0);
    EXPECT_TRUE(opsNumbered(10772).empty());
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().find(Msg_GetText(771, 2)), std::string::npos) << boxes.back();
}

} // namespace
