// Texts in a Gerber file: a text is written as the strokes of its font, drawn with the text's
// aperture (or its width's round one), against a golden file; the file reads back to one draw per
// stroke.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "gbr_test_env.h"
#include "apertures/dcode_ops.h"
#include "gerber/gbr_export.h"
#include "gerber/gbr_write_services.h"
#include "library/library.h"
#include "library/text_layout.h"
#include "model/model_services.h"
#include "model/text_style.h"
#include "support/gdi_golden.h"
#include "support/simple_font.h"

namespace {

// Two texts, one with an aperture and one with only a width, go through the exporter to a
// temporary file that is compared byte for byte. The same file is then read into a fresh layer,
// and its lines are counted against the strokes the layout gives for the texts still in the
// design. The fixture registers the library and aperture services first and puts the service table
// back afterwards.
constexpr int32_t kMil = 12700; // internal units of a thousandth of an inch

// Binary mode keeps line ends as written. A file that cannot be opened yields an empty string, so
// a missing golden shows up as a mismatch.
std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GbrExportText : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        // Saved before the registrations below, so that TearDown can undo them for later tests.
        saved_ = Model_Services().save();
        Library_RegisterServices();
        Gbr_RegisterApertureWriters();
        Fmt_SetUnits(w, kMachinePhotoplotter, 0);
        Fmt_SetDigits(w, kMachinePhotoplotter, 2, 4);
        font_ = Test_LoadSimpleFont(w);
        ASSERT_NE(font_, nullptr);
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        GbrDesignTest::TearDown();
    }
    // Callers pass -1 for whichever of aperture and width does not apply. The text starts at the
    // origin.
    Item* addText(const char* string, int32_t aperture, int32_t width, double rotation)
    {
        TextStyle s = TextStyle_Default();
        s.font = font_;
        s.height = 140 * kMil;
        s.rotation = rotation;
        s.justification = kTextJustLeft | kTextJustBaseline;
        DrawAttr a {layer, aperture, kFillRoundEnds, width};
        return Item_CreateText(w, Dsn_Items(w), string, 0, 0, 0, 0, &s, &a, nullptr, 1);
    }
    SvcTable::Saved saved_;
    FontRec* font_ = nullptr;
};

TEST_F(GbrExportText, TextIsWrittenAsItsStrokesAndMatchesTheGolden)
{
    const int32_t d10 = Dcode_Define(table, kApTypeRound, 8 * kMil, 8 * kMil, 0.0, nullptr, nullptr);
    ASSERT_GE(d10, 0);
    addText("T1", d10, -1, 0);
    Item* turned = addText("ok", -1, 5 * kMil, 90);
    // Start and end move together to x = 500 * 12700 = 6350000, away from the first text at the
    // origin.
    turned->text.sx = turned->text.ex = 500 * kMil;
    std::snprintf(layer->name, sizeof layer->name, "%s", "SILK");
    const std::string path = ::testing::TempDir() + "gbr_export_text.gbr";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The fixed date in the caption keeps the output the same from run to run.
    ASSERT_EQ(Gbr_ExportToStream(w, f, layer->number, -1, "Trazel V7.5 (Build 195) Date:  fixed"), 0);
    // Closing flushes the buffered output before fileText reads it.
    std::fclose(f);
    const std::string golden = Test_DataPath("/gerber/export/text_simple.gbr");
    if (updatingGoldens())
        std::ofstream(golden, std::ios::binary) << fileText(path);
    EXPECT_EQ(fileText(path), fileText(golden)) << "compare " << path << " with " << golden;

    int strokes = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next) {
        if (Item_GetKind(it) != kItemText)
            continue;
        DrawAttr a {};
        Item_GetDrawAttr(it, &a);
        SList* items = TextLayout_ItemToStrokes(w, &a, it, nullptr, nullptr, kTextAdvance);
        strokes += items->count;
        TextLayout_FreeStrokes(w, items);
    }
    Layer* back = Layer_AppendNew(w->layers);
    // Lines read back take this layer, which tells them apart in the shared item list.
    w->drawAttr->layer = back;
    ASSERT_EQ(readText(fileText(path)), 0);
    int draws = 0;
    for (const Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
        draws += it->layer == back && Item_GetKind(it) == kItemLine;
    EXPECT_EQ(draws, strokes) << "every stroke comes back as a draw";
}

} // namespace
