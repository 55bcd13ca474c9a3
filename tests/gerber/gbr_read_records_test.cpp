// The builder handed records directly, without a file or a lexer: a few records in, the model it
// builds out. Coordinates are file units of a 2.4 inch format (X100 is 0.01 inch, 127000
// internal units).
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

#include "gbr_test_env.h"
#include "gerber/gbr_records.h"
#include "gerber/internal/gbr_param_scan.h"
#include "model/cmpst.h"
#include "model/steprpt.h"

namespace {

class GbrRecordBuildTest : public GbrDesignTest {
protected:
    // A parameter section of the statements, each a keyword and its text.
    void section(std::initializer_list<std::pair<const char*, const char*>> statements)
    {
        add(kGbrRecordSection);
        for (const auto& [keyword, text] : statements) {
            GbrRecord& rec = add(kGbrRecordStatement);
            std::strncpy(rec.keyword, keyword, 2);
            rec.text = keep(std::string(text) + "*");
        }
        add(kGbrRecordSectionEnd);
    }
    // A data block of the words (letter and value in file units).
    void data(std::initializer_list<std::pair<char, int32_t>> words)
    {
        GbrRecord& rec = add(kGbrRecordData);
        for (const auto& [letter, value] : words)
            rec.words.push_back(GbrWordRecord{letter, value, 0});
    }
    // The inch 2.4 format and a round D10 of 0.01 inch, selected.
    void startWithD10()
    {
        section({{"FS", "LAX24Y24"}, {"MO", "IN"}, {"AD", "D10C,0.01"}});
        data({{'D', 10}});
    }
    int build()
    {
        GbrRun run;
        return Gbr_ReadRecordsIn(&run, w, Gbr_ListRecordSource(&list), "records", -1, 0, 0, 0, nullptr);
    }

    // The composite the import layer is an entry of (null: none).
    const Composite* compositeOfLayer() const
    {
        const CompositeList* composites = Cmpst_DesignList(w);
        return Cmpst_Find(composites, Cmpst_NumberOfLayer(composites, Layer_GetNumber(layer)));
    }

    GbrRecordList list;

private:
    GbrRecord& add(GbrRecordKind kind)
    {
        list.records.emplace_back();
        GbrRecord& rec = list.records.back();
        rec.kind = kind;
        rec.line = static_cast<int64_t>(list.records.size());
        return rec;
    }
    const char* keep(std::string text)
    {
        texts.push_back(std::move(text));
        return texts.back().c_str();
    }
    std::deque<std::string> texts; // the records' texts, which must outlive the read
};

TEST_F(GbrRecordBuildTest, ApertureDefinedThenSelectedFlashesIt)
{
    startWithD10();
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0"}));
}

// A contour that runs a cut-in to a hole and back encloses the hole as a void, not as a solid.
TEST_F(GbrRecordBuildTest, RegionWithACutInHasAVoid)
{
    section({{"FS", "LAX24Y24"}, {"MO", "IN"}});
    data({{'G', 36}});
    data({{'X', 0}, {'Y', 0}, {'D', 2}});
    for (const auto& [x, y] : std::initializer_list<std::pair<int32_t, int32_t>>{
             {1000, 0}, {1000, 1000}, {0, 1000}, {0, 500}, {300, 500}, {300, 700}, {700, 700}, {700, 300},
             {300, 300}, {300, 500}, {0, 500}, {0, 0}})
        data({{'G', 1}, {'X', x}, {'Y', y}, {'D', 1}});
    data({{'G', 37}});
    ASSERT_EQ(build(), kGbrReadOk);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"ap-1 tag0 POLY n5 voids1"}));
    EXPECT_FALSE(noticed(kGbrOwnModule, kNoticeUnclosedContour));
}

// LPC after a dark flash: the clear flash goes to a layer of its own, a clear entry after the
// dark one in the read's composite over a clear background.
TEST_F(GbrRecordBuildTest, ClearPolarityAfterDarkMakesAClearEntry)
{
    ASSERT_TRUE(setConsolidation(false));
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    startWithD10();
    section({{"LP", "D"}});
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    section({{"LP", "C"}});
    data({{'X', 200}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    const Composite* c = compositeOfLayer();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->background, kCmpstClear);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(Cmpst_EntryAt(c, 0)->polarity, kCmpstDark);
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstClear);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0"}));
    EXPECT_EQ(objectsOn(Cmpst_EntryAt(c, 1)->layer), (std::vector<std::string>{"FLASH ap0 img0 254000,0"}));
}

// A flash inside a step and repeat carries the grid's index; after the closing SR the next
// flash is not repeated.
TEST_F(GbrRecordBuildTest, FlashInsideStepAndRepeatCarriesItsGrid)
{
    startWithD10();
    section({{"SR", "X2Y1I0.5J0"}});
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    section({{"SR", ""}});
    data({{'X', 300}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    const std::vector<std::string> objects = objectsOn(layer);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], "FLASH ap0 img0 381000,0"); // the lines are sorted: image 0 first
    ASSERT_EQ(objects[1].rfind("FLASH ap0 img", 0), 0u);
    const int index = std::stoi(objects[1].substr(std::strlen("FLASH ap0 img")));
    EXPECT_EQ(objects[1], "FLASH ap0 img" + std::to_string(index) + " 127000,0");
    ASSERT_GT(index, 0);
    int32_t dx = 0, dy = 0;
    ASSERT_NE(StepRpt_NextOffset(w, index, &dx, &dy, nullptr), nullptr);
    EXPECT_EQ(dx, 6350000);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(StepRpt_CountOffsets(w, index), 1);
}

// A statement the reader does not know is passed over without a word, and a malformed one is
// reported when its section closes after it; the data after both are read.
TEST_F(GbrRecordBuildTest, MalformedStatementIsReportedUnknownOnePassedOver)
{
    startWithD10();
    section({{"XX", "Y1"}});
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    EXPECT_FALSE(noticed(kGbrOwnModule, 12));
    list = GbrRecordList{};
    startWithD10();
    section({{"IR", "45"}});
    data({{'X', 200}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    EXPECT_TRUE(noticed(kGbrOwnModule, 12));
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0", "FLASH ap0 img0 254000,0"}));
}

// A knockout whose body is the section's next block: that block's record holds its first two
// characters as a keyword and the rest as its text, in storage of their own, and the body is read
// from both, never from memory before the text.
TEST_F(GbrRecordBuildTest, KnockoutBodyInTheNextStatementIsReadWhole)
{
    if (!Cmpst_DesignList(w))
        GTEST_SKIP() << "the fixture design has no composite list";
    startWithD10();
    section({{"KO", "C"}, {"K0", ".1"}});
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    const Composite* c = compositeOfLayer();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    EXPECT_EQ(Cmpst_EntryAt(c, 0)->polarity, kCmpstClear);
    EXPECT_EQ(objectsOn(Cmpst_EntryAt(c, 0)->layer).size(), 1u); // the border, drawn at the end
    EXPECT_EQ(Cmpst_EntryAt(c, 1)->polarity, kCmpstDark);
}

// A D-code outside the table ends the build with its result; what came before stays.
TEST_F(GbrRecordBuildTest, ApertureOutsideTheTableEndsTheBuild)
{
    startWithD10();
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    section({{"AD", "D5C,0.01"}});
    data({{'X', 200}, {'Y', 0}, {'D', 3}});
    EXPECT_EQ(build(), kGbrReadBadDcode);
    EXPECT_EQ(objectsOn(layer), (std::vector<std::string>{"FLASH ap0 img0 127000,0"}));
}

// G91 and G90 in a block act on the coordinates after them in the same block, and a block whose
// words come after the G word's is read in the mode it set.
TEST_F(GbrRecordBuildTest, IncrementalModeActsFromItsWordOn)
{
    startWithD10();
    data({{'X', 100}, {'Y', 0}, {'D', 3}});
    data({{'G', 91}, {'X', 50}, {'Y', 20}, {'D', 3}});
    data({{'X', -10}, {'D', 3}});
    data({{'G', 90}, {'X', 10}, {'Y', 0}, {'D', 3}});
    ASSERT_EQ(build(), kGbrReadOk);
    std::vector<std::string> want = {"FLASH ap0 img0 127000,0", "FLASH ap0 img0 190500,25400",
                                     "FLASH ap0 img0 177800,25400", "FLASH ap0 img0 12700,0"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(objectsOn(layer), want);
}

} // namespace
