// The DRC pass model, the rules file and the rule operations: ids follow positions, references
// sort and match, fitting drops what has no layer, a saved pass reads back equal, the older form,
// and the operations build the same pass as the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_ops.h"
#include "drc/drc_rules_file.h"
#include "model/drc_pass.h"
#include "model/err_store.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/units.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"

namespace {

// The fixture design supplies the layers, and its workspace owns the DRC settings under test.
// Passes are built through the model calls, the rules reader or numbered operations, then read
// back through s_.
class DrcRulesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue is opened before the design is built and closed as the last step of
        // TearDown.
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        Fixture_Build(&f_);
        w_ = f_.w;
        // The settings are fetched once and then initialised through the workspace, so s_ must
        // still point at the same object afterwards.
        s_ = DrcData_Settings(w_);
        DrcData_InitSettings(w_);
        DrcOps_Register();
    }
    void TearDown() override
    {
        // Teardown runs against the setup order: handlers go while the design still exists, and
        // the services are reset after it is destroyed.
        Cmd_ResetHandlers();
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Msg_CloseCatalog();
    }
    // Sends one numbered operation through the dispatcher and returns its answer. In the pass
    // operations below a1 is the pass id, so leaving it out addresses pass 0; the fifth number is
    // fixed at 0.
    uint8_t op(int32_t number, int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0, int32_t a4 = 0,
               const char* text = nullptr)
    {
        return Cmd_DispatchOp(w_, number, a1, a2, a3, a4, 0, text);
    }
    // TempDir() ends in a path separator, so the name is appended directly.
    std::string tempPath(const char* name) { return testing::TempDir() + name; }

    FixtureDesign f_;
    // Borrowed from f_, and usable between SetUp and TearDown.
    Workspace* w_ = nullptr;
    DrcSettings* s_ = nullptr;
};

// An id is the pass's position. Of a, b and c at 0, 1 and 2, removing 1 drops b and moves c down
// to 1, so the next pass appended gets 2 again. An id kept across a removal can therefore name
// another pass.
TEST_F(DrcRulesTest, RemovingAPassRenumbersAndAppendingGoesOn)
{
    for (const char* n : {"a", "b", "c"}) {
        DrcPass p = DrcPass_New();
        p.name = n;
        DrcData_AppendPass(s_, p);
    }
    DrcData_RemovePass(s_, 1);
    ASSERT_EQ(s_->passes.size(), 2u);
    EXPECT_EQ(DrcData_FindPass(s_, 1)->name, "c");
    EXPECT_EQ(DrcData_AppendPass(s_, DrcPass_New())->id, 2);
    // -1 is also what currentPassId holds when no pass is selected, so looking it up must give
    // null and not an element.
    EXPECT_EQ(DrcData_FindPass(s_, -1), nullptr);
    // The pass appended just above has no name, which gives the lookup a candidate it has to
    // refuse.
    EXPECT_EQ(DrcData_FindPassByName(s_, ""), nullptr) << "a blank name finds no pass, even an unnamed one";
    EXPECT_EQ(DrcData_FindPassByName(s_, "C"), nullptr) << "names compare exactly";
}

TEST_F(DrcRulesTest, DefaultPassValuesFollowTheUnit)
{
    EXPECT_EQ(DrcData_DefaultTrackToTrack(w_), Units_FromUser(5, kUnitsMil));
    ASSERT_EQ(s_->passes.size(), 1u);
    EXPECT_EQ(s_->passes[0].name, "DEFAULT");
    EXPECT_EQ(s_->passes[0].values[kDrcUnplatedToCopper], Units_FromUser(5, kUnitsMil));
    // OR-ing the three check words gives 0 just when no bit is set in any of them, so the default
    // pass carries values but runs no checks.
    EXPECT_EQ(s_->passes[0].checks[0] | s_->passes[0].checks[1] | s_->passes[0].checks[2], 0u);
}

TEST_F(DrcRulesTest, ReferencesMatchTheirGroupAndKind)
{
    // Group 32 takes the top and plane layers but not the NC layer; 33 takes the bottom layer but
    // not an inner one. Type 21 must also agree in kind, and 1 - ncKind turns 0 into 1 and 1 into
    // 0 to get the kind that must fail. The silk row works out its answer from the layer's own
    // type, 7 or 8.
    struct Row {
        int32_t type, kind;
        const Layer* layer;
        bool matches;
    } rows[] = {
        {32, 0, f_.top, true},  {32, 0, f_.plane, true}, {32, 0, f_.nc, false}, {33, 0, f_.inner, false},
        {33, 0, f_.bottom, true}, {38, 0, f_.silk, f_.silk->type == 7 || f_.silk->type == 8},
        {21, f_.nc->ncKind, f_.nc, true}, {21, 1 - f_.nc->ncKind, f_.nc, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(DrcRef_MatchesLayer(DrcRef_Type(r.type, r.kind), r.layer), r.matches) << r.type << "/" << r.kind;
}

// Expanding gives concrete references, by ascending number, each layer once.
TEST_F(DrcRulesTest, ExpandingGivesEachLayerOnceAsAConcreteReference)
{
    // The numbers are taken from the fixture, so the expected lists hold whatever numbering it
    // uses.
    const int32_t top = f_.top->number, bottom = f_.bottom->number, inner = f_.inner->number,
                  plane = f_.plane->number, nc = f_.nc->number;
    // Takes its list by value and returns it in ascending order, since the rows cannot know
    // whether top or bottom has the lower number.
    auto sorted = [](std::vector<int32_t> n) {
        std::sort(n.begin(), n.end());
        return n;
    };
    // The first row overlaps on purpose: group 33 already yields the top layer, so naming top
    // again must not list it twice. References that resolve to nothing give an empty result, not
    // an error or a placeholder.
    const struct {
        const char* what;
        std::vector<DrcLayerRef> refs;
        std::vector<int32_t> want;
    } rows[] = {
        {"group 33 and its own top layer", {DrcRef_Type(33, 0), DrcRef_Layer(top)}, sorted({top, bottom})},
        {"a concrete layer twice", {DrcRef_Layer(inner), DrcRef_Layer(inner)}, {inner}},
        {"concrete after type, descending", {DrcRef_Layer(plane), DrcRef_Layer(top)}, sorted({plane, top})},
        {"an empty reference", {DrcLayerRef{}}, {}},
        {"a layer that has gone", {DrcRef_Layer(999)}, {}},
        {"the NC kind of the layer", {DrcRef_Type(21, f_.nc->ncKind)}, {nc}},
        {"the other NC kind", {DrcRef_Type(21, 1 - f_.nc->ncKind)}, {}},
        {"nothing", {}, {}},
    };
    for (const auto& r : rows) {
        const std::vector<DrcLayerRef> got = DrcData_ExpandLayerRefs(w_, r.refs);
        std::vector<DrcLayerRef> want;
        for (int32_t n : r.want)
            want.push_back(DrcRef_Layer(n));
        EXPECT_EQ(got, want) << r.what;
    }
    // A slot holds one reference and must expand just like a list with that one element.
    EXPECT_EQ(DrcData_ExpandLayerSlot(w_, DrcRef_Type(33, 0)), DrcData_ExpandLayerRefs(w_, {DrcRef_Type(33, 0)}));
    EXPECT_TRUE(DrcData_ExpandLayerSlot(w_, DrcLayerRef{}).empty());
}

// The references go in as 33, 5, 32, 2 and 0 and must stand as 2, 5, 32, 33 and 0, with no
// separate sort call. Callers can rely on the order after adding.
TEST_F(DrcRulesTest, LayerListsSortConcreteFirstThenTypes)
{
    DrcPass p = DrcPass_New();
    DrcPass_AddLayerRef(&p, DrcRef_Type(33, 0));
    DrcPass_AddLayerRef(&p, DrcRef_Layer(5));
    DrcPass_AddLayerRef(&p, DrcRef_Type(32, 0));
    DrcPass_AddLayerRef(&p, DrcRef_Layer(2));
    // Type 0 goes behind 32 and 33, so the types do not follow plain numeric order.
    DrcPass_AddLayerRef(&p, DrcRef_Type(0, 0));
    ASSERT_EQ(p.layers.size(), 5u);
    EXPECT_EQ(p.layers[0], DrcRef_Layer(2));
    EXPECT_EQ(p.layers[1], DrcRef_Layer(5));
    EXPECT_EQ(p.layers[2], DrcRef_Type(32, 0));
    EXPECT_EQ(p.layers[3], DrcRef_Type(33, 0));
    EXPECT_EQ(p.layers[4], DrcRef_Type(0, 0));
}

TEST_F(DrcRulesTest, FittingDropsWhatHasNoLayer)
{
    DrcPass p = DrcPass_New();
    // The design has no layer 77, so this sole entry is dropped and the list ends up empty.
    DrcPass_AddLayerRef(&p, DrcRef_Layer(77));
    DrcData_SwitchCheck(&p, kDrcTrackToTrack, 1);
    DrcData_SwitchCheck(&p, kDrcDrillMask, 1);
    // The drill mask check works on two slots, a drill and a mask. Filling one of them is not
    // enough to keep the check on.
    p.entries[kDrcDrill2MaskDrill] = DrcRef_Layer(f_.nc->number);
    // False reports that something had to be dropped. The pass is changed in place, so the caller
    // goes on with the reduced one.
    EXPECT_FALSE(DrcData_ValidatePass(w_, &p));
    EXPECT_TRUE(p.layers.empty());
    EXPECT_EQ(p.checks[0], 0u) << "no layer list, no first-word check";
    EXPECT_FALSE(DrcData_CheckOn(&p, kDrcDrillMask)) << "the mask slot is empty";
    EXPECT_EQ(p.entries[kDrcDrill2MaskDrill], DrcRef_Layer(f_.nc->number)) << "the slot that resolves stays";
    // The opposite case: type 32 has layers in this design, so nothing is dropped, the answer is
    // true and the check stays on.
    DrcPass fine = DrcPass_New();
    DrcPass_AddLayerRef(&fine, DrcRef_Type(32, 0));
    DrcData_SwitchCheck(&fine, kDrcTrackToTrack, 1);
    EXPECT_TRUE(DrcData_ValidatePass(w_, &fine));
    EXPECT_TRUE(DrcData_CheckOn(&fine, kDrcTrackToTrack));
}

TEST_F(DrcRulesTest, VersionTwoEntries)
{
    DrcPass p = DrcPass_New();
    // Keywords match without regard to case, as data_format mETRIC shows. Entries are read word by
    // word, not line by line: Redundant_Pad takes one word, and Min_Pad on the same line is read
    // as the next entry. A unit applies to the values after it, so the 8 is in mil and the later
    // 0.2 and 0.1 are in millimetres.
    const char* text = "DRC_Rules_File_V2\nPass_Name Outer Layers\nPad_To_Pad 1 8\ndata_format mETRIC\n"
                       "Track_To_Track 1 0.2\nRedundant_Pad x Min_Pad 1 0.1\n"
                       "Track_to_Track_DcodeFilter D10, D11 D12\nLyr_List_Generic_Lyr no brackets\n"
                       "Drill_Mask_Drill_Lyr [Top]\n";
    ASSERT_EQ(DrcRules_ReadText(w_, text, &p), kDrcRulesOk);
    EXPECT_EQ(p.name, "Outer") << "the second word is passed over as an unknown keyword";
    EXPECT_EQ(p.values[kDrcPadToPad], Units_FromUser(8, kUnitsMil)) << "mil before any unit";
    // 0.2 mm becomes 100000, that is 500000 units to the millimetre; by the same scale the 0.1
    // below gives 50000.
    EXPECT_EQ(p.values[kDrcTrackToTrack], 100000);
    // The flag word here is x, which does not switch the check on and is not a format error
    // either.
    EXPECT_FALSE(DrcData_CheckOn(&p, kDrcRedundantPad));
    EXPECT_TRUE(DrcData_CheckOn(&p, kDrcMinPad));
    EXPECT_EQ(p.values[kDrcMinPad], 50000);
    // A filter takes the rest of its line and loses its blanks. The comma stays, but D11 and D12,
    // parted by a blank alone, run together.
    EXPECT_EQ(p.filters[kDrcFilterT2T], "D10,D11D12");
    // A layer list entry without brackets still adds one reference, and that reference is empty.
    ASSERT_EQ(p.layers.size(), 1u);
    EXPECT_TRUE(DrcRef_IsEmpty(p.layers[0]));
    // The bracketed name is stored as a reference to a layer type, not to the fixture's top layer
    // by number.
    EXPECT_EQ(p.entries[kDrcDrill2MaskDrill], DrcRef_Type(f_.top->type, 0));

    const struct {
        const char* text;
        int line;
    } bad[] = {
        {"DRC_Rules_File_V2\nData_Format Imperial\n", 2},
        {"DRC_Rules_File_V2\nPad_To_Pad 1\n", 2},
        {"DRC_Rules_File_V2\nPass_Name", 2},
    };
    for (const auto& b : bad) {
        DrcPass q = DrcPass_New();
        // Starts at 0, which is no valid line, so the number checked below must come from the
        // reader.
        int line = 0;
        EXPECT_EQ(DrcRules_ReadText(w_, b.text, &q, &line), kDrcRulesFormat) << b.text;
        EXPECT_EQ(line, b.line) << b.text;
    }
}

TEST_F(DrcRulesTest, OlderForm)
{
    DrcPass p = DrcPass_New();
    // Switched on beforehand so that the clearing by the older form can be seen; the text has no
    // entry for this check.
    DrcData_SwitchCheck(&p, kDrcTrackToPad, 1);
    // This form has no tag line, and the first word is used up in its place, so the track entry
    // has no effect. The unit belongs to the keyword: English_ values are in mil, Metric_ values
    // in millimetres. An entry has no flag, and its value switches the check on. A last line of
    // one word does not spoil the result.
    ASSERT_EQ(DrcRules_ReadText(w_, "English_Track_To_Track 8\nEnglish_Pad_To_Pad 6\nMetric_Outline_Clearance 0.3\n"
                                     "Pad_to_Pad_DcodeFilter D10\nOnlyOneWord\n",
                                &p),
              kDrcRulesOk);
    EXPECT_FALSE(DrcData_CheckOn(&p, kDrcTrackToTrack)) << "the first word is the format tag";
    EXPECT_FALSE(DrcData_CheckOn(&p, kDrcTrackToPad)) << "the first-word checks are cleared";
    EXPECT_TRUE(DrcData_CheckOn(&p, kDrcPadToPad));
    EXPECT_EQ(p.values[kDrcPadToPad], Units_FromUser(6, kUnitsMil));
    EXPECT_EQ(p.values[kDrcOutline], Units_FromUser(0.3, kUnitsMm));
    EXPECT_EQ(p.filters[kDrcFilterP2P], "D10");
}

// Text with no entry of either form is no rules file: the pass stays as it was, the first line
// is named. Before, garbage loaded as an empty pass.
TEST_F(DrcRulesTest, TextWithoutEntriesIsAFormatError)
{
    for (const char* text : {"\x7f" "ELF garbage\nmore garbage here\n", "Only_Words and words\n", ""}) {
        DrcPass p = DrcPass_New();
        DrcData_SwitchCheck(&p, kDrcTrackToPad, 1);
        int line = 0;
        EXPECT_EQ(DrcRules_ReadText(w_, text, &p, &line), kDrcRulesFormat) << text;
        EXPECT_EQ(line, 1) << text;
        EXPECT_TRUE(DrcData_CheckOn(&p, kDrcTrackToPad)) << "the pass is left as it was";
    }
}

// The pass that the file, golden, operation and load tests share. It mixes checks, values,
// filters, a layer list and a slot. It names layers by type alone, because a concrete layer is not
// written and the pass would not read back equal. A change here also needs new golden files and
// matching operations in OperationsBuildTheSamePassAsTheFile.
DrcPass samplePass()
{
    DrcPass p = DrcPass_New();
    p.name = "Outer";
    DrcData_SwitchCheck(&p, kDrcTrackToTrack, 1);
    p.values[kDrcTrackToTrack] = Units_FromUser(8, kUnitsMil);
    // The value is set without switching on its check, so the two are seen to be independent.
    p.values[kDrcPadToPad] = Units_FromUser(6, kUnitsMil);
    DrcData_SwitchCheck(&p, kDrcRedundantPad, 1);
    DrcData_SwitchCheck(&p, kDrcUnplatedToCopper, 1);
    p.values[kDrcUnplatedToCopper] = Units_FromUser(12, kUnitsMil);
    p.filters[kDrcFilterT2T] = "D10-D12";
    p.filters[kDrcFilterArDrill] = "T1";
    DrcPass_AddLayerRef(&p, DrcRef_Type(32, 0));
    // Type 21 is given with kind 1, so a round trip that lost the kind would show.
    DrcPass_AddLayerRef(&p, DrcRef_Type(21, 1));
    p.entries[kDrcSpacingCopper] = DrcRef_Type(33, 0);
    return p;
}

TEST_F(DrcRulesTest, SavedPassReadsBackEqual)
{
    const DrcPass p = samplePass();
    const std::string path = tempPath("rules.drc");
    // Writing answers 0 for success and 1 for failure, while reading answers with a kDrcRules
    // code; the two results must not be mixed up.
    ASSERT_EQ(DrcRules_Write(w_, path.c_str(), &p), 0);
    DrcPass back = DrcPass_New();
    ASSERT_EQ(DrcRules_Read(w_, path.c_str(), &back), kDrcRulesOk);
    EXPECT_TRUE(DrcPass_Equal(p, back)) << DrcRules_Text(w_, p) << "---\n" << DrcRules_Text(w_, back);
    // The line holds the flag and then the value in the design's unit, here 8 mil, not in internal
    // units. The line breaks around it make the search match a whole line.
    EXPECT_NE(DrcRules_Text(w_, p).find("\nTrack_To_Track 1 8\n"), std::string::npos);
    // A concrete layer does not go into the file.
    DrcPass concrete = p;
    DrcPass_AddLayerRef(&concrete, DrcRef_Layer(f_.top->number));
    EXPECT_EQ(DrcRules_Text(w_, concrete), DrcRules_Text(w_, p));
    // A blank name is left out: "Pass_Name" followed by nothing would swallow the unit keyword.
    DrcPass unnamed = p;
    unnamed.name.clear();
    EXPECT_EQ(DrcRules_Text(w_, unnamed).find("Pass_Name"), std::string::npos);
    DrcPass unnamedBack = DrcPass_New();
    ASSERT_EQ(DrcRules_ReadText(w_, DrcRules_Text(w_, unnamed), &unnamedBack), kDrcRulesOk);
    EXPECT_TRUE(DrcPass_Equal(unnamed, unnamedBack));
    // A file that is not there has its own code, apart from the format error.
    EXPECT_EQ(DrcRules_Read(w_, (path + ".none").c_str(), &back), kDrcRulesNoFile);
    EXPECT_EQ(DrcRules_Write(w_, "/nonexistent-folder/x.drc", &p), 1);
    std::remove(path.c_str());
}

// A rules file as the program writes it, checked in for a mil and a millimetre design, reads as
// the pass it was written from and is written again byte for byte. With TRAZEL_UPDATE_GOLDENS set
// the files are written anew (read them before committing).
TEST_F(DrcRulesTest, CheckedInRulesFilesGoRoundByteForByte)
{
    const struct {
        const char* file;
        int unit;
    } rows[] = {{"/drc/rules_mil.drc", kUnitsMil}, {"/drc/rules_mm.drc", kUnitsMm}};
    for (const auto& r : rows) {
        // The writer takes its unit from the design settings, so this must be set before any
        // writing.
        w_->settings->unit = r.unit;
        // The sample is given in mil for both files. In the millimetre file 8 mil stands as
        // 0.2032, which must read back as exactly the same internal value.
        const DrcPass p = samplePass();
        const std::string golden = Test_DataPath(r.file);
        // After an update the test goes on and compares against the files it has just written, so
        // such a run says nothing about the earlier ones.
        if (std::getenv("TRAZEL_UPDATE_GOLDENS")) {
            ASSERT_EQ(DrcRules_Write(w_, golden.c_str(), &p), 0) << r.file;
        }
        DrcPass read = DrcPass_New();
        ASSERT_EQ(DrcRules_Read(w_, golden.c_str(), &read), kDrcRulesOk) << r.file;
        EXPECT_TRUE(DrcPass_Equal(read, p)) << r.file;
        const std::string again = tempPath("again.drc");
        ASSERT_EQ(DrcRules_Write(w_, again.c_str(), &read), 0);
        // Opened in binary, so a difference in line ends is not hidden by translation.
        auto bytes = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        };
        EXPECT_EQ(bytes(again), bytes(golden)) << r.file;
        // rfind with position 0 can match just at the start, so this asks whether the file begins
        // with the tag.
        EXPECT_EQ(bytes(golden).rfind("DRC_Rules_File_V2\n", 0), 0u) << r.file;
        std::remove(again.c_str());
    }
    w_->settings->unit = kUnitsMil;
}

TEST_F(DrcRulesTest, OperationsBuildTheSamePassAsTheFile)
{
    const DrcPass want = samplePass();
    ASSERT_EQ(op(11159, 0, 0, 0, 0, "Outer"), 1);
    // Adding a name that exists already still answers 1; the caller cannot tell from the answer
    // whether a pass was added.
    EXPECT_EQ(op(11159, 0, 0, 0, 0, "Outer"), 1);
    ASSERT_EQ(s_->passes.size(), 1u) << "a second pass of that name is not added";
    // 5 switches the check on as 1 would, and 0 switches it off further down.
    op(11116, 0, 5);
    // Values are passed in internal units, unlike those in the file, which are in the design's
    // unit.
    op(11130, 0, want.values[kDrcTrackToTrack]);
    op(11132, 0, want.values[kDrcPadToPad]);
    op(11122, 0, 1);
    op(11173, 0, 1);
    op(11174, 0, want.values[kDrcUnplatedToCopper]);
    op(11142, 0, 0, 0, 0, "D10-D12");
    op(11148, 0, 0, 0, 0, "T1");
    // With -1 as the layer number, the next two numbers are a type and a kind.
    op(11156, 0, -1, 32, 0);
    op(11156, 0, -1, 21, 1);
    // Sent twice on purpose: the list must hold the reference once, or the passes would differ.
    op(11156, 0, -1, 21, 1);
    op(11154, 0, -1, 33, 0);
    EXPECT_TRUE(DrcPass_Equal(s_->passes[0], want));
    EXPECT_EQ(op(11116, 9, 1), 0) << "no pass 9";
    op(11116, 0, 0);
    EXPECT_FALSE(DrcData_CheckOn(&s_->passes[0], kDrcTrackToTrack));
    op(11149, 0, -1, 21, 0);
    EXPECT_EQ(s_->passes[0].entries[kDrcDrill2MaskDrill], DrcRef_Type(21, 0));
    // A real layer number takes precedence, and the 5 and 5 after it are ignored.
    op(11150, 0, f_.top->number, 5, 5);
    EXPECT_EQ(s_->passes[0].entries[kDrcDrill2MaskMask], DrcRef_Layer(f_.top->number));
    // Takes type 32 out of the list again, which leaves the type 21 reference.
    op(11155, 0, -1, 32, 0);
    EXPECT_EQ(s_->passes[0].layers.size(), 1u);
}

TEST_F(DrcRulesTest, PassOperations)
{
    // Leaves one pass at id 0, so b and c become 1 and 2.
    op(11158);
    op(11159, 0, 0, 0, 0, "b");
    op(11159, 0, 0, 0, 0, "c");
    op(11162, 0, 0, 0, 0, "c");
    EXPECT_EQ(s_->currentPassId, 2);
    // An unknown name does not keep the old selection but clears it to -1.
    op(11162, 0, 0, 0, 0, "none");
    EXPECT_EQ(s_->currentPassId, -1);
    // Removal by id: b and c move down to 0 and 1. The next removal goes by name and leaves c at
    // 0, where the rename finds it.
    op(11160, 0);
    ASSERT_EQ(s_->passes.size(), 2u);
    EXPECT_EQ(s_->passes[0].name, "b");
    EXPECT_EQ(s_->passes[1].id, 1);
    op(11161, 0, 0, 0, 0, "b");
    ASSERT_EQ(s_->passes.size(), 1u);
    EXPECT_EQ(s_->passes[0].name, "c");
    op(11141, 0, 0, 0, 0, "renamed");
    EXPECT_EQ(s_->passes[0].name, "renamed");
}

TEST_F(DrcRulesTest, LoadPassReplacesAPassOfTheSameNameInPlace)
{
    op(11159, 0, 0, 0, 0, "first");
    // Differs from the file's "Outer" in case alone. Loading replaces it all the same, although
    // DrcData_FindPassByName compares exactly. The pass keeps id 1 but takes the spelling from the
    // file.
    op(11159, 0, 0, 0, 0, "OUTER");
    DrcPass p = samplePass();
    const std::string path = tempPath("load.drc");
    ASSERT_EQ(op(11171, 1, 0, 0, 0, (path + ".x/none").c_str()), 1) << "an unwritable file answers 1";
    ASSERT_EQ(DrcRules_Write(w_, path.c_str(), &p), 0);
    ASSERT_EQ(op(11170, 0, 0, 0, 0, path.c_str()), 1);
    ASSERT_EQ(s_->passes.size(), 2u);
    EXPECT_EQ(s_->passes[1].name, "Outer");
    EXPECT_EQ(s_->passes[1].id, 1);
    EXPECT_TRUE(DrcData_CheckOn(&s_->passes[1], kDrcTrackToTrack));
    // Loading also makes the loaded pass the current one.
    EXPECT_EQ(s_->currentPassId, 1);
    // Without a name the pass is named by its number to come.
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("DRC_Rules_File_V2\nOutline 1 3\n", f);
    std::fclose(f);
    ASSERT_EQ(op(11170, 0, 0, 0, 0, path.c_str()), 1);
    ASSERT_EQ(s_->passes.size(), 3u);
    // Two passes existed before loading, so the new one gets id 2 and is named after it.
    EXPECT_EQ(s_->passes[2].name, "Pass 2");
    EXPECT_EQ(s_->currentPassId, 2);
    f = std::fopen(path.c_str(), "w");
    // An unknown unit makes the reader fail, and the operation then answers 0 and leaves the list
    // alone.
    std::fputs("DRC_Rules_File_V2\nData_Format Roman\n", f);
    std::fclose(f);
    EXPECT_EQ(op(11170, 0, 0, 0, 0, path.c_str()), 0);
    EXPECT_EQ(s_->passes.size(), 3u) << "a bad file adds nothing";
    std::remove(path.c_str());
}

TEST_F(DrcRulesTest, DeleteErrorListOperation)
{
    // Err_AddResult takes no kind, so the panel's kind must be set first for both results to count
    // as slivers.
    Err_SetPanelKind(w_, kErrKindSlivers);
    Err_AddResult(w_, Err_OnLayer(f_.top), 0, 1, 0, 0, 10, 10, 0, 0, 0, -1);
    Err_AddResult(w_, Err_OnLayer(f_.bottom), 0, 1, 0, 0, 10, 10, 0, 0, 0, -1);
    op(10890, kErrKindSlivers, f_.top->number);
    EXPECT_EQ(Err_CountResults(w_, kErrKindSlivers), 1);
    // -1 stands for every layer, so the result left on the bottom layer goes too.
    op(10890, kErrKindSlivers, -1);
    EXPECT_EQ(Err_CountResults(w_, kErrKindSlivers), 0);
}

} // namespace
