// The library operations as macros run them: a part library saved and loaded back, a damaged
// library refused with nothing changed, and a used item deleted only together with its users.
#include <string>
#include <vector>

#include "app_file_test_support.h"
#include "designfile/dsn_library.h"
#include "designfile/dsn_parts.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "shell/app_library.h"
#include "shell/app_library_dialogs.h"
#include "edit/add/add_part.h"
#include "edit/add/add_tools.h"
#include "platform/ui/headless/ui_responder.h"
#include "dialogs/dlg_msgbox.h"
#include "model/capdef.h"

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

// The mapped load pairs the file's layers with the design's by the default merge map: a layer of a
// type the design holds once (silk screen, 7) is read into the design's first layer of that type,
// where a plain load makes a layer of the file's number; a file without a layer section loads as
// a plain load does.
TEST_F(LibraryOpsTest, MappedPartLoadReadsAUniqueTypeIntoTheDesignsLayerOfThatType)
{
    constexpr int32_t kOpSetExtPartLibMapped = 10548;
    const std::string plain = file("plain.lib");
    ASSERT_EQ(Lib_SaveFile(w_, kLibSaveParts, 0, plain.c_str()), 1);
    std::string text = read(plain);
    // The writer names a part's layers by type; a file naming them by number, as older files do,
    // is what the pairing is for.
    const std::string drawn = "*FP R0805\nANCHOR 100 0\n*GRAPHIC\nFPLAYERTYPE 7\n";
    const size_t at = text.find(drawn);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    text.replace(at, drawn.size(), "*FP R0805\nANCHOR 100 0\n*GRAPHIC\nLAYER 9\n");
    const std::string mapped = file("mapped.lib");
    write(mapped, "*LAYERSWID3\n9 Silk 7 10 10 0 1 0\n*END_LAYERS\n\n" + text);
    auto silkLayerOf = [&](const char* name) {
        const PartDef* part = Part_Find(lib(1), name);
        const Item* i = part ? Item_First(part->graphics) : nullptr;
        return i && i->layer ? i->layer->number : -1;
    };

    ASSERT_EQ(Cmd_RunOp(w_, kOpSetExtPartLibMapped, 1, 0, 0, 0, 0, mapped.c_str()), 1);
    EXPECT_EQ(silkLayerOf("R0805"), 4) << "onto the design's silk screen layer";
    EXPECT_EQ(Layer_Find(w_->layers, 9), nullptr) << "no layer of the file's number is made";
    ASSERT_EQ(Cmd_RunOp(w_, kOpSetExtPartLibMapped, 1, 0, 0, 0, 0, plain.c_str()), 1);
    EXPECT_EQ(silkLayerOf("R0805"), 4);
    ASSERT_EQ(Lib_LoadFile(w_, kDsnLibParts, 1, 0, mapped.c_str()), 1);
    EXPECT_EQ(silkLayerOf("R0805"), 9) << "a plain load takes the file's number";
    EXPECT_EQ(Cmd_RunOp(w_, kOpSetExtPartLibMapped, 1, 0, 0, 0, 0, file("none.lib").c_str()), 0);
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

// The library editors' File menu, driven as the menu drives it.
class LibraryMenuTest : public LibraryOpsTest {
protected:
    void SetUp() override
    {
        LibraryOpsTest::SetUp();
        AddPart_RegisterOps();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        w_->editorMode = kEditorCam;
        LibraryOpsTest::TearDown();
    }
    PartDef* edited() { return Dsn_Of(w_)->editPart; }
    int pinCount(const PartDef* part) { return part && part->pins ? part->pins->count : -1; }
    // The Part editor holding library part "BLOCK", changed to R0805's pins and not saved.
    void editBlockChanged()
    {
        w_->editorMode = kEditorPart;
        ASSERT_EQ(Cmd_RunOp(w_, 10049, 2, 0, 0, 0, 0, "BLOCK"), 1);
        Part_Copy(w_, Part_Find(lib(0), "R0805"), edited());
        App_SetModified(w_);
        ASSERT_NE(pinCount(Part_Find(lib(0), "BLOCK")), pinCount(edited()));
    }
};

// Open: the part chosen in the Get Library Item dialog becomes the edited part under its name; a
// name the library lacks (through the dialog or a macro's "openlibitem@") changes nothing.
TEST_F(LibraryMenuTest, OpenInThePartEditorOpensTheLibraryPart)
{
    w_->editorMode = kEditorPart;
    const int answer = UiResponder_AnswerDialog("LIBITEM_DLG");
    UiResponder_SetText(answer, 1002, "BLOCK");
    UiResponder_Press(answer, 1998);
    Cmd_Start(w_, 181);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_STREQ(edited()->name, "BLOCK");
    EXPECT_EQ(pinCount(edited()), pinCount(Part_Find(lib(0), "BLOCK")));
    EXPECT_NE(edited(), Part_Find(lib(0), "BLOCK")) << "a copy is edited, not the library's part";
    EXPECT_STREQ(w_->fileNames[kEditorPart], "BLOCK");
    EXPECT_FALSE(App_IsModified(w_, kEditorPart));

    const int pins = pinCount(edited());
    EXPECT_EQ(Cmd_RunOp(w_, 10049, 2, 0, 0, 0, 0, "NOPE"), 0);
    const int missing = UiResponder_AnswerDialog("LIBITEM_DLG");
    UiResponder_SetText(missing, 1002, "NOPE");
    UiResponder_Press(missing, 1998);
    UiResponder_Press(missing, 1999);
    Cmd_Start(w_, 181);
    EXPECT_TRUE(boxWithCaption(Msg_GetText(447, 18))) << "the dialog says the name is not in the library";
    EXPECT_STREQ(edited()->name, "BLOCK");
    EXPECT_EQ(pinCount(edited()), pins);
    EXPECT_STREQ(w_->fileNames[kEditorPart], "BLOCK");
}

// Open in the Custom Aperture editor: the same chooser over the custom aperture definitions.
TEST_F(LibraryMenuTest, OpenInTheApertureEditorChoosesADefinition)
{
    w_->editorMode = kEditorCustomAperture;
    DesignData* d = Dsn_Of(w_);
    CapDef* cap = Obj_FindCapDef(d->capLibs[0], "s0.8_45");
    ASSERT_NE(cap, nullptr);
    const int answer = UiResponder_AnswerDialog("LIBITEM_DLG");
    UiResponder_SetText(answer, 1002, "s0.8_45");
    UiResponder_Press(answer, 1998);
    Cmd_Start(w_, 181);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_STREQ(d->editCap->name, "s0.8_45");
    EXPECT_EQ(d->editCap->anchorX, cap->anchorX);
    EXPECT_STREQ(w_->fileNames[kEditorCustomAperture], "s0.8_45");

    // In the CAM editor the definition becomes the chosen custom aperture; a missing one is not.
    w_->editorMode = kEditorCam;
    EXPECT_EQ(Cmd_RunOp(w_, 10049, 1, 0, 0, 0, 0, "s0.8_45"), 1);
    EXPECT_EQ(Cmd_RunOp(w_, 10049, 1, 0, 0, 0, 0, "NOPE"), 0);
}

// "openlibitem@" in the Custom Aperture and Symbol editors: the named item is copied into the
// editor's own with its anchor; a missing name leaves the editor as it was.
TEST_F(LibraryMenuTest, OpenItemInTheApertureAndSymbolEditors)
{
    DesignData* d = Dsn_Of(w_);
    CapDef* cap = Obj_FindCapDef(d->capLibs[0], "s0.8_45");
    ASSERT_NE(cap, nullptr);
    SymbolDef* logo = Sym_Add(d->symbolLibs[0], "LOGO");
    Sym_SetAnchor(logo, 100, 200);
    struct Row {
        int editor;
        int kind;
        const char* name;
        const char* title; // the editor's item name afterwards
    } rows[] = {
        {kEditorCustomAperture, 1, "s0.8_45", "s0.8_45"},
        {kEditorCustomAperture, 1, "NOPE", "s0.8_45"},
        {kEditorSymbol, 3, "LOGO", "LOGO"},
        {kEditorSymbol, 3, "NOPE", "LOGO"},
    };
    for (const Row& row : rows) {
        w_->editorMode = row.editor;
        const bool exists = std::string(row.name) != "NOPE";
        EXPECT_EQ(Cmd_RunOp(w_, 10049, row.kind, 0, 0, 0, 0, row.name), exists ? 1 : 0) << row.name;
        EXPECT_STREQ(w_->fileNames[row.editor], row.title);
    }
    EXPECT_STREQ(d->editCap->name, "s0.8_45");
    EXPECT_EQ(d->editCap->anchorX, cap->anchorX);
    EXPECT_STREQ(d->editSymbol->name, "LOGO");
    EXPECT_EQ(d->editSymbol->anchorX, 100);
    EXPECT_EQ(d->editSymbol->anchorY, 200);
}

struct DiscardCase {
    int answer;
    bool saved; // the library part took the edited contents
    bool renewed; // New emptied the editor
};
class LibraryNewTest : public LibraryMenuTest, public testing::WithParamInterface<DiscardCase> {};

// New with a modified item asks: Yes saves it first, No drops it, Cancel (the default) keeps it.
TEST_P(LibraryNewTest, NewWithAModifiedItemAsks)
{
    editBlockChanged();
    const int before = pinCount(Part_Find(lib(0), "BLOCK"));
    const int changed = pinCount(edited());
    if (GetParam().answer)
        answers().push_back(GetParam().answer);
    Cmd_Start(w_, 180);
    ASSERT_TRUE(boxWithCaption(Msg_GetText(446, 9)));
    EXPECT_NE(boxes().back().text.find("Part"), std::string::npos);
    EXPECT_EQ(pinCount(Part_Find(lib(0), "BLOCK")), GetParam().saved ? changed : before);
    EXPECT_EQ(edited()->pins->first == nullptr, GetParam().renewed);
    EXPECT_EQ(w_->fileNames[kEditorPart][0] == '\0', GetParam().renewed);
    EXPECT_EQ(App_IsModified(w_, kEditorPart) != 0, !GetParam().renewed);
}

INSTANTIATE_TEST_SUITE_P(Answers, LibraryNewTest,
                         testing::Values(DiscardCase{kIdYes, true, true}, DiscardCase{kIdNo, false, true},
                                         DiscardCase{kIdCancel, false, false}, DiscardCase{0, false, false}));

// "newlibitem@" outside the library editors (a macro's) leaves the design's name and its
// unsaved state alone.
TEST_F(LibraryMenuTest, NewItemOutsideTheLibraryEditorsKeepsTheDesignsNameAndChanges)
{
    for (int editor : {kEditorCam, kEditorPanel, kEditorNc}) {
        w_->editorMode = editor;
        Str_CopyN(w_->fileNames[editor], "board.cam", kWsPathSize);
        App_SetModified(w_);
        EXPECT_EQ(Cmd_RunOp(w_, 10048, 0, 0, 0, 0, 0, nullptr), 0) << editor;
        EXPECT_STREQ(w_->fileNames[editor], "board.cam") << editor;
        EXPECT_TRUE(App_IsModified(w_, editor)) << editor;
    }
}

TEST_F(LibraryMenuTest, NewWithoutChangesAsksNothing)
{
    w_->editorMode = kEditorPart;
    ASSERT_EQ(Cmd_RunOp(w_, 10049, 2, 0, 0, 0, 0, "BLOCK"), 1);
    Cmd_Start(w_, 180);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(edited()->pins->first, nullptr);
}

struct BorderCase {
    int choice; // the radio button checked: 1090 as is, 1092 cancel
    bool saved;
};
class LibrarySymbolSaveTest : public LibraryMenuTest, public testing::WithParamInterface<BorderCase> {};

// Save Symbol of a symbol without a border runs the border dialog; its Cancel stops the save.
TEST_P(LibrarySymbolSaveTest, SaveSymbolWithoutABorderAsksHowToTreatIt)
{
    w_->editorMode = kEditorSymbol;
    SymbolDef* symbol = Dsn_Of(w_)->editSymbol;
    ASSERT_NE(symbol, nullptr);
    ASSERT_FALSE(symbol->outline.xmin < symbol->outline.xmax && symbol->outline.ymin < symbol->outline.ymax);
    Str_CopyN(w_->fileNames[kEditorSymbol], "COUPON", kWsPathSize);
    App_SetModified(w_);
    const int answer = UiResponder_AnswerDialog("SYMBOL_OUTLINE_DLG");
    for (int id : {1090, 1091, 1092})
        UiResponder_SetCheck(answer, id, id == GetParam().choice);
    UiResponder_Press(answer, 1998);
    Cmd_Start(w_, 109);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the border dialog was shown";
    const SymbolDef* saved = Sym_Find(Dsn_Of(w_)->symbolLibs[0], "COUPON");
    EXPECT_EQ(saved != nullptr, GetParam().saved);
    EXPECT_EQ(App_IsModified(w_, kEditorSymbol) == 0, GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Choices, LibrarySymbolSaveTest,
                         testing::Values(BorderCase{1090, true}, BorderCase{1092, false}));

TEST_F(LibraryMenuTest, SaveSymbolWithABorderAsksNothing)
{
    w_->editorMode = kEditorSymbol;
    Dsn_Of(w_)->editSymbol->outline = Box{0, 1000, 1000, 0};
    Str_CopyN(w_->fileNames[kEditorSymbol], "FRAMED", kWsPathSize);
    Cmd_Start(w_, 109);
    EXPECT_NE(Sym_Find(Dsn_Of(w_)->symbolLibs[0], "FRAMED"), nullptr);
}

// Save Part of a project part that placed components use warns first (OK/Cancel); unticking
// "show again" writes NO to the setting and the warning is not shown again.
TEST_F(LibraryMenuTest, SavePartInUseWarnsAndCancelKeepsTheLibrary)
{
    ASSERT_GT(placed("R0805"), 0);
    w_->editorMode = kEditorPart;
    ASSERT_EQ(Cmd_RunOp(w_, 10049, 2, 0, 0, 0, 0, "R0805"), 1);
    Part_Copy(w_, Part_Find(lib(0), "BLOCK"), edited());
    App_SetModified(w_);
    const int before = pinCount(Part_Find(lib(0), "R0805"));
    int answer = UiResponder_AnswerDialog("OwnMessageBox");
    UiResponder_Press(answer, kIdCancel);
    Cmd_Start(w_, 105);
    EXPECT_EQ(UiResponder_Pending(), 0) << "the warning was shown";
    EXPECT_EQ(pinCount(Part_Find(lib(0), "R0805")), before) << "Cancel saved nothing";
    EXPECT_TRUE(App_IsModified(w_, kEditorPart));
    EXPECT_EQ(setting("Show Messages", "Part_Edit_Save_Warning"), "YES");

    answer = UiResponder_AnswerDialog("OwnMessageBox");
    UiResponder_SetCheck(answer, kOwnBoxShowAgain, 0);
    UiResponder_Press(answer, kBoxButton1);
    Cmd_Start(w_, 105);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(pinCount(Part_Find(lib(0), "R0805")), pinCount(edited())) << "OK saved";
    EXPECT_EQ(setting("Show Messages", "Part_Edit_Save_Warning"), "NO");

    Part_Copy(w_, Part_Find(lib(0), "BLOCK"), edited());
    Part_SetName(edited(), "R0805");
    answer = UiResponder_AnswerDialog("OwnMessageBox");
    UiResponder_Press(answer, kIdCancel);
    Cmd_Start(w_, 105);
    EXPECT_EQ(UiResponder_Pending(), 1) << "suppressed: no warning";
    UiResponder_Clear();
}

// A part no placed component uses saves without the warning.
TEST_F(LibraryMenuTest, SavePartNotInUseSavesAtOnce)
{
    PartDef* spare = Part_Add(lib(0), "SPARE");
    Part_Copy(w_, Part_Find(lib(0), "BLOCK"), spare);
    Part_SetName(spare, "SPARE");
    w_->editorMode = kEditorPart;
    ASSERT_EQ(Cmd_RunOp(w_, 10049, 2, 0, 0, 0, 0, "SPARE"), 1);
    Part_Copy(w_, Part_Find(lib(0), "R0805"), edited());
    App_SetModified(w_);
    ASSERT_EQ(placed("SPARE"), 0);
    const int answer = UiResponder_AnswerDialog("OwnMessageBox");
    UiResponder_Press(answer, kIdCancel);
    Cmd_Start(w_, 105);
    EXPECT_EQ(UiResponder_Pending(), 1);
    UiResponder_Clear();
    EXPECT_EQ(pinCount(Part_Find(lib(0), "SPARE")), pinCount(edited()));
    EXPECT_NE(pinCount(Part_Find(lib(0), "SPARE")), pinCount(Part_Find(lib(0), "BLOCK")));
    EXPECT_FALSE(App_IsModified(w_, kEditorPart));
}

// Print All Parts, Caps and Symbols print the library of the editor's current index; symbols the
// project list whatever the index.
TEST_F(LibraryMenuTest, PrintAllCommandsPrintTheEditorsCurrentLibrary)
{
    static std::vector<std::string> printed;
    printed.clear();
    struct Row {
        int32_t command;
        int editor;
        int32_t op;
        const char* expected;
    } rows[] = {
        {177, kEditorPart, 10604, "10604 1"},
        {178, kEditorCustomAperture, 10603, "10603 1"},
        {176, kEditorSymbol, 11178, "11178 0"},
    };
    for (const Row& r : rows)
        ASSERT_EQ(Cmd_RegisterOp(r.op, [](Workspace*, const CmdOpCall& c) -> uint8_t {
                      printed.push_back(std::to_string(c.op) + " " + std::to_string(c.a[0]));
                      return 1;
                  }),
                  1);
    w_->partLibraryIndex = w_->capLibraryIndex = w_->symbolLibraryIndex = 1;
    for (const Row& r : rows) {
        w_->editorMode = r.editor;
        Cmd_Start(w_, r.command);
        ASSERT_FALSE(printed.empty()) << r.command;
        EXPECT_EQ(printed.back(), r.expected) << r.command;
    }
    EXPECT_EQ(printed.size(), 3u);
    w_->partLibraryIndex = w_->capLibraryIndex = w_->symbolLibraryIndex = 0;
}

// Edit > Change > Symbol Type: the dialog's type goes to the edited symbol and the command ends.
TEST_F(LibraryMenuTest, SymbolTypeCommandSetsTheTypeAndEnds)
{
    AddTools_RegisterDrillSpecOps();
    w_->editorMode = kEditorSymbol;
    const int answer = UiResponder_AnswerDialog("CHGSYMBOL_DLG");
    UiResponder_SetCheck(answer, 1100, 0);
    UiResponder_SetCheck(answer, 1101, 1);
    UiResponder_Press(answer, 1998);
    Cmd_Start(w_, 318);
    EXPECT_EQ(UiResponder_Pending(), 0);
    EXPECT_EQ(Dsn_Of(w_)->editSymbol->type, 4) << "Pinning Hole";
    EXPECT_EQ(w_->command->done, 1);
}

} // namespace
