// The library operations as macros run them: a part library saved and loaded back, a damaged
// library refused with nothing changed, and a used item deleted only together with its users.
#include <string>

#include "app_file_test_support.h"
#include "designfile/dsn_library.h"
#include "designfile/dsn_parts.h"
#include "dispatch/cmd_command.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "shell/app_library.h"
#include "shell/app_library_dialogs.h"
#include "edit/add/add_tools.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

constexpr int32_t kOpSaveAsLib = 10044;
constexpr int32_t kOpDeleteLibItem = 10072;
constexpr int32_t kOpSetExtLib = 10308;

class LibraryOpsTest : public FileMenuTest {
protected:
    void SetUp() override
    {
        FileMenuTest::SetUp();
        NcData_AddModelServices();
        Lib_RegisterOps();
        w_->editorMode = kEditorCam;
        ASSERT_EQ(Dsn_OpenFile(w_, copyDesign("export60_golden.cam", "parts.cam").c_str()), 1);
        boxes().clear();
    }
    PartLib* lib(int index) { return Dsn_Of(w_)->partLibs[index]; }
    int placed(const char* name)
    {
        int n = 0;
        for (const PlacedComp* c = Dsn_Of(w_)->comps.head; c; c = c->next)
            n += c->part && std::string(c->part->name) == name;
        return n;
    }
    std::string partText(const PartDef* part)
    {
        DsnOut out;
        EXPECT_EQ(Dsn_WritePart(w_, part, &out, 1), 0);
        return out.text;
    }
};

TEST_F(LibraryOpsTest, SavedPartLibraryLoadsBackIntoTheExternalList)
{
    const std::string path = file("parts.lib");
    ASSERT_EQ(Cmd_RunOp(w_, kOpSaveAsLib, kLibSaveParts, 0, 0, 0, 0, path.c_str()), 1);
    EXPECT_STREQ(lib(0)->name, "") << "the project list is not tied to the file";
    ASSERT_EQ(Cmd_RunOp(w_, kOpSetExtLib, kDsnLibParts, 1, 0, 0, 0, path.c_str()), 1);
    EXPECT_STREQ(lib(1)->name, path.c_str());
    const PartDef* mine = Part_Find(lib(0), "R0805");
    const PartDef* back = Part_Find(lib(1), "R0805");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(partText(back), partText(mine));
    EXPECT_NE(Part_Find(lib(1), "BLOCK"), nullptr);
}

TEST_F(LibraryOpsTest, DamagedLibraryIsRefusedAndTheListKeepsItsItems)
{
    const std::string good = file("good.lib");
    ASSERT_EQ(Lib_SaveFile(w_, kLibSaveParts, 0, good.c_str()), 1);
    ASSERT_EQ(Lib_LoadFile(w_, kDsnLibParts, 1, 0, good.c_str()), 1);
    std::string text = read(good);
    const std::string broken = file("broken.lib");
    write(broken, text.substr(0, text.find("*END_FP") + 3) + "\n*PINS3 x\n");
    EXPECT_EQ(Lib_LoadFile(w_, kDsnLibParts, 1, 0, broken.c_str()), 0);
    EXPECT_NE(Part_Find(lib(1), "R0805"), nullptr) << "a refused load empties nothing";
    EXPECT_STREQ(lib(1)->name, good.c_str());
    EXPECT_EQ(Lib_LoadFile(w_, kDsnLibParts, 1, 0, file("none.lib").c_str()), 0);
}

TEST_F(LibraryOpsTest, WriteFailureIsReportedAndLeavesNoFile)
{
    const std::string path = file("missing/parts.lib");
    EXPECT_EQ(Lib_SaveFile(w_, kLibSaveParts, 0, path.c_str()), 0);
    EXPECT_TRUE(boxWithCaption(Msg_GetText(446, 5)));
    EXPECT_EQ(read(path), "<missing>");
}

struct DeleteCase {
    int answer; // 0: none queued (the default, No)
    int deleted;
};
class LibraryDeleteTest : public LibraryOpsTest, public testing::WithParamInterface<DeleteCase> {};

// A part that placed components use goes only with them; No (and no answer) keeps both.
TEST_P(LibraryDeleteTest, UsedPartAsksAndNeverLeavesAComponentWithoutItsPart)
{
    ASSERT_GT(placed("R0805"), 0);
    if (GetParam().answer)
        answers().push_back(GetParam().answer);
    EXPECT_EQ(Cmd_RunOp(w_, kOpDeleteLibItem, 0, 0, 0, 0, 0, "R0805"), GetParam().deleted);
    EXPECT_TRUE(boxWithCaption(Msg_GetText(447, 91)));
    EXPECT_EQ(Part_Find(lib(0), "R0805") == nullptr, GetParam().deleted == 1);
    EXPECT_EQ(placed("R0805") == 0, GetParam().deleted == 1);
    for (const PlacedComp* c = Dsn_Of(w_)->comps.head; c; c = c->next)
        EXPECT_NE(Part_Find(lib(0), c->part->name), nullptr) << "a component whose part is gone";
}

INSTANTIATE_TEST_SUITE_P(Answers, LibraryDeleteTest,
                         testing::Values(DeleteCase{kIdYes, 1}, DeleteCase{kIdNo, 0}, DeleteCase{0, 0}));

TEST_F(LibraryOpsTest, UnusedItemIsDeletedWithoutAQuestion)
{
    Part_Add(lib(1), "SPARE");
    EXPECT_EQ(Cmd_RunOp(w_, kOpDeleteLibItem, 1, 0, 0, 0, 0, "SPARE"), 1);
    EXPECT_EQ(lib(1)->first, nullptr);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(Cmd_RunOp(w_, kOpDeleteLibItem, 1, 0, 0, 0, 0, "SPARE"), 0);
}

// Saving the Part editor's part under the name of a placed part empties that definition in place:
// the placed parts keep their pointer and show the new contents.
TEST_F(LibraryOpsTest, SavedPartItemReplacesTheDefinitionInPlace)
{
    PartDef* placed = Part_Find(lib(0), "R0805");
    ASSERT_NE(placed, nullptr);
    PartDef* edited = Dsn_Of(w_)->editPart;
    ASSERT_NE(edited, nullptr);
    w_->editorMode = kEditorPart;
    Part_Copy(w_, Part_Find(lib(0), "BLOCK"), edited);
    ASSERT_EQ(Cmd_RunOp(w_, 10047, 0, 0, 0, 0, 0, "R0805"), 1);
    EXPECT_EQ(Part_Find(lib(0), "R0805"), placed) << "the same record";
    EXPECT_EQ(placed->pins->count, Part_Find(lib(0), "BLOCK")->pins->count);
    EXPECT_STREQ(w_->fileNames[kEditorPart], "R0805");
    ASSERT_EQ(Cmd_RunOp(w_, 10047, 0, 0, 0, 0, 0, "NEWONE"), 1);
    EXPECT_EQ(lib(0)->last, Part_Find(lib(0), "NEWONE")) << "a new name is appended";
    ASSERT_EQ(Cmd_RunOp(w_, 10048, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(edited->pins->first, nullptr);
    EXPECT_STREQ(w_->fileNames[kEditorPart], "");
    w_->editorMode = kEditorCam;
    EXPECT_EQ(Lib_SaveItem(w_, "X"), 0) << "the CAM editor edits no library item";
}

TEST_F(LibraryOpsTest, SavedSymbolGoesToTheProjectListAndItsLibraryFile)
{
    SymbolDef* edited = Dsn_Of(w_)->editSymbol;
    ASSERT_NE(edited, nullptr);
    edited->type = 2;
    w_->editorMode = kEditorSymbol;
    ASSERT_EQ(Lib_SaveItem(w_, "TITLE"), 1);
    const SymbolDef* saved = Sym_Find(Dsn_Of(w_)->symbolLibs[0], "TITLE");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->type, 2);
    const std::string path = file("symbols.lib");
    std::string text;
    ASSERT_EQ(Dsn_WriteLibraryText(w_, kDsnLibSymbols, 0, &text), 0);
    write(path, text);
    w_->editorMode = kEditorSymbol;
    ASSERT_EQ(Lib_LoadFile(w_, kDsnLibSymbols, 1, 0, path.c_str()), 1);
    EXPECT_NE(Sym_Find(Dsn_Of(w_)->symbolLibs[1], "TITLE"), nullptr);
    w_->editorMode = kEditorCam;
}

// Save As from the Part editor: a new name saves at once; a name the list holds asks, and Cancel
// saves nothing.
TEST_F(LibraryOpsTest, SaveItemDialogAsksBeforeReplacingAndCancelKeepsTheLibrary)
{
    w_->editorMode = kEditorPart;
    Part_Copy(w_, Part_Find(lib(0), "BLOCK"), Dsn_Of(w_)->editPart);
    UiResponder_Clear();
    int answer = UiResponder_AnswerDialog("LIBSAVE_DLG");
    UiResponder_SetText(answer, 1002, "FRESH");
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(Lib_SaveItemDialog(w_), 1);
    EXPECT_NE(Part_Find(lib(0), "FRESH"), nullptr);
    EXPECT_TRUE(boxes().empty()) << "a new name asks nothing";
    const int pins = Part_Find(lib(0), "R0805")->pins->count;
    answer = UiResponder_AnswerDialog("LIBSAVE_DLG");
    UiResponder_SetText(answer, 1002, "R0805");
    UiResponder_Press(answer, 1998);
    answers().push_back(kIdCancel);
    EXPECT_EQ(Lib_SaveItemDialog(w_), 1);
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(Part_Find(lib(0), "R0805")->pins->count, pins) << "Cancel saved nothing";
    answer = UiResponder_AnswerDialog("LIBSAVE_DLG");
    UiResponder_SetText(answer, 1002, "two words");
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(Lib_SaveItemDialog(w_), 0) << "a name with a blank is refused and the dialog cancelled";
    EXPECT_EQ(Part_Find(lib(0), "two words"), nullptr);
    w_->editorMode = kEditorCam;
}

TEST_F(LibraryOpsTest, SymbolTypeDialogSetsTheEditedSymbolsType)
{
    AddTools_RegisterDrillSpecOps();
    w_->editorMode = kEditorSymbol;
    UiResponder_Clear();
    const int answer = UiResponder_AnswerDialog("CHGSYMBOL_DLG");
    UiResponder_SetCheck(answer, 1100, 0);
    UiResponder_SetCheck(answer, 1102, 1);
    UiResponder_Press(answer, 1998);
    EXPECT_EQ(Lib_SymbolTypeDialog(w_), 1);
    EXPECT_EQ(Dsn_Of(w_)->editSymbol->type, 3) << "Fiducial";
    w_->editorMode = kEditorCam;
}

// New in the Custom Aperture editor: the aperture drawn next starts from dark, round, 10 mil
// strokes, whatever the last aperture was drawn with.
TEST_F(LibraryOpsTest, NewCustomApertureResetsTheLineStyle)
{
    w_->editorMode = kEditorCustomAperture;
    w_->drawAttr->fill = static_cast<uint8_t>(kFillClear | 0x01);
    w_->drawAttr->width = 3000;
    ASSERT_EQ(Cmd_RunOp(w_, 10048, 0, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(w_->drawAttr->fill & kFillClear, 0) << "dark polarity";
    EXPECT_NE(w_->drawAttr->fill & kFillRoundEnds, 0) << "round ends";
    EXPECT_EQ(w_->drawAttr->fill & 0x01, 0x01) << "other fill bits kept";
    EXPECT_EQ(w_->drawAttr->width, 127000);
    w_->editorMode = kEditorCam;
}

} // namespace
