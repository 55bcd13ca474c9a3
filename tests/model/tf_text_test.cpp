// The fixture records' text blocks: the fixture block, the *TESTFIXTURE_RULE section and the
// fixture configuration file equal their goldens and read back to the same bytes; the edge forms
// the blocks allow read as they should; and a bad file leaves both fixtures and the configuration
// as they were, saying which file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "design_test_fixture.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/tf_config.h"
#include "model/tf_config_file.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/test_point.h"
#include "model/tf_text.h"
#include "model/workspace.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

TfPinHole* hole(int32_t plate, int32_t x, int32_t y, int32_t d)
{
    TfPinHole* h = Tf_PinHoleNew();
    *h = TfPinHole{plate, x, y, d, nullptr};
    return h;
}

TfPin* pin(TestFixture* f, int32_t id, int32_t def, int32_t x, int32_t y, const char* net, int32_t tp)
{
    TfPin* p = Tf_PinNew();
    p->id = id;
    p->side = f->side;
    p->pinDefId = def;
    p->x = x;
    p->y = y;
    p->targetX = x + 1270000;
    p->targetY = y - 635000;
    p->rect = Box{x - 200000, y + 200000, x + 1470000, y - 835000};
    p->fixture = f;
    Tf_PinSetNetName(p, net);
    p->testPointId = tp;
    return p;
}

TfPlate* plate(int32_t id, int32_t type, int32_t thick, int32_t material)
{
    TfPlate* p = Tf_PlateNew();
    p->id = id;
    Tf_PlateSetType(p, type);
    p->thick = thick;
    p->rect = Box{0, 2000000, 3000000, 0};
    p->material = material;
    return p;
}

// A top fixture with something in every block: two plates, two probes (the first with two holes),
// a stiffener, a double-density grid and a collision.
void fillFixture(TestFixture* f)
{
    f->drilled = 2;
    f->width = 127000000;
    f->height = 101600000;
    f->view->gridColor = 5;
    f->view->showViolation = 1;
    Tf_PlateAppend(&f->plates, plate(1, kTfPlateBoard, 1587500, kTfMaterialMylar));
    Tf_PlateAppend(&f->plates, plate(2, kTfPlateGrid, 2374900, kTfMaterialLexan));
    TfPin* first = pin(f, 1, 1, 508000, -254000, "GND", 1);
    Tf_PinHoleAppend(first, hole(1, 508000, -254000, 254000));
    Tf_PinHoleAppend(first, hole(2, 1778000, -889000, 262000));
    f->probes = first;
    first->next = pin(f, 2, 2, 1016000, 762000, "CLOCK_OUT_LONGNAME", 3);
    f->toolPins = pin(f, 1, 1, 2540000, 1270000, "", 0);
    TfGrid* g = Tf_GridNew();
    g->sx = g->sy = 2540000;
    g->staggered = 1;
    g->id = 1; // as building its points over the grid plate leaves it
    g->width = 3000000;
    g->height = 2000000;
    Tf_GridAppend(&f->grids, g);
    TfViolation* e = Tf_ErrorNew();
    *e = TfViolation{Box{-1270000, 2540000, 1270000, 0}, nullptr, nullptr, nullptr, kTfErrorCollision, 1, 2};
    Tf_ErrorAppend(&f->violations, e);
}

void fillConfig(FixtureConfig* c)
{
    TfPinDef* probe = Tf_PinDefNew();
    probe->id = 1;
    probe->type = kTfDefThru;
    TfPinDef* smt = Tf_PinDefNew();
    smt->id = 2;
    smt->type = kTfDefSmt;
    smt->shaftDia = 127000;
    smt->maxDeflection = 7.25;
    Tf_PinDefAppend(&c->probeDefs, probe);
    Tf_PinDefAppend(&c->probeDefs, smt);
    TfPinDef* tool = Tf_PinDefNew();
    tool->id = 1;
    tool->type = kTfDefTool;
    Tf_PinDefAppend(&c->toolDefs, tool);
    c->stagger = TfStagger{0, 2540000};
    c->minOversize = 12700;
    c->maxOversize = 50800;
    c->useDefAngle = 2;
    c->genFilter.offsetThroughHoles = 1;
    c->genFilter.offsetSize = 508000;
    Tpf_SetText(Tpf_FindEntry(&c->filters, kTpfKindVia), kTpfTextBoth, "D10,D11");
}

std::string golden(const char* name) { return Test_ReadFile(Test_DataPath(std::string("/fixture/") + name)); }

std::string sectionText(const TestFixture* f)
{
    std::string out;
    Tf_WriteSection(f, &out);
    return out;
}

std::string ruleText(const FixtureConfig* c)
{
    std::string out;
    Tf_WriteRuleSection(c, &out);
    return out;
}

// The words of a text after its first word (a block's opening word, which its caller reads).
struct AfterFirst {
    explicit AfterFirst(std::string text) : held(std::move(text)), tokens(held) { tokens.next(); }
    std::string held;
    TpTextTokens tokens;
};

class TfBlocks : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        d_ = Dsn_Of(w_);
        fixture_ = Tf_New(d_->fixtureConfig);
        fixture_->side = 1;
        Tf_Free(nullptr, fixture_);
        config_ = Tf_ConfigNew();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Tf_Destroy(fixture_);
        Tf_ConfigDestroy(config_);
        UiResponder_Clear();
        DesignTest::TearDown();
    }
    // The design's two fixtures and configuration as the configuration file holds them, probes
    // and drilled state too (the design file's form).
    std::string designState()
    {
        std::string out = sectionText(d_->topFixture) + sectionText(d_->bottomFixture) + ruleText(d_->fixtureConfig);
        return out;
    }
    DesignData* d_ = nullptr;
    TestFixture* fixture_ = nullptr;
    FixtureConfig* config_ = nullptr;
};

} // namespace

TEST_F(TfBlocks, FixtureBlockEqualsItsGoldenAndReadsBackByteForByte)
{
    fillFixture(fixture_);
    const std::string text = sectionText(fixture_);
    EXPECT_EQ(text, golden("fixture_section.txt"));
    TestFixture* again = Tf_New(nullptr);
    AfterFirst words(text);
    ASSERT_EQ(Tf_ReadSection(words.tokens, again), kTpfReadOk);
    again->side = 1;
    EXPECT_EQ(sectionText(again), text);
    ASSERT_NE(again->violations, nullptr);
    EXPECT_EQ(again->violations->first, again->probes) << "the violation finds its probes by id";
    EXPECT_EQ(again->violations->second, again->probes->next);
    EXPECT_STREQ(again->probes->next->netName, "CLOCK_OUT_LONGN") << "a net name is cut to 15 characters";
    EXPECT_EQ(again->toolPins->fixture, again);
    Tf_Destroy(again);
}

TEST_F(TfBlocks, RuleSectionEqualsItsGoldenAndReadsBackByteForByte)
{
    fillConfig(config_);
    const std::string text = ruleText(config_);
    EXPECT_EQ(text, golden("rule_section.txt"));
    FixtureConfig* again = Tf_ConfigNew();
    AfterFirst words(text);
    ASSERT_EQ(Tf_ReadRuleSection(words.tokens, again), kTpfReadOk);
    EXPECT_EQ(ruleText(again), text);
    EXPECT_EQ(again->useDefAngle, 2);
    EXPECT_EQ(Tf_PinDefGetMaxDeflection(again->probeDefs->next), 7.25);
    Tf_ConfigDestroy(again);
}

// The file holds both fixtures' configuration blocks (no probes, stiffeners, violations or
// drilled state) and the rule; saving what was loaded gives the same bytes.
TEST_F(TfBlocks, ConfigurationFileEqualsItsGoldenAndLoadsBackByteForByte)
{
    fillFixture(d_->topFixture);
    d_->bottomFixture->width = 50800000;
    fillConfig(d_->fixtureConfig);
    std::string text;
    Tf_ConfigFileText(d_->topFixture, d_->bottomFixture, d_->fixtureConfig, &text);
    EXPECT_EQ(text, golden("config_file.txt"));
    TempDir dir;
    const std::string path = dir.file("fixture.cfg");
    ASSERT_EQ(Tf_SaveConfigFile(w_, path.c_str()), 1);
    EXPECT_EQ(Test_ReadFile(path), text);
    Tf_Free(w_, d_->topFixture);
    Tf_Free(w_, d_->bottomFixture);
    Tf_ConfigSetDefaults(d_->fixtureConfig);
    ASSERT_EQ(Tf_LoadConfigFile(w_, path.c_str()), 1);
    EXPECT_TRUE(UiResponder_Boxes().empty());
    EXPECT_EQ(d_->topFixture->probes, nullptr) << "the file carries no probes";
    EXPECT_EQ(d_->topFixture->grids->pointCount, 4) << "grid points built over the grid plate: two columns, centres";
    ASSERT_EQ(Tf_SaveConfigFile(w_, path.c_str()), 1);
    EXPECT_EQ(Test_ReadFile(path), text);
}

// The edge forms: lower-case keywords, a grid naming only its spacing, an empty net name and an
// empty attribute text that must not take the next keyword as their value, the plate's TYPE and
// MATERAIL in either order, and the end words the stiffener blocks share.
TEST_F(TfBlocks, EdgeFormsReadAsTheBlocksMeanThem)
{
    AfterFirst lower("Test_Fixture_Component_Side\ntest_fixture_width 100\ntest_fixture_height 200\nend_of_test_fixture\n");
    ASSERT_EQ(Tf_ReadSection(lower.tokens, fixture_), kTpfReadOk);
    EXPECT_EQ(fixture_->width, 100);
    EXPECT_EQ(fixture_->height, 200);

    AfterFirst grids("TFGRIDS\nTFGRID\nSPACING 2540000 2540000\nEND_TFGRID\nEND_TFGRIDS\n");
    TfGrid* list = nullptr;
    ASSERT_EQ(Tf_ReadGrids(grids.tokens, &list), kTpfReadOk);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->id, 0);
    EXPECT_EQ(list->x0, 0);
    EXPECT_EQ(list->width, 254000000);
    EXPECT_EQ(list->sx, 2540000);
    EXPECT_EQ(list->staggered, 0);
    Tf_GridsClear(&list);

    AfterFirst pins("TFTOOLPINS\nTFPIN\nID 4\nNETNAME \nTESTPTID 9\nEND_TFPIN\nEND_TFPINS\n");
    TfPin* tools = nullptr;
    ASSERT_EQ(Tf_PinListRead(pins.tokens, &tools, nullptr), kTpfReadOk);
    ASSERT_NE(tools, nullptr);
    EXPECT_STREQ(tools->netName, "") << "the empty name does not swallow TESTPTID";
    EXPECT_EQ(tools->testPointId, 9);
    std::string written;
    Tf_PinListWrite(tools, &written, "TFTOOLPINS");
    EXPECT_NE(written.find("NETNAME \nTESTPTID 9\n"), std::string::npos);
    EXPECT_EQ(written.substr(written.size() - 11), "END_TFPINS\n");
    Tf_PinListClear(nullptr, &tools);

    AfterFirst defs("TFTOOLDEFS\nTFPINDEF\nID 3\nATTRIB \nEND_TFPINDEF\nEND_TFPINDEFS\n");
    TfPinDef* tooldefs = nullptr;
    ASSERT_EQ(Tf_PinDefListRead(defs.tokens, &tooldefs), kTpfReadOk);
    ASSERT_EQ(Tf_PinDefCount(tooldefs), 1) << "ATTRIB reads no value, so END_TFPINDEF still closes";
    written.clear();
    Tf_PinDefListWrite(tooldefs, &written, "TFTOOLDEFS");
    EXPECT_NE(written.find("ATTRIB \nEND_TFPINDEF\nEND_TFPINDEFS\n"), std::string::npos);
    Tf_PinDefListClear(&tooldefs);

    struct Row {
        const char* block;
        int32_t material;
    } rows[] = {
        {"TFPLATES\nTFPLATE\nTYPE 4\nMATERAIL 1\nEND_TFPLATE\nEND_TFPLATES\n", 1},
        {"TFPLATES\nTFPLATE\nMATERAIL 1\nTYPE 4\nEND_TFPLATE\nEND_TFPLATES\n", 3},
    };
    for (const Row& r : rows) {
        AfterFirst words(r.block);
        TfPlate* plates = nullptr;
        ASSERT_EQ(Tf_PlateListRead(words.tokens, &plates), kTpfReadOk);
        EXPECT_EQ(plates->material, r.material) << r.block;
        Tf_PlateListClear(&plates);
    }
}

// Plates and definitions are replaced by their blocks; probes are appended to what is there.
TEST_F(TfBlocks, DefinitionsAndPlatesAreReplacedProbesAppended)
{
    fillFixture(fixture_);
    fillConfig(config_);
    AfterFirst plates("TFPLATES\nTFPLATE\nID 9\nEND_TFPLATE\nEND_TFPLATES\n");
    ASSERT_EQ(Tf_PlateListRead(plates.tokens, &fixture_->plates), kTpfReadOk);
    EXPECT_EQ(Tf_PlateCount(fixture_->plates), 1);
    AfterFirst defs("TFPINDEFS\nTFPINDEF\nID 9\nEND_TFPINDEF\nEND_TFPINDEFS\n");
    ASSERT_EQ(Tf_PinDefListRead(defs.tokens, &config_->probeDefs), kTpfReadOk);
    EXPECT_EQ(Tf_PinDefCount(config_->probeDefs), 1);
    AfterFirst pins("TFPINS\nTFPIN\nID 9\nEND_TFPIN\nEND_TFPINS\n");
    ASSERT_EQ(Tf_PinListRead(pins.tokens, &fixture_->probes, fixture_), kTpfReadOk);
    EXPECT_EQ(Tf_PinListCount(fixture_->probes), 3);
}

// A design-file block read as a configuration block keeps plates, grids, size and view only.
TEST_F(TfBlocks, ConfigurationBlockDropsProbesViolationsAndDrilledState)
{
    fillFixture(fixture_);
    const std::string text = sectionText(fixture_);
    TestFixture* read = Tf_New(nullptr);
    read->side = 1;
    Tf_Free(nullptr, read);
    AfterFirst words(text);
    ASSERT_EQ(Tf_ReadConfigBlock(words.tokens, read), kTpfReadOk);
    EXPECT_EQ(read->probes, nullptr);
    EXPECT_EQ(read->toolPins, nullptr);
    EXPECT_EQ(read->violations, nullptr);
    EXPECT_EQ(read->drilled, 0);
    EXPECT_EQ(Tf_PlateCount(read->plates), 2);
    EXPECT_NE(read->grids, nullptr);
    EXPECT_EQ(read->width, 127000000);
    EXPECT_EQ(read->view->gridColor, 5);
    Tf_Destroy(read);
}

// A file that cannot be read, or one with a bad value, an over-long word, a number out of range
// or a block cut short, leaves both fixtures and the configuration as they were and says which
// file and line (the file is read whole into copies before anything is emptied).
TEST_F(TfBlocks, BadConfigurationFileLeavesTheDesignAsItWas)
{
    fillFixture(d_->topFixture);
    fillConfig(d_->fixtureConfig);
    std::string good;
    Tf_ConfigFileText(d_->topFixture, d_->bottomFixture, d_->fixtureConfig, &good);
    const std::string before = designState();
    TempDir dir;
    struct Row {
        const char* what;
        std::string find, replace;
        const char* message; // a piece of the message
    } rows[] = {
        {"a word for a number", "THICK 1587500", "THICK thick", "malformed"},
        {"a number with a tail", "GRIDSIZE 76200", "GRIDSIZE 76200mm", "malformed"},
        {"a number beyond 32 bits", "Test_Fixture_Width 127000000", "Test_Fixture_Width 4294967296", "malformed"},
        {"an over-long word", "TFPLATES\n", "TFPLATES\n" + std::string(80, 'X') + "\n", "over-long"},
        {"a deflection that is no number", "MAXDEFLECTION 7.250000", "MAXDEFLECTION nan", "malformed"},
        {"a deflection too large to write back", "MAXDEFLECTION 7.250000", "MAXDEFLECTION 1e300", "malformed"},
        {"a filter entry without its texts", "\"D10,D11\"", "", "malformed"},
        {"a plate block cut short", "END_TFPLATES\nTFGRIDS", "TFGRIDS", "ends in the middle"},
    };
    for (const Row& r : rows) {
        std::string text = good;
        const size_t at = text.find(r.find);
        ASSERT_NE(at, std::string::npos) << r.what;
        text.replace(at, r.find.size(), r.replace);
        if (std::string(r.what).find("cut") != std::string::npos)
            text = text.substr(0, text.find("*TESTFIXTURE_RULE")); // the file ends inside the block
        const std::string path = dir.file("bad.cfg");
        ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
        UiResponder_Clear();
        EXPECT_EQ(Tf_LoadConfigFile(w_, path.c_str()), 0) << r.what;
        EXPECT_EQ(designState(), before) << r.what;
        const auto boxes = UiResponder_Boxes();
        ASSERT_EQ(boxes.size(), 1u) << r.what;
        EXPECT_NE(boxes[0].find(path), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(r.message), std::string::npos) << boxes[0];
        size_t same = 0; // where the fault begins: past what the replacement keeps of the text
        while (same < r.find.size() && same < r.replace.size() && r.find[same] == r.replace[same])
            ++same;
        const int line = int(std::count(text.begin(), text.begin() + long(at + same), '\n')) + 1;
        if (std::string(r.what).find("cut") == std::string::npos) {
            EXPECT_NE(boxes[0].find("line " + std::to_string(line)), std::string::npos) << r.what << ": " << boxes[0];
        }
    }
    UiResponder_Clear();
    EXPECT_EQ(Tf_LoadConfigFile(w_, dir.file("missing.cfg").c_str()), 0);
    EXPECT_EQ(designState(), before) << "a path that does not open empties nothing";
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("missing.cfg"), std::string::npos);
    // A word of 79 characters, the longest the blocks allow, is an unknown word and passed over.
    std::string longest = good;
    longest.insert(longest.find("TFPLATES\n") + 9, std::string(79, 'X') + "\n");
    ASSERT_TRUE(Os_WriteFileAtomic(dir.file("long.cfg").c_str(), longest.data(), longest.size()));
    EXPECT_EQ(Tf_LoadConfigFile(w_, dir.file("long.cfg").c_str()), 1);
}

// A save that cannot be written says so instead of passing silently; what stood there stays.
TEST_F(TfBlocks, ConfigurationSaveThatFailsIsReported)
{
    TempDir dir;
    UiResponder_Clear();
    EXPECT_EQ(Tf_SaveConfigFile(w_, dir.file("no/such/folder/fixture.cfg").c_str()), 0);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("could not be written"), std::string::npos);
    EXPECT_EQ(Tf_SaveConfigFile(w_, ""), 0) << "an empty path writes nothing";
}

// Loading empties the fixtures: the test points their probes stood on are unprobed again.
TEST_F(TfBlocks, LoadingUnprobesTheTestPointsOfTheProbesItRemoves)
{
    Net* net = d_->nets.head;
    ASSERT_NE(net, nullptr);
    TestPoint* tp = Tp_Add(w_, net->testPoints, 10, 20);
    ASSERT_NE(tp, nullptr);
    TfPin* p = pin(d_->topFixture, 1, 1, 10, 20, net->name, tp->id);
    Tf_PinAppend(w_, &d_->topFixture->probes, p);
    EXPECT_EQ(tp->probeId, 1);
    std::string text;
    Tf_ConfigFileText(d_->topFixture, d_->bottomFixture, d_->fixtureConfig, &text);
    TempDir dir;
    const std::string path = dir.file("fixture.cfg");
    ASSERT_TRUE(Os_WriteFileAtomic(path.c_str(), text.data(), text.size()));
    Undo_PushTag(w_, 0);
    ASSERT_EQ(Tf_LoadConfigFile(w_, path.c_str()), 1);
    Undo_PopTag(w_);
    EXPECT_EQ(d_->topFixture->probes, nullptr);
    EXPECT_EQ(tp->probeId, 0);
    EXPECT_EQ(tp->probedSide, kTpSideNone);
}

// A new design starts with empty fixtures of the default size and the default configuration,
// whatever the design before it held.
TEST_F(TfBlocks, NewDesignEmptiesTheFixturesAndTheConfiguration)
{
    const std::string fresh = designState();
    fillFixture(d_->topFixture);
    d_->bottomFixture->width = 1000;
    fillConfig(d_->fixtureConfig);
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    d_ = Dsn_Of(w_);
    EXPECT_EQ(designState(), fresh);
}

// Every writer answers 0 when it wrote (nothing for a null record) and 1 without an output; the
// readers take null records and read the block through, keeping nothing.
TEST_F(TfBlocks, WritersAnswerAndReadersTakeNullRecords)
{
    fillFixture(fixture_);
    fillConfig(config_);
    std::string out;
    const int answers[] = {
        Tf_WriteView(fixture_->view, &out),          Tf_PlateListWrite(fixture_->plates, &out),
        Tf_PinListWrite(fixture_->probes, &out, "TFPINS"), Tf_PinDefListWrite(config_->probeDefs, &out, "TFPINDEFS"),
        Tf_WriteGrids(fixture_->grids, &out),        Tf_WriteErrors(fixture_->violations, &out),
        Tf_WriteSection(fixture_, &out),             Tf_WriteConfigBlock(fixture_, &out),
        Tf_WriteRuleSection(config_, &out),          Tf_WriteRuleSection(nullptr, &out),
        Tf_WriteSection(nullptr, &out),              Tf_ConfigFileText(nullptr, nullptr, nullptr, &out),
    };
    for (int a : answers)
        EXPECT_EQ(a, 0);
    const int none[] = {
        Tf_WriteView(fixture_->view, nullptr),   Tf_PlateListWrite(nullptr, nullptr), Tf_PinListWrite(nullptr, nullptr, "X"),
        Tf_PinDefListWrite(nullptr, nullptr, "X"), Tf_WriteGrids(nullptr, nullptr),  Tf_WriteErrors(nullptr, nullptr),
        Tf_WriteSection(fixture_, nullptr),      Tf_WriteConfigBlock(fixture_, nullptr), Tf_WriteRuleSection(config_, nullptr),
        Tf_ConfigFileText(nullptr, nullptr, nullptr, nullptr),
    };
    for (int a : none)
        EXPECT_EQ(a, 1);
    AfterFirst rule(ruleText(config_));
    EXPECT_EQ(Tf_ReadRuleSection(rule.tokens, nullptr), kTpfReadOk);
    AfterFirst section(sectionText(fixture_));
    EXPECT_EQ(Tf_ReadSection(section.tokens, nullptr), kTpfReadOk);
    AfterFirst file(golden("config_file.txt"));
    EXPECT_EQ(Tf_ReadConfigFileText(file.tokens, nullptr, nullptr, nullptr), kTpfReadOk);
}
