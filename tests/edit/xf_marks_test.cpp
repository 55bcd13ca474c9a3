// The transforms of markers, test points, drill-sequence marks and drill hits over a selection:
// what each code does to them, and that undo and redo give back their places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apertures/ap_module.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/marker_point.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/sel_item.h"
#include "model/test_point.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/design_fixture.h"
#include "support/undo_round_trip.h"

namespace {

// Kinds of selection items. The kind decides what the item's pointers mean: a marker item holds
// the marker first, a test point item holds the point and its net, and the two drill kinds hold
// the address of a list head and then the record.
constexpr int32_t kMarkerKind = 36, kTestPointKind = 37, kDrillSeqKind = 51, kDrillKind = 52;

class XfMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The apertures module gives the workspace its D-code table; the NC data frees a symbol's
        // drill records.
        Ap_RegisterModule();
        NcData_AddModelServices();
        Fixture_Build(&f);
        // The round trips below undo and redo D-code, drill and edit changes, so all three sets of
        // undo kinds are registered before a test makes its first edit.
        Dcode_RegisterUndoKinds();
        NcData_RegisterUndoKinds();
        Edit_RegisterUndoKinds();
        symbol = Dsn_Of(f.w)->editSymbol;
        ASSERT_NE(symbol, nullptr);
        sel = SelList_NewList();
        // The responder keeps boxes from one test to the next. Clearing it here lets a test count
        // only its own.
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        // The selection items point at records of the design and at markers, so the list goes
        // before either of them.
        SelList_FreeList(sel);
        for (WsMarkerList& list : f.w->markers)
            Mark_FreeList(&list);
        Fixture_Destroy(&f);
    }

    // Runs one transform code over the whole selection with drawing switched off. The code selects
    // the action and the transform carries the numbers for it, so a caller must pass a pair that
    // belongs together.
    void edit(int code, XfTransform t) { Xf_EditList(f.w, sel, t, kXfDrawNone, code); }

    NcDrillSequence* addSequence()
    {
        // The dump prints words 0 and 13, here 1 and 3, so an untouched sequence ends in "w1/3".
        const int32_t words[15] = {1, 0, 1, 0, 0, 1, 2, 0, 1, 0, 0, 1, 2, 3, 0};
        NcDrillSequence* d = DrillSeq_New(f.w, symbol, 100, 200, 300, 200, words);
        // The item names the list by the address of its head in the symbol, not by the symbol
        // itself. The edit compares that address to decide whether the record belongs to the
        // edited symbol.
        SelList_Append(sel, SelList_NewItem(kDrillSeqKind, &symbol->drillSeqFirst, d, nullptr, nullptr));
        return d;
    }

    NcSymbolDrill* addDrill()
    {
        // Word 1, here 5000, is the one the dump prints. It shows that a transform changes the
        // place of a hit and leaves its data alone.
        const int32_t words[8] = {3, 5000, 1, 0, 0, 1, 2, 0};
        NcSymbolDrill* d = DrillSym_New(f.w, symbol, -400, 50, words);
        SelList_Append(sel, SelList_NewItem(kDrillKind, &symbol->drillFirst, d, nullptr, nullptr));
        return d;
    }

    // Walks the symbol's lists instead of the pointers the test holds, so a copy shows up as a
    // further record and a deleted one drops out. Sequences come first, then hits, each in list
    // order, which the expected texts rely on.
    std::string marks() const
    {
        std::string out;
        for (auto* d = static_cast<NcDrillSequence*>(symbol->drillSeqFirst); d; d = d->next)
            out += "S " + std::to_string(d->x1) + "," + std::to_string(d->y1) + "-" + std::to_string(d->x2) + "," +
                   std::to_string(d->y2) + " w" + std::to_string(d->words[0]) + "/" + std::to_string(d->words[13]) + ";";
        for (auto* d = static_cast<NcSymbolDrill*>(symbol->drillFirst); d; d = d->next)
            out += "D " + std::to_string(d->x) + "," + std::to_string(d->y) + " w" + std::to_string(d->words[1]) + ";";
        return out;
    }

    FixtureDesign f;
    SymbolDef* symbol = nullptr;
    SelList* sel = nullptr;
};

// Each row: the code and transform, and where the sequence (100,200)-(300,200) and the hit at
// (-400,50) end up.
struct MarkCase {
    const char* name;
    int code;
    // Field order: offset x and y, centre x and y, angle in degrees, mirror code. Mirror code 1
    // reflects y about the centre's y, and 2 reflects x about the centre's x.
    XfTransform t;
    const char* after;
};

// The quarter turn about (100,0) takes (100,200), which is (0,200) from the centre, to (-200,0)
// from it, so to (-100,0). The hit at (-400,50) is (-500,50) from the centre, turns to (-50,-500)
// and lands at (50,-500). Mirror 1 about y=100 gives y' = 200 - y, so 200 becomes 0 and 50 becomes
// 150.
const MarkCase kMarkCases[] = {
    {"move", kXfMove, {10, -20, 0, 0, 0.0, 0}, "S 110,180-310,180 w1/3;D -390,30 w5000;"},
    {"rotate 90 about (100,0)", kXfRotate, {0, 0, 100, 0, 90.0, 0}, "S -100,0--100,200 w1/3;D 50,-500 w5000;"},
    {"mirror 1 about y=100", kXfMirror1, {0, 0, 0, 100, 0.0, 1}, "S 100,0-300,0 w1/3;D -400,150 w5000;"},
    {"mirror 2 about x=0", kXfMirror2, {0, 0, 0, 0, 0.0, 2}, "S -100,200--300,200 w1/3;D 400,50 w5000;"},
    {"copy", kXfCopy, {0, 1000, 0, 0, 0.0, 0},
     "S 100,200-300,200 w1/3;S 100,1200-300,1200 w1/3;D -400,50 w5000;D -400,1050 w5000;"},
    {"delete", kXfDelete, {0, 0, 0, 0, 0.0, 0}, ""},
};

class XfMarkCodes : public XfMarksTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(XfMarkCodes, DrillMarksTransformAndUndoTheirPlaces)
{
    const MarkCase& c = GetParam();
    addSequence();
    addDrill();
    // Filled inside the edit callback, because the round trip ends with the edit undone and a dump
    // taken afterwards would show the starting places.
    std::string after;
    Undo_ExpectRoundTrip(f.w, [&] { return marks(); }, [&] {
        edit(c.code, c.t);
        after = marks();
    });
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Codes, XfMarkCodes, ::testing::ValuesIn(kMarkCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "rotate 90 about (100,0)" becomes
                             // "rotate_90_about__100_0_". The cast matters because isalnum is
                             // undefined for a negative char.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(XfMarksTest, MarksOfAnotherSymbolAreLeftAlone)
{
    const int32_t words[8] = {};
    // The record is made for the edited symbol just as in addDrill. The list address in its
    // selection item is what must keep the move away from it.
    NcSymbolDrill* d = DrillSym_New(f.w, symbol, 7, 8, words);
    void* otherList = &d->next; // not the edited symbol's list head
    SelList_Append(sel, SelList_NewItem(kDrillKind, otherList, d, nullptr, nullptr));
    edit(kXfMove, {5, 5, 0, 0, 0.0, 0});
    EXPECT_EQ(d->x, 7);
    EXPECT_EQ(d->y, 8);
}

// Gives kind and place of each marker in list order, so one comparison covers the selected marker
// and its neighbours.
std::string markerDump(const WsMarkerList& list)
{
    std::string out;
    for (const MarkerPoint* m = Mark_First(list); m; m = m->next)
        out += std::to_string(m->kind) + "@" + std::to_string(m->x) + "," + std::to_string(m->y) + ";";
    return out;
}

TEST_F(XfMarksTest, MarkerMovesByTheOffsetAndDeletesWithUndo)
{
    WsMarkerList* list = &f.w->markers[kEditorCam];
    MarkerPoint* m = Mark_Add(list, 1, 1, 1, 1000, 2000);
    // This marker is never selected. Its unchanged "1@5,5" in the dumps shows that the edit keeps
    // to the selection.
    Mark_Add(list, 1, 1, 2, 5, 5);
    SelList_Append(sel, SelList_NewItem(kMarkerKind, m, nullptr, nullptr, nullptr));
    std::string after;
    Undo_ExpectRoundTrip(f.w, [&] { return markerDump(*list); }, [&] {
        edit(kXfMove, {300, -400, 0, 0, 0.0, 0});
        after = markerDump(*list);
    });
    EXPECT_EQ(after, "1@1300,1600;1@5,5;");
    // Turns and mirrors leave a marker where it is.
    edit(kXfRotate, {0, 0, 0, 0, 90.0, 0});
    // The marker is back at 1000,2000 because the round trip above undid the move, so this
    // compares against the starting place and not against 1300,1600.
    EXPECT_EQ(markerDump(*list), "1@1000,2000;1@5,5;");
    Undo_ExpectRoundTrip(f.w, [&] { return markerDump(*list); }, [&] { edit(kXfDelete, {}); });
}

// A mill origin marker (kind 2) asks before the machine's mill start and end points on it follow.
struct OriginCase {
    const char* name;
    // Whether the mill start (park[0][2]) and the mill end (park[0][3]) are put exactly on the
    // marker at (500,600).
    bool startOn, endOn;
    int answer;
    bool moved;
    int text; // the question's catalogue text (module 149); 0 for none
};

TEST_F(XfMarksTest, OriginMarkerTakesTheMachinePointsOnItWhenTheUserAgrees)
{
    const OriginCase cases[] = {
        {"start on, yes", true, false, kIdYes, true, 27},
        {"end on, yes", false, true, kIdYes, true, 28},
        {"both on, no", true, true, kIdNo, false, 29},
        {"none on", false, false, kIdYes, false, 0},
    };
    DesignData* d = Dsn_Of(f.w);
    for (const OriginCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The selection still holds the previous case's marker, so it is emptied before the marker
        // list is freed.
        SelList_Clear(sel);
        WsMarkerList* list = &f.w->markers[kEditorCam];
        Mark_FreeList(list);
        MarkerPoint* m = Mark_Add(list, 2, 0, 0, 500, 600);
        SelList_Append(sel, SelList_NewItem(kMarkerKind, m, nullptr, nullptr, nullptr));
        // A point off the marker must stay put even when the user agrees.
        const GeomPoint elsewhere{-7, -7};
        d->park[0][2] = c.startOn ? GeomPoint{500, 600} : elsewhere;
        d->park[0][3] = c.endOn ? GeomPoint{500, 600} : elsewhere;
        d->park[0][0] = d->park[0][1] = GeomPoint{500, 600}; // the drill points stay
        UiResponder_Clear();
        UiResponder_AnswerBox("*", c.answer);
        edit(kXfMove, {100, 0, 0, 0, 0.0, 0});
        const std::vector<std::string> boxes = UiResponder_Boxes();
        // One question at most, even with both points on the marker: the text changes (27 start,
        // 28 end, 29 both), not the number of boxes. With neither point on it the move goes
        // through without asking.
        ASSERT_EQ(boxes.size(), c.text ? 1u : 0u);
        if (c.text) {
            // A recorded box reads "[title] text". The title is text 33 of the same catalogue
            // module.
            EXPECT_EQ(boxes[0], std::string("[") + Msg_GetText(149, 33) + "] " + Msg_GetText(149, c.text));
        }
        auto at = [](GeomPoint p, int32_t x) { return p.x == x && p.y == 600; };
        // A point counts as moved only at (600,600), that is 500 + 100 with y unchanged. For a
        // point that started elsewhere both sides are false.
        EXPECT_EQ(at(d->park[0][2], 600), c.moved && c.startOn);
        EXPECT_EQ(at(d->park[0][3], 600), c.moved && c.endOn);
        EXPECT_TRUE(at(d->park[0][0], 500) && at(d->park[0][1], 500));
        // The answer concerns the machine points only. The marker itself moves in every case, also
        // after a "no".
        EXPECT_EQ(m->x, 600);
    }
}

TEST_F(XfMarksTest, TestPointMovesOnlyWithinItsPad)
{
    TestPoint* t = Tp_First(f.gnd->testPoints);
    ASSERT_NE(t, nullptr);
    // A round pad of 1,000 units at D-code index 60.
    Aperture* ap = Ap_NewOfType(kApTypeRound);
    ASSERT_TRUE(ap->SetSizeX(1000));
    // Push and pop bracket the table change, so the edits below run under the tag that was current
    // before it.
    Undo_PushTag(f.w, 0);
    ASSERT_EQ(Dcode_PutAt(Dcode_TableOf(f.w), 60, &ap), 1);
    Undo_PopTag(f.w);
    t->aperture = 60;
    const Box pad = ApBase_GetExtents(Dcode_GetAperture(Dcode_TableOf(f.w), t->aperture));
    ASSERT_GT(pad.xmax, 1);
    // The pad centre is put under the test point, so an offset of pad.xmax lands exactly on the
    // edge and one more unit falls outside.
    t->objX = t->x;
    t->objY = t->y;
    const int32_t x = t->x, y = t->y;
    SelList_Append(sel, SelList_NewItem(kTestPointKind, t, f.gnd, nullptr, nullptr));
    auto place = [&] { return std::to_string(t->x) + "," + std::to_string(t->y); };
    // To the pad's right edge: inside (edges belong to the box).
    Undo_ExpectRoundTrip(f.w, place, [&] { edit(kXfMove, {pad.xmax, 0, 0, 0, 0.0, 0}); });
    EXPECT_EQ(t->x, x); // the round trip ends undone
    // One unit further: refused with a warning.
    UiResponder_Clear();
    edit(kXfMove, {pad.xmax + 1, 0, 0, 0, 0.0, 0});
    EXPECT_EQ(place(), std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(UiResponder_Boxes().size(), 1u);
    // The delete is followed by the list's count and not by the point's place, since the point
    // leaves the list while it is deleted. After the round trip the count must be the old one.
    const int before = static_cast<int>(f.gnd->testPoints->count);
    Undo_ExpectRoundTrip(f.w, [&] { return std::to_string(f.gnd->testPoints->count); }, [&] { edit(kXfDelete, {}); });
    EXPECT_EQ(static_cast<int>(f.gnd->testPoints->count), before);
}

} // namespace
