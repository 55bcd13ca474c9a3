// AutoImport over a job folder (tests/data/autoimport/job): the recognised types, format texts,
// pairings and layer names, the settings that steer the scan, and the operation run headless.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "autoimp/autoimp_test_env.h"
#include "apertures/dcode_table.h"
#include "autoimp/autoimp_job.h"
#include "autoimp/internal/autoimp_internal.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/net_node.h"
#include "ncdata/nc_data.h"
#include "platform/os/svc_table.h"
#include "platform/ui/headless/ui_responder.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

// Takes job folders through the stages of AutoImport: list the files, recognise them, pair the
// aperture files and import. Tests of the early stages call these in that order on an AutoImpJob
// and compare its files with expected values. Tests of the import run the operation on the
// workspace and look at the layers, flashes and NC hits it leaves. Settings and remembered choices
// belong to the surroundings of the job, so they are written before the stage that reads them.
// Cases the shared folder does not hold are written into temporary folders.
class AutoImpTest : public AutoImpFixture {
protected:
    // Flattens each file to type, format and import mark under its bare name. Comparing whole maps
    // also catches a missing or extra file, and the order of listing does not matter. A type
    // without a format text leaves the middle column empty, as in "Barco |  | 1".
    static std::map<std::string, std::string> table(const AutoImpJob& job)
    {
        std::map<std::string, std::string> out;
        for (const AutoImpFile& file : job.files)
            out[AutoImp_FileName(file.path)] = std::string(AutoImp_TypeName(file.type)) + " | " +
                                               AutoImp_FormatText(job, file) + " | " + std::to_string(file.import);
        return out;
    }
    Layer* layerNamed(const char* name) const { return Layer_FindByName(w->layers, name); }
    // Nodes of all layers share one design list, so the layer is matched by pointer. Every node on
    // it counts, whatever its kind; a null layer would match nodes that have none, so callers
    // check the layer first.
    int flashesOn(const Layer* layer) const
    {
        int n = 0;
        for (NetNode* node = Node_First(Node_DesignList(w)); node; node = Node_Next(node))
            n += node->layer == layer ? 1 : 0;
        return n;
    }
    // NC data hangs on the layer itself, not on the design's node list. One element can hold many
    // points, so the points are summed rather than the elements.
    static int ncHitsOn(const Layer* layer)
    {
        int hits = 0;
        for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
            hits += Nc_CountPoints(e);
        return hits;
    }
};

// Every file gets its own guess: each RS-274-D file's units, zeros and digits; the small file has
// too few samples and takes the job's default (the first complete guess) at the end.
TEST_F(AutoImpTest, RecognisedTypesAndFormatsWithAScanOfEachGerber)
{
    const AutoImpJob job = recognise(1);
    // The four files with enough samples all differ, MTA3.3, MLA3.3, ETA2.4 and ELA2.4, so a
    // format carried over from one file to the next would show.
    const std::map<std::string, std::string> expected = {
        {"art.dpf", "Barco |  | 1"},
        {"bot.gap", "Gap | Kyvex GAP | 1"},
        {"bot.gbr", "RS-274-D | MTA3.3 | 1"},
        {"drill.drl", "NC Data | Excellon - Drill | 1"},
        {"inner1.gbr", "RS-274-D | MLA3.3 | 1"},
        {"inner2.gbr", "RS-274-D | ETA2.4 | 1"},
        {"outline.gbx", "RS-274-X | ELA2.4 | 1"},
        {"readme", "ASCII |  | 0"},
        {"small.gbr", "RS-274-D | ELA2.4 | 1"},
        {"top.gap", "Gap | Kyvex GAP | 1"},
        {"top.gbr", "RS-274-D | ELA2.4 | 1"},
    };
    EXPECT_EQ(table(job), expected);
}

// Without the scan of each file the first complete guess (scanned smallest first) is every
// RS-274-D file's format.
TEST_F(AutoImpTest, WithoutAScanOfEachGerberTheDefaultFormatGoesToEveryRs274dFile)
{
    const AutoImpJob job = recognise(0);
    for (const AutoImpFile& file : job.files)
        if (file.type == kAiRs274d) {
            // With a scan of each file bot.gbr would read MTA3.3 here, so a guess of its own still
            // in use fails the test.
            EXPECT_EQ(AutoImp_FormatText(job, file), "ELA2.4") << file.path;
        }
}

TEST_F(AutoImpTest, ApertureFilesPairByNameAndTheRestTakeTheFirst)
{
    AutoImpJob job = recognise(1);
    AutoImp_PairApertureFiles(&job);
    EXPECT_EQ(job.apertureFileCount, 2);
    // The single file is set only when the job has exactly one aperture file; with two, each
    // Gerber file carries its own mapping.
    EXPECT_TRUE(job.singleApertureFile.empty());
    std::map<std::string, std::string> pairs;
    for (const AutoImpFile& file : job.files)
        if (!file.mappedAperture.empty())
            pairs[AutoImp_FileName(file.path)] = AutoImp_FileName(file.mappedAperture);
    // bot.gbr and top.gbr find a file of their own name. inner1.gbr has none, so it takes bot.gap,
    // the first one. The Barco and drill files must not appear at all.
    const std::map<std::string, std::string> expected = {{"bot.gbr", "bot.gap"},    {"inner1.gbr", "bot.gap"},
                                                         {"inner2.gbr", "bot.gap"}, {"outline.gbx", "bot.gap"},
                                                         {"small.gbr", "bot.gap"},  {"top.gbr", "top.gap"}};
    EXPECT_EQ(pairs, expected);
}

TEST_F(AutoImpTest, OneApertureFileIsLoadedBeforeEveryGerberFile)
{
    AutoImpJob job = recognise(1);
    // Unticking must come before the pairing, which counts only aperture files marked for import:
    // two less one leaves top.gap alone.
    for (AutoImpFile& file : job.files)
        if (AutoImp_FileName(file.path) == "bot.gap")
            file.import = 0;
    AutoImp_PairApertureFiles(&job);
    EXPECT_EQ(job.apertureFileCount, 1);
    EXPECT_EQ(AutoImp_FileName(job.singleApertureFile), "top.gap");
    for (const AutoImpFile& file : job.files)
        EXPECT_TRUE(file.mappedAperture.empty()) << file.path;
}

TEST_F(AutoImpTest, OperationImportsEveryMarkedFileOntoALayerNamedAfterIt)
{
    AutoImp_RegisterOps();
    // The operation is given only a folder, so the choice to scan each Gerber file reaches it
    // through the workspace.
    AutoImp_RememberedChoices(w).scanEachGerber = 1;
    ASSERT_EQ(Cmd_RunOp(w, 10431, 0, 0, 0, 0, 0, jobDir().c_str()), 1);
    // Each layer is named after its file without the extension.
    for (const char* name : {"top.gbr", "bot.gbr", "inner1.gbr", "inner2.gbr", "small.gbr", "outline.gbx", "art.dpf"}) {
        Layer* layer = layerNamed(AutoImp_BaseName(name).c_str());
        ASSERT_NE(layer, nullptr) << name;
        EXPECT_EQ(std::string(Layer_GetFileName(layer)), jobDir() + "/" + name) << name;
    }
    EXPECT_EQ(flashesOn(layerNamed("top")), 300);
    EXPECT_EQ(flashesOn(layerNamed("bot")), 300);
    // These flashes arrive although the file is too small for a guess and is read with the job's
    // default format.
    EXPECT_EQ(flashesOn(layerNamed("small")), 60);
    EXPECT_EQ(flashesOn(layerNamed("art")), 3);
    EXPECT_EQ(layerNamed("readme"), nullptr) << "a text file is recognised, never imported";
    // The Excellon file's 42 hits of two tools land on its own NC layer.
    Layer* drills = layerNamed("drill");
    ASSERT_NE(drills, nullptr);
    EXPECT_EQ(ncHitsOn(drills), 42);
}

// Names too long for a layer lose the board's name every such file of the job begins with (each
// layer of a KiCad job read "pic_programmer-"); a name that fits stays whole, and one that shares
// nothing is cut at 15 characters.
TEST_F(AutoImpTest, LongNamesOfAJobLoseTheBoardNameTheyShare)
{
    TempDir dir;
    // One Gerber file is copied under every name, so the layers can differ only through their
    // names.
    const std::string gerber = jobDir() + "/small.gbr";
    // The shared part is sought among the names too long for a layer. "short" fits and takes no
    // part; if it did, nothing would be shared and the others would be cut instead.
    // "pic_programmer-" is itself 15 characters, so a plain cut would give all six long names the
    // same layer name.
    const struct {
        const char* file;
        const char* layer;
    } rows[] = {
        {"pic_programmer-F_Silkscreen.gbr", "F_Silkscreen"},
        {"pic_programmer-B-Mask.gbr", "B-Mask"}, // the board's name ends at the last '-' all share
        {"pic_programmer-F-Mask.gbr", "F-Mask"},
        {"pic_programmer-top_layer.gbr", "top_layer"},
        {"pic_programmer-A.gbr", "A"}, // 16 characters: one too many for a layer
        {"pic_programmer-zz-last.gbr", "zz-last"},
        {"short.gbr", "short"},
    };
    for (const auto& r : rows)
        std::filesystem::copy_file(gerber, dir.file(r.file));
    AutoImp_RegisterOps();
    ASSERT_EQ(Cmd_RunOp(w, 10431, 0, 0, 0, 0, 0, dir.path().c_str()), 1);
    for (const auto& r : rows) {
        Layer* layer = layerNamed(r.layer);
        ASSERT_NE(layer, nullptr) << r.file;
        EXPECT_EQ(std::string(Layer_GetFileName(layer)), dir.file(r.file));
    }
    // A second folder makes a second job, so the names of the first have no say in what these two
    // share.
    TempDir other;
    for (const char* name : {"abcdefghijklmnopqrstu.gbr", "zyxwvutsrqponmlkjih.gbr"})
        std::filesystem::copy_file(gerber, other.file(name));
    ASSERT_EQ(Cmd_RunOp(w, 10431, 0, 0, 0, 0, 0, other.path().c_str()), 1);
    EXPECT_NE(layerNamed("abcdefghijklmno"), nullptr) << "nothing shared: the first 15 characters";
    EXPECT_NE(layerNamed("zyxwvutsrqponml"), nullptr);
}

TEST_F(AutoImpTest, OperationWithoutADirectoryDoesNothing)
{
    // Each call spoils one argument only: a real workspace without a folder, then a real folder
    // without a workspace. A run that imports returns 1.
    EXPECT_EQ(AutoImp_Op(w, ""), 0);
    EXPECT_EQ(AutoImp_Op(nullptr, jobDir().c_str()), 0);
}

TEST_F(AutoImpTest, ImportFormatSlotIsKeptFromTheLastFileOrPutBack)
{
    Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
    // No file of the job has 3.5 digits, so finding them after the run shows that the slot's
    // digits did not stay those of an imported file.
    Fmt_SetDigits(w, kMachinePhotoplotter, 3, 5);
    // Written in lower case on purpose for the check at the end: the setting reads "No"
    // afterwards, so the operation stores it again in its own spelling.
    Pref_WriteString("AutoImport", "Preserve_Import_Format_Settings", "no");
    AutoImp_RememberedChoices(w).scanEachGerber = 1;
    ASSERT_EQ(AutoImp_Op(w, jobDir().c_str()), 1);
    EXPECT_EQ(w->settings->machineType[kMachinePhotoplotter], kPlotRs274D);
    EXPECT_EQ(w->settings->machineIntDigits[kMachinePhotoplotter], 3);
    EXPECT_EQ(w->settings->machineDecDigits[kMachinePhotoplotter], 5);
    char value[16] = {};
    Pref_ReadString("AutoImport", "Preserve_Import_Format_Settings", "", value, sizeof value);
    EXPECT_STREQ(value, "No");
}

TEST_F(AutoImpTest, NcScanSwitchedOffLeavesTheDrillFileUnknown)
{
    Pref_WriteString("AutoImport", "Scan_For_NC_Data", "No");
    const AutoImpJob job = recognise(1);
    // The file stays listed but loses both its type and its import mark; at() fails the test if it
    // is not listed.
    EXPECT_EQ(table(job).at("drill.drl"), "Unknown |  | 0");
}

TEST_F(AutoImpTest, ApertureFileSizeLimit)
{
    TempDir dir;
    // The text opens as a real aperture file does, so size alone can decide whether it is
    // recognised.
    std::string text = "GAPFile Version 1.0\nD10 ROUND 10 0.254 10 0.254\n";
    // The padding line has 36 characters, so the text ends between 40000 and 40035 bytes, under
    // the 50000 limit tried below.
    while (text.size() < 40000)
        text += "; padding line of the aperture file\n";
    FILE* out = std::fopen(dir.file("big.gap").c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    for (const char* limit : {"", "50000"}) {
        // The pass without a limit runs first, because a limit once written would still hold in
        // the next pass. It expects a refusal, so the built-in limit must lie below the file's
        // size.
        if (*limit)
            Pref_WriteString("AutoImport", "MaxApertureFileSize", limit);
        AutoImpJob job;
        job.workspace = w;
        job.directory = dir.path();
        ASSERT_EQ(AutoImp_ListFiles(&job), 1);
        ASSERT_EQ(AutoImp_RecogniseAll(&job), 0);
        ASSERT_EQ(job.files.size(), 1u);
        EXPECT_EQ(job.files[0].type == kAiGap, *limit != '\0') << "limit " << limit;
    }
}

// The fault: a link in the job folder that pointed outside it was read (any file of the system,
// as the job's). It is refused with a warning naming it, as a photoplot include is; a link to a
// file inside the folder is still read.
TEST_F(AutoImpTest, LinkPointingOutsideTheJobFolderIsRefused)
{
    TempDir outside;
    TempDir dir;
    const std::string secret = outside.file("secret.gbr");
    // The file inside and the one outside have the same valid content, so only the place a link
    // leads to can decide whether it is listed.
    const std::string gerber = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X1000Y1000D03*M02*";
    for (const std::string& path : {secret, dir.file("inside.gbr")}) {
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fputs(gerber.c_str(), out);
        std::fclose(out);
    }
    std::filesystem::create_symlink(secret, dir.file("away.gbr"));
    std::filesystem::create_symlink(dir.file("inside.gbr"), dir.file("near.gbr"));
    // A relative target is resolved from the folder holding the link: one level up, then down into
    // the other folder. This needs both temporary folders to have the same parent.
    std::filesystem::create_symlink("../" + std::filesystem::path(outside.path()).filename().string() + "/secret.gbr",
                                    dir.file("up.gbr"));
    // Boxes shown earlier stay in the list, so only those after this count belong to the listing.
    const size_t boxes = UiResponder_Boxes().size();
    AutoImpJob job;
    job.workspace = w;
    job.directory = dir.path();
    ASSERT_EQ(AutoImp_ListFiles(&job), 1);
    std::vector<std::string> names;
    for (const AutoImpFile& file : job.files)
        names.push_back(AutoImp_FileName(file.path));
    EXPECT_EQ(names, (std::vector<std::string>{"inside.gbr", "near.gbr"}));
    const std::vector<std::string> all = UiResponder_Boxes();
    // This must stop the test on failure, as the next line reads two boxes past the old count.
    ASSERT_EQ(all.size() - boxes, 2u) << "one warning for each link refused";
    // Joined, so the order in which the two links were refused does not matter.
    const std::string said = all[boxes] + all[boxes + 1];
    EXPECT_NE(said.find(dir.file("away.gbr")), std::string::npos) << said;
    EXPECT_NE(said.find(dir.file("up.gbr")), std::string::npos) << said;
}

// A Fire file named in another Fire file's NEXT keyword is read through that file: it is listed
// unticked, with the other file's name in the Format column.
TEST_F(AutoImpTest, FireFileNamedByAnotherIsUntickedAndNamesIt)
{
    TempDir dir;
    for (const char* name : {"a.fir", "b.fir"}) {
        // The two files differ in one keyword only. UNIT=I, ZERO=L, MODE=A and FORM=2.4 give a.fir
        // its ELA2.4; b.fir states the same, yet shows the name of the file that reads it.
        const std::string text = std::string("G04%PAR.*G04%MODE=A*G04%UNIT=I*G04%ZERO=L*G04%FORM=2.4*") +
                                 (name[0] == 'a' ? "G04%NEXT=\"b.fir\"*" : "G04%NFLG=P*") +
                                 "G04%EOP.*X1000Y1000D02*X2000D01*M02*";
        FILE* out = std::fopen(dir.file(name).c_str(), "wb");
        std::fputs(text.c_str(), out);
        std::fclose(out);
    }
    AutoImpJob job;
    job.workspace = w;
    job.directory = dir.path();
    ASSERT_EQ(AutoImp_ListFiles(&job), 1);
    ASSERT_EQ(AutoImp_RecogniseAll(&job), 0);
    const std::map<std::string, std::string> expected = {{"a.fir", "Fire 9XX0 | ELA2.4 | 1"},
                                                         {"b.fir", "Fire 9XX0 | a.fir | 0"}};
    EXPECT_EQ(table(job), expected);
}

// One row of the format column's test. The NC kind and the mill flag are set only in NC rows,
// whose text names the machine and Drill or Mill instead of digits.
struct FormatTextCase {
    int32_t type;
    AutoImpFormat format;
    int32_t ncKind;
    int32_t mill;
    const char* expected;
};

class AutoImpFormatText : public ::testing::TestWithParam<FormatTextCase> {};

TEST_P(AutoImpFormatText, Column)
{
    // The job stays empty, so the text has to come from the file's own fields.
    AutoImpJob job;
    AutoImpFile file;
    file.type = GetParam().type;
    file.format = GetParam().format;
    file.ncKind = GetParam().ncKind;
    file.ncMill = GetParam().mill;
    EXPECT_EQ(AutoImp_FormatText(job, file), GetParam().expected);
}

// The first number of a format marks it as complete: with 1, the values 1, 1, 1, 3, 3 read MTI3.3,
// and with 0 the same values read Unknown. The third row turns the three flags to 0 and reads
// ELA2.4.
INSTANTIATE_TEST_SUITE_P(Types, AutoImpFormatText, ::testing::Values(
    FormatTextCase{kAiRs274d, {1, 1, 1, 1, 3, 3, 0}, 0, 0, "MTI3.3"},
    FormatTextCase{kAiRs274d, {0, 1, 1, 1, 3, 3, 0}, 0, 0, "Unknown"},
    FormatTextCase{kAiRs274x, {1, 0, 0, 0, 2, 4, 1}, 0, 0, "ELA2.4"},
    FormatTextCase{kAiGap, {}, 0, 0, "Kyvex GAP"},
    FormatTextCase{kAiNcData, {}, kAiNcExcellon, 0, "Excellon - Drill"},
    FormatTextCase{kAiNcData, {}, kAiNcSm1000, 1, "SM1000 - Mill"},
    FormatTextCase{kAiBarco, {}, 0, 0, ""}));

} // namespace
