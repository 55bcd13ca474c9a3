// The netlist file of a step: its header, net names and points read and written.
#include <gtest/gtest.h>

#include <cmath>

#include "odb/odb_netlist.h"
#include "odb/odb_text.h"
#include "odb_test_support.h"

namespace {

OdbNetlistFile parse(const std::string& text, OdbErrorLog* log = nullptr)
{
    return Odb_ParseNetlist(text, log, "step/netlists/cadnet/netlist");
}

TEST(OdbNetlist, ExportedHeaderIsFourLines)
{
    EXPECT_EQ(Odb_NetlistText(OdbNetlistFile{}), "H optimize n staggered n\n#\n#Netlist points\n#\n");
}

// Every field of a point, exact; rectangular points carry width and height, round ones not.
TEST(OdbNetlist, PointsReadWithEveryField)
{
    odb_test::openCatalogue();
    OdbErrorLog log;
    const auto n = parse("H optimize y staggered n\n$0 GND\n$1 /VCC\n#\n#Netlist points\n#\n"
                         "0 0.0050 1.2500 -0.5000 T e c staggered 0.1000 0.2000 0.0030 V\n"
                         "1 0 2.0 3.0 b 0.0400 0.0200 m s C M\n"
                         "1 0.01 0 0 D m p BY=b X\n",
                         &log);
    EXPECT_EQ(log.ErrorCount(), 0) << log.FormatText();
    EXPECT_TRUE(n.optimize);
    EXPECT_FALSE(n.staggered);
    ASSERT_EQ(n.names, (std::vector<std::string>{"GND", "/VCC"}));
    ASSERT_EQ(n.points.size(), 3u);
    const OdbNetlistPoint& a = n.points[0];
    EXPECT_EQ(a.net, 0);
    EXPECT_DOUBLE_EQ(a.radius, 0.005);
    EXPECT_DOUBLE_EQ(a.x, 1.25);
    EXPECT_DOUBLE_EQ(a.y, -0.5);
    EXPECT_EQ(a.side, OdbNetSide::Top);
    EXPECT_TRUE(a.end);
    EXPECT_EQ(a.exposure, 1);
    EXPECT_DOUBLE_EQ(a.staggeredX, 0.1);
    EXPECT_DOUBLE_EQ(a.staggeredY, 0.2);
    EXPECT_DOUBLE_EQ(a.staggeredRadius, 0.003);
    EXPECT_TRUE(a.v);
    EXPECT_FALSE(a.c);
    const OdbNetlistPoint& b = n.points[1];
    EXPECT_EQ(b.side, OdbNetSide::Bottom);
    EXPECT_DOUBLE_EQ(b.width, 0.04);
    EXPECT_DOUBLE_EQ(b.height, 0.02);
    EXPECT_FALSE(b.end);
    EXPECT_EQ(b.exposure, 3);
    EXPECT_TRUE(b.c && b.m);
    EXPECT_EQ(n.points[2].side, OdbNetSide::Drilled);
    EXPECT_EQ(n.points[2].by, 2);
    EXPECT_TRUE(n.points[2].x1);
    EXPECT_EQ(*n.NameOf(1), "/VCC");
    EXPECT_EQ(n.NameOf(2), nullptr);
    EXPECT_EQ(n.NameOf(-1), nullptr);
}

TEST(OdbNetlist, WrittenPointsReadBackTheSame)
{
    OdbNetlistFile n;
    n.staggered = true;
    n.names = {"A", "B"};
    OdbNetlistPoint round{};
    round.net = 1, round.radius = 0.005, round.x = 1, round.y = 2, round.c = round.v = true, round.t = true;
    OdbNetlistPoint rect{};
    rect.net = 0, rect.side = OdbNetSide::Bottom, rect.width = 0.04, rect.height = 0.02, rect.end = true, rect.exposure = 2;
    n.points = {round, rect};
    const std::string text = Odb_NetlistText(n);
    EXPECT_NE(text.find("1 0.0050 1.0000 2.0000 T m e C staggered 0.0000 0.0000 0.0000 V T\n"), std::string::npos) << text;
    EXPECT_NE(text.find("0 0.0000 0.0000 0.0000 B 0.0400 0.0200 e p staggered"), std::string::npos) << text;
    const auto back = parse(text);
    EXPECT_EQ(back.names, n.names);
    EXPECT_TRUE(back.staggered);
    EXPECT_EQ(back.points, n.points);
    EXPECT_EQ(Odb_NetlistText(back), text);
}

// Numbers of any size are written with all their digits and read back as the same values (a
// buffer of 64 bytes cut the digits of a radius of 1e72, which then read back as another number).
TEST(OdbNetlist, LargeNumbersWrittenWhole)
{
    const double rows[] = {1e72, -1e72, 9.999999999999999e57, 1e58, 1.7976931348623157e308, -1.7976931348623157e308};
    for (double value : rows) {
        OdbNetlistPoint p{};
        p.radius = value, p.x = value, p.y = -value, p.staggeredX = value;
        OdbNetlistFile n;
        n.points = {p};
        const std::string text = Odb_NetlistText(n);
        const auto back = parse(text);
        ASSERT_EQ(back.points.size(), 1u) << value;
        EXPECT_EQ(back.points[0].radius, value) << text;
        EXPECT_EQ(back.points[0].x, value) << text;
        EXPECT_EQ(back.points[0].y, -value) << text;
        EXPECT_EQ(back.points[0].staggeredX, value) << text;
        EXPECT_EQ(Odb_NetlistText(back), text) << value;
    }
}

// The round limit: a radius of at most 0.000001 is a rectangular point.
TEST(OdbNetlist, RadiusAtTheRoundLimit)
{
    const struct {
        const char* radius;
        bool rect;
    } rows[] = {{"0.0000005", true}, {"0.000001", true}, {"0.0000015", false}, {"-0.000001", true},
                {"0.00003", false},   {"-0.00004", false}, {"0.00005", false},   {"0.0001", false}};
    for (const auto& row : rows) {
        OdbNetlistPoint p{};
        p.radius = std::stod(row.radius), p.width = 0.5, p.height = 0.25;
        OdbNetlistFile n;
        n.points = {p};
        const std::string text = Odb_NetlistText(n);
        EXPECT_EQ(text.find(" 0.5000 0.2500 ") != std::string::npos, row.rect) << row.radius << "\n" << text;
        EXPECT_EQ(parse(text).points.at(0).width, row.rect ? 0.5 : 0) << row.radius;
        // A round point reads back round, however few of its digits "%.4f" shows (0.00003 showed as
        // 0.0000 and read back rectangular).
        EXPECT_EQ(std::fabs(parse(text).points.at(0).radius) <= 0.000001, row.rect) << row.radius << "\n" << text;
        EXPECT_EQ(Odb_NetlistText(parse(text)), text) << row.radius;
    }
}

// Names are indexed by their serial, whatever order the writer chose.
TEST(OdbNetlist, NamesOutOfOrderIndexedBySerial)
{
    const auto n = parse("H\n$1 B\n$0 A\n$2 C\n");
    EXPECT_EQ(n.names, (std::vector<std::string>{"A", "B", "C"}));
}

// The carriage returns before a line feed are line end, not part of a name (a name read with one
// was written with it, and the line read back without it).
TEST(OdbNetlist, CarriageReturnsEndTheLine)
{
    const auto n = parse("H optimize n staggered n\r\r\n$0 A\r\r\r\n$1 B C\r\n$2 D \r\r\n0 0.005 1 2 T e e\r\r\n");
    EXPECT_EQ(n.names, (std::vector<std::string>{"A", "B C", "D "}));
    ASSERT_EQ(n.points.size(), 1u);
    const std::string text = Odb_NetlistText(n);
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_EQ(Odb_NetlistText(parse(text)), text);
}

// Hostile lines: each gives a message with its line number and the rest is still read; a
// serial far past the table makes no huge table.
TEST(OdbNetlist, HostileLinesLoggedWithTheirLine)
{
    odb_test::openCatalogue();
    const struct {
        const char* line;
        int module, number;
    } rows[] = {
        {"x 0.005 0 0 T e e", kOdbMsgFont, 4},
        {"0 0.005 0 0 Q e e", kOdbMsgFont, 18},
        {"0 0.005 0 0 T e z", kOdbMsgFont, 18},
        {"0 0.005 0 0 T e e BY=q", kOdbMsgFont, 18},
        {"0 0.005 0 0 T e e WHAT", kOdbMsgFont, 1},
        {"0 0.005 0 0 T e e staggered 1", kOdbMsgFont, 1},
        {"0 0.005 nan 0 T e e", kOdbMsgFont, 1},
        {"0 0 0 0 T 0.1", kOdbMsgFont, 1},
        {"$x NAME", kOdbMsgFont, 19},
        {"$0 again", kOdbMsgFont, 19},
    };
    for (const auto& row : rows) {
        OdbErrorLog log;
        const auto n = parse(std::string("H optimize n\n$0 A\n") + row.line + "\n0 0.005 1 2 T e e\n", &log);
        ASSERT_EQ(log.ErrorCount(), 1) << row.line << "\n" << log.FormatText();
        const std::string text = log.FormatText();
        EXPECT_NE(text.find(Msg_GetText(row.module, row.number)), std::string::npos) << row.line << "\n" << text;
        EXPECT_NE(text.find("3"), std::string::npos) << text;
        EXPECT_NE(text.find("netlist"), std::string::npos) << text;
        EXPECT_DOUBLE_EQ(n.points.back().x, 1) << row.line;
        EXPECT_EQ(n.names.size(), 1u) << row.line;
    }
    for (const char* header : {"X optimize n", "H optimize q", "H colour y", "H staggered"}) {
        OdbErrorLog log;
        parse(std::string(header) + "\n", &log);
        EXPECT_EQ(log.ErrorCount(), 1) << header;
        EXPECT_NE(log.FormatText().find(Msg_GetText(kOdbMsgFont, 11)), std::string::npos) << header;
    }
    EXPECT_EQ(parse("H\nx 0.005 1 2 T e e\n").points.at(0).net, 0) << "an unreadable net number keeps 0";
    OdbErrorLog log;
    const auto far = parse("H\n$0 A\n$2000000000 B\n", &log);
    EXPECT_EQ(far.names, (std::vector<std::string>{"A"}));
    EXPECT_EQ(log.ErrorCount(), 1);
}

} // namespace
