// The rule set, rule violations, analysis result lists and the device table in the design file:
// round trips to a fixed point, the older forms the reader still takes, and malformed records
// that refuse the file and leave the design as it was.
#include <cstring>
#include <string>

#include "designfile/dsn_drc.h"
#include "designfile/dsn_export60.h"
#include "designfile/dsn_test_fixture.h"
#include "model/attr.h"
#include "model/cmpst.h"
#include "model/device.h"
#include "model/drc_data.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"

namespace {

const char kHead[] = "*STATUSB\nMODE Cam\nDATABASE d.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                     "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n5 Drill 21  3  3 0 0 1 1\n*END_LAYERS\n";

int lineOf(const std::string& text, size_t at)
{
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

TEST_F(DsnTest, RulesViolationsResultsAndDevicesReachAFixedPoint)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    EXPECT_EQ(first, second);
}

// A filter is saved as it reads back: a NUL in it (a fuzzed file's) ended the text at the next
// save and the save after that lost the blank before it; blanks at its ends, and a line end in
// it, are not the filter's.
TEST_F(DsnTest, AFilterIsSavedAsItReadsBack)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    const std::string filters[] = {std::string("D10 D11 \0\0\x1a", 12), "D10 D11   ", "\tD10\r D11", " D12\n"};
    for (const std::string& filter : filters) {
        SCOPED_TRACE(filter);
        DrcData_Settings(w_)->passes[0].filters[kDrcFilterT2T] = filter;
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1);
        EXPECT_EQ(save(), first);
    }
    std::string text = DsnTest_ReadData("drc_devices.cam");
    const size_t at = text.find("D10 D11  D12");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 12, std::string(" \0\0\x1a", 4));
    ASSERT_EQ(read(text).result, 1);
    EXPECT_EQ(DrcData_Settings(w_)->passes[0].filters[kDrcFilterT2T], "D10 D11  D12");
}

TEST_F(DsnTest, RulesAreReadIntoPasses)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    DrcSettings* s = DrcData_Settings(w_);
    ASSERT_EQ(s->passes.size(), 2u);
    const DrcPass& p = s->passes[0];
    EXPECT_EQ(p.name, "Outer pass");
    ASSERT_EQ(p.layers.size(), 2u);
    EXPECT_EQ(p.layers[0].layer, 0);
    EXPECT_EQ(p.layers[0].kind, 2);
    EXPECT_TRUE(DrcData_CheckOn(&p, 2));
    EXPECT_FALSE(DrcData_CheckOn(&p, 1));
    EXPECT_EQ(p.values[1], 100); // a check that is off keeps its distance
    EXPECT_TRUE(DrcData_CheckOn(&p, 6));
    EXPECT_TRUE(DrcData_CheckOn(&p, 15));
    EXPECT_EQ(p.values[15], 1100);
    // The filter is the whole rest of its line, blanks and all.
    EXPECT_EQ(p.filters[kDrcFilterT2T], "D10 D11  D12");
    EXPECT_EQ(p.entries[kDrcDrill2MaskDrill].layer, 5);
    EXPECT_EQ(p.entries[kDrcDrill2MaskMask].layer, -1) << "layer 9 does not exist";
    EXPECT_EQ(p.entries[kDrcDrill2MaskMask].type, 2);
    EXPECT_EQ(s->deleteAll, 1);
    std::string saved = save();
    // "DRC_MINPAD" stands twice in every pass, with the same values.
    size_t firstMinPad = saved.find("DRC_MINPAD 1 600\n");
    ASSERT_NE(firstMinPad, std::string::npos);
    EXPECT_NE(saved.find("DRC_MINPAD 1 600\n", firstMinPad + 1), std::string::npos);
    // A pass whose filters are blank writes no filter line.
    size_t inner = saved.find("DRC_PASS \"Inner\"");
    ASSERT_NE(inner, std::string::npos);
    EXPECT_EQ(saved.find("FILTER", inner), std::string::npos);
    EXPECT_NE(saved.find("DRC_DELALL 1\nDRC_DELFILE 0\n*END_DRC_RULES\n\n"), std::string::npos);
}

TEST_F(DsnTest, ViolationsKeepTheirObjects)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    DrcSettings* s = DrcData_Settings(w_);
    ASSERT_EQ(s->violations.size(), 2u);
    const DrcViolation& v = s->violations[0];
    EXPECT_EQ(v.point2[1], 40);
    EXPECT_EQ(v.distance, 50);
    ASSERT_NE(v.objects[0].item, nullptr);
    EXPECT_EQ(v.objects[0].text, "track to track");
    ASSERT_NE(v.objects[1].node, nullptr);
    EXPECT_EQ(v.objects[1].node->x, 100);
    EXPECT_EQ(v.objects[1].node->id, 7);
    const DrcErrObject& drill = s->violations[1].objects[0];
    ASSERT_GE(drill.drill, 0);
    EXPECT_EQ(s->drills[drill.drill].size[1], 80);
    EXPECT_EQ(drill.layer, 5);
}

// An object's text is kept as a save writes it and the next open reads it back: a NUL byte ends
// it, a carriage return is a blank, blanks at the end go. Kept whole, the save wrote it cut at the
// NUL with a blank at the end, and the reopen read it without that blank.
TEST_F(DsnTest, ViolationObjectTextIsKeptAsItsSaveReadsBack)
{
    const struct {
        std::string line;
        const char* kept;
    } cases[] = {
        {std::string("track  to \0track", 16), "track to"},
        {"track to track\r", "track to track"},
        {"track to\rtrack", "track to track"},
        {std::string("\0track", 6), ""},
        {std::string("trac\rk  to \0track", 18), "trac k  to"},
        {"track\r\r \t to", "track to"},
        {"track\r", "track"},
    };
    for (const auto& c : cases) {
        std::string text = DsnTest_ReadData("drc_devices.cam");
        const size_t at = text.find("track  to track\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 15, c.line);
        ASSERT_EQ(read(text).result, 1) << c.kept;
        EXPECT_EQ(DrcData_Settings(w_)->violations[0].objects[0].text, c.kept);
        const std::string first = save();
        ASSERT_EQ(read(first).result, 1) << c.kept;
        EXPECT_EQ(save(), first) << c.kept;
    }
}

TEST_F(DsnTest, ResultListsInEveryForm)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    const std::list<AnalysisResult>& acid = Err_List(w_, kErrKindAcidTraps)->records;
    ASSERT_EQ(acid.size(), 2u);
    EXPECT_EQ(acid.back().fixObject, 6);
    EXPECT_EQ(acid.back().box, (ErrBox{11, 21, 31, 41}));
    EXPECT_EQ(acid.back().extra, -1) << "the short form carries no extra";
    const AnalysisResult& bridge = Err_List(w_, kErrKindBridges)->records.front();
    EXPECT_EQ(bridge.fixKind, 5);
    EXPECT_EQ(bridge.extra, 8);
    ASSERT_EQ(Err_CountResults(w_, kErrKindDrillErrors), 1);
    EXPECT_NE(Cmpst_Find(Cmpst_DesignList(w_), 2), nullptr) << "the composite a result names is made";
    // The older nine-number sliver form outside the block: fix object 0, extra -1.
    ASSERT_EQ(Err_CountResults(w_, kErrKindSlivers), 1);
    const AnalysisResult& sliver = Err_List(w_, kErrKindSlivers)->records.front();
    EXPECT_EQ(sliver.parameter, 2);
    EXPECT_EQ(sliver.fixState, 3);
    EXPECT_EQ(sliver.fixObject, 0);
    EXPECT_EQ(sliver.extra, -1);
    EXPECT_EQ(sliver.box, (ErrBox{5, 6, 7, 8}));
    // Saved, every kind goes inside the one block, the run list as it was read.
    std::string saved = save();
    EXPECT_EQ(saved.find("*SLIVERS1"), std::string::npos);
    EXPECT_NE(saved.find("*ACID_TRAP_ERROR\nACID_TRAP_ERROR 4 0.5 1\n*ACID_TRAP_ERROR_END\n*ACID_TRAPS2\n"),
              std::string::npos);
    EXPECT_NE(saved.find("*SLIVERS2\nSLIVER 0 0 1 2 3 0 5 6 7 8\n*END_SLIVERS\n\n"), std::string::npos);
}

// A run list is kept as the bytes read, whatever they are: a byte no text holds (a NUL, a
// control character) is saved with the rest, so the save opens again to the same design.
TEST_F(DsnTest, RunListsKeepEveryByteThroughSaveAndReopen)
{
    const std::string text = DsnTest_ReadData("drc_devices.cam");
    const size_t at = text.find("ACID_TRAP_ERROR 4 0.5 1\n");
    ASSERT_NE(at, std::string::npos);
    for (const std::string& odd : {std::string("\0", 1), std::string("\x01\0\0\x06", 4), std::string("\x7f")}) {
        std::string changed = text;
        changed.insert(at + 8, odd);
        ASSERT_EQ(read(changed).result, 1);
        const std::string first = save();
        EXPECT_NE(first.find("*ACID_TRAP_ERROR\nACID_TRA" + odd + "P_ERROR 4 0.5 1\n*ACID_TRAP_ERROR_END\n"),
                  std::string::npos);
        ASSERT_EQ(read(first).result, 1) << "the save does not open";
        EXPECT_EQ(save(), first);
    }
}

// A design with results of every saved kind, in the block and in the older top-level sections:
// the second save is the first, byte for byte.
TEST_F(DsnTest, ResultsOfEveryKindSurviveSaveAndReopen)
{
    std::string text = std::string(kHead) + "*ERROR_LISTS\n";
    const char* sections[][3] = {
        {"*ACID_TRAPS2", "ACID_TRAP", "*END_ACID_TRAPS"},         {"*SLIVERS2", "SLIVER", "*END_SLIVERS"},
        {"*LYR_COMPARE1", "LYR_COMPARE", "*END_LYR_COMPARE"},     {"*DRILL_ERRORS1", "DRILL_ERROR", "*END_DRILL_ERRORS"},
        {"*MILL_ERRORS1", "MILL_ERROR", "*END_MILL_ERRORS"},      {"*SILKSCR_ERRORS", "SILKSCR_ERROR", "*END_SILKSCR_ERRORS"},
        {"*ELECSOLD_ERRORS", "ELECSOLD_ERROR", "*END_ELECSOLD_ERRORS"},
        {"*PART2PART_ERRORS", "PART2PART_ERROR", "*END_PART2PART_ERRORS"}, {"*PIN_HOLES", "PIN_HOLE", "*END_PIN_HOLES"},
    };
    for (const auto& s : sections)
        text += std::string(s[0]) + "\n" + s[1] + " 0 0 1 3 1 0 1 2 3 4\n" + s[2] + "\n";
    text += "*LYR_LYRCH_ERROR\nLYR_LYRCH_ERROR 3 0 5\n*LYR_LYRCH_ERROR_END\n"
            "*PIN_HOLE_ERROR\nPIN_HOLE_ERROR 3 2\n*PIN_HOLE_ERROR_END\n"
            "*BRIDGES2\nBRIDGE 0 0 1 3 1 7 5 9 1 2 3 4\n*END_BRIDGES\n"
            "*ERROR_LISTS_END\n"
            "*STARVED_THERMALS2\nSTARVED_THERMAL 5 0 1 2 1 3 1 4 1 2 3 4\n*END_STARVED_THERMAL\n"
            "*BRIDGES\nBRIDGE 0 0 4 2 1 1 2 3 4\n*END_BRIDGES\n";
    ASSERT_EQ(read(text).result, 1);
    for (int k = 0; k < kErrSavedKindCount; ++k)
        EXPECT_GE(Err_CountResults(w_, k), 1) << k;
    EXPECT_EQ(Err_CountResults(w_, kErrKindBridges), 2);
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
    EXPECT_NE(first.find("*LYR_LYRCH_ERROR\nLYR_LYRCH_ERROR 3 0 5\n*LYR_LYRCH_ERROR_END\n*SILKSCR_ERRORS\n"),
              std::string::npos)
        << "a run list goes in front of its kind's results";
    EXPECT_NE(first.find("*STARVED_THERMALS2\nSTARVED_THERMAL 5 0 1 2 1 3 1 4 1 2 3 4\n*END_STARVED_THERMAL\n\n"),
              std::string::npos);
}

// A run list of a check not built yet goes back into the file as it was read, byte for byte.
TEST_F(DsnTest, RunListsAreSavedAsTheyWereRead)
{
    const std::string run = "*SLIVER_ERROR\r\nSLIVER_ERROR  1\t2 \"a b\" \r\n   more of it\n\n*SLIVER_ERROR_END\n";
    const std::string text = std::string(kHead) + "*ERROR_LISTS\n" + run +
                             "*SLIVERS2\nSLIVER 0 0 1 3 1 0 1 2 3 4\n*END_SLIVERS\n*ERROR_LISTS_END\n";
    ASSERT_EQ(read(text).result, 1);
    const std::string first = save();
    EXPECT_NE(first.find("*ERROR_LISTS\n" + run + "*SLIVERS2\n"), std::string::npos) << first;
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

TEST_F(DsnTest, DevicesAreRecords)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    DeviceList* list = Dev_DesignList(w_);
    ASSERT_EQ(Dev_Count(list), 2);
    Device* r1 = Dev_Find(list, "R1");
    ASSERT_NE(r1, nullptr);
    EXPECT_STREQ(Dev_Field(r1, kDevPartName), "RES-0603");
    EXPECT_STREQ(Dev_Field(r1, kDevDesc), "Thick film, \"general\"");
    EXPECT_EQ(Dev_Field(r1, kDevType), nullptr);
    DevicePin* pin = Dev_FindPin(r1, "2");
    ASSERT_NE(pin, nullptr);
    EXPECT_STREQ(pin->texts[kDevPinFunc], "OUT");
    EXPECT_EQ(Attr_Count(r1->attrs), 1);
    std::string saved = save();
    // A device with only a name writes its DEVICE line and nothing else.
    EXPECT_NE(saved.find("DEVICE \"C1\"\n*END_DEVICES\n"), std::string::npos);
    EXPECT_NE(saved.find("DEV_PINS \"2\" \"\" \"OUT\" \n"), std::string::npos);
}

TEST_F(DsnTest, NewDesignDropsRulesViolationsAndDevices)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    Ws_NewDesign(w_);
    EXPECT_EQ(Dev_Count(Dev_DesignList(w_)), 0);
    EXPECT_TRUE(DrcData_Settings(w_)->violations.empty());
    EXPECT_EQ(Err_AnyResults(w_), 0);
    std::string saved = save();
    EXPECT_EQ(saved.find("*DRC_RULES1"), std::string::npos);
    EXPECT_EQ(saved.find("*DEVICES"), std::string::npos);
}

struct OldFormCase {
    const char* name;
    const char* section;
    int pass;
    int bit;
    int32_t value; // the bit's distance; -1 when the bit is off
};

class DsnOldRules : public DsnTest, public testing::WithParamInterface<OldFormCase> {};

TEST_P(DsnOldRules, GoToTheirPass)
{
    const OldFormCase& c = GetParam();
    ASSERT_EQ(read(std::string(kHead) + c.section).result, 1) << c.name;
    DrcPass* p = DrcData_PassByNumber(w_, c.pass);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(DrcData_CheckOn(p, c.bit), c.value >= 0);
    if (c.value >= 0) {
        EXPECT_EQ(p->values[c.bit], c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dsn, DsnOldRules,
    testing::Values(
        // A set DRC_PAD_MASK gives both pad-to-mask checks with the same distance.
        OldFormCase{"pad mask top", "*DRC_RULES\nDRC_PASS \"a\" 0 -1\nDRC_PASS \"b\" -1\nDRC_PAD_MASK 1 250 0 D10\n*END_DRC_RULES\n", 0, 7, 250},
        OldFormCase{"pad mask bottom", "*DRC_RULES\nDRC_PASS \"a\" 0 -1\nDRC_PAD_MASK 1 250 0 D10\n*END_DRC_RULES\n", 0, 8, 250},
        OldFormCase{"pad mask off", "*DRC_RULES\nDRC_PASS \"a\" 0 -1\nDRC_PAD_MASK 0 250 0 D10\n*END_DRC_RULES\n", 0, 8, -1},
        OldFormCase{"first-word check to the current pass", "*DRC_RULES\nDRC_PASS \"a\" -1\nDRC_PASS \"b\" 5 -1\nDRC_MINTRK 1 77\n*END_DRC_RULES\n", 1, 4, 77},
        OldFormCase{"unplated to copper", "*DRC_RULES\nDRC_PASS \"a\" -1\nDRC_UPL_TO_COP 1 0 66\n*END_DRC_RULES\n", 0, 15, 66}),
    [](const testing::TestParamInfo<OldFormCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(DsnTest, OldRulesFillTheLayerEntriesOfTheFirstPass)
{
    ASSERT_EQ(read(std::string(kHead) + "*DRC_RULES\nDRC_PASS \"a\" 0 7 5 -1\nDRC_DRILL_PAD 1 300 5 T2\n"
                                        "DRC_DRILL_MASK 1 20 0 D11\n*END_DRC_RULES\n")
                  .result,
              1);
    DrcPass* p = DrcData_PassByNumber(w_, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->layers.size(), 2u) << "layer 7 does not exist";
    EXPECT_EQ(p->entries[kDrcDrill2MaskDrill].layer, 5);
    EXPECT_EQ(p->entries[kDrcDrill2PadDrill].layer, 5);
    EXPECT_EQ(p->entries[kDrcDrill2MaskMask].layer, 0);
    EXPECT_EQ(p->filters[kDrcFilterArDrill], "T2");
    EXPECT_EQ(p->filters[kDrcFilterArDcode], "D11");
}

TEST_F(DsnTest, OldListFormsAndTheirEnds)
{
    std::string text = std::string(kHead) + "*ACID_TRAPS\nACID_TRAP 0 0 9 1 2 3 4\n*END_ACID_TRAPS\n" +
                       "*STARVED_THERMALS\nSTARVED_THERMAL 5 0 1 2 3 1 2 3 4\n*STARVED_THERMALS\n" +
                       "*BRIDGES\n*END_BRIDGES\n";
    ASSERT_EQ(read(text).result, 1);
    ASSERT_EQ(Err_CountResults(w_, kErrKindAcidTraps), 1);
    const AnalysisResult& acid = Err_List(w_, kErrKindAcidTraps)->records.front();
    EXPECT_EQ(acid.number, 9);
    EXPECT_EQ(acid.parameter, 0);
    EXPECT_EQ(acid.box, (ErrBox{1, 2, 3, 4}));
    ASSERT_EQ(Err_CountResults(w_, kErrKindStarvedThermals), 1);
    EXPECT_EQ(Err_CountResults(w_, kErrKindBridges), 0);
}

TEST_F(DsnTest, ThreeObjectBlocksKeepTheFirstAndTheLast)
{
    std::string obj = "*DRC_ERROBJ\nDRC_OBJ_LYR 0\nDRC_OBJ_TYPE 46\n*DRC_ERROBJ_PTR1A\n*DRC_DRL\nDRC_DRL_LOC X 0\n"
                      "DRC_DRL_SIZE 1 1\n*END_DRC_DRL\n*END_DRC_ERROBJ_PTR1\n*END_DRC_ERROBJ\n";
    std::string text = std::string(kHead) + "*DRC_ERRORS\n*DRC_ERROR\n";
    for (const char* x : {"11", "22", "33"})
        text += std::string(obj).replace(obj.find('X'), 1, x);
    text += "*END_DRC_ERROR\n*END_DRC_ERRORS\n";
    ASSERT_EQ(read(text).result, 1);
    DrcSettings* s = DrcData_Settings(w_);
    ASSERT_EQ(s->violations.size(), 1u);
    EXPECT_EQ(s->drills[s->violations[0].objects[0].drill].x, 11);
    EXPECT_EQ(s->drills[s->violations[0].objects[1].drill].x, 33);
}

// An object the save leaves out keeps nothing of itself in the design: its layer number, or a
// flash it read, held a layer the file made for it, which the save listed with nothing naming it
// and the reopen did not make, so the second save differed from the first.
struct UnwrittenObjectCase {
    const char* name;
    std::string objects;
    int kept; // objects the violation keeps, all on layer 0
};

std::string drcObject(const char* layer, const char* type, const std::string& body)
{
    return std::string("*DRC_ERROBJ\nDRC_OBJ_LYR ") + layer + "\nDRC_OBJ_TYPE " + type + "\n" + body +
           "*END_DRC_ERROBJ\n";
}

std::string flashOn(const char* layer)
{
    return std::string("*DRC_ERROBJ_PTR1A\n100 200 ") + layer + " 10 0 7\n*END_DRC_ERROBJ_PTR1\n";
}

const std::string kEmptyBody = "*DRC_ERROBJ_PTR1A\n*END_DRC_ERROBJ_PTR1\n";

const UnwrittenObjectCase kUnwrittenObjects[] = {
    {"item_object_without_an_item", drcObject("1", "1", kEmptyBody), 0},
    {"object_of_a_kind_without_a_body", drcObject("1", "5", kEmptyBody), 0},
    {"flash_object_on_no_layer", drcObject("-3", "6", flashOn("1")), 0},
    {"flash_object_whose_kind_changed", drcObject("0", "6", flashOn("1") + "DRC_OBJ_TYPE 1\n"), 0},
    {"drill_object_whose_kind_changed",
     drcObject("0", "46", "*DRC_ERROBJ_PTR1A\n*DRC_DRL\nDRC_DRL_LOC 1 2\nDRC_DRL_SIZE 3 4\n*END_DRC_DRL\n"
                          "*END_DRC_ERROBJ_PTR1\nDRC_OBJ_TYPE 5\n"), 0},
    {"flash_of_a_block_read_again", drcObject("0", "6", flashOn("1") + flashOn("0")), 1},
    {"flash_of_an_object_a_third_replaced",
     drcObject("0", "6", flashOn("0")) + drcObject("0", "6", flashOn("1")) + drcObject("0", "6", flashOn("0")), 2},
};

class DsnUnwrittenObject : public DsnTest, public testing::WithParamInterface<UnwrittenObjectCase> {};

TEST_P(DsnUnwrittenObject, LeavesNoLayerBehind)
{
    const std::string text =
        std::string(kHead) + "*DRC_ERRORS\n*DRC_ERROR\n" + GetParam().objects + "*END_DRC_ERROR\n*END_DRC_ERRORS\n";
    ASSERT_EQ(read(text).result, 1);
    DrcSettings* s = DrcData_Settings(w_);
    ASSERT_EQ(s->violations.size(), 1u);
    int kept = 0;
    for (const DrcErrObject& o : s->violations[0].objects) {
        kept += o.layer >= 0 ? 1 : 0;
        EXPECT_TRUE(o.layer == 0 || o.layer == -1) << o.layer;
    }
    EXPECT_EQ(kept, GetParam().kept);
    EXPECT_EQ(Node_First(s->nodes) ? static_cast<int>(s->nodes->count) : 0, GetParam().kept);
    EXPECT_EQ(Layer_Find(w_->layers, 1), nullptr) << "a layer nothing in the save names";
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_TRUE(save() == first) << "the second save differs from the first";
}

INSTANTIATE_TEST_SUITE_P(Objects, DsnUnwrittenObject, testing::ValuesIn(kUnwrittenObjects),
                         [](const testing::TestParamInfo<UnwrittenObjectCase>& i) { return std::string(i.param.name); });

// A violation object's text names its style by the number of the design's *TSTYLE section, as
// every text does: read apart from the open, it found no style of that number, took the current
// one, and the next save wrote that in the style's place.
TEST_F(DsnTest, ViolationTextsKeepTheirStyle)
{
    const std::string text =
        std::string(kHead) + "*TSTYLE\nTEXTSTYLE3 1 635000 0 635000 45.000000 0.000000 1.000000 0 0 SIMPLE.EFN\n"
                             "*END_TSTYLE\n*DRC_ERRORS\n*DRC_ERROR\n" +
        drcObject("0", "1", "*DRC_ERROBJ_PTR1A\nLAYER 0\nWIDTH 10\nTEXT2 1 5 0 1 1 \"t\" 0\n*END_DRC_ERROBJ_PTR1\n") +
        "*END_DRC_ERROR\n*END_DRC_ERRORS\n";
    ASSERT_EQ(read(text).result, 1);
    const Item* item = DrcData_Settings(w_)->violations.at(0).objects[0].item;
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->text.style, nullptr);
    EXPECT_EQ(item->text.style->rotation, 45.0);
    const std::string first = save();
    EXPECT_NE(first.find("TEXTSTYLE3 1 635000 0 635000 45.000000 "), std::string::npos);
    ASSERT_EQ(read(first).result, 1);
    EXPECT_TRUE(save() == first) << "the second save differs from the first";
}

struct MalformedCase {
    const char* name;
    const char* from; // a piece of drc_devices.cam
    const char* to;   // what it becomes
};

class DsnMalformedDrc : public DsnTest, public testing::WithParamInterface<MalformedCase> {};

// The file is refused at the line of the bad record, and the open design, its rules, violations,
// results and devices stay exactly as they were.
TEST_P(DsnMalformedDrc, RefusesTheFileNamingItsLine)
{
    const MalformedCase& c = GetParam();
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    std::string before = save();
    std::string dump = Dump_Design(w_);
    std::string text = DsnTest_ReadData("drc_devices.cam");
    size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.name;
    text.replace(at, std::string(c.from).size(), c.to);
    DsnReadResult r = read(text);
    EXPECT_EQ(r.result, 0) << c.name;
    EXPECT_EQ(r.module, 980) << c.name;
    EXPECT_EQ(r.line, lineOf(text, at)) << c.name;
    EXPECT_EQ(save(), before) << c.name;
    EXPECT_EQ(Dump_Design(w_), dump) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Dsn, DsnMalformedDrc,
    testing::Values(MalformedCase{"check distance no number", "DRC_TRK2TRK 1 2540", "DRC_TRK2TRK 1 x2540"},
                    MalformedCase{"layer entry short", "DRC_DRILL2PAD_PAD_LYR 0 0 0", "DRC_DRILL2PAD_PAD_LYR 0 0 *"},
                    MalformedCase{"result record cut short", "DRILL_ERROR 2 1 9 8 7 6 1 2 3 4",
                                  "DRILL_ERROR 2 1 9 8 7 6 1 2 3 x"},
                    MalformedCase{"result on a layer that cannot be", "BRIDGE 0 0 1 2", "BRIDGE -5 0 1 2"},
                    MalformedCase{"result field no number", "SLIVER 0 0 1 2 3", "SLIVER 0 0 1 y 3"},
                    MalformedCase{"violation point no number", "DRC_POINT2 30 40", "DRC_POINT2 30 z"},
                    MalformedCase{"stray word in a violation", "DRC_TYPE 2", "DRC_KIND 2"},
                    MalformedCase{"node object short", "100 200 0 10 0 7", "100 200 0 10 0 q"},
                    MalformedCase{"drill block without its size", "DRC_DRL_SIZE 70 80", "DRC_DRL_SIZE 70 *"},
                    MalformedCase{"device value without its closing quote", "DEV_VALUE \"10k\"", "DEV_VALUE \"10k"},
                    MalformedCase{"stray word among devices", "DEVICE \"C1\"", "PART \"C1\""}),
    [](const testing::TestParamInfo<MalformedCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(DsnTest, ErrorListsCutShortRefuseTheFile)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    std::string before = save();
    for (const char* cut : {"*END_BRIDGES", "ACID_TRAP 5 0 1 4 2 6 11"}) {
        std::string text = DsnTest_ReadData("drc_devices.cam");
        text.resize(text.find(cut) + std::strlen(cut));
        EXPECT_EQ(read(text).result, 0) << cut;
        EXPECT_EQ(save(), before) << cut;
    }
}

TEST_F(DsnTest, TruncatedViolationRefusesTheFile)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    std::string before = save();
    std::string text = DsnTest_ReadData("drc_devices.cam");
    text.resize(text.find("DRC_TOL 100"));
    DsnReadResult r = read(text);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.number, 1) << "truncated";
    EXPECT_EQ(save(), before);
}

TEST_F(DsnTest, Export60WritesTheOlderRuleAndErrorSections)
{
    ASSERT_EQ(read(DsnTest_ReadData("drc_devices.cam")).result, 1);
    DsnOut out;
    ASSERT_EQ(Dsn_Write60(w_, &out, "old.cam"), 0);
    const std::string& text = out.text;
    EXPECT_EQ(text.find("*DRC_RULES1"), std::string::npos);
    EXPECT_NE(text.find("*DRC_RULES\nDRC_PASS \"Outer pass\"\n0 5 -1\nDRC_TRK2TRK 1 2540\n"), std::string::npos);
    EXPECT_EQ(text.find("DRC_DRILL2MASK"), std::string::npos);
    EXPECT_NE(text.find("*ACID_TRAPS2\nACID_TRAP 0 0 1 4 1 0 10 20 30 40\n"), std::string::npos);
    EXPECT_NE(text.find("*SLIVERS2\nSLIVER "), std::string::npos);
    EXPECT_NE(text.find("*BRIDGES1\nBRIDGE 0 0 1 2 1 3 1 2 3 4\n*END_BRIDGES\n"), std::string::npos)
        << "the older form has no fix object kind and extra";
    EXPECT_EQ(text.find("*ERROR_LISTS"), std::string::npos);
    EXPECT_EQ(text.find("*DRC_ERROBJ_PTR1A"), std::string::npos);
    EXPECT_NE(text.find("*DRC_ERROBJ_PTR1\n"), std::string::npos);
    EXPECT_NE(text.find("*DEVICES\nDEVICE \"R1\""), std::string::npos);
}

} // namespace

namespace {

// A result list before the layer table made its layer 5, which the table (not listing it) then
// dropped while the results still named it: the save named a layer it did not hold, and the design
// came back from it with a layer more. The layer stays, and the design comes back the same.
TEST_F(DsnTest, LayerOfResultsBeforeTheLayerTableStays)
{
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE f\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n*SETTINGS\nUNIT 0\n*END_SETTINGS\n"
                             "*STARVED_THERMALS\nSTARVED_THERMAL 5 0 1 2 3 1 2 3 4\n*STARVED_THERMALS\n"
                             "*LAYERSWID4\n0 Top 0 1 2 0 0 0 0\n*END_LAYERS\n";
    DsnReadResult opened = read(text);
    ASSERT_EQ(opened.result, 1) << opened.module << "/" << opened.number << " at line " << opened.line;
    EXPECT_NE(Layer_Find(w_->layers, 5), nullptr);
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

} // namespace
