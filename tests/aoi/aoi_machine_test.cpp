// The station's description file: the line syntax, the defaults without a file, the tables and
// the learn types, and files whose numbers would divide by zero refused with file and line.
#include <gtest/gtest.h>

#include "aoi/aoi_job.h"
#include "aoi/aoi_machine.h"
#include "aoi_env.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Loads description files, from the test data or from texts written in the test, and checks the
// values, tables and lists read back from the resulting AoiMachine. Loading fills the plain
// numbers at once and refuses bad ones, while texts, tables and learn types are fetched from the
// loaded description by separate calls. Those calls fill lists that the test must clear itself;
// texts and entries copy a list into vectors first, so that a whole list is compared in one step.
class AoiMachineTest : public AoiTest {
protected:
    AoiMachine handWritten()
    {
        AoiMachine m;
        EXPECT_TRUE(AoiIni_Load(Test_DataPath("/aoi/camtek.ini"), &m));
        return m;
    }
};

std::vector<std::string> texts(const AoiList<AoiText>& list)
{
    std::vector<std::string> out;
    for (const AoiNode<AoiText>* n = list.head; n; n = n->next)
        out.emplace_back(n->data->text);
    return out;
}

std::vector<std::pair<std::string, std::string>> entries(const AoiList<AoiIniEntry>& list)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const AoiNode<AoiIniEntry>* n = list.head; n; n = n->next)
        out.emplace_back(n->data->key, n->data->value);
    return out;
}

TEST_F(AoiMachineTest, HandWrittenFileGivesEveryKey)
{
    const AoiMachine m = handWritten();
    EXPECT_TRUE(m.present);
    EXPECT_EQ(m.overlapXMin, 80);
    EXPECT_EQ(m.overlapYMin, 80);
    EXPECT_EQ(m.frameWidth, 1024); // a comment after the value is cut
    EXPECT_EQ(m.frameHeight, 1280);
    EXPECT_EQ(m.tableHeightMax, 18000); // a header with blanks around its brackets is found
    EXPECT_EQ(m.tableWidthMax, 24000);
    EXPECT_EQ(AoiIni_Station(m), "3v10");
    std::string v;
    ASSERT_TRUE(AoiIni_Version(m, &v)); // found past a later header, without case
    EXPECT_EQ(v, "3.2");
    ASSERT_TRUE(AoiIni_ServerPort(m, &v));
    EXPECT_EQ(v, "5001");
    ASSERT_TRUE(AoiIni_FileConvention(m, &v));
    EXPECT_EQ(v, "2");
    AoiList<AoiText> ips;
    ASSERT_TRUE(AoiIni_ServerAddresses(m, &ips));
    EXPECT_EQ(texts(ips), (std::vector<std::string>{"10.0.0.5", "10.0.0.6"})); // the trailing comma adds none
    AoiList_Clear(&ips);
}

TEST_F(AoiMachineTest, TablesKeepFileOrderAndDigitKeys)
{
    const AoiMachine m = handWritten();
    AoiList<AoiIniEntry> t;
    ASSERT_TRUE(AoiIni_ReadMagnifications(m, &t));
    // The keys are the digits behind the prefix, kept as text. Sorted as text, "10" and "12" would
    // come before "7", so this order shows that the file's own is kept.
    EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, std::string>>{{"7", "400"}, {"10", "1000"}, {"12", "2000"}}));
    AoiList_Clear(&t);
    ASSERT_TRUE(AoiIni_ReadResolutionLut(m, 1, &t));
    EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, std::string>>{{"7", "63um"}, {"10", "2.5um"}}));
    AoiList_Clear(&t);
    ASSERT_TRUE(AoiIni_ReadResolutionLut(m, 2, &t));
    EXPECT_EQ(t.count, 0); // no table for another machine type
    // t was found empty just above, so it can be filled again without a clear.
    ASSERT_TRUE(AoiIni_ReadCalibrations(m, &t));
    EXPECT_EQ(entries(t), (std::vector<std::pair<std::string, std::string>>{{"C0", "Copper on FR4"},
                                                                           {"C1", "Copper on polyimide"}}));
    AoiList_Clear(&t);
}

TEST_F(AoiMachineTest, RuntimeParametersKeepOrDropTheirChoices)
{
    const AoiMachine m = handWritten();
    AoiList<AoiLearnParam> list;
    ASSERT_TRUE(AoiIni_ReadRuntimeParams(m, &list, 1));
    ASSERT_EQ(list.count, 2); // the header with blanks inside its brackets is not the section
    // sens refers to data inside the list and must not be used after the clear below.
    const AoiLearnParam& sens = *list.head->data;
    EXPECT_STREQ(sens.name, "Sens"); // the two blanks before '=' are not part of the name
    EXPECT_STREQ(sens.type, "D");
    EXPECT_EQ(texts(sens.values), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_STREQ(sens.value, "10");
    AoiList_Clear(&list);
    ASSERT_TRUE(AoiIni_ReadRuntimeParams(m, &list, 0));
    // With 0 as the last argument the choices are dropped, but the value taken from the first
    // choice is still set, as the next check shows.
    EXPECT_EQ(list.head->data->values.count, 0);
    EXPECT_STREQ(list.tail->data->value, "Small");
    AoiList_Clear(&list);
}

TEST_F(AoiMachineTest, NoFileGivesTheDefaults)
{
    AoiMachine m;
    // A value no file would give: loading has to overwrite it with the default 1024 instead of
    // keeping what m held.
    m.frameWidth = 7;
    ASSERT_TRUE(AoiIni_Load(Test_DataPath("/aoi/no-such-camtek.ini"), &m));
    EXPECT_FALSE(m.present);
    EXPECT_EQ(m.overlapXMin, 80);
    EXPECT_EQ(m.overlapYMin, 80);
    EXPECT_EQ(m.frameWidth, 1024);
    EXPECT_EQ(m.frameHeight, 1280);
    EXPECT_EQ(m.tableWidthMax, 24000);
    EXPECT_EQ(m.tableHeightMax, 18000);
    EXPECT_EQ(AoiIni_Station(m), "2v50");
    std::string v;
    // Without a file a single text such as the version is reported as absent, whereas a table read
    // succeeds and comes back empty.
    EXPECT_FALSE(AoiIni_Version(m, &v));
    AoiList<AoiIniEntry> t;
    EXPECT_TRUE(AoiIni_ReadMagnifications(m, &t));
    EXPECT_EQ(t.count, 0);
}

struct LineCase {
    const char* text;
    int32_t frameWidth;
};

class AoiKeyLine : public AoiMachineTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(AoiKeyLine, OnlyKeyLinesSetAKey)
{
    // The section header comes first because a key counts within its section. A line that is not
    // taken as a key leaves the default of 1024.
    const AoiMachine m = machine(std::string("[Frame Parameters]\n") + GetParam().text + "\n");
    EXPECT_EQ(m.frameWidth, GetParam().frameWidth) << GetParam().text;
}

// A value that does not start with a digit is passed over without an error and the default stays,
// while "2048x" is read up to the x. A value that reads as zero is another matter: it makes the
// whole file refused, as the cases further down show.
INSTANTIATE_TEST_SUITE_P(Syntax, AoiKeyLine,
                         ::testing::Values(LineCase{"FRAME_WIDTH=2048;a comment", 2048},
                                           LineCase{"   frame_width = 2048   ", 2048},
                                           LineCase{"FRAME_WIDTH=-5", 1024},   // a value starting with '-'
                                           LineCase{"FRAME_WIDTH=.5", 1024},   // or with a point
                                           LineCase{";FRAME_WIDTH=2048", 1024}, // a comment line
                                           LineCase{"\tFRAME_WIDTH=2048", 1024}, // only spaces lead a key
                                           LineCase{"FRAME_WIDTH 2048", 1024},
                                           LineCase{"FRAME_WIDTH=2048x", 2048})); // the leading digits

TEST_F(AoiMachineTest, LongLinesAreReadAsSeveral)
{
    // "x=1" and 296 blanks make 299 characters, so FRAME_WIDTH starts at the 300th. Read as one
    // long line, it would be part of the value of x and the width would stay 1024.
    const std::string pad(299 - 3, ' ');
    const AoiMachine m = machine("[Frame Parameters]\nx=1" + pad + "FRAME_WIDTH=512\n");
    EXPECT_EQ(m.frameWidth, 512); // the 300th character starts a line of its own
}

struct BadCase {
    const char* text;
    const char* words; // what the message says
};

class AoiBadMachine : public AoiMachineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(AoiBadMachine, ZeroFramesOverlapsAndResolutionsAreRefusedWithFileAndLine)
{
    AoiMachine m;
    // Loading into a description already in use must change nothing on refusal, so the caller can
    // go on with it; 777 is no default and would show a reset.
    m.frameWidth = 777;
    EXPECT_FALSE(AoiIni_LoadText(GetParam().text, "bad.ini", &m));
    EXPECT_EQ(m.frameWidth, 777) << "the description in force stays";
    EXPECT_NE(lastBox().find("bad.ini, line 3"), std::string::npos) << lastBox();
    EXPECT_NE(lastBox().find(GetParam().words), std::string::npos) << lastBox();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AoiBadMachine,
    ::testing::Values(BadCase{"[Frame Parameters]\n;\nFRAME_WIDTH=0\n", "FRAME_WIDTH"},
                      BadCase{"[Frame Parameters]\n\nFRAME_HEIGHT=0x\n", "FRAME_HEIGHT"},
                      BadCase{"[Frame Parameters]\n\nFRAME_HEIGHT=65537\n", "FRAME_HEIGHT"},
                      BadCase{"[Frame Parameters]\n\nOVERLAP_X_MINIMUM=99999999\n", "OVERLAP_X_MINIMUM"},
                      BadCase{"[Table Parameters]\n\nINSPECTION_WIDTH_MAXIMUM=0\n", "INSPECTION_WIDTH_MAXIMUM"},
                      BadCase{"[Resolutions-Magnifications]\nMAG_7=400\nMAG_8=0\n", "MAG_8"},
                      BadCase{"[Resolutions-Magnifications]\nMAG_7=400\nMAG_9=dpi\n", "MAG_9"}));

TEST_F(AoiMachineTest, LimitsThemselvesAreTaken)
{
    const AoiMachine m = machine("[Frame Parameters]\nFRAME_WIDTH=1\nFRAME_HEIGHT=65536\nOVERLAP_X_MINIMUM=0\n");
    EXPECT_EQ(m.frameWidth, 1);
    EXPECT_EQ(m.frameHeight, 65536);
    EXPECT_EQ(m.overlapXMin, 0);
}

TEST_F(AoiMachineTest, SplitListItemsRunFromLetterToLetter)
{
    AoiList<AoiText> list;
    EXPECT_EQ(AoiIni_SplitList("", &list), 0);
    // The bracket and blanks around "a b" fall away, and the empty place between the two commas
    // gives no item, hence 3. The last item keeps the "! " behind its letter.
    EXPECT_EQ(AoiIni_SplitList(" (a b) , c ,, d! ", &list), 3);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a b", "c", "d! "}));
    AoiList_Clear(&list);
}

} // namespace
