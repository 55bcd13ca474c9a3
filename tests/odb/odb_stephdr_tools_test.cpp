// The step header and tools file records: typed values from hand-written files, byte-stable
// write-back, and hostile values reported with the file and line while the value keeps its
// previous content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "odb/odb_stephdr.h"
#include "odb/odb_tools.h"
#include "odb_test_support.h"

namespace {

// The round-trip test compares the written text with this one byte for byte, so the four-space
// indents, the blank lines and the key order are part of what is checked. The words stand for
// numbers asserted further down: DEFERRED reads as mode 1 and IMMEDIATE as 2, RED as stat 0 and
// YELLOW as 1.
const char kHeader[] = "UNITS=INCH\nX_DATUM=0.125\nY_DATUM=-0.5\nX_ORIGIN=1.25\nY_ORIGIN=2\n\n"
                       "STEP-REPEAT {\n    NAME=pcb\n    X=0.5\n    Y=0.25\n    DX=2.5\n    DY=3\n    NX=2\n"
                       "    NY=3\n    ANGLE=270\n    MIRROR=YES\n}\n\n"
                       "TOP_ACTIVE=0.1\nBOTTOM_ACTIVE=0.2\nRIGHT_ACTIVE=0.3\nLEFT_ACTIVE=0.4\n"
                       "ONLINE_DRC_NAME=rules\nONLINE_DRC_MODE=DEFERRED\nONLINE_DRC_STAT=RED\nONLINE_DRC_TIME=5\n"
                       "ONLINE_DRC_BEEP_VOL=6\nONLINE_DRC_BEEP_TONE=7\nONLINE_NET_MODE=IMMEDIATE\n"
                       "ONLINE_NET_STAT=YELLOW\nONLINE_NET_TIME=8\nONLINE_NET_BEEP_VOL=9\nONLINE_NET_BEEP_TONE=10\n"
                       "AFFECTING_BOM=bom\nAFFECTING_BOM_CHANGED=1\n";

// The second block puts DRILL_SIZE before TYPE and NUM and leaves the other keys out. Getting it
// back unchanged shows that a block that was read is written in its own order, not in the order
// used for a tool added by code.
const char kTools[] = "UNITS=INCH\nTHICKNESS=62.5\nUSER_PARAMS=drill deep\n"
                      "TOOLS {\n    NUM=3\n    TYPE=NON_PLATED\n    TYPE2=STANDARD\n    MIN_TOL=0.5\n    MAX_TOL=1.5\n"
                      "    BIT=A7\n    FINISH_SIZE=30\n    DRILL_SIZE=32.5\n}\n\n"
                      "TOOLS {\n    DRILL_SIZE=20\n    TYPE=VIA\n    NUM=4\n}\n\n";

// Googletest builds a new fixture object for each test, so the log starts empty there. Within one
// test it gathers the entries of successive reads until it is replaced.
class OdbRecordFiles : public ::testing::Test {
protected:
    void SetUp() override { odb_test::openCatalogue(); }
    // A template, so that the same helper parses both the step header and the tools file. The
    // tests of well-formed text expect 0 back; the hostile tests ignore the result and look at the
    // log instead.
    template <class File>
    int read(File& file, const std::string& name, const std::string& text)
    {
        return Odb_ParseStructuredText(file, name, text, &log);
    }
    // The log's LINE entries, in order.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log.Lines()) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test.
            if (line.rfind("LINE: ", 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    // One log entry per hostile line (count of them, the first starting with entry) under the
    // file's name; none when entry is empty.
    void expectEntries(const char* text, const char* entry, size_t count, const char* file) const
    {
        std::vector<std::string> got = entries();
        // An empty entry means that no LINE entry may exist at all; count is not looked at then.
        if (!*entry) {
            EXPECT_TRUE(got.empty()) << text << log.FormatText();
            return;
        }
        // A failed ASSERT leaves only this helper, which keeps got[0] from being read on an empty
        // list. The calling test goes on with its other checks.
        ASSERT_EQ(got.size(), count) << text << log.FormatText();
        EXPECT_EQ(got[0].rfind(entry, 0), 0u) << text << got[0];
        EXPECT_NE(log.FormatText().find(std::string("FILE: ") + file), std::string::npos);
    }
    OdbErrorLog log;
};

TEST_F(OdbRecordFiles, StepHeaderReadsEveryKeyAndWritesBackAsRead)
{
    OdbStepHeader h;
    EXPECT_EQ(read(h, "stephdr", kHeader), 0) << log.FormatText();
    EXPECT_EQ(h.units, OdbUnits::Inch);
    EXPECT_EQ(h.xDatum, 0.125);
    EXPECT_EQ(h.yDatum, -0.5);
    EXPECT_EQ(h.xOrigin, 1.25);
    EXPECT_EQ(h.yOrigin, 2);
    // Decimals such as 0.1 have no exact binary form, so this equality needs the parser to round
    // to the same double as the compiler does.
    EXPECT_EQ(h.topActive, 0.1);
    EXPECT_EQ(h.bottomActive, 0.2);
    EXPECT_EQ(h.rightActive, 0.3);
    EXPECT_EQ(h.leftActive, 0.4);
    EXPECT_EQ(h.drc.name, "rules");
    EXPECT_EQ(h.drc.mode, 1);
    EXPECT_EQ(h.drc.stat, 0);
    EXPECT_EQ(h.drc.time, 5);
    EXPECT_EQ(h.drc.beepVol, 6);
    EXPECT_EQ(h.drc.beepTone, 7);
    EXPECT_EQ(h.net.mode, 2);
    EXPECT_EQ(h.net.stat, 1);
    EXPECT_EQ(h.net.time, 8);
    EXPECT_EQ(h.net.beepVol, 9);
    EXPECT_EQ(h.net.beepTone, 10);
    EXPECT_EQ(h.affectingBom, "bom");
    EXPECT_EQ(h.affectingBomChanged, 1);
    ASSERT_EQ(h.Repeats().size(), 1u);
    // The reference points into a record held by the header, so it is used only before Clear()
    // empties the list.
    const OdbStepRepeat& r = h.Repeats()[0]->repeat;
    EXPECT_EQ(r.name, "pcb");
    EXPECT_EQ(r.x, 0.5);
    EXPECT_EQ(r.y, 0.25);
    EXPECT_EQ(r.dx, 2.5);
    EXPECT_EQ(r.dy, 3);
    EXPECT_EQ(r.nx, 2);
    EXPECT_EQ(r.ny, 3);
    EXPECT_EQ(r.angle, 270);
    EXPECT_TRUE(r.mirror);
    EXPECT_EQ(Odb_StructuredText(h), kHeader);
    OdbStepHeader copy(h);
    EXPECT_EQ(Odb_StructuredText(copy), kHeader);
    h.Clear();
    EXPECT_EQ(h.xOrigin, 0);
    // The default is 2, not 0, which is what RED reads as. A Clear() that merely zeroed the fields
    // would fail here.
    EXPECT_EQ(h.drc.stat, 2);
    EXPECT_TRUE(h.Repeats().empty());
}

TEST_F(OdbRecordFiles, DefaultsOfAnEmptyHeader)
{
    OdbStepHeader h;
    EXPECT_EQ(read(h, "stephdr", ""), 0);
    EXPECT_EQ(h.drc.mode, 0);
    EXPECT_EQ(h.drc.stat, 2);
    EXPECT_EQ(h.net.stat, 2);
    EXPECT_EQ(h.units, OdbUnits::Inch);
}

// Each hostile line is reported with its line number and the value before it is kept.
TEST_F(OdbRecordFiles, HostileHeaderValuesAreReportedWithTheirLine)
{
    struct Row {
        const char* text;
        const char* entry; // the start of the first log entry, empty for none
        size_t count = 1;  // an unknown block's keys are reported too
    } rows[] = {
        {"X_ORIGIN=1\nX_ORIGIN=\n", "LINE: 2; "},
        {"X_ORIGIN=1\nX_ORIGIN=inf\n", ""},
        {"X_ORIGIN=1\nWHAT=2\n", "LINE: 2; Unknown key or block: WHAT"},
        {"X_ORIGIN=1\nONLINE_DRC_MODE=LOUD\n", ""},
        {"X_ORIGIN=1\nBOGUS {\n    X_ORIGIN=3\n}\n", "LINE: 2; Unknown key or block: BOGUS", 2},
        {"X_ORIGIN=1\nSTEP-REPEAT {\n    NAME=pcb\n    MIRROR=MAYBE\n}\n", "LINE: 4; MIRROR must be YES or NO, not: MAYBE"},
        {"X_ORIGIN=1\nSTEP-REPEAT {\n    NX=\n}\n", "LINE: 3; "},
        {"X_ORIGIN=1\nSTEP-REPEAT {\n    SPIN=3\n}\n", "LINE: 3; Unknown key or block: SPIN"},
    };
    for (const Row& row : rows) {
        // Without a new log the entries of earlier rows would remain: the second row expects none
        // and would still find the one from the first.
        log = OdbErrorLog();
        OdbStepHeader h;
        read(h, "steps/pcb/stephdr", row.text);
        expectEntries(row.text, row.entry, row.count, "steps/pcb/stephdr");
        // In the BOGUS row there is no repeat, so xOrigin must still be 1: the X_ORIGIN=3 inside
        // the unknown block must not reach the header.
        EXPECT_EQ(h.xOrigin == 1 || h.Repeats().size() == 1, true) << row.text;
        EXPECT_EQ(h.drc.mode, 0) << row.text;
        // Only the STEP-REPEAT rows enter this loop. MIRROR=MAYBE and the empty NX must leave the
        // defaults, false and 0.
        for (const OdbStepRepeatRecord* r : h.Repeats()) {
            EXPECT_FALSE(r->repeat.mirror) << row.text;
            EXPECT_EQ(r->repeat.nx, 0) << row.text;
        }
        // Refused lines are written back too: X_ORIGIN=inf stays in the text while the typed value
        // is still 1.
        EXPECT_EQ(Odb_StructuredText(h), row.text) << "kept as read";
    }
}

TEST_F(OdbRecordFiles, ToolsFileReadsEveryKeyAndWritesBackAsRead)
{
    OdbToolsFile t;
    EXPECT_EQ(read(t, "tools", kTools), 0) << log.FormatText();
    EXPECT_EQ(t.thickness, 62.5);
    EXPECT_EQ(t.userParams, "drill deep");
    EXPECT_EQ(t.units, OdbUnits::Inch);
    ASSERT_EQ(t.Tools().size(), 2u);
    const OdbToolRecord& a = *t.Tools()[0];
    EXPECT_EQ(a.num, 3);
    EXPECT_EQ(a.kind, kOdbToolNonPlated);
    EXPECT_EQ(a.minTol, 0.5);
    EXPECT_EQ(a.maxTol, 1.5);
    EXPECT_EQ(a.bit, "A7");
    EXPECT_EQ(a.finishSize, 30);
    EXPECT_EQ(a.drillSize, 32.5);
    const OdbToolRecord& b = *t.Tools()[1];
    EXPECT_EQ(b.num, 4);
    EXPECT_EQ(b.kind, kOdbToolVia);
    EXPECT_EQ(b.drillSize, 20);
    // The second block has no FINISH_SIZE, so the field keeps its default.
    EXPECT_EQ(b.finishSize, 0);
    EXPECT_EQ(Odb_StructuredText(t), kTools);
    // Clone() hands over a raw pointer that the caller owns, and the unique_ptr frees it.
    std::unique_ptr<OdbToolsFile> copy(t.Clone());
    EXPECT_EQ(Odb_StructuredText(*copy), kTools);
    ASSERT_EQ(copy->Tools().size(), 2u);
    EXPECT_EQ(copy->Tools()[0]->drillSize, 32.5);
}

TEST_F(OdbRecordFiles, HostileToolValuesAreReportedWithTheirLine)
{
    // A kind of -1 marks rows that must produce no tool record. Rows without a TYPE line expect
    // kOdbToolPlated, the default. In the first row DRILL_SIZE=8 follows the bad TYPE and must
    // still be read, so one bad value does not end the block.
    struct Row {
        const char* text;
        const char* entry;
        int kind;
        double drill;
        size_t count = 1;
    } rows[] = {
        {"TOOLS {\n    TYPE=NON_PLATED\n    TYPE=BOGUS\n    DRILL_SIZE=8\n}\n", "", kOdbToolNonPlated, 8},
        {"TOOLS {\n    DRILL_SIZE=8\n    DRILL_SIZE=\n}\n", "LINE: 3; ", kOdbToolPlated, 8},
        {"TOOLS {\n    DRILL_SIZE=8\n    DRILL_SIZE=nan\n}\n", "", kOdbToolPlated, 8},
        {"TOOLS {\n    DRILL_SIZE=8\n    DEPTH=2\n}\n", "LINE: 3; Unknown key or block: DEPTH", kOdbToolPlated, 8},
        {"THICKNESS=1\nDRILLS {\n    DRILL_SIZE=8\n}\n", "LINE: 2; Unknown key or block: DRILLS", -1, 0, 2},
        {"THICKNESS=1\nCOLOR=RED\n", "LINE: 2; Unknown key or block: COLOR", -1, 0},
    };
    for (const Row& row : rows) {
        log = OdbErrorLog();
        OdbToolsFile t;
        read(t, "layers/drill/tools", row.text);
        expectEntries(row.text, row.entry, row.count, "layers/drill/tools");
        if (row.kind < 0) {
            EXPECT_TRUE(t.Tools().empty()) << row.text;
        } else {
            ASSERT_EQ(t.Tools().size(), 1u) << row.text;
            EXPECT_EQ(t.Tools()[0]->kind, row.kind) << row.text;
            EXPECT_EQ(t.Tools()[0]->drillSize, row.drill) << row.text;
        }
        EXPECT_EQ(Odb_StructuredText(t), row.text) << "kept as read";
    }
}

TEST_F(OdbRecordFiles, AddedToolWritesTheCanonicalOrderAndReadsBack)
{
    OdbToolsFile made;
    OdbToolRecord r;
    r.num = 12;
    r.kind = kOdbToolVia;
    r.finishSize = 31.5;
    r.drillSize = 32;
    // The two sizes are given twice, as numbers in the record and as text.
    made.AddTool(r, "31.5", "32");
    const std::string text = Odb_StructuredText(made);
    // Keys never set are written as well, numbers as 0 and BIT as empty. Using find leaves open
    // what the file holds before and after the block.
    EXPECT_NE(text.find("TOOLS {\n    NUM=12\n    TYPE=VIA\n    MIN_TOL=0\n    MAX_TOL=0\n    BIT=\n"
                        "    FINISH_SIZE=31.5\n    DRILL_SIZE=32\n}\n"),
              std::string::npos)
        << text;
    OdbToolsFile back;
    // The text now contains an empty BIT, which must read back with result 0, whereas an empty
    // DRILL_SIZE is logged.
    EXPECT_EQ(read(back, "tools", text), 0) << log.FormatText();
    ASSERT_EQ(back.Tools().size(), 1u);
    EXPECT_EQ(back.Tools()[0]->num, 12);
    EXPECT_EQ(back.Tools()[0]->kind, kOdbToolVia);
    EXPECT_EQ(back.Tools()[0]->finishSize, 31.5);
    EXPECT_EQ(back.Tools()[0]->drillSize, 32);
}

} // namespace
