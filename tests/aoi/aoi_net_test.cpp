// Telling the AOI server: the notice's bytes, every way the exchange fails, flag files and
// resends, against a fake server on the loopback address.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "aoi/aoi_log.h"
#include "aoi/aoi_net.h"
#include "aoi/aoi_pref.h"
#include "aoi_env.h"
#include "aoi_fake_server.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

namespace fs = std::filesystem;

const std::string kShare = "\\\\station\\aoi";
const std::string kFolder = "board\\3\\2v50";

std::string notice(char type, const std::string& text)
{
    std::string m(1, type);
    m += std::string {'\0', '\0', '\0', static_cast<char>(text.size())};
    return m + text + "0";
}

const AoiNetDeadlines kQuick {500, 500, 500};

void writeBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

class AoiNet : public AoiTest {
protected:
    void SetUp() override
    {
        AoiTest::SetUp();
        Pref_WriteString(kAoiPrefSection, "camtek_output_dir", dir.path().c_str());
        Pref_WriteString(kAoiPrefSection, "camtek_sharename", kShare.c_str());
    }
    // A port nothing listens on: bound once by us, then let go.
    static std::string freePort()
    {
        FakeAoiServer s;
        return s.port();
    }
    std::string flag() const { return dir.file("board_3.flg"); }
    TempDir dir;
};

TEST_F(AoiNet, MessageOfTenBytesIsSixteenWithBigEndianLength)
{
    const std::string m = AoiNet_BuildMessage("0123456789", '1', '0');
    ASSERT_EQ(m.size(), 16u);
    EXPECT_EQ(m, std::string("1\0\0\0\x0a", 5) + "0123456789" + "0");
    EXPECT_EQ(AoiNet_BuildMessage(std::string(255, 'a'), '1', '0').size(), 261u);
    EXPECT_EQ(AoiNet_BuildMessage(std::string(256, 'a'), '1', '0'), "") << "longer than the server takes";
    const std::string big = AoiNet_BuildMessage(std::string(200, 'a'), '0', '0');
    EXPECT_EQ(static_cast<unsigned char>(big[4]), 200u);
}

TEST_F(AoiNet, PortMustBeOneTo65535)
{
    struct Row {
        const char* text;
        bool ok;
        uint16_t port;
    } rows[] = {{"5001", true, 5001}, {"1", true, 1},   {"65535", true, 65535}, {" 80 ", true, 80},
                {"0", false, 0},      {"65536", false, 0}, {"-1", false, 0},     {"+80", false, 0},
                {"80x", false, 0},    {"", false, 0},    {"99999999999", false, 0}};
    for (const Row& r : rows) {
        uint16_t port = 0;
        EXPECT_EQ(AoiNet_ParsePort(r.text, &port), r.ok) << r.text;
        if (r.ok) {
            EXPECT_EQ(port, r.port) << r.text;
        }
    }
}

TEST_F(AoiNet, ServerGetsExactlyTheNoticeAndAccepts)
{
    FakeAoiServer server;
    AoiNetStatus s;
    ASSERT_TRUE(AoiNet_Notify(nullptr, {"127.0.0.1", server.port()}, true, "board", kFolder, 3, true, &s, kQuick));
    EXPECT_TRUE(AoiNet_Accepted(s));
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0], notice('1', kShare + "\\" + kFolder));
    EXPECT_FALSE(fs::exists(flag())) << "an accepted notice leaves no flag file";
}

TEST_F(AoiNet, FirstByteSettingChoosesTheTypeByte)
{
    for (const char* value : {"0", "2"}) {
        Pref_WriteString(kAoiPrefSection, "camtek_firstbyte", value);
        FakeAoiServer server;
        ASSERT_TRUE(AoiNet_Notify(nullptr, {"localhost", server.port()}, true, "board", kFolder, 3, true, nullptr, kQuick));
        ASSERT_EQ(server.received().size(), 1u);
        EXPECT_EQ(server.received()[0][0], value[0] == '0' ? '0' : '1') << value;
    }
}

struct FailRow {
    const char* name;
    FakeReply reply;
    uint32_t server;
    int32_t local;
    uint32_t status;
};

class AoiNetFailure : public AoiNet, public ::testing::WithParamInterface<FailRow> {};

TEST_P(AoiNetFailure, EveryFailureIsReportedAndLeavesTheFlagFile)
{
    const FailRow& r = GetParam();
    FakeAoiServer server(r.reply, r.server);
    AoiNetStatus s;
    EXPECT_FALSE(AoiNet_Notify(nullptr, {"127.0.0.1", server.port()}, true, "board", kFolder, 3, true, &s, kQuick));
    EXPECT_EQ(s.local, r.local);
    EXPECT_EQ(s.server, r.status);
    EXPECT_FALSE(AoiNet_StatusText(s).empty());
    EXPECT_EQ(Test_ReadFile(flag()), notice('1', kShare + "\\" + kFolder)) << "the flag file is the notice, byte for byte";
    if (r.reply == FakeReply::Status) {
        EXPECT_TRUE(server.waitClosed(1)) << "the socket is closed after the reply";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Replies, AoiNetFailure,
    ::testing::Values(FailRow {"Status5", FakeReply::Status, 5, kAoiNetDone, 5},
                      FailRow {"Status5InOneByteChunks", FakeReply::StatusChunks, 5, kAoiNetDone, 5},
                      // A server status that our own failure codes once shared is still the server's.
                      FailRow {"Status23IsTheServers", FakeReply::Status, 23, kAoiNetDone, 23},
                      FailRow {"LargeStatus", FakeReply::Status, 0x01020304, kAoiNetDone, 0x01020304},
                      FailRow {"ClosedBeforeReply", FakeReply::CloseEarly, 0, kAoiNetShortReply, 0},
                      FailRow {"TwoByteReply", FakeReply::TwoBytes, 0, kAoiNetShortReply, 0},
                      FailRow {"NoReplyBeforeTheDeadline", FakeReply::Silent, 0, kAoiNetTimeout, 0}),
    [](const ::testing::TestParamInfo<FailRow>& info) { return std::string(info.param.name); });

TEST_F(AoiNet, AcceptanceInOneByteChunksIsAccepted)
{
    FakeAoiServer server(FakeReply::StatusChunks, 0);
    AoiNetStatus s;
    EXPECT_TRUE(AoiNet_Send("127.0.0.1", server.port(), notice('1', "x"), &s, kQuick));
    EXPECT_TRUE(AoiNet_Accepted(s));
}

TEST_F(AoiNet, ConnectionFailuresHaveTheirOwnStatus)
{
    struct Row {
        const char* address;
        std::string port;
        int32_t local;
    } rows[] = {{"127.0.0.1", freePort(), kAoiNetConnect},
                {"no.such.host.invalid", "5001", kAoiNetHost},
                {"", "5001", kAoiNetHost},
                {"127.0.0.1", "0", kAoiNetPort},
                {"127.0.0.1", "65536", kAoiNetPort},
                {"127.0.0.1", "50x", kAoiNetPort}};
    for (const Row& r : rows) {
        AoiNetStatus s;
        EXPECT_FALSE(AoiNet_Send(r.address, r.port, notice('1', "x"), &s, kQuick)) << r.address << ":" << r.port;
        EXPECT_EQ(s.local, r.local) << r.address << ":" << r.port;
        EXPECT_NE(AoiNet_StatusText(s), AoiNet_StatusText(AoiNetStatus {}));
    }
}

TEST_F(AoiNet, RefusedServerLeavesTheFlagFile)
{
    AoiNetStatus s;
    EXPECT_FALSE(AoiNet_Notify(nullptr, {"127.0.0.1", freePort()}, true, "board", kFolder, 3, true, &s, kQuick));
    EXPECT_EQ(s.local, kAoiNetConnect);
    EXPECT_TRUE(fs::exists(flag()));
}

TEST_F(AoiNet, WithoutSendOnlyTheFlagFileIsWritten)
{
    FakeAoiServer server;
    EXPECT_TRUE(AoiNet_Notify(nullptr, {"127.0.0.1", server.port()}, true, "board", kFolder, 3, false, nullptr, kQuick));
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(Test_ReadFile(flag()), notice('1', kShare + "\\" + kFolder));
    EXPECT_EQ(AoiFlow_CountFlags(), 1);
}

TEST_F(AoiNet, UnsafeBaseNameWritesNoFlagFileOutsideTheFolder)
{
    // The output folder inside a folder of the test's own, so that an escape is seen there.
    TempDir outer;
    const std::string output = outer.file("out");
    ASSERT_EQ(mkdir(output.c_str(), 0777), 0);
    Pref_WriteString(kAoiPrefSection, "camtek_output_dir", output.c_str());
    EXPECT_EQ(AoiNet_FlagPath("../x", 1), "");
    EXPECT_EQ(AoiNet_FlagPath("a/b", 1), "");
    EXPECT_EQ(AoiNet_FlagPath("..", 1), "");
    EXPECT_FALSE(AoiNet_Notify(nullptr, {}, true, "../escape", kFolder, 1, false, nullptr, kQuick));
    EXPECT_FALSE(fs::exists(outer.file("escape_1.flg")));
    EXPECT_TRUE(fs::is_empty(output));
}

TEST_F(AoiNet, ResendSendsTheFlagBytesAndDeletesTheFileOnceAccepted)
{
    {
        FakeAoiServer refusing(FakeReply::Status, 5);
        ASSERT_FALSE(AoiNet_Notify(nullptr, {"127.0.0.1", refusing.port()}, true, "board", kFolder, 3, true, nullptr, kQuick));
    }
    const std::string kept = Test_ReadFile(flag());
    ASSERT_EQ(kept, notice('1', kShare + "\\" + kFolder));
    EXPECT_EQ(AoiFlow_CountFlags(), 1);
    {
        FakeAoiServer refusing(FakeReply::Status, 7);
        AoiNetStatus s;
        EXPECT_FALSE(AoiNet_Resend(nullptr, {"127.0.0.1", refusing.port()}, flag(), &s, kQuick));
        EXPECT_EQ(s.server, 7u);
        EXPECT_EQ(Test_ReadFile(flag()), kept) << "a refused resend keeps the file as it was";
    }
    FakeAoiServer fresh;
    AoiNetStatus s;
    EXPECT_TRUE(AoiNet_Resend(nullptr, {"127.0.0.1", fresh.port()}, flag(), &s, kQuick));
    ASSERT_EQ(fresh.received().size(), 1u);
    EXPECT_EQ(fresh.received()[0], kept);
    EXPECT_FALSE(fs::exists(flag())) << "an accepted flag is not sent a second time";
    EXPECT_EQ(AoiFlow_CountFlags(), 0);
    const std::string log = Test_ReadFile(AoiLog_Path());
    EXPECT_NE(log.find("JobResend:" + kShare + "\\" + kFolder), std::string::npos) << log;
    EXPECT_NE(log.find("Network:Success"), std::string::npos);
    EXPECT_NE(log.find("Network:Fail"), std::string::npos);
}

TEST_F(AoiNet, ResendRefusesAFileThatIsNoNotice)
{
    const std::string good = notice('1', "abc");
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {{"empty", ""},
                {"five bytes", good.substr(0, 5)},
                {"length field too large", std::string("1\0\0\0\x09", 5) + "abc0"},
                {"length field too small", std::string("1\0\0\0\x01", 5) + "abc0"},
                {"bad type byte", "x" + good.substr(1)},
                {"bad terminator", good.substr(0, good.size() - 1) + "1"},
                {"longer than 261 bytes", AoiNet_BuildMessage(std::string(255, 'a'), '1', '0') + "0"}};
    FakeAoiServer server;
    for (const Row& r : rows) {
        writeBytes(flag(), r.bytes);
        AoiNetStatus s;
        EXPECT_FALSE(AoiNet_Resend(nullptr, {"127.0.0.1", server.port()}, flag(), &s, kQuick)) << r.name;
        EXPECT_EQ(s.local, kAoiNetBadFlag) << r.name;
        EXPECT_TRUE(fs::exists(flag())) << r.name;
    }
    AoiNetStatus s;
    EXPECT_FALSE(AoiNet_Resend(nullptr, {"127.0.0.1", server.port()}, dir.file("missing.flg"), &s, kQuick));
    EXPECT_EQ(s.local, kAoiNetBadFlag);
    EXPECT_TRUE(server.received().empty());
    writeBytes(flag(), good);
    EXPECT_TRUE(AoiNet_Resend(nullptr, {"127.0.0.1", server.port()}, flag(), &s, kQuick));
    std::string read;
    writeBytes(flag(), notice('0', ""));
    EXPECT_TRUE(AoiNet_ReadFlagFile(flag(), &read)) << "six bytes: a notice of no text";
    writeBytes(flag(), AoiNet_BuildMessage(std::string(255, 'a'), '1', '0'));
    EXPECT_TRUE(AoiNet_ReadFlagFile(flag(), &read)) << "261 bytes, the largest";
    EXPECT_EQ(read.size(), 261u);
}

TEST_F(AoiNet, ServerSettingsKeepTheOldValueForAnEmptyField)
{
    AoiNet_SaveServer("10.0.0.5", "5001");
    AoiNet_SaveServer("", "");
    EXPECT_EQ(AoiNet_LoadServer().address, "10.0.0.5");
    EXPECT_EQ(AoiNet_LoadServer().port, "5001");
    AoiNet_SaveServer("10.0.0.6", "");
    EXPECT_EQ(AoiNet_LoadServer().address, "10.0.0.6");
    EXPECT_EQ(AoiNet_LoadServer().port, "5001");
}

TEST_F(AoiNet, FlagFilesAreCountedByTheirExtension)
{
    for (const char* name : {"a.flg", "board_12.flg", "x.flgs", "flg", "b.FLG2", "c.log"})
        writeBytes(dir.file(name), "1");
    EXPECT_EQ(AoiFlow_CountFlags(), 2);
}

TEST_F(AoiNet, NoOutputFolderCountsNoFlags)
{
    Pref_WriteString(kAoiPrefSection, "camtek_output_dir", dir.file("gone").c_str());
    EXPECT_EQ(AoiFlow_CountFlags(), 0);
}

} // namespace
