// Library files: a part, a custom aperture and a symbol saved to their library files come back
// the same in a new design; a damaged file is refused with its line and changes nothing; names
// the list holds keep the list's definition unless symbols are refreshed in place.
#include <cstdio>
#include <string>

#include "core/msg_catalog.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_library.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_symbols.h"
#include "designfile/dsn_test_fixture.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/net_node.h"
#include "model/part_def.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"

namespace {

// Saves part, aperture and symbol lists of a design to library text and loads that text back,
// checking what the load returns and what the lists then hold. Most round trips write list 0 and
// load into list 1, often after this small design has been read into the workspace, so that what
// is found there can only have come from the file. Definitions are compared as written text, since
// pointers and style numbers belong to one design. Refusals are checked through the result and
// through lists that stay as they were.
const char* kNewDesign = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                         "*SETTINGS\nUNIT 1\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n";

// The style number of a text line names a style of the design the text is in: masked, the style
// itself is compared by value.
std::string maskStyleNumbers(std::string text)
{
    // The search goes on from at + 1 because the marker itself stays in the text: "TEXT2 12 0"
    // becomes "TEXT2 # 0", and looking from the same place again would find it for ever.
    for (size_t at = text.find("TEXT2 "); at != std::string::npos; at = text.find("TEXT2 ", at + 1)) {
        const size_t end = text.find(' ', at + 6);
        text.replace(at + 6, end - (at + 6), "#");
    }
    return text;
}

class DsnLibraryTest : public DsnTest {
protected:
    // The tag is 0 for the test body and goes to 1 before the base fixture tears down, so the two
    // calls must stay paired.
    void SetUp() override
    {
        DsnTest::SetUp();
        NcData_AddModelServices();
        Undo_SetTag(w_, 0);
    }
    void TearDown() override
    {
        Undo_SetTag(w_, 1);
        DsnTest::TearDown();
    }
    // Adds a symbol with one line and one pad to list 0. The type 3 set here is what saved files
    // carry; the replace test relies on it.
    SymbolDef* addSymbol(const char* name)
    {
        SymbolDef* s = Sym_Add(Dsn_Of(w_)->symbolLibs[0], name);
        Layer* top = Layer_GetOrCreateTyped(w_->altLayers, 0, 0);
        s->type = 3;
        s->outline = Box{-100, 50, 100, -50};
        DrawAttr attr{top, 0, 0, 500};
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, 50, 0, 0);
        Item_CreateLine(w_, s->graphics, v, &attr, nullptr, 0);
        Node_AddBare(s->pads, 5, 6, top, 0);
        return s;
    }
    CapDef* addCap(const char* name)
    {
        CapDef* c = Obj_AddCapDef(Obj_DesignCapDefs(w_, 0), name);
        DrawAttr attr{w_->mainLayers->head, 0, 1, 1000};
        SList* v = Node_NewList();
        Vtx_Append(v, 0, 0, 0);
        Vtx_Append(v, 5000, 2500, 0);
        Item_CreateLine(w_, c->items, v, &attr, nullptr, 0);
        return c;
    }
    // Uses EXPECT, not ASSERT, because a function that returns a value cannot hold an ASSERT. A
    // failed write is therefore reported and the test carries on with whatever text there is.
    std::string libraryText(int kind, int index)
    {
        std::string text;
        EXPECT_EQ(Dsn_WriteLibraryText(w_, kind, index, &text), 0);
        return text;
    }
    // The name "lib" and the last argument 1 are fixed here; the test that expects a warning box
    // calls the reader itself with 0.
    DsnReadResult load(int kind, int index, const std::string& text, int flags = 0)
    {
        return Dsn_ReadLibraryBuffer(w_, kind, index, text.data(), text.size(), "lib", flags, 1);
    }
    std::string partText(const PartDef* part)
    {
        DsnOut out;
        EXPECT_EQ(Dsn_WritePart(w_, part, &out, 1), 0);
        return out.text;
    }
    std::string symbolText(const SymbolDef* s)
    {
        DsnOut out;
        EXPECT_EQ(Dsn_WriteSymbol(w_, s, &out), 0);
        return out.text;
    }
};

TEST_F(DsnLibraryTest, PartSavedAndLoadedIntoANewDesignWritesTheSame)
{
    // Text, name and style are taken as values before the new design is read; nothing after that
    // read goes through f_.
    const std::string before = maskStyleNumbers(partText(f_.resistor));
    const std::string name = f_.resistor->name;
    ASSERT_NE(Item_First(f_.resistor->refdesTexts), nullptr);
    TextStyle style{};
    TextStyle_Copy(Item_First(f_.resistor->refdesTexts)->text.style, &style);
    const std::string file = libraryText(kDsnLibParts, 0);
    ASSERT_EQ(read(kNewDesign).result, 1);
    ASSERT_EQ(Dsn_Of(w_)->partLibs[1]->first, nullptr);
    ASSERT_EQ(load(kDsnLibParts, 1, file).result, 1);
    const PartDef* back = Part_Find(Dsn_Of(w_)->partLibs[1], name.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(maskStyleNumbers(partText(back)), before);
    EXPECT_TRUE(TextStyle_Same(Item_First(back->refdesTexts)->text.style, &style));
}

TEST_F(DsnLibraryTest, SymbolAndCustomApertureComeBackTheSameInANewDesign)
{
    // Written to text at once, so the comparison further down does not need the symbol of the
    // first design.
    const std::string symbol = symbolText(addSymbol("COUPON"));
    addCap("TEAR");
    const std::string symbols = libraryText(kDsnLibSymbols, 0);
    const std::string caps = libraryText(kDsnLibCaps, 0);
    ASSERT_EQ(read(kNewDesign).result, 1);
    ASSERT_EQ(load(kDsnLibSymbols, 1, symbols).result, 1);
    ASSERT_EQ(load(kDsnLibCaps, 1, caps).result, 1);
    const SymbolDef* s = Sym_Find(Dsn_Of(w_)->symbolLibs[1], "COUPON");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(symbolText(s), symbol);
    EXPECT_NE(Obj_FindCapDef(Obj_DesignCapDefs(w_, 1), "TEAR"), nullptr);
    EXPECT_EQ(libraryText(kDsnLibCaps, 1).substr(libraryText(kDsnLibCaps, 1).find('\n')),
              caps.substr(caps.find('\n')))
        << "the records after the list's name line";
}

// Every cut of the file through its records is refused with a line, and the design is as it was.
TEST_F(DsnLibraryTest, DamagedLibraryIsRefusedWithItsLineAndLoadsNothing)
{
    // Gives list 0 a *SYMBOL record to cut; the resistor of the fixture serves for the parts.
    addSymbol("COUPON");
    for (int kind : {kDsnLibParts, kDsnLibSymbols}) {
        const std::string file = libraryText(kind, 0);
        const size_t body = file.find(kind == kDsnLibParts ? "*FP " : "*SYMBOL ");
        ASSERT_NE(body, std::string::npos);
        const std::string design = Dump_Design(w_);
        // The cuts fall early, midway and near the end. With body + 5 a parts file ends one
        // character after "*FP ", and a symbols file ends inside the keyword, at "*SYMB".
        for (size_t cut : {body + 5, (body + file.size()) / 2, file.size() - 25}) {
            DsnReadResult r = load(kind, 1, file.substr(0, cut));
            EXPECT_EQ(r.result, 0) << "cut at " << cut;
            EXPECT_EQ(r.module, 980);
            EXPECT_GT(r.line, 0);
            EXPECT_EQ(Dump_Design(w_), design) << "kind " << kind << " cut at " << cut;
        }
        EXPECT_EQ(Dsn_Of(w_)->partLibs[1]->first, nullptr);
        EXPECT_EQ(Dsn_Of(w_)->symbolLibs[1]->first, nullptr);
    }
}

TEST_F(DsnLibraryTest, FileOfAnotherKindIsRefused)
{
    const std::string parts = libraryText(kDsnLibParts, 0);
    EXPECT_EQ(load(kDsnLibCaps, 1, parts).result, 0);
    EXPECT_EQ(load(kDsnLibSymbols, 1, parts).result, 0);
    // Empty text is refused as well, not taken as a library with no entries.
    EXPECT_EQ(load(kDsnLibParts, 1, "").result, 0);
}

TEST_F(DsnLibraryTest, LongSymbolNamesAreRefused)
{
    // Writing a name of 300 characters succeeds; it is the load that refuses it.
    const std::string name(300, 'N');
    addSymbol(name.c_str());
    const std::string file = libraryText(kDsnLibSymbols, 0);
    DsnReadResult r = load(kDsnLibSymbols, 1, file);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.number, 3) << "out of range";
    EXPECT_EQ(Dsn_Of(w_)->symbolLibs[1]->first, nullptr);
}

TEST_F(DsnLibraryTest, NamesTheListHoldsKeepTheirDefinitionUnlessSymbolsAreReplaced)
{
    SymbolDef* kept = addSymbol("FID");
    const std::string file = libraryText(kDsnLibSymbols, 0);
    const std::string parts = libraryText(kDsnLibParts, 0);
    PartLib* lib = Dsn_Of(w_)->partLibs[0];
    // A part appended by the load would move the end of the list, so an unchanged last pointer
    // shows that none was.
    const PartDef* last = lib->last;
    ASSERT_EQ(load(kDsnLibParts, 0, parts).result, 1);
    EXPECT_EQ(lib->last, last) << "no part added twice";
    // The file was saved with type 3, so changing the symbol to 1 tells the two definitions apart:
    // 1 must survive a plain load, and 3 must return with kDsnLibReplace, in the same object.
    kept->type = 1;
    ASSERT_EQ(load(kDsnLibSymbols, 0, file).result, 1);
    EXPECT_EQ(kept->type, 1) << "kept without replace";
    EXPECT_EQ(Dsn_Of(w_)->symbolLibs[0]->first, kept);
    EXPECT_EQ(kept->next, nullptr);
    ASSERT_EQ(load(kDsnLibSymbols, 0, file, kDsnLibReplace).result, 1);
    EXPECT_EQ(Dsn_Of(w_)->symbolLibs[0]->first, kept) << "replaced in place";
    EXPECT_EQ(kept->type, 3);
    EXPECT_STREQ(kept->name, "FID");
}

// A load that empties the list first must not free a definition a placed part still points at.
TEST_F(DsnLibraryTest, EmptyingLoadKeepsDefinitionsInUse)
{
    // Saved before SPARE is added, so SPARE can only be missing later because the list was
    // emptied.
    const std::string file = libraryText(kDsnLibParts, 0);
    PartLib* lib = Dsn_Of(w_)->partLibs[0];
    Part_Add(lib, "SPARE");
    PartDef* resistor = f_.resistor;
    ASSERT_EQ(load(kDsnLibParts, 0, file, kDsnLibEmptyFirst).result, 1);
    EXPECT_EQ(Part_Find(lib, "SPARE"), nullptr);
    EXPECT_EQ(Part_Find(lib, resistor->name), resistor) << "the placed parts' definition stays";
    EXPECT_EQ(f_.r1->part, resistor);
    ASSERT_EQ(load(kDsnLibParts, 0, "garbage", kDsnLibEmptyFirst).result, 0);
    EXPECT_NE(lib->first, nullptr) << "a refused file empties nothing";
}

TEST_F(DsnLibraryTest, LibraryFileIsReplacedWholeOrNotAtAll)
{
    TempDir dir;
    const std::string path = dir.file("parts.lib");
    // Success is 1 here, while Dsn_WriteLibraryText gives 0 for success.
    ASSERT_EQ(Dsn_WriteLibraryFile(w_, kDsnLibParts, 0, path.c_str()), 1);
    std::string written;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), written));
    EXPECT_EQ(written, libraryText(kDsnLibParts, 0));
    EXPECT_EQ(Dsn_WriteLibraryFile(w_, kDsnLibParts, 0, dir.file("missing/parts.lib").c_str()), 0);
    EXPECT_EQ(Dsn_WriteLibraryFile(w_, kDsnLibParts, 5, path.c_str()), 0) << "no such list";
}

// A symbol drawing item before any layer record goes on the first symbol layer, as an open puts
// it, and the load names its line, as an open does.
TEST_F(DsnLibraryTest, SymbolItemWithoutALayerIsNamedWithItsLine)
{
    addSymbol("COUPON");
    std::string file = libraryText(kDsnLibSymbols, 0);
    const size_t graphic = file.find("*GRAPHIC\n");
    ASSERT_NE(graphic, std::string::npos);
    const size_t layer = file.find("LAYER ", graphic);
    ASSERT_NE(layer, std::string::npos);
    // Erases the whole record with its newline, so the LINE record after it moves up and no blank
    // line is left.
    file.erase(layer, file.find('\n', layer) + 1 - layer);
    int line = 1;
    for (size_t at = 0; at < file.size() && file.compare(at, 5, "LINE ") != 0; at = file.find('\n', at) + 1)
        ++line;
    ASSERT_EQ(read(kNewDesign).result, 1);
    char warning[512];
    std::snprintf(warning, sizeof warning, Msg_GetText(524, 34), "lib", line);
    UiResponder_Clear();
    // The answer is set for this exact text, so nothing left pending after the load means that the
    // box came up with the right name and line.
    UiResponder_AnswerBox(warning, kIdOk);
    ASSERT_EQ(Dsn_ReadLibraryBuffer(w_, kDsnLibSymbols, 1, file.data(), file.size(), "lib", 0, 0).result, 1);
    EXPECT_EQ(UiResponder_Pending(), 0) << warning << "\n" << file;
    UiResponder_Clear();
}

} // namespace
