// Exploding a text: it becomes the stroke lines its font makes of it, with its layer, aperture and
// width, as one undoable step; a text whose font is not loaded stays, and the font's message says
// so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/vertex.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "picking/pick.h"
#include "picking/sel_current.h"
#include "edit/explode/explode.h"
#include "library/library.h"
#include "library/text_layout.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/model_services.h"
#include "model/sel_item.h"
#include "model/text_style.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/simple_font.h"
#include "apertures/ap_services.h"
#include "apertures/capbuild.h"
#include "model/capdef.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"

namespace {

// The points of every line, one line per entry.
std::vector<std::string> linePoints(const SList* items, const Layer* on)
{
    std::vector<std::string> out;
    for (const Item* it = Item_First(items); it; it = it->next) {
        // Only lines with the attributes SetUp gives the text count here: the asked layer,
        // aperture 2 and width -1. A stroke that lost one of them in the explosion is missing from
        // the result, so comparing the lists also checks that the attributes are carried over.
        if (Item_GetKind(it) != kItemLine || it->layer != on || it->aperture != 2 || it->width != -1)
            continue;
        std::string text;
        for (const Vertex* v = Vtx_First(it->line.vertices); v; v = Vtx_Next(v))
            text += std::to_string(v->x) + "," + std::to_string(v->y) + " ";
        out.push_back(text);
    }
    return out;
}

class ExplodeText : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        // Saved before the registrations below change the table, so that TearDown can put back
        // what was there.
        saved_ = Model_Services().save();
        Library_RegisterServices();
        Sel_RegisterSelectionsService();
        Explode_RegisterOps();
        Fixture_Build(&f_);
        font_ = Test_LoadSimpleFont(f_.w);
        ASSERT_NE(font_, nullptr);
        TextStyle s = TextStyle_Default();
        s.font = font_;
        s.height = 500000;
        s.rotation = 15;
        s.justification = kTextJustLeft | kTextJustBaseline;
        // Aperture 2 and width -1 are the values linePoints filters on; change them in both places
        // together.
        DrawAttr a {f_.silk, 2, kFillRoundEnds, -1};
        text_ = Item_CreateText(f_.w, Dsn_Items(f_.w), "Hi!", 100000, 200000, 100000, 200000, &s, &a, nullptr, 1);
        ASSERT_NE(text_, nullptr);
        // Drops boxes raised while setting up, so a test that counts boxes sees just its own.
        UiResponder_Clear();
    }
    void TearDown() override
    {
        // The design is destroyed while the services registered in SetUp are still in the table;
        // the table is put back afterwards.
        Fixture_Destroy(&f_);
        SelList_ReleasePool();
        Cmd_ResetHandlers();
        Model_Services().restore(saved_);
        Msg_CloseCatalog();
        UiResponder_Clear();
    }
    // Selects the text as an object of the design's item list and explodes the selection directly,
    // without starting a command.
    void explodeTheText()
    {
        SelList_Append(Sel_CurrentList(f_.w), SelList_NewItem(kSelObject, Dsn_Items(f_.w), text_, nullptr, nullptr));
        Explode_Selection(f_.w, -1);
    }

    FixtureDesign f_;
    SvcTable::Saved saved_;
    FontRec* font_ = nullptr;
    // Created in the design's own item list. A successful explosion takes the text out of that
    // list, so a test reads what it needs through this pointer beforehand.
    Item* text_ = nullptr;
};

TEST_F(ExplodeText, TextBecomesItsStrokeLinesAsOneUndoableStep)
{
    DrawAttr a {};
    Item_GetDrawAttr(text_, &a);
    // The expected points come from the layout itself, asked with the text's own attributes while
    // the text still exists, so no coordinates are written into the test.
    SList* strokes = TextLayout_ItemToStrokes(f_.w, &a, text_, nullptr, nullptr, kTextAdvance);
    const std::vector<std::string> expected = linePoints(strokes, f_.silk);
    TextLayout_FreeStrokes(f_.w, strokes);
    ASSERT_EQ(expected.size(), 7u) << "H is three strokes, i and ! two each (a stem and a dot)";

    std::vector<std::string> made;
    bool textLeft = false;
    // The results are collected inside the edit, right after the explosion, so they do not depend
    // on the undo and redo that follow. The lines are searched in the whole design, which works as
    // long as the fixture has no other silk line with aperture 2 and width -1.
    Undo_ExpectRoundTrip(f_.w, [&] { return Dump_Design(f_.w); }, [&] {
        explodeTheText();
        made = linePoints(Dsn_Items(f_.w), f_.silk);
        for (const Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next)
            textLeft = textLeft || (Item_GetKind(it) == kItemText && std::string(Item_TextGetRaw(it)) == "Hi!");
    });
    EXPECT_EQ(made, expected);
    EXPECT_FALSE(textLeft);
}

// A text drawn into a custom aperture adds the strokes its font makes of it (the text layout is
// the library's, reached through the aperture module's services).
TEST_F(ExplodeText, TextDrawnToCustomAddsItsStrokes)
{
    // The aperture services are a table of their own, which TearDown does not restore, so this
    // test saves it and puts it back itself.
    const SvcTable::Saved apSaved = Ap_Services().save();
    Library_RegisterServices();
    CapDef* def = Obj_NewCapDef("TXT");
    Undo_PushTag(f_.w, 0);
    // The result is the number of strokes added, 3 + 2 + 2 = 7. The definition starts empty, so
    // its item count must agree.
    EXPECT_EQ(CapBuild_ConvertObject(f_.w, def, nullptr, text_, GeomPoint{0, 0}), 7) << "H three strokes, i and ! two each";
    EXPECT_EQ(def->items->count, 7);
    Undo_PopTag(f_.w);
    Obj_FreeCapDef(f_.w, def);
    Ap_Services().restore(apSaved);
}

TEST_F(ExplodeText, TextWhoseFontIsNotLoadedStaysAndSaysWhy)
{
    Font_Unload(font_);
    // Dumped after the unloading, so the comparison shows the effect of the explosion alone.
    const std::string before = Dump_Design(f_.w);
    explodeTheText();
    EXPECT_EQ(Dump_Design(f_.w), before);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("font of the text cannot be loaded"), std::string::npos) << boxes[0];
}

} // namespace
