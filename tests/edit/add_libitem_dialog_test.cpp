// The Get Library Item dialog's library buttons and its preview: Delete Item, Merge Lib, Library
// and Save Lib run the library operations with the dialog's choices (recorded here by stand-in
// handlers), only when the dialog was opened with its library buttons; a part a placed component
// uses is never deleted; the preview shows the selected part and nothing without one.
#include <fstream>
#include <string>
#include <vector>

#include "core/str_text.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "edit/add/add_frame.h"
#include "edit/add/add_part.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/item.h"
#include "model/list.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/temp_dir.h"
#include "edit_road_fixture.h"

namespace {

// The library operations the dialog runs, as "<op> <a1> <a2> <a3> <text>".
std::vector<std::string> g_ops;

uint8_t recordOp(Workspace*, const CmdOpCall& call)
{
    g_ops.push_back(std::to_string(call.op) + " " + std::to_string(call.a[0]) + " " + std::to_string(call.a[1]) + " " +
                    std::to_string(call.a[2]) + " " + (call.text ? call.text : ""));
    return 1;
}

constexpr int kDelete = 1008;
constexpr int kMerge = 1009;
constexpr int kSave = 1010;
constexpr int kLoad = 1004;

class LibItemDialogTest : public EditRoadTest {
protected:
    void registerCommands() override
    {
        Add_RegisterCommands();
        for (int32_t op : {10044, 10072, 10548})
            Cmd_RegisterOp(op, recordOp);
    }
    void prepare() override
    {
        g_ops.clear();
        spare_ = Part_Add(Dsn_Of(w_)->partLibs[0], "SPARE");
        Pin_Create(w_, spare_->pins, nullptr, 0, 0, 1, 5, 0, "1");
        Pin_Create(w_, spare_->pins, nullptr, 20000, 0, 1, 5, 0, "2");
        DrawAttr attr{d_.top, 1, 0, 2000};
        SList* v = Node_NewList();
        Vtx_Append(v, -5000, -5000, 0);
        Vtx_Append(v, 25000, 5000, 0);
        Item_CreateLine(w_, spare_->graphics, v, &attr, nullptr, 0);
        w_->interactive = 1;
    }
    // Opens the dialog with the name typed, presses the buttons, then Cancel.
    void run(int libraryButtons, const char* name, std::initializer_list<int> buttons, bool external = false)
    {
        const int answer = UiResponder_AnswerDialog("LIBITEM_DLG");
        if (external)
            UiResponder_Press(answer, 1007);
        UiResponder_SetText(answer, 1002, name);
        for (int b : buttons)
            UiResponder_Press(answer, b);
        UiResponder_Press(answer, 1999);
        AddPart_LibraryDialog(w_, libraryButtons);
    }
    void answerFile(const std::string& path)
    {
        const int a = UiResponder_AnswerDialog("FILE_DLG");
        UiResponder_SetText(a, 1152, path.c_str());
        UiResponder_Press(a, 1);
    }
    PartDef* spare_ = nullptr;
    TempDir dir_;
};

struct DeleteCase {
    int libraryButtons;
    const char* name;
    const char* expected; // the operation run, "" none
    bool warned;          // 447/1: a placed component uses it
};

class LibItemDeleteTest : public LibItemDialogTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(LibItemDeleteTest, DeleteItemRunsOnlyWhenOfferedAndNeverForAPlacedPart)
{
    const DeleteCase& c = GetParam();
    run(c.libraryButtons, c.name, {kDelete});
    EXPECT_EQ(g_ops.empty() ? std::string() : g_ops.front(), c.expected);
    bool warned = false;
    for (const std::string& box : UiResponder_Boxes())
        warned = warned || box.find("placed component uses") != std::string::npos;
    EXPECT_EQ(warned, c.warned);
}

INSTANTIATE_TEST_SUITE_P(Cases, LibItemDeleteTest, testing::Values(
    DeleteCase{1, "SPARE", "10072 0 0 0 SPARE", false},
    DeleteCase{0, "SPARE", "",                  false}, // Add Part's chooser offers no library buttons
    DeleteCase{1, "R0805", "",                  true},  // placed: kept, the user is told
    DeleteCase{1, "",      "",                  false}));

TEST_F(LibItemDialogTest, MergeLibAndLibraryReadTheChosenFileIntoTheChosenList)
{
    const std::string path = dir_.file("more.plb");
    std::ofstream(path) << "*PART_LIBRARY\n";
    answerFile(path);
    answerFile(path);
    run(1, "", {kMerge, kLoad}, true);
    ASSERT_EQ(g_ops.size(), 2u);
    EXPECT_EQ(g_ops[0], "10548 1 1 0 " + path) << "Merge Lib into the external list";
    EXPECT_EQ(g_ops[1], "10548 1 0 0 " + path) << "Library replaces it";
}

TEST_F(LibItemDialogTest, LibraryButtonIsForTheExternalListOnly)
{
    const std::string path = dir_.file("more.plb");
    std::ofstream(path) << "*PART_LIBRARY\n";
    answerFile(path);
    run(1, "", {kLoad});
    EXPECT_TRUE(g_ops.empty()) << "Library is disabled while the project list is chosen";
    UiResponder_Clear();
}

TEST_F(LibItemDialogTest, SaveLibWritesTheListToItsFileOrAsksForOne)
{
    Str_CopyN(Dsn_Of(w_)->partLibs[1]->name, "/tmp/ext.plb", kLibNameSize);
    run(1, "", {kSave}, true);
    const std::string path = dir_.file("project.plb");
    answerFile(path);
    run(1, "", {kSave});
    ASSERT_EQ(g_ops.size(), 2u);
    EXPECT_EQ(g_ops[0], "10044 1 1 0 /tmp/ext.plb");
    EXPECT_EQ(g_ops[1], "10044 1 0 0 " + path);
}

// The preview fills its frame black and draws the selected part on it; without a part it stays
// black.
TEST_F(LibItemDialogTest, PreviewDrawsTheSelectedPartOnBlack)
{
    GdiBitmap* bitmap = Gdi_CreateBitmap(120, 90, 32);
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* held = Gdi_SelectBitmap(dc, bitmap);
    auto litPixels = [&] {
        int lit = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x)
                lit += Gdi_GetPixel(dc, x, y) != kGdiBlack;
        return lit;
    };
    AddPart_PaintLibraryPreview(w_, dc, GdiRect{0, 0, 120, 90}, nullptr);
    EXPECT_EQ(litPixels(), 0);
    AddPart_PaintLibraryPreview(w_, dc, GdiRect{0, 0, 120, 90}, spare_);
    EXPECT_GT(litPixels(), 0);
    Gdi_SelectBitmap(dc, held);
    Gdi_DeleteDC(dc);
    Gdi_DeleteBitmap(bitmap);
}

} // namespace
