// The EDA data file: its records read from real writers' texts, written, and read back.
#include <gtest/gtest.h>

#include "odb/odb_eda.h"
#include "odb/odb_text.h"
#include "odb_test_support.h"

namespace {

// What KiCad and Altium write, shortened: millimetres, attribute parts, ID fields, every sub-net
// kind, outlines of each kind.
const char* const kSample =
    "# 2025-08-11T11:20:48\n"
    "HDR KiCad EDA 9.0.3\n"
    "UNITS=MM\n"
    "LYR top_copper drill bottom_copper \n"
    "@0 .smd\n"
    "&0 text\n"
    "PRP board 'demo'\n"
    "#NET 0\n"
    "NET GND ;0\n"
    "SNT TOP T 3 0\n"
    "FID C 0 17\n"
    "SNT VIA\n"
    "FID C 0 18\n"
    "FID H 1 4\n"
    "SNT TRC\n"
    "FID C 2 5\n"
    "SNT PLN S C 1.27\n"
    "FID C 2 6\n"
    "NET $NONE$\n"
    "SNT TOP B 0 1\n"
    "FID C 2 0\n"
    "# PKG 0\n"
    "PKG DIP-8 2.54 -1.27 -8.89 8.89 1.27;1=2,ID=7\n"
    "RC -1.27 -8.89 10.16 10.16\n"
    "CT\n"
    "OB -1 1 I\n"
    "OS 1 1\n"
    "OC 1 -1 1 0 Y\n"
    "OE\n"
    "CE\n"
    "PRP height '1.2'  \n"
    "PIN 2 T 0 -2.54 0.8 E T ID=9\n"
    "CR 0 -2.54 0.8\n"
    "PIN 1 S 0 0 0\n"
    "SQ 0 0 0.6\n"
    "FGR TEXT\n"
    "PRP string 'U2'\n"
    "FID L 0 3\n";

// The log may be left null, for tests that look only at the records; tests that count errors pass
// their own and read it afterwards.
OdbEdaFile parse(const std::string& text, OdbErrorLog* log = nullptr)
{
    return Odb_ParseEdaData(text, log, "steps/pcb/eda/data");
}

// The sample is in millimetres and the expected sizes are in inches, so each is the written number
// divided by 25.4: 1.27 becomes 0.05, 2.54 becomes 0.1 and -8.89 becomes -0.35.
TEST(OdbEda, RealWritersTextReadsIntoRecordsInInches)
{
    odb_test::openCatalogue();
    OdbErrorLog log;
    const OdbEdaFile f = parse(kSample, &log);
    // No error also means that the @ and & lines, the comment without a blank after its # and the
    // PRP line ahead of any net are all accepted.
    EXPECT_EQ(log.ErrorCount(), 0) << log.FormatText();
    EXPECT_EQ(f.source, "KiCad EDA 9.0.3");
    // The LYR line ends in a blank, which must not make a fourth, empty name.
    EXPECT_EQ(f.layers, (std::vector<std::string>{"top_copper", "drill", "bottom_copper"}));
    ASSERT_EQ(f.nets.size(), 2u);
    const OdbEdaNetRecord& gnd = f.nets[0];
    // The name stops before the attribute part: "GND ;0" gives GND.
    EXPECT_EQ(gnd.name, "GND");
    ASSERT_EQ(gnd.subnets.size(), 4u);
    EXPECT_EQ(gnd.subnets[0].kind, OdbSubnetKind::Toeprint);
    // SNT TOP T 3 0 holds the side, then the component, then the toeprint; the B of the second
    // net's sub-net gives top = false.
    EXPECT_TRUE(gnd.subnets[0].top);
    EXPECT_EQ(gnd.subnets[0].component, 3);
    EXPECT_EQ(gnd.subnets[0].toeprint, 0);
    EXPECT_EQ(gnd.subnets[1].kind, OdbSubnetKind::Via);
    // FID lines belong to the sub-net line above them, in file order, so the via takes C 0 18 and
    // H 1 4 but not the C 0 17 before it.
    EXPECT_EQ(gnd.subnets[1].fids, (std::vector<OdbFid>{{OdbFidType::Copper, 0, 18}, {OdbFidType::Hole, 1, 4}}));
    EXPECT_EQ(gnd.subnets[2].kind, OdbSubnetKind::Trace);
    EXPECT_EQ(gnd.subnets[3].kind, OdbSubnetKind::Plane);
    EXPECT_DOUBLE_EQ(gnd.subnets[3].fillSize, 0.05);
    EXPECT_FALSE(f.nets[1].subnets[0].top);
    // $NONE$ is found here because it is the last net of the sample.
    ASSERT_NE(f.NoneNet(), nullptr);
    ASSERT_EQ(f.packages.size(), 1u);
    const OdbEdaPackage& p = f.packages[0];
    EXPECT_EQ(p.name, "DIP-8");
    EXPECT_DOUBLE_EQ(p.pitch, 0.1);
    EXPECT_DOUBLE_EQ(p.ymin, -0.35);
    // The RC line is one outline, and everything from CT to CE together is the second.
    ASSERT_EQ(p.outlines.size(), 2u);
    EXPECT_EQ(p.outlines[0].kind, OdbOutlineKind::Rect);
    EXPECT_DOUBLE_EQ(p.outlines[0].values[3], 0.4);
    ASSERT_EQ(p.outlines[1].contour.size(), 4u);
    EXPECT_EQ(p.outlines[1].contour[0].letter, 'I');
    EXPECT_EQ(p.outlines[1].contour[2].letter, 'Y');
    // A PRP line goes to the record it follows, here the package, since no PIN has been read yet.
    EXPECT_EQ(p.properties, (std::vector<std::string>{"height '1.2'"}));
    // Numeric names in order; each pin keeps its position in the file.
    ASSERT_EQ(p.pins.size(), 2u);
    // The file lists pin 2 before pin 1. Sorting puts "1" first, yet its number stays 1, its
    // zero-based place in the file.
    EXPECT_EQ(p.pins[0].name, "1");
    EXPECT_EQ(p.pins[0].number, 1);
    EXPECT_EQ(p.pins[0].type, OdbPinType::Surface);
    EXPECT_EQ(p.pins[0].electrical, 'U') << "a PIN line of five fields keeps U";
    EXPECT_EQ(p.pins[0].mount, 'U');
    EXPECT_EQ(p.pins[1].electrical, 'E');
    EXPECT_DOUBLE_EQ(p.pins[1].finishedHole, 0.8 / 25.4);
    EXPECT_EQ(p.pins[1].outlines[0].kind, OdbOutlineKind::Circle);
    // The lookup goes by place in the file, not by index in the sorted vector: number 0 is the pin
    // named "2", now at index 1. Only 0 and 1 exist, so 2 finds nothing.
    EXPECT_EQ(p.PinNumbered(0), &p.pins[1]);
    EXPECT_EQ(p.PinNumbered(2), nullptr);
    ASSERT_EQ(f.groups.size(), 1u);
    // A FID after an FGR line belongs to that group and no longer to the last sub-net.
    EXPECT_EQ(f.groups[0].fids, (std::vector<OdbFid>{{OdbFidType::Layer, 0, 3}}));
    EXPECT_EQ(f.groups[0].properties, (std::vector<std::string>{"string 'U2'"}));
}

TEST(OdbEda, WrittenTextReadsBackToTheSameRecords)
{
    odb_test::openCatalogue();
    const OdbEdaFile f = parse(kSample);
    const std::string text = Odb_EdaDataText(f, 0);
    OdbErrorLog log;
    OdbEdaFile again = parse(text, &log);
    EXPECT_EQ(log.ErrorCount(), 0) << log.FormatText() << text;
    // Written at four decimals of an inch: the text is stable from the first write on.
    EXPECT_EQ(Odb_EdaDataText(again, 0), text);
    ASSERT_EQ(again.nets.size(), f.nets.size());
    // Sub-nets can be compared whole because the plane's fill size, 0.05 inch, fits in four
    // decimals. The hole of 0.8 mm is 0.03149... inch and is written rounded, so pins are compared
    // by name only.
    EXPECT_EQ(again.nets[0].subnets, f.nets[0].subnets);
    EXPECT_EQ(again.packages[0].pins[1].name, "2");
    // The sample's PIN 1 line has no electrical or mount letter; the writer spells out the
    // defaults, U U.
    EXPECT_NE(text.find("\nPIN 1 S 0.0000 0.0000 0.0000 U U\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nSNT PLN S C 0.0500\n"), std::string::npos) << text;
    EXPECT_EQ(again.properties, f.properties);
    EXPECT_EQ(again.packages[0].properties, f.packages[0].properties);
    EXPECT_EQ(again.groups, f.groups);
}

// A property's trailing blanks and carriage returns (a line that ended in two) are no part of it,
// so that the text written reads back to itself (a kept one was a line end of the text written).
TEST(OdbEda, PropertyLosesTrailingBlanksAndCarriageReturns)
{
    for (const char* line : {"PRP a 'x'\r\r", "PRP a 'x' \r \r", "PRP a 'x'\t\r\r\r", "PRP a 'x'"}) {
        // The same line stands once before any net and once under a net, so file and net
        // properties are both tried.
        const OdbEdaFile f = parse(std::string("HDR t\n") + line + "\nNET A\n" + line + "\n");
        ASSERT_EQ(f.properties.size(), 1u) << line;
        EXPECT_EQ(f.properties[0], "a 'x'") << line;
        ASSERT_EQ(f.nets.size(), 1u) << line;
        EXPECT_EQ(f.nets[0].properties, (std::vector<std::string>{"a 'x'"})) << line;
        const std::string text = Odb_EdaDataText(f, 0);
        EXPECT_EQ(Odb_EdaDataText(parse(text), 0), text) << line;
    }
}

// A pin's electrical or mount letter that is a NUL byte is none (kept, it was left out of the text
// written, whose read gave the default letter there).
TEST(OdbEda, PinLetterOfANulByteIsNone)
{
    // The lengths are given because a string built from the bare literal would end at its first
    // NUL byte.
    const struct {
        std::string line;
        char electrical, mount;
    } rows[] = {{std::string("PIN 2 T 0 0 0 E \0", 18), 'E', 'U'},
                {std::string("PIN 2 T 0 0 0 \0 T", 18), 'U', 'T'},
                {"PIN 2 T 0 0 0 E T", 'E', 'T'},
                {"PIN 2 T 0 0 0", 'U', 'U'}};
    for (const auto& row : rows) {
        // The PKG line is needed, as a pin before any package is not kept.
        const OdbEdaFile f = parse("HDR t\nPKG P 0.1 0 0 1 1\n" + row.line + "\n");
        ASSERT_EQ(f.packages.size(), 1u);
        ASSERT_EQ(f.packages[0].pins.size(), 1u) << row.line;
        EXPECT_EQ(f.packages[0].pins[0].electrical, row.electrical) << row.line;
        EXPECT_EQ(f.packages[0].pins[0].mount, row.mount) << row.line;
        const std::string text = Odb_EdaDataText(f, 0);
        EXPECT_EQ(Odb_EdaDataText(parse(text), 0), text) << row.line;
    }
}

TEST(OdbEda, EmptyHeaderWritesThreeLinesAndNoLayerLine)
{
    const std::string text = Odb_EdaDataText(OdbEdaFile{}, 0);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // Adding 3 steps past the marker "\n#\n", so the first line of the text is left out of the
    // comparison.
    EXPECT_EQ(text.substr(text.find("\n#\n") + 3), "HDR Trazel\n");
    OdbEdaFile one;
    one.nets.push_back(OdbEdaNetRecord{"A", {}, {}});
    const std::string net = Odb_EdaDataText(one, 0);
    EXPECT_EQ(net.find("LYR"), std::string::npos);
    // Each net is preceded by a comment with its index, counted from 0.
    EXPECT_NE(net.find("HDR Trazel\n# NET 0\nNET A\n#\n"), std::string::npos) << net;
}

// Lines that fit no record are logged with their line numbers and leave the rest as read.
TEST(OdbEda, BadLinesAreLoggedAndSkipped)
{
    odb_test::openCatalogue();
    // The counts are what must survive the bad line. In the second row SNT XYZ takes the FID after
    // it along, so only SNT TRC and its FID remain. In the fourth, a FID directly under a NET
    // still gives one sub-net holding it.
    struct Row {
        const char* text;
        long line;
        size_t nets, subnets, fids, pins;
    } rows[] = {
        {"FID C 0 1\nNET A\nFID C 0 2\n", 1, 1, 1, 1, 0},                      // a FID before any net
        {"NET A\nSNT XYZ\nFID C 0 1\nSNT TRC\nFID C 0 2\n", 2, 1, 1, 1, 0},    // its FIDs go with it
        {"NET A\nSNT TOP Q 1 2\n", 2, 1, 1, 0, 0},                             // a bad side letter
        {"NET A\nFID C x 2\n", 2, 1, 1, 1, 0},                                 // a bad number reads as 0
        {"PIN 1 T 0 0 0\nPKG P 0 0 0 0 0\nPIN 1 T 0 0 0\n", 1, 0, 0, 0, 1},    // a pin before any package
        {"PKG P 0 0 0 0 0\nCT\nOB 0 0 I\nXX 1\nOE\nCE\nPIN 1 T 0 0 0\n", 4, 0, 0, 0, 1},
        {"PKG P 0 0 0 0 0\nCT\nOB 0 0 I\nPIN 1 T 0 0 0\n", 4, 0, 0, 0, 1},    // a contour left open
        {"NET A\nBOGUS 1 2\n", 2, 1, 0, 0, 0},
    };
    for (const Row& r : rows) {
        OdbErrorLog log;
        const OdbEdaFile f = parse(r.text, &log);
        // At least one error, not exactly one, since a bad line may cause further entries for the
        // lines that depended on it.
        EXPECT_GE(log.ErrorCount(), 1) << r.text;
        EXPECT_NE(log.FormatText().find(std::to_string(r.line)), std::string::npos) << r.text << log.FormatText();
        EXPECT_EQ(f.nets.size(), r.nets) << r.text;
        size_t subnets = 0, fids = 0;
        for (const auto& n : f.nets) {
            subnets += n.subnets.size();
            for (const auto& s : n.subnets)
                fids += s.fids.size();
        }
        EXPECT_EQ(subnets, r.subnets) << r.text;
        EXPECT_EQ(fids, r.fids) << r.text;
        EXPECT_EQ(f.packages.empty() ? 0 : f.packages[0].pins.size(), r.pins) << r.text;
    }
}

TEST(OdbEda, UnknownTypesAreNamedInTheLog)
{
    odb_test::openCatalogue();
    OdbErrorLog log;
    // Two errors are due: the unknown sub-net type XYZ, and the unknown letter Q in a plane whose
    // type is known.
    parse("NET A\nSNT XYZ\nSNT PLN Q C 0\n", &log);
    EXPECT_EQ(log.ErrorCount(), 2);
    const std::string text = log.FormatText();
    // The expected wording is fetched by message number, so the test does not depend on the text
    // itself.
    EXPECT_NE(text.find(std::string(Msg_GetText(811, 2)) + " XYZ"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(Msg_GetText(811, 2)) + " Q"), std::string::npos) << text;
}

TEST(OdbEda, NumericPinNamesAreSortedOthersKeepTheFileOrder)
{
    // Names are ordered by value: 10, 2, 1 becomes 1, 2, 10, where a text order would give 1, 10,
    // 2. A single name that is no number, such as B, leaves the whole package unsorted.
    struct Row {
        std::vector<std::string> names, sorted;
    } rows[] = {
        {{"10", "2", "1"}, {"1", "2", "10"}},
        {{"1", "2", "A1"}, {"1", "2", "A1"}},
        {{"3", "B", "1"}, {"3", "B", "1"}},
        {{}, {}},
    };
    for (const Row& r : rows) {
        OdbEdaPackage p;
        for (size_t i = 0; i < r.names.size(); ++i)
            p.pins.push_back(OdbEdaPin{r.names[i], OdbPinType::Through, 0, 0, 0, 'U', 'U', static_cast<int32_t>(i), {}});
        Odb_SortPins(p);
        std::vector<std::string> got;
        for (const OdbEdaPin& pin : p.pins) {
            got.push_back(pin.name);
            // A pin's number must travel with it through the sort. In the first row the pin "1"
            // ends up at index 0 with number 2, and names[2] is "1".
            EXPECT_EQ(r.names[static_cast<size_t>(pin.number)], pin.name);
        }
        EXPECT_EQ(got, r.sorted);
    }
}

TEST(OdbEda, NoneNetIsOnlyTheLastNet)
{
    // The name matches in any letter case, but only in last place: with $NONE$ ahead of A there is
    // no such net. An empty list gives null as well.
    struct Row {
        std::vector<std::string> nets;
        bool found;
    } rows[] = {{{"A", "$none$"}, true}, {{"$NONE$", "A"}, false}, {{"A"}, false}, {{}, false}, {{"$NoNe$"}, true}};
    for (const Row& r : rows) {
        OdbEdaFile f;
        for (const std::string& n : r.nets)
            f.nets.push_back(OdbEdaNetRecord{n, {}, {}});
        EXPECT_EQ(f.NoneNet() != nullptr, r.found) << r.nets.size();
    }
}

} // namespace
