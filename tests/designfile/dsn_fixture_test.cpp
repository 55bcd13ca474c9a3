// The design file's test fixture sections: the fixtures and their configuration are saved in
// their own blocks and read back to the same bytes; a design that never used them saves without
// them; a bad block fails the open at its line and leaves the open design as it was.
#include <algorithm>
#include <string>

#include "dsn_test_fixture.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/tf_text.h"
#include "support/text_file.h"

namespace {

std::string golden(const char* name) { return Test_ReadFile(Test_DataPath(std::string("/fixture/") + name)); }

class DsnFixtureTest : public DsnTest {
protected:
    // The design's fixtures and configuration read from the goldens' blocks, as an open would.
    void giveFixtures()
    {
        DesignData* d = Dsn_Of(w_);
        std::string section = golden("fixture_section.txt");
        TpTextTokens words(section);
        words.next();
        ASSERT_EQ(Tf_ReadSection(words, d->topFixture), kTpfReadOk);
        std::string rule = golden("rule_section.txt");
        TpTextTokens ruleWords(rule);
        ruleWords.next();
        ASSERT_EQ(Tf_ReadRuleSection(ruleWords, d->fixtureConfig), kTpfReadOk);
        d->bottomFixture->drilled = 1;
    }
};

TEST_F(DsnFixtureTest, DesignWithoutFixturesSavesWithoutTheirBlocks)
{
    const std::string saved = save();
    EXPECT_EQ(saved.find("Test_Fixture_"), std::string::npos);
    EXPECT_EQ(saved.find("*TESTFIXTURE_RULE"), std::string::npos);
}

TEST_F(DsnFixtureTest, FixturesAndRuleAreSavedAsTheirGoldensAndReadBackByteForByte)
{
    giveFixtures();
    ASSERT_EQ(read(save()).result, 1); // the fixture design's own records settle in their saved form
    const std::string saved = save();
    const size_t rule = saved.find(golden("rule_section.txt"));
    const size_t top = saved.find(golden("fixture_section.txt"));
    const size_t bottom = saved.find("Test_Fixture_Solder_Side\nTest_Fixture_Drilled 1\n");
    ASSERT_NE(rule, std::string::npos);
    ASSERT_NE(top, std::string::npos);
    ASSERT_NE(bottom, std::string::npos);
    EXPECT_LT(rule, top) << "the rule first, then the component side, then the solder side";
    EXPECT_LT(top, bottom);
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
    const DesignData* d = Dsn_Of(w_);
    EXPECT_EQ(d->topFixture->side, 1);
    EXPECT_EQ(d->bottomFixture->side, 2);
    ASSERT_NE(d->topFixture->probes, nullptr);
    EXPECT_EQ(d->topFixture->probes->def, d->fixtureConfig->probeDefs) << "a probe finds its definition";
    EXPECT_EQ(d->fixtureConfig->lastWidth, 254000000) << "the last fixture read sets the size a new one takes";
}

// Each bad block fails the open with the design file's message at the line of the fault; the
// design that was open stays as it was.
TEST_F(DsnFixtureTest, BadFixtureBlockFailsAtItsLineAndLeavesTheDesign)
{
    giveFixtures();
    ASSERT_EQ(read(save()).result, 1);
    const std::string good = save();
    struct Row {
        const char* what;
        std::string find, replace;
        int error;
    } rows[] = {
        {"a word for a number", "DIAMETER 262000", "DIAMETER wide", 2},
        {"a number beyond 32 bits", "TESTPTID 3", "TESTPTID 2147483648", 2},
        {"an over-long word", "NETNAME GND", "NETNAME " + std::string(80, 'G'), 2},
        {"a rule value that is no number", "THRESHOLD 2540000", "THRESHOLD -", 2},
        {"a filter text without its quotes", "\"D10,D11\"", "D10", 2},
        {"a block that never ends", "End_of_Test_Fixture\nTest_Fixture_Solder_Side", "Test_Fixture_Solder_Side", 0},
    };
    for (const Row& r : rows) {
        std::string text = good;
        const size_t at = text.find(r.find);
        ASSERT_NE(at, std::string::npos) << r.what;
        text.replace(at, r.find.size(), r.replace);
        if (r.error == 0)
            text = text.substr(0, text.find("End_of_Test_Fixture", at)); // the file ends inside it
        const DsnReadResult result = read(text);
        EXPECT_EQ(result.result, 0) << r.what;
        EXPECT_EQ(result.module, 980) << r.what;
        if (r.error) {
            EXPECT_EQ(result.number, r.error) << r.what;
            size_t same = 0;
            while (same < r.find.size() && same < r.replace.size() && r.find[same] == r.replace[same])
                ++same;
            EXPECT_EQ(result.line, int(std::count(text.begin(), text.begin() + long(at + same), '\n')) + 1) << r.what;
        } else {
            EXPECT_EQ(result.number, 1) << r.what << ": the file ends in the middle of a record";
        }
        EXPECT_EQ(save(), good) << r.what << ": the open design is left as it was";
    }
}

// A file whose rule section comes after the fixture blocks (an older save's order) still gives
// every probe of both fixtures its definition.
TEST_F(DsnFixtureTest, ProbesFindTheirDefinitionsWhateverTheSectionOrder)
{
    giveFixtures();
    DesignData* d = Dsn_Of(w_);
    TfPin* bottomProbe = Tf_PinNew();
    bottomProbe->id = 1;
    bottomProbe->pinDefId = 2;
    bottomProbe->fixture = d->bottomFixture;
    d->bottomFixture->probes = bottomProbe;
    std::string text = save();
    const std::string rule = golden("rule_section.txt");
    const size_t at = text.find(rule);
    ASSERT_NE(at, std::string::npos);
    text.erase(at, rule.size());
    const std::string solderEnd = "End_of_Test_Fixture\n";
    const size_t bottom = text.find(solderEnd, text.find("Test_Fixture_Solder_Side"));
    ASSERT_NE(bottom, std::string::npos);
    text.insert(bottom + solderEnd.size(), rule);
    ASSERT_EQ(read(text).result, 1);
    d = Dsn_Of(w_);
    ASSERT_NE(d->topFixture->probes, nullptr);
    ASSERT_NE(d->bottomFixture->probes, nullptr);
    EXPECT_EQ(d->topFixture->probes->def, d->fixtureConfig->probeDefs);
    EXPECT_EQ(d->bottomFixture->probes->def, d->fixtureConfig->probeDefs->next);
}

} // namespace
