// The files the export proposes and the question before it replaces an input file. The proposals
// were the layers' own files, the paths they had been imported from, so that OK wrote the export
// over the customer's data; now they lie in the export folder, named after the layers, and never
// name an input file of the design, nor one another. Replacing an input file asks first, and the
// answer an unattended run takes keeps the file.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "gbr_export_env.h"
#include "gbr_op_log.h"
#include "gerber/gbr_export_checks.h"
#include "gerber/gbr_export_names.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/machine_format.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"
#include "platform/ui/ui_msgbox.h"
#include "support/text_file.h"

namespace export_names_test {

constexpr int kSetAll = 1003, kExport = 2800, kFileEdit = 5000, kOk = 1998;
constexpr const char* kInput = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.010*%D10*X0Y0D02*X10000Y0D01*M02*\n";

class GbrExportNamesTest : public GbrExportCommandTest {
protected:
    // A file of the test folder (its folders made), holding the text.
    std::string put(const std::string& relative, const std::string& text = kInput)
    {
        const std::string path = dir_.file(relative);
        Path_MakeDirectories(path.substr(0, path.find_last_of('/')).c_str());
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return path;
    }
    // A new layer imported from the file (made in the test folder), as the imports leave it.
    Layer* imported(const std::string& relative, int32_t type = 0)
    {
        Layer* l = Layer_AppendNew(w->layers);
        if (!relative.empty())
            Layer_SetFileName(l, put(relative).c_str());
        l->type = type;
        return l;
    }
    void setDesign(const std::string& relative)
    {
        Str_CopyN(w->fileNames[kEditorCam], relative.empty() ? "" : put(relative, "").c_str(), kWsPathSize);
    }
    std::string proposalFor(const Layer* l, int32_t command = kGbrCmdExport) const
    {
        for (const GbrExportRecord& r : Gbr_ExportRecords(w, command))
            if (r.number == l->number)
                return r.fileName;
        return "(no row)";
    }
    // The export dialog answered with the rows chosen for the files.
    void chooseRows(const std::vector<std::pair<const Layer*, std::string>>& rows)
    {
        std::vector<std::pair<int, std::string>> indexes;
        for (const auto& [l, file] : rows)
            indexes.emplace_back(GbrTest_ExportRowOf(w, l), file);
        const int a = UiResponder_AnswerDialog("EXPGBR_DLG");
        UiResponder_Press(a, kSetAll);
        for (const auto& [index, file] : indexes) {
            UiResponder_SetCheck(a, kExport + index, 1);
            UiResponder_SetText(a, kFileEdit + index, file.c_str());
        }
        UiResponder_Press(a, kOk);
    }

    TempDir dir_;
    GbrOpLog log_;
};

struct ProposalCase {
    const char* what;
    const char* design;     // the design file, in the test folder; "" for a design not saved yet
    const char* exported;   // a file this design exported to before; "" none
    const char* read;       // a file the reader read into the design besides the layers'; "" none
    std::vector<std::pair<const char*, int32_t>> layers; // imported from (in the test folder), type
    std::vector<const char*> expected;                   // "%d": the layer's number + 1
};

class GbrExportProposalTest : public GbrExportNamesTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(GbrExportProposalTest, ProposesFilesInTheExportFolderThatAreNoInput)
{
    const ProposalCase& c = GetParam();
    setDesign(c.design);
    if (c.exported[0])
        Gbr_NoteExportFolder(w, put(c.exported).c_str());
    if (c.read[0])
        Gbr_NoteReadFile(w, put(c.read).c_str());
    std::vector<Layer*> layers;
    for (const auto& [file, type] : c.layers)
        layers.push_back(imported(file, type));
    char here[kPathMax] = "";
    Path_GetCurrentDir(here, sizeof here);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0); // a design not saved yet proposes in the working folder
    std::vector<std::string> proposed;
    for (const Layer* l : layers)
        proposed.push_back(proposalFor(l));
    ASSERT_EQ(chdir(here), 0);
    for (size_t k = 0; k < layers.size(); ++k) {
        char expected[kPathMax];
        std::snprintf(expected, sizeof expected, c.expected[k], layers[k]->number + 1);
        EXPECT_EQ(proposed[k], dir_.file(expected)) << c.what << ", layer " << k;
        EXPECT_FALSE(Gbr_IsInputFile(w, proposed[k].c_str())) << c.what << ": an input file proposed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GbrExportProposalTest,
    ::testing::Values(
        ProposalCase{"the design's folder", "job/board.cam", "", "", {{"in/top.gbr", 0}}, {"job/top.gbr"}},
        ProposalCase{"the folder of the last export", "job/board.cam", "out/old.gbr", "", {{"in/top.gbr", 0}},
                     {"out/top.gbr"}},
        ProposalCase{"a layer without a file", "job/board.cam", "", "", {{"", 0}}, {"job/Layer_%d.gbr"}},
        ProposalCase{"an NC layer", "job/board.cam", "", "", {{"in/drill.drl", kLayerTypeNc}}, {"job/drill.gbr"}},
        ProposalCase{"one base name in two folders", "job/board.cam", "", "", {{"a/top.gbr", 0}, {"b/top.gbr", 0}},
                     {"job/top.gbr", "job/top_2.gbr"}},
        ProposalCase{"the inputs beside the design", "in/board.cam", "", "", {{"in/top.gbr", 0}}, {"in/top_2.gbr"}},
        ProposalCase{"one base name, two extensions", "job/board.cam", "", "",
                     {{"in/board.GTL", 0}, {"in/board.GBL", 0}}, {"job/board_GTL.gbr", "job/board_GBL.gbr"}},
        ProposalCase{"a file a macro read", "job/board.cam", "", "job/top.gbr", {{"in/top.gbr", 0}},
                     {"job/top_2.gbr"}},
        ProposalCase{"a design not saved yet", "", "", "", {{"in/top.gbr", 0}}, {"top.gbr"}}),
    [](const ::testing::TestParamInfo<ProposalCase>& info) { return "Case" + std::to_string(info.index); });

// The proposals leave the layers as they were: their files stay the ones they were imported from.
TEST_F(GbrExportNamesTest, ProposingChangesNoLayersFile)
{
    setDesign("job/board.cam");
    Layer* nc = imported("in/drill.drl", kLayerTypeNc);
    Layer* blank = imported("");
    (void)Gbr_ExportRecords(w, kGbrCmdExport);
    EXPECT_EQ(std::string(nc->fileName), dir_.file("in/drill.drl"));
    EXPECT_EQ(std::string(blank->fileName), "");
}

// Every spelling of a file the reader read is that input: relative, through "..", through a link.
TEST_F(GbrExportNamesTest, AFileReadIsAnInputHoweverItIsNamed)
{
    const std::string file = put("in/top.gbr");
    ASSERT_EQ(Gbr_ReadFile(w, file.c_str(), -1, 0, 0, 0, nullptr), 0);
    EXPECT_TRUE(Gbr_IsInputFile(w, file.c_str()));
    EXPECT_TRUE(Gbr_IsInputFile(w, dir_.file("in/../in/top.gbr").c_str()));
    ASSERT_EQ(symlink(file.c_str(), dir_.file("link.gbr").c_str()), 0);
    EXPECT_TRUE(Gbr_IsInputFile(w, dir_.file("link.gbr").c_str()));
    char here[kPathMax] = "";
    Path_GetCurrentDir(here, sizeof here);
    ASSERT_EQ(chdir(dir_.file("in").c_str()), 0);
    const bool relative = Gbr_IsInputFile(w, "top.gbr");
    ASSERT_EQ(chdir(here), 0);
    EXPECT_TRUE(relative);
    EXPECT_FALSE(Gbr_IsInputFile(w, dir_.file("in/other.gbr").c_str()));
}

// A composite's plot file is proposed by the same rule: in the export folder, named after its
// plot file or (without one) its name, never an input file.
TEST_F(GbrExportNamesTest, CompositePlotFilesFollowTheSameRule)
{
    setDesign("in/board.cam");
    Layer* top = imported("in/top.gbr");
    DesignData* d = Dsn_Of(w);
    ASSERT_TRUE(d && d->composites);
    Composite* named = Cmpst_GetOrCreate(d->composites, 7);
    Composite* plotted = Cmpst_GetOrCreate(d->composites, 8);
    ASSERT_TRUE(named && plotted);
    Cmpst_AppendEntry(named, top, 1, 0);
    Cmpst_AppendEntry(plotted, top, 1, 0);
    Cmpst_SetName(named, "outer");
    Cmpst_SetPlotFile(named, "");
    Cmpst_SetPlotFile(plotted, top->fileName); // a plot file that is the layer's input
    std::string forNamed, forPlotted;
    for (const GbrExportRecord& r : Gbr_ExportRecords(w, kGbrCmdExportComposite)) {
        if (r.number == named->number)
            forNamed = r.fileName;
        if (r.number == plotted->number)
            forPlotted = r.fileName;
    }
    EXPECT_EQ(forNamed, dir_.file("in/outer.gbr"));
    EXPECT_EQ(forPlotted, dir_.file("in/top_2.gbr"));
    EXPECT_EQ(std::string(plotted->plotFile), top->fileName) << "the proposal changed the composite";
}

// The Gerber output extension is the one the file types give Gerber output, and a new design
// forgets the folder the old one exported to and the files read into it.
TEST_F(GbrExportNamesTest, TheExtensionIsTheGerberOutputsAndANewDesignStartsAfresh)
{
    setDesign("job/board.cam");
    Layer* top = imported("in/top.gbr");
    Model_Services().fileTypeExtension = [](Workspace*, int type) { return type == 1001 ? ".art" : ".other"; };
    EXPECT_EQ(proposalFor(top), dir_.file("job/top.art"));
    Gbr_NoteExportFolder(w, put("out/old.gbr").c_str());
    const std::string read = put("in/read.gbr");
    Gbr_NoteReadFile(w, read.c_str());
    ASSERT_TRUE(Gbr_IsInputFile(w, read.c_str()));
    Ws_ClearDesign(w);
    EXPECT_FALSE(Gbr_IsInputFile(w, read.c_str())) << "the new design kept the old one's inputs";
    EXPECT_EQ(Gbr_ExportFolder(w).rfind(dir_.file("out"), 0), std::string::npos) << "the new design kept the export folder";
}

struct ReplaceCase {
    const char* what;
    int answer;    // the answer to the question; 0 leaves it to the default
    bool replaced; // the input file holds the export afterwards
    bool otherWritten;
};

class GbrExportReplaceInputTest : public GbrExportNamesTest, public ::testing::WithParamInterface<ReplaceCase> {};

// Two rows: an existing file that is no input (answered "Overwrite all" by default), then the file
// another layer was imported from. The question names the file whatever "Overwrite all" said.
TEST_P(GbrExportReplaceInputTest, AsksBeforeReplacingAnInputFile)
{
    const ReplaceCase& c = GetParam();
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    const std::string input = put("in/top.gbr");
    Layer* source = imported("in/top.gbr");
    const std::string other = put("out/other.gbr", "old\n");
    chooseRows({{layer, other}, {source, input}});
    if (c.answer)
        UiResponder_AnswerBox("Replace an imported file", c.answer);
    Gbr_ExportCommand(w, kGbrCmdExport);
    bool asked = false;
    for (const std::string& box : UiResponder_Boxes())
        asked = asked || (box.find("Replace an imported file") != std::string::npos && box.find(input) != std::string::npos);
    EXPECT_TRUE(asked) << c.what << ": no question naming " << input;
    EXPECT_EQ(Test_ReadFile(input) != kInput, c.replaced) << c.what;
    EXPECT_EQ(Test_ReadFile(other) != "old\n", c.otherWritten) << c.what;
    const std::string op = "11072 " + std::to_string(source->number) + " -1 \"" + input + "\"";
    EXPECT_EQ(log_.issued(op), c.replaced) << c.what << ::testing::PrintToString(log_.ops());
    EXPECT_EQ(std::string(source->fileName), input) << "the layer forgot its input";
}

INSTANTIATE_TEST_SUITE_P(Answers, GbrExportReplaceInputTest,
                         ::testing::Values(ReplaceCase{"refused", kIdNo, false, true},
                                           ReplaceCase{"accepted", kIdYes, true, true},
                                           ReplaceCase{"cancelled", kIdCancel, false, false},
                                           ReplaceCase{"unattended", 0, false, true}),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) { return "Case" + std::to_string(info.index); });

// The export command keeps the folder it wrote to: the next export of the design proposes there.
TEST_F(GbrExportNamesTest, TheNextExportProposesInTheFolderWrittenTo)
{
    setDesign("job/board.cam");
    ASSERT_EQ(readFixture("export/every_kind.gbr"), 0);
    Layer* top = imported("in/top.gbr");
    const std::string chosen = dir_.file("out/first.gbr");
    Path_MakeDirectories(dir_.file("out").c_str());
    chooseRows({{layer, chosen}});
    Gbr_ExportCommand(w, kGbrCmdExport);
    ASSERT_NE(Test_ReadFile(chosen).find("M02*"), std::string::npos);
    EXPECT_EQ(proposalFor(top), dir_.file("out/top.gbr"));
}

// A composite written one file a layer also writes its further layers' files and a log: one of
// those that is an input file asks too, and No leaves it and the whole composite unwritten. A
// format of one file for the composite writes no such file and asks nothing about it.
class GbrExportFurtherFileTest : public GbrExportNamesTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(GbrExportFurtherFileTest, AFurtherFileOfACompositeThatIsAnInputAsks)
{
    const bool perLayer = GetParam() != kPlotRs274X;
    setDesign("job/board.cam");
    Fmt_SetType(w, kMachinePhotoplotter, GetParam());
    Layer* first = imported("in/first.gbr");
    Layer* second = imported("in/second.gbr");
    DesignData* d = Dsn_Of(w);
    Composite* c = Cmpst_GetOrCreate(d->composites, 3);
    Cmpst_AppendEntry(c, first, 1, 0);
    Cmpst_AppendEntry(c, second, 1, 0);
    const std::string plot = dir_.file("in/stack.gbr");
    const std::string further = Gbr_CompositeLayerFileName(plot.c_str(), second);
    put(further.substr(dir_.path().size() + 1));
    Gbr_NoteReadFile(w, further.c_str()); // read into the design before (a chained file, say)
    const int a = UiResponder_AnswerDialog("EXPGBR_DLG");
    UiResponder_Press(a, kSetAll);
    int row = 0;
    for (const GbrExportRecord& r : Gbr_ExportRecords(w, kGbrCmdExportComposite)) {
        if (r.number == c->number)
            break;
        ++row;
    }
    UiResponder_SetCheck(a, kExport + row, 1);
    UiResponder_SetText(a, kFileEdit + row, plot.c_str());
    UiResponder_Press(a, kOk);
    UiResponder_AnswerBox("Replace an imported file", kIdNo);
    Gbr_ExportCommand(w, kGbrCmdExportComposite);
    EXPECT_EQ(Test_ReadFile(further), kInput);
    EXPECT_EQ(Path_Exists(plot.c_str()) != 0, !perLayer) << "the composite's export did not follow the answer";
}

INSTANTIATE_TEST_SUITE_P(Formats, GbrExportFurtherFileTest, ::testing::Values(kPlotRs274D, kPlotFire9xxx, kPlotRs274X));

} // namespace export_names_test
