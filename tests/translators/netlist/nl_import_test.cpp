/*
 * Runs Nl_ImportNetlist on the fixture's five-net board with pin, coordinate, converted,
 * user-described and IPC netlists, and judges it by the result code, the net names and the text of
 * the report. The nets start as $Net0 to $Net4, so names still of that form show that nothing was
 * renamed. A user format needs its format file and its name set on the workspace before the
 * import. The tests of the IPC hand-over put a fake reader into the translators' service table;
 * what it saw comes back through one static state, which is reset before each of them.
 */
#include "netlist_test_fixture.h"
#include "dispatch/cmd_registry.h"
#include "platform/os/os_signal.h"
#include "platform/os/svc_table.h"
#include "translators/trx_services.h"

#include <sys/stat.h>

#include <csignal>
#include <unistd.h>

#include <cstring>

namespace {

using nltest::dataFile;

// names() puts a space after each name, the last one included, so the trailing space belongs to
// the expected text.
const char* const kImported = "GND MID OUT SENSE VCC ";

TEST_F(NetlistTest, RefdesPinNetlistNamesEveryNetAcrossTwoPinChains)
{
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("refdes_all.net").c_str(), kNlRefdesPin), kNlClean);
    EXPECT_EQ(names(), kImported) << "MID names a chain of two-pin parts: it is resolved in a later cycle";
    EXPECT_EQ(nltest::boxes(), 1) << "the message that every net matched";
    EXPECT_EQ(nltest::editorOpens(), 0);
    std::string text = report();
    // Position 0 pins the heading to the very start of the report; a mere search would also accept
    // it further down.
    EXPECT_EQ(text.find(">>>>>>>>>>>> Netlist import result <<<<<<<<<<<<\n"), 0u);
    EXPECT_NE(text.find("Units      : Mils\n"), std::string::npos) << "the findings' values are in mils";
    EXPECT_NE(text.find(Msg_GetText(757, 34)), std::string::npos);
    for (const Net* n : nets_)
        EXPECT_FALSE(Net_IsMarked(n)) << "no seen mark is left behind";
}

TEST_F(NetlistTest, PinThatNoComponentHasRenamesNothingAndOpensTheReport)
{
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("refdes_missing_pin.net").c_str(), kNlRefdesPin), kNlErrors);
    // The finding about one pin holds back the renaming of the whole board: the check comes before
    // any net is touched.
    EXPECT_EQ(names(), "$Net0 $Net1 $Net2 $Net3 $Net4 ");
    EXPECT_NE(report().find("Pin U9-1 of net BAD"), std::string::npos) << report();
    EXPECT_EQ(nltest::editorOpens(), 1);
}

TEST_F(NetlistTest, FileEndingInsideARecordCannotBeRead)
{
    // Unlike a file that cannot be opened, which gives -1 and no report, this one was opened, so
    // the reason can be read in the report.
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("refdes_ended_inside.net").c_str(), kNlRefdesPin), kNlUnreadable);
    EXPECT_NE(report().find(Msg_GetText(757, 1)), std::string::npos);
}

TEST_F(NetlistTest, FileThatCannotBeOpenedChangesNothing)
{
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("missing.net").c_str(), kNlRefdesPin), -1);
    EXPECT_EQ(report(), "") << "no report is made";
}

// The fault: a FIFO given as the netlist blocked the open for ever, deaf to SIGTERM.
TEST_F(NetlistTest, PipeOrDeviceIsAFileThatCannotBeOpened)
{
    // No writer is attached to the FIFO, so a plain blocking open for reading would not return and
    // the test would hang instead of failing. /dev/zero covers the other half: it opens at once
    // but has no end, so reading it through would not finish.
    const std::string fifo = dir_.file("pipe.net");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(Nl_ImportNetlist(w_, fifo.c_str(), kNlRefdesPin), -1);
    EXPECT_EQ(Nl_ImportNetlist(w_, "/dev/zero", kNlRefdesPin), -1);
}

TEST_F(NetlistTest, BoardCoordinateNetlistNamesEveryNet)
{
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("board_all.net").c_str(), kNlBoardCoordinates), kNlClean);
    EXPECT_EQ(names(), kImported);
    EXPECT_NE(report().find(Msg_GetText(757, 137)), std::string::npos);
}

// The fault: a stop signal during a long import waited for the import to end. The builders stop
// at the next record, as Cancel would, rename nothing in the checking pass and say so.
TEST_F(NetlistTest, StopSignalEndsTheImportBeforeItRenames)
{
    const std::string before = names();
    // The handler must be in place before the raise, because the default action of SIGTERM would
    // end the test process.
    ASSERT_TRUE(Os_InstallStopSignals());
    raise(SIGTERM);
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("refdes_all.net").c_str(), kNlRefdesPin), kNlUnreadable);
    // One raise serves both imports, since the request stays pending until it is cleared below.
    // The first report is kept here so that each text is checked against its own import.
    const std::string pins = report();
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("board_all.net").c_str(), kNlBoardCoordinates), kNlUnreadable);
    const std::string coords = report();
    // Handler and pending request belong to the process, not to the fixture: a request left
    // pending would also stop the imports of later tests. The checks since the raise are EXPECTs,
    // so these two lines are reached even when one of them fails.
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
    EXPECT_EQ(names(), before);
    EXPECT_NE(pins.find(Msg_GetText(757, 38)), std::string::npos) << pins;
    EXPECT_NE(coords.find(Msg_GetText(757, 38)), std::string::npos) << coords;
}

TEST_F(NetlistTest, TwoImportedNetsStartingOnOneDesignNetAreReported)
{
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("board_claimed.net").c_str(), kNlBoardCoordinates), kNlErrors);
    EXPECT_NE(report().find("Nets GND and AGND both start on design net $Net0"), std::string::npos) << report();
    EXPECT_STREQ(nets_[0]->name, "$Net0") << "an error in the check renames nothing";
}

// The report names a point as the netlist writes it, brackets and side letter included.
TEST_F(NetlistTest, PointOnNoNetIsReportedAsWritten)
{
    // GND has one point on copper and one on none, so its finding lists both places; AGND has no
    // point on copper, so its point is reported by itself. The first point has no side letter and
    // must come back without one.
    nltest::writeText(dir_.file("lost.net"), "% COORDINATES\nGND (190:-10),T(5000:5000)\nAGND B(6000:6000)\n% END\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("lost.net").c_str(), kNlBoardCoordinates), kNlErrors);
    const std::string text = report();
    EXPECT_NE(text.find("(190:-10) on design net $Net0, T(5000:5000) on no copper"), std::string::npos) << text;
    EXPECT_NE(text.find("Point B(6000:6000) of net AGND"), std::string::npos) << text;
}

struct ToleranceRow {
    // In database units, 500000000 to the metre: a mil is 12700 of them, so 5080 is 0.4 mil.
    int32_t tolerance;
    const char* name; // of $Net0 afterwards
};

class ImportTolerance : public NetlistTest, public testing::WithParamInterface<ToleranceRow> {};

// U1-1 has no aperture here, so only the tolerance box around its centre can find it: 0.3 mil off.
TEST_P(ImportTolerance, PointNearAPadCentreNeedsTheTolerance)
{
    Pin_SetSingleAperture(Pin_GetByIndex(u1_->pins, 0), -1);
    Nl_SetImportTolerance(GetParam().tolerance);
    EXPECT_EQ(Nl_GetImportTolerance(), GetParam().tolerance);
    nltest::writeText(dir_.file("near.net"), "% COORDINATES\nGND (190.3:-10)\n");
    // The result is not checked, as the two rows end differently; the name of $Net0 decides. The
    // file has no % END line, and the row with a tolerance still expects the net to be named.
    Nl_ImportNetlist(w_, dir_.file("near.net").c_str(), kNlBoardCoordinates);
    EXPECT_STREQ(nets_[0]->name, GetParam().name);
}

// 190.3 lies 0.3 mil, or 3810 units, from the pad centre at 190: outside a box of 0, inside one of
// 5080.
INSTANTIATE_TEST_SUITE_P(Tolerances, ImportTolerance,
                         testing::Values(ToleranceRow{0, "$Net0"}, ToleranceRow{5080, "GND"}));

struct ConvertedRow {
    const char* file;
    int format;
    // What names() must give afterwards. It is kept per row because the NCF netlist yields MID-A
    // where the others yield MID.
    const char* names;
};

class ConvertedImport : public NetlistTest, public testing::WithParamInterface<ConvertedRow> {};

TEST_P(ConvertedImport, ForeignNetlistNamesEveryNet)
{
    Nl_SetFormatFile(w_, dataFile("trazel.nrl").c_str());
    if (GetParam().format == kNlUserFormat) {
        // The description is picked by the file's name: user_dotpin.net holds "dotpin" and takes
        // that one, user_twotoken.net falls to TwoToken. The choice has to stand before the
        // import, which reads the file by it.
        ASSERT_TRUE(Nl_ImportUserFormat(w_, std::strstr(GetParam().file, "dotpin") ? "dotpin" : "TwoToken"));
    }
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile(GetParam().file).c_str(), GetParam().format), kNlClean) << report();
    EXPECT_EQ(names(), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertedImport,
                         testing::Values(ConvertedRow{"brevik.net", kNlBrevik, kImported},
                                         ConvertedRow{"wendrel.net", kNlWendrel, kImported},
                                         // The companion is found beside the file: its extension replaced.
                                         ConvertedRow{"ncf_design.v2.net", kNlNcf, "GND MID-A OUT SENSE VCC "},
                                         ConvertedRow{"user_dotpin.net", kNlUserFormat, kImported},
                                         ConvertedRow{"user_twotoken.net", kNlUserFormat, kImported}));

TEST_F(NetlistTest, CompanionFileErrorStopsTheImport)
{
    // A companion that is present but faulty ends the import, whereas a missing one is no error
    // and leaves the netlist to be read as a refdes-pin one.
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("ncf_bad.net").c_str(), kNlNcf), kNlUnreadable);
    EXPECT_NE(report().find("Companion file, line 1: text before the first section"), std::string::npos);
    EXPECT_STREQ(nets_[0]->name, "$Net0");
}

TEST_F(NetlistTest, NcfNetlistWithoutCompanionIsReadAsRefdesPin)
{
    // The copy goes to the test's own folder, where no companion can lie beside it.
    nltest::writeText(dir_.file("plain.net"), nltest::readText(dataFile("refdes_all.net")));
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("plain.net").c_str(), kNlNcf), kNlClean);
    EXPECT_EQ(names(), kImported);
}

TEST(NetlistPaths, CompanionReplacesTheExtensionOfTheFileName)
{
    // Only a dot within the last part of the path starts an extension, and not when it is that
    // part's first character. So "board.v2.net" loses just ".net", while "dir.v1/board" and
    // "dir/.hidden" have nothing to replace and get ".NCF" added.
    const char* rows[][2] = {{"dir.v1/board.v2.net", "dir.v1/board.v2.NCF"},
                             {"dir.v1/board", "dir.v1/board.NCF"},
                             {"board.net", "board.NCF"},
                             {"dir/.hidden", "dir/.hidden.NCF"}};
    for (const auto& r : rows) {
        char out[kPathMax];
        Nl_CompanionPath(r[0], out, sizeof out);
        EXPECT_STREQ(out, r[1]) << r[0];
    }
    char out[kPathMax];
    // The path itself fits the buffer with its terminator, using kPathMax - 1 bytes. It has no
    // extension to replace, so ".NCF" would bring it to kPathMax + 3 bytes, three too many.
    std::string longPath(kPathMax - 2, 'a');
    Nl_CompanionPath(longPath.c_str(), out, sizeof out);
    EXPECT_STREQ(out, "") << "a name cut short would open some other file";
}

struct FaultRow {
    const char* format;
    int message; // module 617
};

class UserFormatFault : public NetlistTest, public testing::WithParamInterface<FaultRow> {};

TEST_P(UserFormatFault, InvalidDescriptionIsReportedAndNothingIsRead)
{
    Nl_SetFormatFile(w_, dataFile("trazel.nrl").c_str());
    // Choosing a format does not look up its description: even "Absent" is accepted here, and the
    // fault comes out at the import. The netlist is one that ConvertedImport reads clean, so the
    // fault reported is the description's.
    ASSERT_TRUE(Nl_ImportUserFormat(w_, GetParam().format));
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("user_twotoken.net").c_str(), kNlUserFormat), kNlUnreadable);
    EXPECT_NE(report().find(Msg_GetText(617, GetParam().message)), std::string::npos) << report();
    EXPECT_STREQ(nets_[0]->name, "$Net0");
}

INSTANTIATE_TEST_SUITE_P(Faults, UserFormatFault,
                         testing::Values(FaultRow{"Absent", 17}, FaultRow{"BARE", 15}, FaultRow{"NOPIN", 16}));

TEST_F(NetlistTest, UserFormatFindingsAreReportedWithTheirLines)
{
    Nl_SetFormatFile(w_, dataFile("trazel.nrl").c_str());
    ASSERT_TRUE(Nl_ImportUserFormat(w_, "SKIPMANY"));
    nltest::writeText(dir_.file("short.net"), "N=GND U1.1\nN=MID R1.2\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("short.net").c_str(), kNlUserFormat), kNlErrors);
    EXPECT_NE(report().find(Msg_GetText(617, 21)), std::string::npos) << "three lines to skip in a file of two";
    ASSERT_TRUE(Nl_ImportUserFormat(w_, "TWOTOKEN"));
    // The quote opened on the second line is not closed there. The first line is sound, so the
    // number in the report must be that of the faulty line, not of the start of the file.
    nltest::writeText(dir_.file("quote.net"), "N=GND U1 1\n\"MID R1 2\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("quote.net").c_str(), kNlUserFormat), kNlErrors);
    std::string text = report();
    EXPECT_NE(text.find(std::string("Line 2: ") + Msg_GetText(617, 12)), std::string::npos) << text;
}

TEST_F(NetlistTest, UserFormatNameOf36CharactersIsRefused)
{
    // 35 characters is the longest name taken. The refused one does not leave this earlier choice
    // standing: the name is empty afterwards. The single message box belongs to the refusal.
    EXPECT_TRUE(Nl_ImportUserFormat(w_, std::string(35, 'F').c_str()));
    EXPECT_FALSE(Nl_ImportUserFormat(w_, std::string(36, 'F').c_str()));
    EXPECT_STREQ(Nl_UserFormatName(w_), "");
    EXPECT_EQ(nltest::boxes(), 1);
}

TEST_F(NetlistTest, EachWorkspaceKeepsItsOwnUserFormatAcrossANewDesign)
{
    Workspace* other = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Nl_SetFormatFile(w_, dataFile("trazel.nrl").c_str());
    ASSERT_TRUE(Nl_ImportUserFormat(w_, "dotpin"));
    // The other workspace gets a format name but no format file; choosing works without one.
    ASSERT_TRUE(Nl_ImportUserFormat(other, "TwoToken"));
    EXPECT_STREQ(Nl_UserFormatName(w_), "dotpin");
    EXPECT_STREQ(Nl_UserFormatName(other), "TwoToken");
    // Destroyed before w_ imports, so that a format or file shared between the two would show as a
    // failed import.
    Ws_Destroy(other);
    EXPECT_EQ(Nl_ImportNetlist(w_, dataFile("user_dotpin.net").c_str(), kNlUserFormat), kNlClean) << report();
    EXPECT_EQ(names(), kImported) << "the other workspace's format file and format are not this one's";
    ASSERT_EQ(Ws_NewDesign(w_), 1);
    EXPECT_STREQ(Nl_UserFormatName(w_), "dotpin") << "the choice is the run's, not the design's";
}

TEST_F(NetlistTest, LongNetNamesAreCutAndKeptApartByACounter)
{
    // Both names have 16 characters and are cut to 15, which makes them equal. The first keeps
    // ABCDEFGHIJKLMNO; in the second the last character gives way to the counter, ABCDEFGHIJKLMN
    // followed by the digit 0. The nets are found by pin, U1-1 on the first and U1-2 on the third.
    nltest::writeText(dir_.file("long.net"), "% COMPONENTS\n% SIGNALS\nABCDEFGHIJKLMNOP U1-1\n"
                                             "ABCDEFGHIJKLMNOQ U1-2\n% END\n");
    EXPECT_EQ(Nl_ImportNetlist(w_, dir_.file("long.net").c_str(), kNlRefdesPin), kNlWarnings)
        << "the pin counts differ from the design nets'";
    EXPECT_STREQ(nets_[0]->name, "ABCDEFGHIJKLMNO");
    EXPECT_STREQ(nets_[2]->name, "ABCDEFGHIJKLMN0");
}

} // namespace

namespace {

// The fake IPC reader: copies a board-coordinate netlist to the hand-over file and keeps its path
// and the mode of its folder, to show where the file lived.
struct IpcReaderState {
    std::string handOver;
    // Stays 0 when the folder cannot be examined, so the check for 0700 then fails instead of
    // passing unnoticed.
    unsigned folderMode = 0;
    // What the fake returns to the import; 0 stands for a reader that failed.
    int answer = 1;
};

// The reader is a plain function pointer without a context argument, so the fake and the tests can
// meet only in static state.
IpcReaderState& ipcState()
{
    static IpcReaderState state;
    return state;
}

int fakeIpcReader(Workspace*, const char*, int, const char* coordinatePath)
{
    ipcState().handOver = coordinatePath;
    // The folder has to be examined during the call, as the import removes it before the test gets
    // control back.
    std::string folder = ipcState().handOver.substr(0, ipcState().handOver.rfind('/'));
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0)
        ipcState().folderMode = st.st_mode & 0777;
    // Written even when the answer is 0, so the failing case has a real file that must be cleaned
    // up.
    nltest::writeText(coordinatePath, nltest::readText(nltest::dataFile("board_all.net")));
    return ipcState().answer;
}

class IpcImport : public NetlistTest {
protected:
    void SetUp() override
    {
        NetlistTest::SetUp();
        // The state outlives a test: without the reset, an answer of 0 set by one would make the
        // reader fail in the next.
        ipcState() = IpcReaderState{};
        Trx_Services().ipcReader = fakeIpcReader;
    }
    void TearDown() override
    {
        // Takes the fake out of the shared table, so that it does not answer for tests that import
        // real tester records.
        Trx_Services().ipcReader = nullptr;
        NetlistTest::TearDown();
    }
};

TEST_F(IpcImport, HandOverFileLivesInAPrivateFolderThatIsRemovedAfterwards)
{
    for (int format : {kNlIpc356, kNlIpc356A}) {
        EXPECT_EQ(Nl_ImportNetlist(w_, nltest::dataFile("board_all.net").c_str(), format), kNlClean) << format;
        EXPECT_EQ(names(), kImported);
        // Has to stop the test here: access() on an empty path fails as well, so the checks for
        // removal below would pass although the reader had not been called.
        ASSERT_FALSE(ipcState().handOver.empty());
        EXPECT_EQ(ipcState().folderMode, 0700u) << "no other user may reach the hand-over file";
        EXPECT_NE(access(ipcState().handOver.c_str(), F_OK), 0) << "the hand-over file is removed";
        std::string folder = ipcState().handOver.substr(0, ipcState().handOver.rfind('/'));
        EXPECT_NE(access(folder.c_str(), F_OK), 0) << "and its folder with it";
    }
}

TEST_F(IpcImport, ReaderThatFailsLeavesTheFileUnreadableAndNothingBehind)
{
    ipcState().answer = 0;
    // The hand-over file holds a good netlist, yet nothing may be named from it: the reader's
    // answer counts, not what it wrote.
    EXPECT_EQ(Nl_ImportNetlist(w_, nltest::dataFile("board_all.net").c_str(), kNlIpc356), kNlUnreadable);
    EXPECT_STREQ(nets_[0]->name, "$Net0");
    EXPECT_NE(access(ipcState().handOver.c_str(), F_OK), 0);
}

// The translators' own reader: the tester records of the board's nets assign the nets by position
// as the board-coordinate netlist of the same points does.
TEST_F(NetlistTest, IpcFormatsReadTheTesterRecordsOfTheNets)
{
    for (int format : {kNlIpc356, kNlIpc356A}) {
        EXPECT_EQ(Nl_ImportNetlist(w_, nltest::dataFile("board_all.ipc").c_str(), format), kNlClean) << format;
        EXPECT_EQ(names(), kImported);
    }
}

} // namespace
