// Padstacks and apertures of the translators come from the tables by find-or-add: turning,
// mirroring, drill tools and the surface pads that become single-aperture pins.
#include <gtest/gtest.h>

#include <string>

#include "apertures/ap_plain.h"
#include "apertures/ap_module.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_plain.h"
#include "core/msg_catalog.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/lset.h"
#include "model/net_node.h"
#include "model/xf_point.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "ncdata/nc_tool_table.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/cadcore/cadx_export_model.h"
#include "translators/cadcore/cadx_padstack.h"

namespace {

// Runs the translators' padstack and aperture calls against a real fixture design and its tables.
// SetUp opens the message catalog, registers the aperture module, builds the design and adds a
// round and a rectangular aperture; the tests then compose padstacks from those two D-codes in
// records they pick by number. Most checks compare pointers or D-codes, because the point of
// find-or-add is that equal things share one record. TearDown undoes the set-up with the catalog
// closed last.
class CadxPadstack : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule(); // before the workspace, so that it gets its D-code table
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds(); // the fixture resets the journal's kinds
        // Message boxes are counted by one test, so boxes left by earlier work must not be in the
        // list.
        UiResponder_Clear();
        round_ = addAperture(kApTypeRound, 20000);
        rect_ = addAperture(kApTypeRectangle, 40000, 20000);
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Ui_Shutdown();
        Gdi_Shutdown();
        NcTool_DeleteAllTables(f_.w); // the shell frees the design's tool tables with it
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    // The aperture is only a model for the table: it stays the caller's after Dcode_Add and is
    // deleted here, and the tests go on with the index. A y of 0 leaves SetSizeY uncalled, as for
    // the round one.
    int32_t addAperture(int type, int32_t x, int32_t y = 0)
    {
        Aperture* ap = Ap_NewOfType(type);
        ap->SetSizeX(x);
        if (y)
            ap->SetSizeY(y);
        const int32_t index = Dcode_Add(Dcode_TableOf(f_.w), ap);
        Ap_Delete(ap);
        return index;
    }
    // A used record of the table with the pads given (top, bottom; -1 none) and no drill.
    Padstack* padstack(int32_t index, int32_t top, int32_t bottom)
    {
        // The caller picks the record, so two padstacks of one test need different numbers.
        Padstack* p = Pstk_GetByIndex(Pstk_Table(f_.w), index);
        if (top != -1)
            Pstk_SetPad(p, f_.top, top);
        if (bottom != -1)
            Pstk_SetPad(p, f_.bottom, bottom);
        Pstk_SetUsed(p, 1);
        return p;
    }

    FixtureDesign f_;
    int32_t round_ = -1;
    int32_t rect_ = -1;
};

// A full turn is no turn, and 359.9995 is near enough to 360 to count as one. Without that
// tolerance, rounding in a placement angle would use up a new record for an unchanged padstack.
TEST_F(CadxPadstack, NoAngleAndRoundPadsKeepTheRecord)
{
    Padstack* rect = padstack(20, rect_, rect_);
    Padstack* round = padstack(21, round_, round_);
    EXPECT_EQ(Cadx_RotatePadstack(f_.w, rect, 360.0, 0), rect);
    EXPECT_EQ(Cadx_RotatePadstack(f_.w, rect, 359.9995, 0), rect);
    EXPECT_EQ(Cadx_RotatePadstack(f_.w, round, 90.0, 0), round) << "no pad's D-code changed";
    EXPECT_EQ(Cadx_RotatePadstack(f_.w, nullptr, 90.0, 0), nullptr);
}

TEST_F(CadxPadstack, EqualTurnsShareOneNewRecord)
{
    Padstack* rect = padstack(20, rect_, -1);
    // The tool reference is set before the turn, so that the new record can be seen to take it
    // over.
    rect->tool2 = 4;
    Padstack* once = Cadx_RotatePadstack(f_.w, rect, 90.0, 0);
    ASSERT_NE(once, nullptr);
    EXPECT_NE(once, rect);
    EXPECT_EQ(Cadx_RotatePadstack(f_.w, rect, 90.0, 0), once) << "the second component finds the first's record";
    EXPECT_TRUE(Pstk_IsUsed(once));
    EXPECT_EQ(once->tool2, 4) << "the drill references go along";
    EXPECT_STRNE(Pstk_GetName(once), "") << "a new record is named";
    const int32_t turned = Pstk_PadAperture(once, f_.top);
    EXPECT_NE(turned, rect_);
    EXPECT_DOUBLE_EQ(Ap_GetRotation(Dcode_GetAperture(Dcode_TableOf(f_.w), turned)), 90.0);
    // Turning the bare aperture goes through the same table, so it ends at the D-code the
    // padstack's pad already got.
    EXPECT_EQ(Cadx_RotateAperture(f_.w, rect_, 90.0, 0), turned) << "equal apertures share one D-code";
    EXPECT_EQ(Cadx_RotateAperture(f_.w, 9999, 90.0, 0), 9999) << "an index outside the table passes";
}

// A bottom component's pad is mirrored about the axis its pins are (code 1 negates y, 2 negates
// x), its own turn with it, and then turned with the component: a rectangle at 30 degrees in the
// part lies at the turn less 30 on the bottom, not at the turn plus 30. An export turns the placed
// pad back and mirrors it again, and writes what the part held.
TEST_F(CadxPadstack, MirroredPadTakesItsOwnTurnMirroredAndExportsBackToThePart)
{
    // Code 2 turns an angle r into 180 - r and code 1 into -r, and the component's turn is added
    // afterwards. For 135 turned 30 with code 1 that is -135 + 30 = -105, which is 255 in [0,
    // 360). For 30 turned 90 with code 2 it is 150 + 90 = 240.
    struct Case {
        double own, angle;
        int mirror;
        double placed;
    } const cases[] = {
        {30, 0, 0, 30},  {30, 90, 0, 120}, {30, 0, 2, 150},   {30, 0, 1, 330},
        {30, 90, 2, 240}, {30, 90, 1, 60},  {0, 270, 2, 90}, {135, 30, 1, 255},
    };
    DcodeTable* table = Dcode_TableOf(f_.w);
    for (const Case& c : cases) {
        Aperture* ap = Ap_NewOfType(kApTypeRectangle);
        ap->SetSizeX(40000);
        ap->SetSizeY(20000);
        Ap_SetRotation(ap, c.own);
        const int32_t part = Dcode_FindOrAdd(table, ap, -1);
        Ap_Delete(ap);
        const int32_t placed = Cadx_RotateAperture(f_.w, part, c.angle, c.mirror);
        const Aperture* turned = Dcode_GetAperture(table, placed);
        ASSERT_NE(turned, nullptr);
        EXPECT_NEAR(Ap_GetRotation(turned), c.placed, 1e-9) << c.own << " turned " << c.angle << " mirror " << c.mirror;
        const CadxApertureUsage usage {placed, static_cast<int>(c.angle), c.mirror, 1};
        // Neither start value can come from a correct write, so a writer that is never called
        // fails the checks below.
        double written = -1;
        int angle = -1;
        EXPECT_EQ(Cadx_WriteUsageAperture(f_.w, turned, &usage,
                                          [&](const Aperture* a, int by) {
                                              EXPECT_GE(Ap_GetRotation(a), 0.0) << "written in [0, 360)";
                                              EXPECT_LT(Ap_GetRotation(a), 360.0);
                                              // The writer gets an aperture and the turn still to
                                              // be taken off it. Without a mirror the placed pad
                                              // comes as it is, 120 with 90 to take off, giving
                                              // 30. With a mirror the work is already done and the
                                              // turn is 0: 240 goes back by 90 to 150, and 180 -
                                              // 150 is 30.
                                              written = XfPoint_NormalizeAngle(Ap_GetRotation(a) - by);
                                              angle = by;
                                              return 0;
                                          }),
                  0);
        EXPECT_NEAR(written, c.own, 1e-9) << c.own << " turned " << c.angle << " mirror " << c.mirror;
        EXPECT_EQ(angle, c.mirror ? 0 : static_cast<int>(c.angle)) << "a mirrored pad goes out in its part's frame";
    }
}

// The mirrored pad an export writes has the shape of its three changes made one after another:
// the same turn, spoke angle and box, rebuilt for the last change, nothing left due.
TEST_F(CadxPadstack, MirroredPadWrittenIsRebuiltAsAfterEachChange)
{
    struct Case {
        int type;
        int32_t x, y;
        int rotation, mirror;
    } const cases[] = {
        {kApTypeThermal, 100000, 60000, 30, 1},  {kApTypeThermal, 100000, 60000, 90, 2},
        {kApTypeThermal, 100000, 99990, 45, 2},  {kApTypeThermal, 2000, 5000, 15, 1},
        {kApTypeRectangle, 40000, 20000, 30, 2}, {kApTypeRectangle, 40000, 20000, 270, 1},
    };
    for (const Case& c : cases) {
        Aperture* placed = Ap_NewOfType(c.type);
        placed->SetSizeX(c.x);
        placed->SetSizeY(c.y);
        Ap_SetRotation(placed, 75.0);
        Aperture* expected = Ap_Clone(placed);
        // The reference is made by the plain steps, and their order counts. For the rectangle
        // turned 30 with code 2, 75 - 30 is 45, mirrored to 135; mirrored first, 75 would become
        // 105 and end at 75.
        Ap_SetRotation(expected, Ap_GetRotation(expected) - c.rotation);
        Ap_MirrorAcross(expected, f_.w, c.mirror == 2);
        Ap_SetRotation(expected, XfPoint_NormalizeAngle(Ap_GetRotation(expected)));
        const Box want = expected->GetExtents();
        const CadxApertureUsage usage {0, c.rotation, c.mirror, 1};
        // The comparisons stand inside the writer and would pass silently if it were never called,
        // so the call itself is recorded.
        bool wrote = false;
        EXPECT_EQ(Cadx_WriteUsageAperture(f_.w, placed, &usage,
                                          [&](const Aperture* a, int) {
                                              wrote = true;
                                              // By the time the writer sees the aperture, no
                                              // rebuild may be held back or still due, or it would
                                              // read the shape from before the changes.
                                              EXPECT_EQ(a->rebuildHeld, 0);
                                              EXPECT_FALSE(a->rebuildDue);
                                              EXPECT_TRUE(Ap_IsEqualTo(a, expected));
                                              EXPECT_DOUBLE_EQ(Ap_GetRotation(a), Ap_GetRotation(expected));
                                              // The box is compared side by side because it shows
                                              // the shape as built, beyond the sizes and angle
                                              // that were set.
                                              const Box got = a->GetExtents();
                                              EXPECT_EQ(got.xmin, want.xmin);
                                              EXPECT_EQ(got.xmax, want.xmax);
                                              EXPECT_EQ(got.ymin, want.ymin);
                                              EXPECT_EQ(got.ymax, want.ymax);
                                              return 0;
                                          }),
                  0);
        EXPECT_TRUE(wrote) << c.type << " turned " << c.rotation << " mirror " << c.mirror;
        Ap_Delete(expected);
        Ap_Delete(placed);
    }
}

// A thermal that counts its rebuilds, and its clones with it.
class CountingThermal : public ApThermal {
public:
    // The counter belongs to the test and must outlive this object and its clones.
    explicit CountingThermal(int* rebuilds) : rebuilds_(rebuilds) {}
    void UpdateShape() override
    {
        ++*rebuilds_;
        ApThermal::UpdateShape();
    }
    // Without this override a clone would be a plain ApThermal and its rebuilds would go
    // uncounted. The copy takes the pointer along, so original and clones add to one counter.
    Aperture* Clone() const override { return Ap_Make<CountingThermal>(*this); }
    // The size has to take in the added pointer, which ApThermal's own size leaves out.
    int ObjectSize() const override { return static_cast<int>(sizeof(CountingThermal)); }

private:
    int* rebuilds_;
};

// The three changes of a mirrored pad cost one rebuild of its shape, not one each.
TEST_F(CadxPadstack, MirroredPadIsRebuiltOnceForItsChanges)
{
    int rebuilds = 0;
    Aperture* placed = Ap_Make<CountingThermal>(&rebuilds);
    placed->SetSizeX(100000);
    placed->SetSizeY(60000);
    Ap_SetRotation(placed, 75.0);
    const CadxApertureUsage usage {0, 30, 2, 1};
    // Setting up the pad may have rebuilt it already, so the count starts again just before the
    // call.
    rebuilds = 0;
    int during = -1;
    EXPECT_EQ(Cadx_WriteUsageAperture(f_.w, placed, &usage,
                                      [&](const Aperture*, int) {
                                          // The count is read inside the writer, which gives the
                                          // rebuilds made up to the moment the pad is written.
                                          during = rebuilds;
                                          return 0;
                                      }),
              0);
    EXPECT_EQ(during, 1);
    Ap_Delete(placed);
}

TEST_F(CadxPadstack, FullTableKeepsThePinsPadstackAndWarnsOnce)
{
    Padstack* rect = padstack(20, rect_, -1);
    PlacedComp* c = f_.u2;
    PinList* pins = Comp_GetPins(c);
    ASSERT_NE(pins->first, nullptr);
    ASSERT_NE(pins->first->next, nullptr);
    // All pins of the component share one padstack with a rectangular pad, so a turn of 90 needs a
    // record that the table does not have.
    for (Pin* pin = pins->first; pin; pin = pin->next) {
        pin->kind = kPinPadstack;
        pin->padstack = rect;
        pin->aperture = -1;
    }
    PadstackList* table = Pstk_Table(f_.w);
    // Marking each free record as used leaves no slot for a turned copy.
    while (Padstack* free = Pstk_FindFreeSlot(table))
        Pstk_SetUsed(free, 1);
    int warned = 0;
    // Both calls get the same flag: the first sets it when it warns, and the second fails in the
    // same way but stays quiet.
    Cadx_RotatePinPads(f_.w, c, 90.0, 0, &warned);
    Cadx_RotatePinPads(f_.w, c, 180.0, 0, &warned);
    for (Pin* pin = pins->first; pin; pin = pin->next)
        EXPECT_EQ(pin->padstack, rect) << "never a null padstack";
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    // An equal record is looked for before a free one is needed, so a full table still answers for
    // a padstack it holds.
    EXPECT_EQ(Cadx_FindOrAddPadstack(f_.w, padstack(0, -1, -1), "X"), Pstk_GetByIndex(table, 0))
        << "an equal record is still found";
}

TEST_F(CadxPadstack, FindOrAddCopiesIntoAFreeRecordWithTheCutName)
{
    // The working record lives outside the table. It needs Pstk_InitEmpty before pads are set and
    // Pstk_Free at the end, whatever the table took from it.
    Padstack work {};
    Pstk_InitEmpty(&work);
    Pstk_SetPad(&work, f_.top, rect_);
    Pstk_SetPad(&work, f_.inner, round_);
    Padstack* added = Cadx_FindOrAddPadstack(f_.w, &work, "A_VERY_LONG_PADSTACK_NAME");
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(Pstk_GetName(added), "A_VERY_LONG_PAD");
    EXPECT_TRUE(Pstk_IsUsed(added));
    // The name takes no part in the comparison: the same pads under another name find the first
    // record, which keeps its own name.
    EXPECT_EQ(Cadx_FindOrAddPadstack(f_.w, &work, "OTHER"), added);
    // The record may be shared, so a different inner pad goes into a copy and the original keeps
    // its round one. Asked again for a pad it already has, the copy is returned itself.
    Padstack* inner = Cadx_PadstackWithLayerPad(f_.w, added, f_.inner, rect_);
    ASSERT_NE(inner, added);
    EXPECT_EQ(Pstk_PadAperture(inner, f_.inner), rect_);
    EXPECT_STREQ(Pstk_GetName(inner), "A_VERY_LONG_PAD") << "the copy keeps the name";
    EXPECT_EQ(Cadx_PadstackWithLayerPad(f_.w, inner, f_.inner, rect_), inner);
    Pstk_Free(&work);
}

TEST_F(CadxPadstack, DrillToolTableIsMadeOnlyForARealSize)
{
    Padstack* p = padstack(20, round_, round_);
    SList* tables = NcTool_GetTableList(f_.w);
    // The highest number is read before the call, because the new table is to take the next one.
    const int32_t before = NcTool_MaxTableNumber(tables);
    // A drill size of 0 means no hole: no tool table is made for it, and the padstack keeps tool
    // 0.
    Cadx_SetPadstackDrillTool(f_.w, 0, p);
    EXPECT_EQ(NcTool_FindTableByName(tables, "Pad Stack Drill Tools"), nullptr);
    EXPECT_EQ(p->tool1, 0);
    Cadx_SetPadstackDrillTool(f_.w, 15000, p);
    NcToolTable* drills = NcTool_FindTableByName(tables, "Pad Stack Drill Tools");
    ASSERT_NE(drills, nullptr);
    EXPECT_EQ(drills->number, before + 1);
    EXPECT_NE(p->tool1, 0);
    // The padstack holds a tool number, not a size, so reading 15000 back goes through the new
    // table.
    EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, p), 15000);
    // The second padstack has other pads but the same drill size, so it must get the same tool.
    Padstack* q = padstack(21, rect_, -1);
    Cadx_SetPadstackDrillTool(f_.w, 15000, q);
    EXPECT_EQ(q->tool1, p->tool1) << "one tool per size";
}

TEST_F(CadxPadstack, OneSidedSurfacePadsBecomeSingleAperturePins)
{
    // In the rows, 0 says that the side has a pad and -1 that it has none; these are not D-codes.
    // The loop puts the rectangle on top and the round one on the bottom, so that swapped results
    // would show.
    struct Row {
        const char* fault;
        int32_t top;
        int32_t bottom;
        int32_t tool;
        int surface;
    } rows[] = {
        {"top only", 0, -1, 0, 1},
        {"bottom only", -1, 0, 0, 1},
        {"top and bottom", 0, 0, 0, 0},
        {"drilled", 0, -1, 3, 0},
    };
    int index = 30;
    for (const Row& r : rows) {
        Padstack* p = padstack(index++, r.top == 0 ? rect_ : -1, r.bottom == 0 ? round_ : -1);
        p->tool1 = r.tool;
        // The start value 7 is not -1, so a side without a pad passes only if the call really
        // writes -1.
        int32_t top = 7;
        int32_t bottom = 7;
        EXPECT_EQ(Cadx_SurfacePadOfPadstack(p, &top, &bottom), r.surface) << r.fault;
        // The two results are checked only for a surface pad, and nothing is promised about them
        // otherwise.
        if (r.surface) {
            EXPECT_EQ(top, r.top == 0 ? rect_ : -1) << r.fault;
            EXPECT_EQ(bottom, r.bottom == 0 ? round_ : -1) << r.fault;
        }
    }
    Padstack* inner = padstack(40, rect_, -1);
    Pstk_SetPad(inner, f_.inner, round_);
    // Both result pointers may be null when just the answer is wanted.
    EXPECT_EQ(Cadx_SurfacePadOfPadstack(inner, nullptr, nullptr), 0) << "a pad on inner copper";
    int32_t top = 0;
    int32_t bottom = 0;
    // No padstack at all counts as a surface pad with nothing on either side.
    EXPECT_EQ(Cadx_SurfacePadOfPadstack(nullptr, &top, &bottom), 1);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(bottom, -1);
}

TEST_F(CadxPadstack, ComponentSurfacePinKeepsItsMaskPadAsAFlash)
{
    // The pad on the silk layer does not stop the padstack from being a surface one, but a
    // single-aperture pin has no place for it.
    Padstack* bottomOnly = padstack(30, -1, round_);
    Pstk_SetPad(bottomOnly, f_.silk, rect_);
    PlacedComp* c = f_.u2;
    Pin* pin = Comp_GetPins(c)->first;
    pin->kind = kPinPadstack;
    pin->padstack = bottomOnly;
    pin->aperture = -1;
    // The pin's own coordinates are relative to its component, while a free flash needs its place
    // in the design, so the point is converted for the comparison.
    GeomPoint at {pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    CompList one {c, c};
    PlacedComp* after = c->next;
    // The call walks a component list, so the chain is cut to keep it to this one. The link is put
    // back right after, before anything else uses the design's list.
    c->next = nullptr;
    SList* nodes = Node_EditorList(f_.w, nullptr);
    const int before = nodes->count;
    Cadx_ComponentPadstackPinsToApertures(f_.w, &one);
    c->next = after;
    EXPECT_EQ(pin->kind, kPinSinglePad);
    EXPECT_EQ(pin->aperture, round_);
    // Side 1 is the bottom, the side where the padstack had its copper pad.
    EXPECT_EQ(pin->side, 1);
    EXPECT_EQ(pin->padstack, nullptr);
    EXPECT_EQ(nodes->count, before + 1);
    int flashes = 0;
    // Layer, aperture and place must all match, so another node added in its stead would leave the
    // count at 0.
    for (const NetNode* n = Node_First(nodes); n; n = Node_Next(n))
        flashes += n->layer == f_.silk && n->aperture == rect_ && n->x == at.x && n->y == at.y;
    EXPECT_EQ(flashes, 1) << "the silk pad stays as a free flash at the pin";
}

TEST_F(CadxPadstack, LayerSetsAreFoundOrAddedByTheirMembers)
{
    // Builds a set whose members take positions 1, 2 and so on in the order given.
    auto spanOf = [&](std::initializer_list<Layer*> layers) {
        LayerSet* s = LSet_New();
        s->type = kLSetBlindBuried;
        int position = 1;
        for (Layer* l : layers)
            LSet_SetMember(s, position++, l);
        return s;
    };
    LayerSetHead* sets = &Dsn_Of(f_.w)->layerSets;
    // The free number is read first, since the added set is expected to take it.
    const int32_t expected = LSet_FirstFreeNumber(sets);
    LayerSet* added = Cadx_FindOrAddLayerSet(f_.w, spanOf({f_.top, f_.inner}));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->number, expected);
    EXPECT_EQ(added->type, kLSetBlindBuried);
    EXPECT_EQ(Cadx_FindOrAddLayerSet(f_.w, spanOf({f_.top, f_.inner})), added) << "equal members";
    // The same two layers the other way round are another set, so members are compared position by
    // position.
    EXPECT_NE(Cadx_FindOrAddLayerSet(f_.w, spanOf({f_.inner, f_.top})), added) << "the order counts";
}

} // namespace
