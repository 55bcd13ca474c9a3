/*
 * Runs the netlist statements by number through Cmd_DispatchOp on the fixture's workspace w_, then
 * checks the returned status and the net names or settings left behind. A file statement takes its
 * path as the last argument and returns 1 on success. SetUp empties the handler table before
 * registering the netlist operations, so each test starts from the same registrations.
 */
#include "netlist_test_fixture.h"

#include <cstdio>
#include <string>

#include "dispatch/cmd_registry.h"

namespace {

class NetlistOps : public NetlistTest {
protected:
    void SetUp() override
    {
        NetlistTest::SetUp();
        Cmd_ResetHandlers();
        Nl_RegisterOps();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        // The tolerance is set without naming a workspace, so the 2540 stored by the last test
        // would outlive its fixture.
        Nl_SetImportTolerance(0);
        NetlistTest::TearDown();
    }
};

// Each import statement reads its file in the format its number names.
TEST_F(NetlistOps, ImportStatementsReadTheirFormats)
{
    struct Row {
        int32_t op;
        const char* file;
    } rows[] = {{10155, "board_all.net"}, {10086, "refdes_all.net"}, {10374, "brevik.net"}, {10410, "wendrel.net"}};
    for (const Row& r : rows) {
        // Done before each import so that the names checked come from this row's file, not the
        // previous one.
        renameAll();
        EXPECT_EQ(Cmd_DispatchOp(w_, r.op, 0, 0, 0, 0, 0, nltest::dataFile(r.file).c_str()), 1) << r.op;
        EXPECT_EQ(names(), "GND MID OUT SENSE VCC ") << r.op;
    }
}

// The IPC statement without options writes an IPC-D-356 netlist that imports naming every net.
TEST_F(NetlistOps, IpcExportStatementWritesTheTesterNetlist)
{
    std::string path = nltest::dataFile("board_all.ipc");
    ASSERT_EQ(Cmd_DispatchOp(w_, 10430, 0, 0, 0, 0, 0, path.c_str()), 1);
    std::string out = testing::TempDir() + "/ops_export.ipc";
    EXPECT_EQ(Cmd_DispatchOp(w_, 10314, 0, 0, 0, 0, 0, out.c_str()), 1);
    EXPECT_NE(nltest::readText(out).find("\nP  DIM   N\n"), std::string::npos);
    renameAll();
    // The statement that read the original also reads the exported file, closing the round trip.
    EXPECT_EQ(Cmd_DispatchOp(w_, 10430, 0, 0, 0, 0, 0, out.c_str()), 1);
    EXPECT_EQ(names(), "GND MID OUT SENSE VCC ");
    std::remove(out.c_str());
}

TEST_F(NetlistOps, FormatAndToleranceStatementsKeepTheirValues)
{
    EXPECT_EQ(Cmd_DispatchOp(w_, 10422, 0, 0, 0, 0, 0, "DOTPIN"), 1);
    EXPECT_STREQ(Nl_UserFormatName(w_), "DOTPIN");
    EXPECT_EQ(Cmd_DispatchOp(w_, 10534, 2540, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Nl_GetImportTolerance(), 2540);
    EXPECT_EQ(Cmd_DispatchOp(w_, 10086, 0, 0, 0, 0, 0, nltest::dataFile("no_such.net").c_str()), 0)
        << "a file that cannot be opened is reported to the caller";
}

} // namespace
