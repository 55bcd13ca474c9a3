// Text records and attribute labels: a V3.0 text is moved by its justification and then hangs
// left and bottom; a record whose text line is missing is dropped and the next one still read;
// texts on outer copper move to the silk screen when asked; label words are coded or refused.
#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/design_data.h"
#include "model/item.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

// Each test hands file text to the Voltrace reader and looks at the items it adds to the design's
// own item list. That list can already hold items of the fixture design, so item() and count()
// work relative to base_.
class VtrText : public VtrTest {
protected:
    void SetUp() override
    {
        VtrTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the design is used.
        if (HasFatalFailure())
            return;
        setUpLayers(kVtrV30, 4);
        ASSERT_EQ(Vtr_LoadStrokeFont(&imp_, "ROMANSIM"), 0);
        items_ = Dsn_Items(f_.w);
        // base_ is still 0 at this call, so count() gives the full length of the list. Later calls
        // subtract it and give only what the test added.
        base_ = count();
    }
    // Reads the records of the text into the test's list; the result of the section reader.
    int records(const std::string& text, int layerCheck = 0)
    {
        VtrReader* r = reader(text);
        // The reader has to stand on a line before it can be classified. The -1 for empty text
        // differs from the 0 and 1 that the tests expect.
        if (!Vtr_NextLine(r))
            return -1;
        // The loop never advances by itself: Vtr_ReadTextRecord takes the record and its text line
        // and leaves the reader on the line after them. The first nonzero result ends the reading
        // and goes back to the test.
        while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord)
            if (int e = Vtr_ReadTextRecord(r, items_, 0, 0, 0, layerCheck))
                return e;
        return 0;
    }
    // The n-th item the test made, after those of the fixture design.
    Item* item(int n)
    {
        // Skipping base_ + n items relies on new ones being added at the tail. Past the end of the
        // list the result is null.
        Item* i = Item_First(items_);
        for (int skip = base_ + n; i && skip > 0; --skip)
            i = i->next;
        return i;
    }
    int count()
    {
        int n = 0;
        for (Item* i = Item_First(items_); i; i = i->next)
            ++n;
        return n - base_;
    }
    SList* items_ = nullptr;
    int base_ = 0;
};

TEST_F(VtrText, CentredTextIsMovedThenHangsLeftAndBottom)
{
    ASSERT_EQ(records("1000 2000 0.0 1 100 10 N CENTER CENTER\nMID\n"), 0);
    ASSERT_EQ(count(), 1);
    const TextStyle* style = Item_TextGetStyle(item(0));
    EXPECT_EQ(style->justification, 17);
    // Only the direction of the move is checked, since its size depends on the width of the text
    // in the loaded font.
    EXPECT_LT(Item_TextGetStart(item(0)).x, 1000 * kMilUnits) << "back by half its width";
    EXPECT_LT(Item_TextGetStart(item(0)).y, 2000 * kMilUnits) << "down by half the cell";
    EXPECT_EQ(style->height, 100 * kMilUnits);
    // Layers count from 1 in the file and from 0 in layer(), so file layer 1 is layer(0).
    EXPECT_EQ(item(0)->layer, layer(0));
    const Aperture* stroke = Dcode_GetAperture(Dcode_TableOf(f_.w), item(0)->aperture);
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->GetType(), 1) << "drawn with a round aperture of the stroke width";
    EXPECT_EQ(Ap_GetWidth(stroke), 10 * kMilUnits);
}

TEST_F(VtrText, RecordWithoutItsTextLineIsDroppedAndTheNextOneRead)
{
    ASSERT_EQ(records("0 0 0.0 1 50 5 N LEFT DOWN\n\n10 10 0.0 1 50 5 N LEFT DOWN\nSECOND\n"), 0);
    ASSERT_EQ(count(), 1);
    const char* s = nullptr;
    Item_GetText(f_.w, item(0), &s, nullptr, nullptr, nullptr);
    EXPECT_STREQ(s, "SECOND");
    EXPECT_EQ(imp_.skippedTextLine, 2);
}

TEST_F(VtrText, TextsOnOuterCopperMoveToTheSilkScreenWhenAsked)
{
    // On the four layers of SetUp, file layers 1 and 4 are the outer ones and 2 is an inner one.
    // The last argument, 1, is the layerCheck that asks for the move.
    ASSERT_EQ(records("0 0 0.0 1 50 5 N LEFT DOWN\nTOP\n0 0 0.0 4 50 5 N LEFT DOWN\nBOT\n"
                      "0 0 0.0 2 50 5 N LEFT DOWN\nINNER\n",
                      1),
              0);
    ASSERT_EQ(count(), 3);
    EXPECT_EQ(Layer_GetType(item(0)->layer), 7);
    EXPECT_EQ(Layer_GetType(item(1)->layer), 8);
    EXPECT_EQ(item(2)->layer, layer(1)) << "an inner layer keeps its text";
}

TEST_F(VtrText, BeforeV30SevenTokensMirrorAndTheTextSitsOnItsBaseline)
{
    // Only the version changes here; the layers and the font stay as SetUp made them. The first
    // record has seven tokens, the last being the mirror word, and the second has six.
    imp_.version = kVtrV21;
    ASSERT_EQ(records("100 100 45.0 1 50 5 X\nOLD\n100 100 0.0 1 50 5\nPLAIN\n"), 0);
    ASSERT_EQ(count(), 2);
    EXPECT_TRUE(Item_TextGetStyle(item(0))->flags & kTextMirrored);
    EXPECT_FALSE(Item_TextGetStyle(item(1))->flags & kTextMirrored);
    EXPECT_EQ(Item_TextGetStyle(item(0))->justification, 33);
    EXPECT_EQ(Item_TextGetStart(item(0)).x, 100 * kMilUnits);
}

TEST_F(VtrText, FontMissingFromTheImportIsAnError)
{
    // SetUp has loaded the font, so it is taken away again before the record is read.
    imp_.fonts.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(records("0 0 0.0 1 50 5 N LEFT DOWN\nX\n"), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ROMANSIM is not loaded"), std::string::npos);
}

TEST_F(VtrText, LabelWordsAreCoded)
{
    // Every label is two lines, the label itself and then its name. Vtr_ReadLabel reads the name
    // line too when it accepts the label.
    VtrReader* r = reader("VALUE 10 20 90.0 26 50 5 N CENTER UP ORTHO\nPart Type\n"
                          "NAME 0 0 0.0 26 50 5 M LEFT DOWN\nRef.Des.\r\n"
                          "HIDDEN 0 0 0.0 26 50 5 N LEFT DOWN\nRef.Des.\n"
                          "BOTH 0 0 0.0 26 50 5 Q LEFT DOWN\nX\n"
                          "FULL_BOTH 0 0 0.0 26 50 5 Y MIDDLE TOP SIDEWAYS\nCUSTOM_ATTR\n");
    VtrLabel label;
    ASSERT_TRUE(Vtr_NextLine(r));
    ASSERT_STREQ(Vtr_ReadLabel(r, &label, 0), "Part Type");
    EXPECT_EQ(label.visibility, 1);
    EXPECT_EQ(label.x, 10 * kMilUnits);
    EXPECT_EQ(label.horizontal, 2);
    EXPECT_EQ(label.vertical, 3);
    EXPECT_EQ(label.rightReading, 2) << "the eleventh token";
    EXPECT_EQ(label.nameCode, 2);
    ASSERT_TRUE(Vtr_NextLine(r));
    ASSERT_NE(Vtr_ReadLabel(r, &label, 0), nullptr);
    // The same label object held 2 from the call before, so this also shows that the field is set
    // anew for a label without the word.
    EXPECT_EQ(label.rightReading, 1) << "ten tokens: none";
    EXPECT_TRUE(label.mirrored);
    EXPECT_EQ(label.nameCode, 1) << "the line end of a CR-LF file is not part of the name";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Vtr_NextLine(r));
    EXPECT_EQ(Vtr_ReadLabel(r, &label, 1), nullptr) << "HIDDEN is no visibility";
    // A refused label leaves the reader on the label line. One step reaches its name line and the
    // next one the following label.
    ASSERT_TRUE(Vtr_NextLine(r));
    ASSERT_TRUE(Vtr_NextLine(r));
    EXPECT_EQ(Vtr_ReadLabel(r, &label, 1), nullptr) << "Q is no mirror word";
    ASSERT_TRUE(Vtr_NextLine(r));
    ASSERT_TRUE(Vtr_NextLine(r));
    ASSERT_STREQ(Vtr_ReadLabel(r, &label, 0), "CUSTOM_ATTR") << "bad justification words do not end it";
    const std::string log = testing::internal::GetCapturedStderr();
    // MIDDLE, TOP and SIDEWAYS are refused one by one: each field becomes 0 and a message is
    // logged, but the label is still returned.
    EXPECT_EQ(label.horizontal, 0);
    EXPECT_EQ(label.vertical, 0);
    EXPECT_EQ(label.rightReading, 0);
    EXPECT_EQ(label.nameCode, 3);
    for (const char* m : {"label's visibility", "label's position", "horizontal justification",
                          "vertical justification", "right-reading word"})
        EXPECT_NE(log.find(m), std::string::npos) << m << "\n" << log;
}

TEST_F(VtrText, SkipLabelsPassesOverLabelLinesAndTheirNames)
{
    VtrReader* r = reader("start\nVALUE 0 0 0 26 50 5 N LEFT DOWN\nRef.Des.\nNAME 0 0 0 26 50 5 N LEFT DOWN\n"
                          "Part Type\nafter\n");
    ASSERT_TRUE(Vtr_NextLine(r));
    // The skip starts at the line after the current one, so two labels take four lines and the
    // reader ends on "Part Type". The next step then gives "after".
    EXPECT_EQ(Vtr_SkipLabels(r, 2), 0);
    ASSERT_TRUE(Vtr_NextLine(r));
    EXPECT_STREQ(r->texts[0], "after");
    r = reader("start\nHIDDEN 0 0\n");
    ASSERT_TRUE(Vtr_NextLine(r));
    // A line that does not read as a label is an error, unlike the file end in the last case
    // below.
    EXPECT_EQ(Vtr_SkipLabels(r, 1), 1);
    r = reader("start\nVALUE 0 0 0 26 50 5 N LEFT DOWN\n");
    ASSERT_TRUE(Vtr_NextLine(r));
    EXPECT_EQ(Vtr_SkipLabels(r, 1), 0) << "the file ends before the name line";
}

} // namespace
