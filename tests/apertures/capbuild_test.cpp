// Draw To Custom: usable and generated names, the definition a selection builds (golden dumps of
// its items and of the D-code table), the dialogs through the responder, and the assignment that
// never replaces a D-code in use without a Yes.
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/aplist_ui_test_env.h"
#include "apertures/capbuild.h"
#include "apertures/dcode_ops.h"
#include "core/app_workspace.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_template.h"
#include "dispatch/cmd_command.h"
#include "model/sel_item.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/item_extents.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Turns selected drawing objects into a custom aperture definition and gives it a D-code, checking
// each stage. A typical test draws items in mils, selects them and calls CapBuild_Build, which
// copies them centred on the origin into the design's library and empties the selection; dumpItems
// then gives the copy as text to compare. Other tests cover the naming rules, the assignment with
// its question, and the two dialogs. Boxes and dialogs are answered by a responder, which has to
// be given its answers before the call that opens them. kMil is the number of internal units in a
// mil.
constexpr int32_t kMil = 12700;
// Writes each vertex as " x,y" in whole mils. The division drops any part of a mil, so the text
// cannot tell 50 mils from 50.9.
std::string points(const SList* vertices)
{
    std::string s;
    for (const Vertex* v = Vtx_First(vertices); v; v = Vtx_Next(v)) {
        const GeomPoint p = Vtx_GetPoint(v);
        s += " " + std::to_string(p.x / kMil) + "," + std::to_string(p.y / kMil);
    }
    return s;
}

// One line per item in list order, coordinates in mils: kind, fill, geometry.
std::string dumpItems(const SList* items)
{
    std::string s;
    for (const Item* i = Item_First(items); i; i = i->next) {
        // The mask keeps the kind number alone, so other bits in the field reach neither the
        // comparisons nor the dump.
        const int kind = i->kind & kItemKindMask;
        s += std::to_string(kind) + " f" + std::to_string(i->fill);
        // In the expected texts 1 is a line, 8 an arc and 32 a polygon. Width is printed for lines
        // and arcs but not for circles or polygons. The voids of a polygon are not followed, so a
        // void shows up just when it is an item of the dumped list itself.
        if (kind == kItemLine)
            s += " w" + std::to_string(i->width / kMil) + points(i->line.vertices);
        else if (kind == kItemPolygon)
            s += points(i->poly.outline);
        else if (kind == kItemCircle)
            s += " c" + std::to_string(i->circle.cx / kMil) + "," + std::to_string(i->circle.cy / kMil) + " r" +
                 std::to_string(i->circle.radius / kMil);
        else if (kind == kItemArc)
            s += " w" + std::to_string(i->width / kMil) + " c" + std::to_string(i->arc.cx / kMil) + "," +
                 std::to_string(i->arc.cy / kMil) + " r" + std::to_string(i->arc.radius / kMil);
        s += "\n";
    }
    return s;
}

class CapBuildTest : public ApListUiTest {
protected:
    // The base set-up comes first because it provides the workspace. CapBuild_Build takes no
    // selection argument, so the selection is hooked into the view for it to find, and the editor
    // mode is set because a build outside the CAM editor does nothing.
    void SetUp() override
    {
        ApListUiTest::SetUp();
        lib = Obj_DesignCapDefs(f.w, 0);
        items = Node_NewList();
        selection = SelList_NewList();
        f.w->view->selections[0] = selection;
        f.w->editorMode = kEditorCam;
    }
    // The view lets go of the selection before it is freed, so that it is not left with a dangling
    // pointer, and the selection goes before the items its entries refer to. The base comes last,
    // since deleting the items still needs the workspace. lib is the design's own list and is not
    // freed here.
    void TearDown() override
    {
        f.w->view->selections[0] = nullptr;
        SelList_FreeList(selection);
        Item_DeleteList(f.w, items, 0);
        ApListUiTest::TearDown();
    }
    void select(Item* item) { SelList_Append(selection, SelList_NewItem(1, nullptr, item, nullptr, nullptr)); }
    // The points are in mils but the width is in internal units, so callers write 10 * kMil. With
    // an aperture index and a width of -1, the aperture sets the width, as in the test of swept
    // lines. The new item joins items, which TearDown deletes.
    Item* line(int32_t aperture, int32_t width, std::vector<GeomPoint> at)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : at)
            Vtx_Append(v, p.x * kMil, p.y * kMil, 0);
        DrawAttr attr{f.w->drawAttr->layer, aperture, 1, width};
        return Item_CreateLine(f.w, items, v, &attr, nullptr, 0);
    }
    // Position and side are in mils. The first corner is repeated at the end to close the outline,
    // so a dump of the square shows five points.
    Item* square(int32_t x, int32_t y, int32_t side)
    {
        SList* v = Node_NewList();
        for (GeomPoint p : {GeomPoint{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}})
            Vtx_Append(v, p.x * kMil, p.y * kMil, 0);
        DrawAttr attr{f.w->drawAttr->layer, 0, 1, 0};
        return Item_CreatePolygon(f.w, items, v, &attr, 0, kPolyPlain, nullptr, 0);
    }
    // "(none)" tells a missing definition from one that exists but holds no items, which would
    // give an empty string.
    std::string definition(const char* name) const
    {
        const CapDef* d = Obj_FindCapDef(lib, name);
        return d ? dumpItems(d->items) : "(none)";
    }
    CapDefList* lib = nullptr;
    SList* items = nullptr;
    SelList* selection = nullptr;
};

struct NameCase {
    const char* name;
    bool usable;
};

class CapBuildNameTest : public CapBuildTest, public testing::WithParamInterface<NameCase> {};

TEST_P(CapBuildNameTest, Usable)
{
    // The case "padx" needs this entry to collide with. PADX2 shows that sharing the start of a
    // taken name does no harm.
    Obj_AddCapDef(lib, "PADX");
    EXPECT_EQ(CapBuild_NameUsable(f.w, GetParam().name), GetParam().usable) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Names, CapBuildNameTest, testing::Values(
    NameCase{"", false},
    NameCase{"ab c", false},                             // a blank
    NameCase{"ab\tc", false},
    NameCase{"ab\nc", false},                            // a line end, stored as a blank is
    NameCase{"ab\rc", false},
    NameCase{"padx", false},                             // taken, in another case
    NameCase{"PADX2", true},
    NameCase{"abcdefghijklmnopqrstuvwxyz01234", true},   // 31 characters
    NameCase{"abcdefghijklmnopqrstuvwxyz012345", false})); // 32

TEST_F(CapBuildTest, TheGeneratorSkipsTakenNamesInAnyCase)
{
    char name[kCapNameBuffer];
    ASSERT_TRUE(CapBuild_FreshName(f.w, name));
    EXPECT_STREQ(name, "acap0000");
    Obj_AddCapDef(lib, "ACAP0000");
    Obj_AddCapDef(lib, "acap0002");
    // With 0000 and 0002 taken the answer is 0001, the lowest free number rather than the one
    // after the highest. Once 0001 is taken as well, the next answer has to step over 0002 to
    // 0003.
    ASSERT_TRUE(CapBuild_FreshName(f.w, name));
    EXPECT_STREQ(name, "acap0001");
    Obj_AddCapDef(lib, "acap0001");
    ASSERT_TRUE(CapBuild_FreshName(f.w, name));
    EXPECT_STREQ(name, "acap0003");
}

// With every generated name taken the generator used to answer acap9999, which is in use.
TEST_F(CapBuildTest, TheGeneratorNeverAnswersATakenName)
{
    char name[kCapNameBuffer];
    // Takes all the numbers from 0000 to 9999 that four digits can give, so the generator has
    // nothing left to offer. It must then return false and leave the buffer an empty string.
    for (int n = 0; n < 10000; ++n) {
        std::snprintf(name, sizeof name, "acap%04d", n);
        Obj_AddCapDef(lib, name);
    }
    EXPECT_FALSE(CapBuild_FreshName(f.w, name));
    EXPECT_STREQ(name, "");
    Item* l = line(0, 10 * kMil, {{0, 0}, {100, 0}});
    select(l);
    // A taken name is normally swapped for a generated one, but none is left here, so the build
    // gives up. The existing acap0005 must gain no items, and the selection is emptied even though
    // nothing was built.
    EXPECT_EQ(CapBuild_Build(f.w, 0, "acap0005"), 0) << "no definition under a taken name";
    EXPECT_EQ(Obj_FindCapDef(lib, "acap0005")->items->count, 0);
    EXPECT_TRUE(SelList_IsEmpty(selection));
}

TEST_F(CapBuildTest, SquareApertureLinesBecomeSweptPolygons)
{
    const int32_t sq = ApBase_DcodeNumberToIndex(11);
    // D11 is a square of 10 mils. The lines below name it by its index and carry no width of their
    // own.
    Dcode_DefineAt(table, sq, 2, 10 * kMil, 10 * kMil, 0.0, nullptr, lib);
    select(line(sq, -1, {{1000, 1000}, {1100, 1000}}));
    select(line(sq, -1, {{1000, 1100}, {1000, 1200}}));
    ASSERT_EQ(CapBuild_Build(f.w, 0, "SWEPT"), 1);
    const std::string dump = definition("SWEPT");
    EXPECT_EQ(dump.find("1 f"), std::string::npos) << "no line is left:\n" << dump;
    // The lines cover x 995 to 1105 and y 995 to 1205 once the 10 mil square is counted, so the
    // centre is 1050,1100. The first line, swept from 995,995 to 1105,1005, becomes -55,-105 to
    // 55,-95; the second, from 995,1095 to 1005,1205, becomes -55,-5 to -45,105.
    EXPECT_EQ(dump, "32 f1 -55,-95 55,-95 55,-105 -55,-105 -55,-95\n"
                    "32 f1 -55,-5 -55,105 -45,105 -45,-5 -55,-5\n");
    EXPECT_TRUE(SelList_IsEmpty(selection)) << "the build empties the selection";
}

// The line is selected first, yet it must come after the polygon with the void, or the void
// would erase it.
TEST_F(CapBuildTest, PolygonsWithVoidsGoFirst)
{
    select(line(0, 10 * kMil, {{-100, 50}, {300, 50}}));
    Item* poly = square(0, 0, 200);
    SList* hole = Node_NewList();
    for (GeomPoint p : {GeomPoint{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}})
        Vtx_Append(hole, p.x * kMil, p.y * kMil, 0);
    DrawAttr attr{f.w->drawAttr->layer, 0, 3, 0};
    // The void is drawn with fill 3 and hangs below its polygon here. In the definition it becomes
    // an item of its own, directly after the polygon.
    ASSERT_NE(Item_AddPolygon(poly->poly.voids, hole, &attr, 0, kPolyPlain), nullptr);
    select(poly);
    ASSERT_EQ(CapBuild_Build(f.w, 0, "VOIDED"), 1);
    // With its width the line reaches from x -105 to 305 and the square spans y 0 to 200, so the
    // centre is 100,100. The square moves to -100 to 100, the void to -50 to 50, and the line from
    // y 50 to y -50.
    EXPECT_EQ(definition("VOIDED"), "32 f1 -100,-100 100,-100 100,100 -100,100 -100,-100\n"
                                    "32 f3 -50,-50 50,-50 50,50 -50,50 -50,-50\n"
                                    "1 f129 w10 -200,-50 200,-50\n");
}

TEST_F(CapBuildTest, AFlashCopiesTheApertureOutlineAboutTheOrigin)
{
    const int32_t d10 = ApBase_DcodeNumberToIndex(10);
    Dcode_DefineAt(table, d10, 1, 50 * kMil, 0, 0.0, nullptr, lib);
    NetNode node{};
    node.x = 1000 * kMil;
    node.y = 1000 * kMil;
    node.aperture = d10;
    // A flash is selected as a net node, with entry type 6 and no item, whereas select() uses type
    // 1 with an item. The aperture is drawn at 1000,1000, far from the origin, so a copy that kept
    // the flash's position would be noticed.
    SelList_Append(selection, SelList_NewItem(6, &node, nullptr, nullptr, nullptr));
    ASSERT_EQ(CapBuild_Build(f.w, 0, "FLASH"), 1);
    const CapDef* def = Obj_FindCapDef(lib, "FLASH");
    ASSERT_GT(def->items->count, 0) << "the outline of D10";
    // Comparing extents instead of a dump keeps the test independent of which items draw the
    // outline. A round of 50 mils about the origin must reach 25 mils each way.
    Box box{};
    Item_ListExtents(&box, f.w, 1, def->items);
    EXPECT_EQ(box.xmin, -25 * kMil);
    EXPECT_EQ(box.xmax, 25 * kMil);
    EXPECT_EQ(box.ymin, -25 * kMil);
    EXPECT_EQ(box.ymax, 25 * kMil);
}

TEST_F(CapBuildTest, CirclesBecomeFullArcsAboutTheCentre)
{
    DrawAttr attr{f.w->drawAttr->layer, 0, 1, 4 * kMil};
    select(Item_CreateCircle(f.w, items, 500 * kMil, 500 * kMil, 25 * kMil, &attr, nullptr, 0));
    ASSERT_EQ(CapBuild_Build(f.w, 0, "RING"), 1);
    // The circle at 500,500 comes back as an arc at 0,0 with the same radius of 25 and width of 4,
    // because the centre of its extents is its own centre.
    EXPECT_EQ(definition("RING"), "8 f128 w4 c0,0 r25\n");
}

TEST_F(CapBuildTest, ATakenNameIsReplacedByAGeneratedOneWithANote)
{
    Obj_AddCapDef(lib, "PADX");
    select(line(0, 10 * kMil, {{0, 0}, {100, 0}}));
    // No answer is set for the note, so the responder deals with it by default and its count rises
    // by one. Taking the count beforehand keeps earlier boxes out of the comparison.
    const int before = UiResponder_DefaultCount();
    ASSERT_EQ(CapBuild_Build(f.w, 0, "padx"), 1);
    EXPECT_NE(Obj_FindCapDef(lib, "acap0000"), nullptr);
    EXPECT_EQ(Obj_FindCapDef(lib, "PADX")->items->count, 0) << "the existing definition is untouched";
    EXPECT_EQ(UiResponder_DefaultCount(), before + 1) << "the timed note was shown";
}

// The order of the calls matters. The wrong editor and the empty name are tried while a line is
// still selected, so each refusal has that one cause; the selection is cleared just before the
// last call, which then has no extents to work with. A build refused for the editor mode also
// leaves the selection alone.
TEST_F(CapBuildTest, NothingHappensOutsideTheCamEditorOrWithoutExtents)
{
    select(line(0, 10 * kMil, {{0, 0}, {100, 0}}));
    f.w->editorMode = kEditorCustomAperture;
    EXPECT_EQ(CapBuild_Build(f.w, 0, "X"), 0);
    EXPECT_FALSE(SelList_IsEmpty(selection));
    f.w->editorMode = kEditorCam;
    EXPECT_EQ(CapBuild_Build(f.w, 0, ""), 0);
    SelList_Clear(selection);
    EXPECT_EQ(CapBuild_Build(f.w, 0, "X"), 0);
    EXPECT_EQ(Obj_FindCapDef(lib, "X"), nullptr);
}

TEST_F(CapBuildTest, TheOperationsRunFromAMacroStatement)
{
    select(line(0, 10 * kMil, {{0, 0}, {100, 0}}));
    EXPECT_EQ(Cmd_RunOp(f.w, 10709, 0, 0, 0, 0, 0, "FROMMACRO"), 1);
    EXPECT_EQ(definition("FROMMACRO"), "1 f129 w10 -50,0 50,0\n");
    // The first build emptied the selection, so the second definition holds this vertical line
    // alone, centred to run from 0,-50 to 0,50.
    select(line(0, 10 * kMil, {{0, 0}, {0, 100}}));
    EXPECT_EQ(Cmd_RunOp(f.w, 10451, 0, 0, 0, 0, 0, "PLAIN"), 1);
    EXPECT_EQ(definition("PLAIN"), "1 f129 w10 0,-50 0,50\n");
}

// Lists the defined entries up to and including highestDefined, in index order. An entry that is
// marked used but has no aperture is left out, so such a mark does not show in the text.
std::string tableDump(const DcodeTable* t)
{
    std::string s;
    for (int32_t i = 0; i <= t->highestDefined; ++i) {
        if (!Dcode_IsDefined(t, i))
            continue;
        char text[200] = "";
        Ap_DefinitionText(Dcode_GetAperture(t, i), text, sizeof text, 3, 3);
        s += "D" + std::to_string(ApBase_DcodeIndexToNumber(i)) + " " + text + "\n";
    }
    return s;
}

TEST_F(CapBuildTest, AssigningAFreeDcodeMakesItTheCustomAperture)
{
    Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(10), 1, 10 * kMil, 0, 0.0, nullptr, lib);
    select(line(0, 10 * kMil, {{0, 0}, {100, 0}}));
    ASSERT_EQ(CapBuild_Build(f.w, 0, "NEWCAP"), 1);
    // D10 is defined, so 11 is the first free number. The proposal only answers a number; the
    // table changes in the assignment below.
    EXPECT_EQ(CapBuild_ProposedDcode(f.w), 11);
    ASSERT_EQ(CapBuild_AssignDcode(f.w, 11, "NEWCAP"), 1);
    // The assignment goes through a numbered operation, which the fixture's journal notes, rather
    // than writing to the table directly. The note holds the D-code as a number, not as an index.
    EXPECT_EQ(ops, std::vector<std::string>({"10900 11 6 NEWCAP"}));
    EXPECT_EQ(tableDump(table), "D10 Round d:127000\n"
                                "D11 Custom nm:NEWCAP a:0.000000\n");
}

// The old assignment replaced whatever the chosen D-code held, changing every object drawn with it.
TEST_F(CapBuildTest, ADcodeInUseIsReplacedOnlyAfterAYes)
{
    const int32_t d10 = ApBase_DcodeNumberToIndex(10), d12 = ApBase_DcodeNumberToIndex(12);
    Dcode_DefineAt(table, d10, 1, 10 * kMil, 0, 0.0, nullptr, lib);
    Dcode_MarkUsed(table, d12); // used by objects, no aperture
    Obj_AddCapDef(lib, "NEWCAP");
    const std::string before = tableDump(table);
    // Both kinds of occupied entry must raise the question: D10 has an aperture, and D12 has none
    // but is marked used. With no answer set, both calls return 0, the table text stays the same
    // and no operation is run.
    EXPECT_EQ(CapBuild_AssignDcode(f.w, 10, "NEWCAP"), 0) << "unanswered: the default No";
    EXPECT_EQ(CapBuild_AssignDcode(f.w, 12, "NEWCAP"), 0);
    EXPECT_EQ(tableDump(table), before);
    EXPECT_TRUE(ops.empty());
    UiResponder_AnswerBox("*", kIdYes);
    EXPECT_EQ(CapBuild_AssignDcode(f.w, 10, "NEWCAP"), 1);
    EXPECT_EQ(tableDump(table), "D10 Custom nm:NEWCAP a:0.000000\n");
}

TEST_F(CapBuildTest, AFullTableProposesD70)
{
    // Marking the entries is enough to make them count as taken; none needs an aperture. The 70 is
    // thus a fallback answer and not a free entry.
    for (int32_t i = 0; i < table->capacity; ++i)
        Dcode_MarkUsed(table, i);
    EXPECT_EQ(CapBuild_ProposedDcode(f.w), 70);
}

// Control numbers by which the responder finds what to press or fill in. kOk serves both dialogs,
// kCombo belongs to the chooser, and kName, kAssign and kConvert belong to the build dialog.
constexpr int kName = 1000, kAssign = 1001, kConvert = 1004, kOk = 1005, kCancel = 1006, kCombo = 1003;

TEST_F(CapBuildTest, TheDialogProposesAFreshNameAndStoresTheChoices)
{
    // With acap0000 taken, the dialog must propose acap0001. The settings outlive a single dialog,
    // so they are put back to their defaults before the choices are checked.
    Obj_AddCapDef(lib, "acap0000");
    *CapBuild_Settings() = CapBuildSettings{};
    const int a = UiResponder_AnswerDialog("AutobuildCustomDlg");
    // Pressing the box switches it from its default of off to on, so a stored 1 shows that OK
    // saved the choice. The assign box is not touched and keeps its default of 1.
    UiResponder_Press(a, kConvert);
    UiResponder_Press(a, kOk);
    char name[kCapNameBuffer] = "";
    ASSERT_EQ(CapBuild_Dialog(f.w, name), 1);
    EXPECT_STREQ(name, "acap0001");
    EXPECT_EQ(CapBuild_Settings()->convert, 1);
    EXPECT_EQ(CapBuild_Settings()->assign, 1);
    EXPECT_EQ(CapBuild_Settings()->dcode, 10) << "the first free D-code";
}

TEST_F(CapBuildTest, AnUnusableNameKeepsTheDialogOpen)
{
    *CapBuild_Settings() = CapBuildSettings{};
    const int a = UiResponder_AnswerDialog("AutobuildCustomDlg");
    UiResponder_SetText(a, kName, "ab c");
    UiResponder_Press(a, kAssign); // off: nothing is stored on a refused OK
    UiResponder_Press(a, kOk);
    char name[kCapNameBuffer] = "";
    EXPECT_EQ(CapBuild_Dialog(f.w, name), 0) << "OK refused, then the responder cancelled";
    // The box was switched off in the dialog, so a 1 here shows that neither the refused OK nor
    // the cancel wrote to the settings.
    EXPECT_EQ(CapBuild_Settings()->assign, 1);
}

TEST_F(CapBuildTest, TheChooserListsEmptyEntriesInIndexOrder)
{
    // With D10 defined the list starts at 11. Typing "7" picks the first entry that begins with
    // it, which is 70, and a dialog left without a choice answers -1.
    Dcode_DefineAt(table, ApBase_DcodeNumberToIndex(10), 1, 10 * kMil, 0, 0.0, nullptr, lib);
    int a = UiResponder_AnswerDialog("ACChooseDlg");
    UiResponder_SetText(a, kCombo, "7");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(CapBuild_ChooseDialog(f.w, nullptr), 70) << "70 follows 19 in index order";
    a = UiResponder_AnswerDialog("ACChooseDlg");
    UiResponder_SetText(a, kCombo, "x");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(CapBuild_ChooseDialog(f.w, nullptr), -1) << "no entry begins with it: OK stays, then cancelled";
    a = UiResponder_AnswerDialog("ACChooseDlg");
    UiResponder_Press(a, kOk);
    EXPECT_EQ(CapBuild_ChooseDialog(f.w, nullptr), 11) << "the first entry is selected";
    a = UiResponder_AnswerDialog("Choose Dcode");
    UiResponder_Press(a, kCancel);
    EXPECT_EQ(CapBuild_ChooseDialog(f.w, nullptr), -1);
}

} // namespace
