// The edit options and their macro operations, the filters each editor and sub-command sets up,
// the range texts at their bounds, and the tool-bar layouts of the edit commands.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "edit/edit_services.h"
#include "edit/select/edit_filters.h"
#include "edit/select/edit_toolbar.h"
#include "edit_select_fixture.h"

namespace {

// Goes straight to the dispatcher, the call that replayOnFreshDesign also makes for a recorded
// operation, with the last three numbers at zero. The tests below read an answer of 1 as accepted
// and 0 as refused.
uint8_t run(Workspace* w, int32_t op, int32_t a1 = 0, int32_t a2 = 0, const char* text = nullptr)
{
    return Cmd_DispatchOp(w, op, a1, a2, 0, 0, 0, text);
}

// What the options read back as, one line a value.
std::string optionsText(Workspace* w)
{
    // The array and the limit passed with it must agree, because the returned count bounds the
    // loop that reads the entries back.
    int32_t layers[8];
    const int n = Edit_CopyLayers(w, layers, 8);
    // std::to_string writes a double with six decimals, so a rotation of 45 degrees reads
    // "45.000000" in the expected text.
    std::string s = "mask " + std::to_string(Edit_KindMask(w)) + "\nnc " + std::to_string(Edit_NcMask(w)) +
                    "\ncopies " + std::to_string(Edit_CopyCount(w)) + "\naxis " + std::to_string(Edit_MirrorAxis(w)) +
                    " type " + std::to_string(w->view->editState.mirror) + "\nrotation " +
                    std::to_string(Edit_RotationAngle(w)) + "\nturn " + std::to_string(Edit_TurnAngle(w)) +
                    "\nskipped " + std::to_string(Edit_SkippedItems(w)) + "\nlayers";
    for (int i = 0; i < n; ++i)
        s += " " + std::to_string(layers[i]);
    // The quotes keep an empty range text visible, so a cleared option still differs from a
    // missing line.
    return s + "\ndcode '" + Edit_DcodeText(w) + "' tool '" + Edit_ToolRefText(w) + "' tab '" + Edit_TabIdText(w) +
           "'\nmode " + std::to_string(w->view->cursorMode);
}

// One operation with the arguments this file varies. The text stays null for operations steered by
// numbers alone, and both numbers are zero where only the text counts.
struct OpCall {
    int32_t op;
    int32_t a1;
    int32_t a2;
    const char* text;
};

// A macro's option statements, in the order a recorded session gave them.
const std::vector<OpCall> kSession = {
    {10126, 4, 0, nullptr},  {10127, 2, 0, nullptr},   {10128, 45, 0, nullptr}, {10504, 1250, 0, nullptr},
    {10131, 1, 0, nullptr},  {10129, 3, 1, nullptr},   {10129, 1, 1, nullptr},  {10129, 3, 1, nullptr},
    {10129, 2, 1, nullptr},  {10129, 1, 0, nullptr},   {10129, -4, 1, nullptr}, {10162, 0, 0, nullptr},
    {10163, 0, 0, nullptr},  {10302, 1, 0, nullptr},   {10303, 0, 0, nullptr},  {10236, 0, 0, nullptr},
    {10428, 0, 0, nullptr},  {10426, 0, 0, nullptr},   {10873, 0, 0, nullptr},  {10879, 0, 0, nullptr},
    {10165, 0, 0, "10:20"},  {10880, 0, 0, "1,5"},     {10881, 0, 0, "-3"},     {10164, 0, 0, nullptr},
};

// The layers line follows from the 10129 statements, where a second argument of 1 adds a layer and
// 0 removes it. Adding 3, 1, 3 and 2, then removing 1, leaves 2 3 3, sorted and with the repeat
// kept; the -4 is answered with 1 but adds no entry. The 1250 of 10504 is in hundredths and reads
// back as a turn of 12.5.
const char* kSessionResult = "mask 1378\nnc 503\ncopies 4\naxis 2 type 1\nrotation 45.000000\nturn 12.500000\n"
                             "skipped 1\nlayers 2 3 3\ndcode '10:20' tool '1,5' tab '-3'\nmode 3";

// The option statements set what they name; replayed on a fresh design they give the same options.
TEST_F(EditSelectTest, OptionStatementsSetTheOptionsAndReplayAlike)
{
    // Both runs start from the same cursor mode, since the result ends with the mode and a
    // different start could show through there.
    w_->view->cursorMode = kEditModeSingle;
    for (const OpCall& c : kSession)
        EXPECT_EQ(run(w_, c.op, c.a1, c.a2, c.text), 1) << c.op;
    EXPECT_EQ(optionsText(w_), kSessionResult);
    // The filter is released while its workspace still exists, before the design is destroyed, and
    // the member is cleared so that no pointer to freed memory is left in the fixture.
    Filt_Free(w_, f_);
    f_ = nullptr;
    Fixture_Destroy(&d_);
    Fixture_Build(&d_);
    // The rebuilt design has its own workspace, so the old pointer must be replaced before
    // anything below uses it.
    w_ = d_.w;
    w_->view->cursorMode = kEditModeSingle;
    for (const OpCall& c : kSession)
        run(w_, c.op, c.a1, c.a2, c.text);
    // The same text after a rebuild shows that the result comes from the statements alone and from
    // nothing left over by the first run.
    EXPECT_EQ(optionsText(w_), kSessionResult);
}

TEST_F(EditSelectTest, WholeAndHundredthDegreesGiveTheSameRotation)
{
    run(w_, kOpSetRotationAngle, 45);
    const double whole = Edit_RotationAngle(w_);
    // Zero in between makes sure that the second reading comes from the hundredths operation and
    // not from the 45 set before.
    run(w_, kOpSetRotationAngle, 0);
    run(w_, kOpSetRot100Angle, 4500);
    // The comparison has no tolerance: 4500 hundredths must give exactly the same double as 45
    // whole degrees.
    EXPECT_EQ(Edit_RotationAngle(w_), whole);
    EXPECT_EQ(whole, 45.0);
}

// Bad values leave the option as it was.
TEST_F(EditSelectTest, BadOptionValuesAreRefused)
{
    // Axis 1 is stored with mirror type 2, just as axis 2 goes with type 1 in the session above.
    // The refused axis 3 must leave both values of the pair alone.
    run(w_, kOpSetMirrorAxis, 1);
    EXPECT_EQ(run(w_, kOpSetMirrorAxis, 3), 0);
    EXPECT_EQ(Edit_MirrorAxis(w_), 1);
    EXPECT_EQ(w_->view->editState.mirror, 2);
    // In hundredths of a degree this angle would be 3,000,000,000, more than the 2,147,483,647 an
    // int32_t can hold.
    EXPECT_EQ(run(w_, kOpSetRotationAngle, 30000000), 0);
    // 79 characters is the longest text taken. One more is refused as a whole: the old text stays
    // and the new one is not cut to fit.
    std::string longest(79, '1');
    EXPECT_EQ(run(w_, kOpSetByDcode, 0, 0, longest.c_str()), 1);
    EXPECT_EQ(Edit_DcodeText(w_), longest);
    EXPECT_EQ(run(w_, kOpSetByDcode, 0, 0, (longest + "2").c_str()), 0);
    EXPECT_EQ(Edit_DcodeText(w_), longest);
    // A null text is not a bad value: it is accepted and empties the option.
    EXPECT_EQ(run(w_, kOpSetByDcode, 0, 0, nullptr), 1);
    EXPECT_STREQ(Edit_DcodeText(w_), "");
}

// Delete starts with vias and components excluded even when the user had them on; the NC editor
// edits drill and mill data only; the range texts start empty.
TEST_F(EditSelectTest, EditCommandStartAdaptsTheMasks)
{
    Edit_SetKindMask(w_, 0x1FF);
    Edit_SetDcodeText(w_, "10");
    Edit_AdaptOptionsAtStart(w_, kEditSubDelete);
    // The result is 0x7CF. Only bit 0x010 really comes off here, because 0x7DF already lacks
    // 0x020. The user's 0x1FF is not kept, as bits 0x200, 0x400 and others outside it show.
    EXPECT_EQ(Edit_KindMask(w_), 0x7DF & ~0x030);
    EXPECT_STREQ(Edit_DcodeText(w_), "");
    // Starting Move straight after Delete brings bit 0x010 back, so the exclusion lasts for the
    // one command and does not leak into the next.
    Edit_AdaptOptionsAtStart(w_, kEditSubMove);
    EXPECT_EQ(Edit_KindMask(w_), 0x7DF);
    w_->editorMode = kEditorNc;
    // A narrow NC mask is set first to show that the start of a command in the NC editor opens it
    // to 0x3FF again, while the kind mask shrinks to the drill bit 0x200 and the mill bit 0x400.
    Edit_SetNcMask(w_, 1);
    Edit_AdaptOptionsAtStart(w_, kEditSubMove);
    EXPECT_EQ(Edit_KindMask(w_), 0x600);
    EXPECT_EQ(Edit_NcMask(w_), 0x3FF);
    w_->editorMode = kEditorCam;
}

// One setting and the kinds to look up afterwards in the edit and the snap filter. A kind in none
// of the lists is not checked, so an empty list promises nothing about that filter. The
// description takes no part in the checks.
struct FilterCase {
    const char* what;
    int editor;
    int sub;
    int32_t mask;
    int32_t ncMask;
    // Becomes the view's cursor mode. The group selection case passes 0x81, the others 1.
    uint8_t mode;
    std::vector<int> editOn;
    std::vector<int> editOff;
    std::vector<int> snapOn;
    std::vector<int> snapOff;
};

// Each row runs as a test of its own on a new fixture object, so masks and modes set by one row
// cannot reach the next.
class EditFilterTest : public EditSelectTest, public testing::WithParamInterface<FilterCase> {};

// Which kinds each editor's and sub-command's filters let through.
TEST_P(EditFilterTest, FiltersLetThroughTheKindsOfTheEditorAndSubCommand)
{
    const FilterCase& c = GetParam();
    // Editor, cursor mode and both masks reach Edit_SetupFilters only through the workspace, so
    // they must be in place before the call; the sub-command is the one setting passed directly.
    w_->editorMode = c.editor;
    w_->view->cursorMode = c.mode;
    Edit_SetKindMask(w_, c.mask);
    Edit_SetNcMask(w_, c.ncMask);
    PickFilter* edit = Filt_New(w_);
    PickFilter* snap = Filt_New(w_);
    Edit_SetupFilters(w_, edit, snap, c.sub);
    for (int k : c.editOn)
        EXPECT_EQ(Filt_GetKind(w_, edit, k), 1) << "edit on " << k;
    for (int k : c.editOff)
        EXPECT_EQ(Filt_GetKind(w_, edit, k), 0) << "edit off " << k;
    for (int k : c.snapOn)
        EXPECT_EQ(Filt_GetKind(w_, snap, k), 1) << "snap on " << k;
    for (int k : c.snapOff)
        EXPECT_EQ(Filt_GetKind(w_, snap, k), 0) << "snap off " << k;
    Filt_Free(w_, edit);
    Filt_Free(w_, snap);
    w_->editorMode = kEditorCam;
}

// Many rows take 0x7DF, the mask a CAM Move starts with, and remove bits to show what they govern:
// 0x7DB lacks 0x004, 0x7D7 lacks 0x008 and 0x1DF lacks 0x600. The same bit can weigh differently
// by sub-command: Move lets kind 13 through with 0x020 off, while Delete needs more than 0x7CF and
// takes it with 0x7FF.
const FilterCase kFilterCases[] = {
    {"CAM move takes objects, pads, vias, components; not pins, vertices or nets", kEditorCam, 2, 0x7DF, 0x3FF, 1,
     {1, 4, 11, 12, 13, 22, 56, 66, 38, 39}, {15, 16, 23, 24, 25, 29, 30, 31, 49, 50, 57, 36, 37, 41, 67},
     {11, 12, 56, 66}, {15, 16, 22, 31, 14, 24, 25, 36, 37, 69, 70}},
    {"CAM rotate drops markers; group selection drops component texts", kEditorCam, 5, 0x7DF, 0x3FF, 0x81,
     {11, 12, 22}, {36, 38, 39, 27, 28}, {}, {}},
    {"CAM delete: vias follow their bit, components their own", kEditorCam, 4, 0x7DF & ~0x030, 0x3FF, 1,
     {11, 12, 38}, {13, 33, 22, 23, 24, 25, 27, 28}, {}, {}},
    {"CAM delete with vias on", kEditorCam, 4, 0x7FF, 0x3FF, 1, {13, 33, 22}, {}, {}, {}},
    {"draws off drops every layer object kind", kEditorCam, 3, 0x7DB, 0x3FF, 1, {12, 13}, {1, 2, 3, 4, 5, 11, 35},
     {}, {}},
    {"flashes off drops pads and vias", kEditorCam, 3, 0x7D7, 0x3FF, 1, {11}, {12, 13, 14, 26, 32, 33, 34}, {}, {}},
    {"text and polygon bits", kEditorCam, 3, 0x7DF & ~(0x001 | 0x080), 0x3FF, 1, {6, 8, 10}, {5, 9}, {}, {}},
    {"drill off drops drill kinds, mill off mill kinds", kEditorCam, 2, 0x1DF, 0x3FF, 1, {}, {46, 47, 48, 49, 53},
     {56}, {}},
    {"NC sorts off one by one", kEditorCam, 2, 0x7DF, 0x3FF & ~(0x001 | 0x200), 1, {47}, {46, 55}, {}, {}},
    {"CAM move vertex with void vertices", kEditorCam, 9, 0x7DF, 0x3FF, 1, {15, 16, 18, 19, 20, 21}, {1, 11, 12, 22},
     {}, {15}},
    {"CAM add vertex", kEditorCam, 10, 0x7DF, 0x3FF, 1, {16, 20, 21}, {15, 18, 19}, {}, {}},
    {"CAM delete vertex", kEditorCam, 11, 0x7DF, 0x3FF, 1, {15, 18, 19}, {16, 20, 21}, {}, {}},
    {"delete segment", kEditorCam, 12, 0x7DF, 0x3FF, 1, {16}, {15, 18, 19, 20, 21}, {}, {}},
    {"Part move vertex without voids", kEditorPart, 9, 0x7DF, 0x3FF, 1, {15, 16, 18, 20}, {19, 21}, {}, {}},
    {"panel keeps images for move, not the drill kinds", kEditorPanel, 2, 0x7DF, 0x3FF, 1, {67}, {68, 69, 70, 63, 65},
     {}, {}},
    {"panel rotate keeps symbol instances", kEditorPanel, 5, 0x7DF, 0x3FF, 1, {68}, {67, 69, 70}, {}, {}},
    {"flying probe edits test points and alignment points", kEditorFlyingProbe, 2, 0x7DF, 0x3FF, 1, {37, 40},
     {11, 12, 22, 41}, {11}, {37}},
    {"NC editor with drill on picks drill points", kEditorNc, 2, 0x600, 0x3FF, 1, {45, 46, 56, 66, 39, 38},
     {49, 50, 11, 12, 22}, {56, 66}, {49, 50}},
    {"NC editor with drill off", kEditorNc, 3, 0x400, 0x3FF, 1, {46}, {49, 53, 39, 38}, {}, {49}},
    {"symbol editor edits drill kinds and objects", kEditorSymbol, 2, 0x7DF, 0x3FF, 1, {69, 70, 11, 12}, {13, 22},
     {}, {}},
};

INSTANTIATE_TEST_SUITE_P(Editors, EditFilterTest, testing::ValuesIn(kFilterCases),
                         [](const testing::TestParamInfo<FilterCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // descriptions cannot serve. The index does, which means that a row
                             // inserted in the middle renames every case after it.
                             return "case" + std::to_string(info.index);
                         });

// The D-code range takes its bounds and nothing beyond; a bad text is cleared so every code passes.
TEST_F(EditSelectTest, DcodeAndToolRangesAtTheirBounds)
{
    PickFilter* edit = Filt_New(w_);
    Edit_SetDcodeText(w_, "12:20");
    Edit_SetToolRefText(w_, "3:5");
    Edit_SetTabIdText(w_, "-7");
    // The snap filter may be null when only the edit filter is wanted.
    Edit_SetupFilters(w_, edit, nullptr, kEditSubMove);
    EXPECT_EQ(Filt_AcceptsDcode(edit, 11), 0);
    EXPECT_EQ(Filt_AcceptsDcode(edit, 12), 1);
    EXPECT_EQ(Filt_AcceptsDcode(edit, 20), 1);
    EXPECT_EQ(Filt_AcceptsDcode(edit, 21), 0);
    EXPECT_EQ(edit->toolRefs[2], 0);
    EXPECT_EQ(edit->toolRefs[3], 1);
    EXPECT_EQ(edit->toolRefs[5], 1);
    EXPECT_EQ(edit->toolRefs[6], 0);
    // The leading minus shuts tab 7 out and lets 8 pass. Read as a range up to 7, the text would
    // give the opposite for both.
    EXPECT_EQ(edit->tabIds[7], 0);
    EXPECT_EQ(edit->tabIds[8], 1);
    Edit_SetDcodeText(w_, "12:x");
    // The same filter is set up again, so the old range has to be lifted from it: codes 11 and 21,
    // refused a moment ago, now pass.
    Edit_SetupFilters(w_, edit, nullptr, kEditSubMove);
    EXPECT_STREQ(Edit_DcodeText(w_), "");
    EXPECT_EQ(Filt_AcceptsDcode(edit, 11), 1);
    EXPECT_EQ(Filt_AcceptsDcode(edit, 21), 1);
    Filt_Free(w_, edit);
}

// The copy-to-layers list keeps a repeated layer after the first; removing takes every entry.
TEST_F(EditSelectTest, CopyToLayersListOrder)
{
    for (int32_t layer : {5, 2, 5, 9, 2})
        EXPECT_EQ(Edit_AddCopyLayer(w_, layer), 1);
    // A negative layer is refused with 0 and adds no entry, which the count of five below
    // confirms.
    EXPECT_EQ(Edit_AddCopyLayer(w_, -1), 0);
    int32_t out[8];
    // The count is asserted before the entries are read, because the array is not initialised and
    // slots past the count hold nothing usable.
    ASSERT_EQ(Edit_CopyLayers(w_, out, 8), 5);
    // The list comes back in ascending order, not in the order of the calls, with both 2s and both
    // 5s kept.
    EXPECT_EQ(std::vector<int32_t>(out, out + 5), (std::vector<int32_t>{2, 2, 5, 5, 9}));
    Edit_RemoveCopyLayer(w_, 5);
    ASSERT_EQ(Edit_CopyLayers(w_, out, 8), 3);
    EXPECT_EQ(std::vector<int32_t>(out, out + 3), (std::vector<int32_t>{2, 2, 9}));
}

// Tool-bar layouts as "c<id>", "s" (space) and "i" (indent).
std::string layoutText(Workspace* w, int32_t command)
{
    EditToolBarEntry e[kEditToolBarMax];
    const int n = Edit_ToolBarLayout(w, command, e, kEditToolBarMax);
    std::string s;
    for (int i = 0; i < n; ++i) {
        s += i ? " " : "";
        // A button is written as its bare id, so "s 1106 i 1127" means a space, button 1106, an
        // indent and button 1127.
        s += e[i].kind == kEditTbSpace ? std::string("s") : e[i].kind == kEditTbIndent ? "i" : std::to_string(e[i].id);
    }
    return s;
}

using LayoutCase = std::tuple<int, int32_t, const char*>;
// The parameter holds the editor, the command and the expected layout text, in that order.
class EditToolBarTest : public EditSelectTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(EditToolBarTest, LayoutOfTheCommandInTheEditor)
{
    const auto& [editor, command, expected] = GetParam();
    w_->editorMode = editor;
    EXPECT_EQ(layoutText(w_, command), expected);
    w_->editorMode = kEditorCam;
}

// A command appears under several editors where the editor changes its bar: 306 has button 1130 in
// CAM but not in the panel editor. An empty text expects no entries at all, and command 999 gets
// button 1105 alone.
INSTANTIATE_TEST_SUITE_P(Commands, EditToolBarTest,
                         testing::Values(LayoutCase{kEditorCam, 302, "s 1106 s 1114 i 1131 1125 1126 1193 1194 1128 1127 1153"},
                                         LayoutCase{kEditorCustomAperture, 302, "s 1106 i 1127"},
                                         LayoutCase{kEditorFlyingProbe, 302, ""},
                                         LayoutCase{kEditorCam, 303, "s 1106 s 1107 1112 1113 i 1131 1125 1126 1193 1194 1128 1127 1153"},
                                         LayoutCase{kEditorCam, 306, "i 1130 1131 1125 1126 1193 1194 1128 1127 1153"},
                                         LayoutCase{kEditorPanel, 306, "i 1131 1125 1126 1193 1194 1128 1127 1153"},
                                         LayoutCase{kEditorNc, 307, "s 1108 1111 i 1193 1194 1128 1127 1153"},
                                         LayoutCase{kEditorPart, 308, "s 1109 1110 i 1128 1127 1153"},
                                         LayoutCase{kEditorCam, 220, "s 1106 i 1153"},
                                         LayoutCase{kEditorCustomAperture, 220, "s 1106"},
                                         LayoutCase{kEditorCam, 221, "s 1106"},
                                         LayoutCase{kEditorCam, 222, "i 1153"},
                                         LayoutCase{kEditorCam, 226, ""},
                                         LayoutCase{kEditorCam, 999, "1105"}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// A design without components shows no component box.
TEST_F(EditSelectTest, ComponentBoxOnlyWithComponents)
{
    CompList* comps = Comp_DesignList(w_);
    PlacedComp* head = comps->head;
    PlacedComp* tail = comps->tail;
    // The list is made to look empty by unhooking its two ends. The components themselves stay
    // allocated, and the saved pointers are the way back to them.
    comps->head = comps->tail = nullptr;
    // The indented part starts at 1125, while the CAM bars of 303 and 306 above have 1131 before
    // it. A failed EXPECT does not leave the test, so the list is mended below in either case.
    EXPECT_EQ(layoutText(w_, 307), "s 1108 1111 i 1125 1126 1193 1194 1128 1127 1153");
    comps->head = head;
    comps->tail = tail;
}

// The end of a command puts the options back and frees the filters.
TEST_F(EditSelectTest, ResetOptionsAtCommandEnd)
{
    PickFilter* edit = Filt_New(w_);
    PickFilter* snap = Filt_New(w_);
    Edit_SetKindMask(w_, 1);
    Edit_SetNcMask(w_, 1);
    Edit_SetTabIdText(w_, "4");
    w_->view->cursorMode = 0xF1;
    // The filters are passed by address so that the call can free them and also null the caller's
    // pointers; nothing is left to free at the end of this test.
    Edit_ResetOptions(w_, &edit, &snap, 0);
    EXPECT_EQ(edit, nullptr);
    EXPECT_EQ(snap, nullptr);
    // The mask at rest is 0x1FF, not the 0x7DF that the start of a command sets up.
    EXPECT_EQ(Edit_KindMask(w_), 0x1FF);
    EXPECT_EQ(Edit_NcMask(w_), 0x3FF);
    EXPECT_STREQ(Edit_TabIdText(w_), "");
    // Only part of the cursor mode is cleared: from 0xF1 the bits 0x80, 0x40 and 0x10 go, while
    // 0x20 and 0x01 stay.
    EXPECT_EQ(w_->view->cursorMode, 0x21);
}

} // namespace
