// The CAD Data statements played by the headless workstation: each reaches the translator of its
// format, and one not built yet fails the run with its own message rather than passing as done.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <vector>
#include <string>

#include "e2e/e2e_program_session.h"
#include "tessel/tessel_run.h"

namespace {

class CadDataSession : public ProgramSessionTest {
protected:
    // The exit code; the program's standard error goes to *log.
    // The run's standard error is in its output file, with its standard output.
    int playLogged(const std::string& macro, std::string* log)
    {
        const int code = play(macro);
        *log = readFile(dir_.file("output.txt"));
        return code;
    }
    // The design saved as second.cam, as saving it as first.cam would have written it.
    std::string savedAgainAsFirst(const std::string& second)
    {
        std::string again = readFile(second);
        const size_t at = again.find("second.cam");
        if (at != std::string::npos)
            again.replace(at, 10, "first.cam");
        return again;
    }
};

TEST_F(CadDataSession, UnbuiltTranslatorsFailTheRunNamingTheirFormat)
{
    const std::string in = dir_.file("board.cad");
    std::string m = "import_cad@ 11,0,\"" + in + "\"\n";
    m += "import_cad_brevik@ \"" + dir_.file("board.asc") + "\"\n";
    m += "export_cad@ 9,\"" + dir_.file("out.pcb") + "\"\n";
    m += "export_cad_brevik@ 150,\"" + dir_.file("out.asc") + "\"\n";
    m += "export_cad@ 6,\"" + dir_.file("mentor.out") + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "a run whose imports were not done must not pass";
    // The Brevik export is built: it is no translator that says it is missing, and the design the
    // failed imports cleared has no copper layers, so nothing is written.
    EXPECT_EQ(log.find("[not built] Brevik export"), std::string::npos) << log;
    EXPECT_NE(log.find("The design has no top or no bottom layer; the Voltrace file was not written."),
              std::string::npos) << log;
    EXPECT_EQ(readFile(dir_.file("out.asc")), "<missing>");
    // The Voltrace import is built: a missing file fails its statement and names the file.
    EXPECT_NE(log.find("line 2: import_cad_brevik@"), std::string::npos) << log;
    EXPECT_NE(log.find("Voltrace file " + dir_.file("board.asc") + " cannot be opened"), std::string::npos) << log;
    EXPECT_NE(log.find("line 5: export_cad@ 6,"), std::string::npos) << "Mentor has no export: nothing runs\n" << log;
    // The WendrelPRO export is built: the empty design has no copper layers to write, so it fails.
    EXPECT_NE(log.find("line 3: export_cad@ 9,"), std::string::npos) << log;
    EXPECT_EQ(readFile(dir_.file("out.pcb")), "<missing>") << "nothing is written";
}

} // namespace

namespace {

// A GenCAD board played in by its statement comes in whole, and a later bad file leaves it as it
// was: the design saved after both reads is the design saved after the first.
TEST_F(CadDataSession, GencadImportReplacesTheDesignAndABadFileKeepsIt)
{
    const std::string good = Test_DataPath("/gencad/demo_board.cad");
    std::string text = readFile(good);
    const std::string node = "\nNODE R2 2\n";
    ASSERT_NE(text.find(node), std::string::npos);
    text.replace(text.find(node), node.size(), "\nNODE R2 99\n");
    const std::string bad = dir_.file("bad.cad");
    ASSERT_TRUE(Os_WriteFileAtomic(bad.c_str(), text.data(), text.size()));
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    std::string m = "import_cad@ 11,0,\"" + good + "\"\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    m += "import_cad@ 11,0,\"" + bad + "\"\n";
    m += "setsaveasfile@ \"" + second + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "the bad file's import failed the run";
    const std::string saved = readFile(first);
    for (const char* name : {"U1", "R3", "DEV_555", "A_VERY_LONG_SIG", "GenCAD Drills", "TopPartOutLine"})
        EXPECT_NE(saved.find(name), std::string::npos) << name;
    const std::string again = savedAgainAsFirst(second);
    EXPECT_TRUE(again == saved) << "the bad file changed the design";
    const std::string output = readFile(dir_.file("output.txt")) + log;
    EXPECT_NE(output.find("GenCAD file " + bad + ", line "), std::string::npos) << output;
}

} // namespace

namespace {

std::vector<std::string> linesOf(const std::string& text, const std::string& from, const std::string& to)
{
    std::vector<std::string> lines;
    const size_t begin = text.find(from), stop = text.find(to, begin);
    if (begin == std::string::npos)
        return lines; // a design without such data saves no such section
    std::istringstream in(text.substr(begin, stop == std::string::npos ? std::string::npos : stop - begin));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string withoutField(const std::string& line, size_t index)
{
    std::istringstream in(line);
    std::string out, word;
    for (size_t i = 0; in >> word; ++i)
        if (i != index)
            out += word + " ";
    return out;
}

// What a saved design holds that a GenCAD round trip must bring back, as comparable records: the
// drill tool tables, every drill hit with its tool, each component's shape, place, angle, side,
// device, texts (string and point) and attributes, the device table and the nets. Left out is
// what GenCAD has no place for: a text's justification (a TEXT record is placed by its box's
// lower left corner, read back with the import's own), the layers' numbers, order and names
// beyond their GenCAD names (its layer words stand for types; unused layers do not come back),
// the design's own names of its apertures and padstacks (the file names them Pad_<n> and
// Pstk_<n>) and their order, a shape turned by a component, which the file holds as a shape of
// its own ("<part>_<n>"), and the order of components, devices and attributes.
std::multiset<std::string> survivors(const std::string& saved)
{
    std::multiset<std::string> records;
    for (const std::string& l : linesOf(saved, "*NC_TOOL_TBLS", "*END_NC_TOOL_TBLS"))
        records.insert("tools " + l);
    std::string tool;
    for (const std::string& l : linesOf(saved, "*NC_PATHS", "*END_NC_PATHS"))
        if (l.find("DRILL_PATH") != std::string::npos)
            tool = withoutField(l, 1); // the path's layer number is left out
        else if (l.rfind("NC_LOC ", 0) == 0)
            records.insert("hit " + tool + l);
    std::string refdes, body;
    for (const std::string& l : linesOf(saved, "*CMP_LIST", "*END_CMP_LIST")) {
        if (l.rfind("*CMP ", 0) == 0) {
            const size_t digits = l.find_last_not_of("0123456789");
            body = digits + 1 < l.size() && l[digits] == '_' ? l.substr(0, digits) : l; // a turned variant
        } else if (l.rfind("LOC ", 0) == 0 || l.rfind("ANGLE ", 0) == 0 || l.rfind("FLIP ", 0) == 0 ||
                   l.rfind("*DEVNAME_STR ", 0) == 0) {
            body += " | " + l;
        } else if (l.rfind("*REFDES_STR ", 0) == 0) {
            refdes = l.substr(12);
            records.insert("component " + refdes + " " + body);
        } else if (l.rfind("TEXT2 ", 0) == 0) {
            records.insert("text " + refdes + " " + withoutField(l, 1)); // the style holds the justification
        } else if (l.rfind("ATTRIBUTE ", 0) == 0) {
            records.insert("attribute " + refdes + " " + l);
        }
    }
    std::string device;
    for (const std::string& l : linesOf(saved, "*DEVICES", "*END_DEVICES"))
        if (l.rfind("DEVICE ", 0) == 0)
            records.insert("device " + (device = l));
        else if (!device.empty() && l.rfind("*", 0) != 0)
            records.insert("device " + device + " " + l);
    for (const std::string& l : linesOf(saved, "*NETS", "*END_NETS"))
        if (l.rfind("*NET ", 0) == 0)
            records.insert(l);
    // Circles wherever they are drawn: the board's round cut-out among them.
    std::istringstream all(saved);
    for (std::string l; std::getline(all, l);) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (l.rfind("CIRC ", 0) == 0)
            records.insert("circle " + l);
    }
    return records;
}

std::string missing(const std::multiset<std::string>& from, const std::multiset<std::string>& in)
{
    std::string text;
    for (const std::string& r : from)
        if (in.count(r) < from.count(r))
            text += "  " + r + "\n";
    return text;
}

// A GenCAD board read, written by our GenCAD export and read again by the statements a macro plays:
// the run is clean and the board read back holds what the board first read holds, its mounting
// holes and their tools included, and nothing more.
TEST_F(CadDataSession, GencadExportReadsBackAsTheBoardItWasWrittenFrom)
{
    const std::string good = Test_DataPath("/gencad/demo_board.cad");
    const std::string out = dir_.file("out.cad"), first = dir_.file("first.cam"), second = dir_.file("again.cam");
    std::string m = "import_cad@ 11,0,\"" + good + "\"\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    m += "export_cad@ 11,\"" + out + "\"\n";
    m += "import_cad@ 11,0,\"" + out + "\"\n";
    m += "setsaveasfile@ \"" + second + "\"\n";
    std::string log;
    EXPECT_EQ(playLogged(m, &log), 0) << log;
    EXPECT_EQ(log.find("trazel32: "), std::string::npos) << log;
    const std::multiset<std::string> written = survivors(readFile(first)), read = survivors(readFile(second));
    for (const char* name : {"*NET A_VERY_LONG_SIG", "NC_TOOL_TBL 2 3 0 GenCAD Drills", "NC_LOC HIT 1270000 17780000",
                             "component \"U1\" *CMP DIP8", "attribute \"U1\" ATTRIBUTE \"component\" \"note\" \"timer\"",
                             "circle CIRC 22860000 16510000 635000"}) {
        bool found = false;
        for (const std::string& r : written)
            found = found || r.find(name) != std::string::npos;
        EXPECT_TRUE(found) << "the first board holds no " << name;
    }
    EXPECT_EQ(missing(written, read), "") << "lost on the way";
    EXPECT_EQ(missing(read, written), "") << "come back that was not written";
}

} // namespace

namespace {

// A GenCAD board written by each Voltrace flavour's statement and read again: the run is clean and
// the board read back has the nets and the components (place, angle, side) of the board first read.
// Its parts' shapes, devices and attributes are the file's own and are not compared, and the parts
// the file makes of free vias and pads (of "VIPS" and "PD" decals) are left out.
std::multiset<std::string> placesAndNets(const std::string& saved)
{
    std::multiset<std::string> records;
    std::string place;
    bool ofFile = false;
    for (const std::string& l : linesOf(saved, "*CMP_LIST", "*END_CMP_LIST")) {
        if (l.rfind("*CMP ", 0) == 0) {
            place.clear();
            ofFile = l.rfind("*CMP VIPS", 0) == 0 || l.rfind("*CMP PD", 0) == 0;
        } else if (l.rfind("LOC ", 0) == 0 || l.rfind("ANGLE ", 0) == 0 || l.rfind("FLIP ", 0) == 0) {
            place += " | " + l;
        } else if (l.rfind("*REFDES_STR ", 0) == 0 && !ofFile) {
            records.insert("component " + l.substr(12) + place);
        }
    }
    for (const std::string& l : linesOf(saved, "*NETS", "*END_NETS"))
        if (l.rfind("*NET ", 0) == 0)
            records.insert(l);
    return records;
}

TEST_F(CadDataSession, VoltraceExportReadsBackWithTheBoardsNetsAndComponents)
{
    const std::string good = Test_DataPath("/gencad/demo_board.cad");
    const std::string first = dir_.file("first.cam");
    std::string m = "import_cad@ 11,0,\"" + good + "\"\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    for (int format = 1; format <= 4; ++format) {
        const std::string out = dir_.file("out" + std::to_string(format) + ".asc");
        m += "import_cad@ 11,0,\"" + good + "\"\n";
        m += "export_cad@ " + std::to_string(format) + ",\"" + out + "\"\n";
        m += "import_cad@ " + std::to_string(format) + ",0,\"" + out + "\"\n";
        m += "setsaveasfile@ \"" + dir_.file("again" + std::to_string(format) + ".cam") + "\"\n";
    }
    std::string log;
    EXPECT_EQ(playLogged(m, &log), 0) << log;
    EXPECT_EQ(log.find("trazel32: "), std::string::npos) << log;
    const std::multiset<std::string> written = placesAndNets(readFile(first));
    EXPECT_GT(written.size(), 5u);
    for (int format = 1; format <= 4; ++format) {
        const std::multiset<std::string> read = placesAndNets(readFile(dir_.file("again" + std::to_string(format) + ".cam")));
        EXPECT_EQ(missing(written, read), "") << format << ": lost on the way";
        EXPECT_EQ(missing(read, written), "") << format << ": come back that was not written";
    }
}

} // namespace

namespace {

// A Board Station design folder played in by its statement comes in with its parts, nets and
// drill layers; a folder without the design's files leaves the design as it was.
TEST_F(CadDataSession, MentorFolderComesInAndAFolderWithoutADesignKeepsIt)
{
    const std::string folder = dir_.file("mentor_board");
    std::filesystem::create_directories(folder);
    for (const auto& e : std::filesystem::directory_iterator(Test_DataPath("/mentor/board")))
        std::filesystem::copy_file(e.path(), folder + "/" + e.path().filename().string());
    const std::string empty = dir_.file("no_design");
    std::filesystem::create_directories(empty);
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    const std::string name = dir_.file("name.txt");
    std::string m = "import_cad@ 6,0,\"" + folder + "\"\n";
    m += "OPEN \"" + name + "\" FOR OUTPUT AS #1\nPRINT #1, dbname!\nCLOSE #1\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    m += "import_cad@ 6,0,\"" + empty + "\"\n";
    m += "setsaveasfile@ \"" + second + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "the empty folder's import failed the run";
    EXPECT_EQ(readFile(name), "BOARD1.pcb\n") << "the design is named after its board";
    const std::string saved = readFile(first);
    for (const char* part : {"R1", "R2", "C1", "RESVAL", "SIG", "GND", "Plated-ThruHole", "Unplated", "Mentor_Drills",
                             "PINSIG", "PhysLyr_1-2"})
        EXPECT_NE(saved.find(part), std::string::npos) << part;
    const std::string again = savedAgainAsFirst(second);
    EXPECT_TRUE(again == saved) << "the folder without a design changed the design";
    const std::string output = readFile(dir_.file("output.txt")) + log;
    EXPECT_NE(output.find("Cannot Find Attr OR Root File"), std::string::npos) << output;
}

} // namespace

namespace {

// A Corrin design played in by its statement is converted by the build's Tessel and comes in as
// an unnamed design; a design Tessel cannot read fails the run and leaves the design as it was.
// Nothing is written beside the input, whose folder's name has blanks and a quote.
TEST_F(CadDataSession, CorrinDesignComesInThroughTesselAndAFailedOneKeepsIt)
{
    const std::string folder = dir_.file("corrin boards 'x'");
    std::filesystem::create_directories(folder);
    const std::string good = folder + "/minimal design.vlx", bad = folder + "/board.vlx";
    std::filesystem::copy_file(Test_DataPath("/tessel/minimal.vlx"), good);
    std::filesystem::copy_file(Test_DataPath("/tessel/board.vlx"), bad);
    const std::string first = dir_.file("first.cam"), second = dir_.file("second.cam");
    const std::string name = dir_.file("name.txt");
    // The open design has a name, which the converted one must not take over.
    std::string m = "setsaveasfile@ \"" + dir_.file("start.cam") + "\"\n";
    m += "import_cad@ 5,1,\"" + good + "\"\n";
    m += "OPEN \"" + name + "\" FOR OUTPUT AS #1\nPRINT #1, dbname!\nCLOSE #1\n";
    m += "setsaveasfile@ \"" + first + "\"\n";
    m += "import_cad@ 5,1,\"" + bad + "\"\n";
    m += "setsaveasfile@ \"" + second + "\"\n";
    std::string log;
    EXPECT_NE(playLogged(m, &log), 0) << "the unreadable design's import failed the run";
    EXPECT_EQ(readFile(name), "\n") << "the converted design is unnamed";
    const std::string saved = readFile(first);
    EXPECT_EQ(saved.rfind("*STATUSB", 0), 0u) << saved.substr(0, 200);
    const std::string again = savedAgainAsFirst(second);
    EXPECT_TRUE(again == saved) << "the failed import changed the design";
    EXPECT_NE(log.find("line 7: import_cad@ 5,"), std::string::npos) << log;
    EXPECT_NE(log.find("Tessel could not convert the Corrin design " + bad), std::string::npos) << log;
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string> {"board.vlx", "minimal design.vlx"})) << "a file was left beside the input";
}

// The Norrel-Corrin export statement writes the Vorlax file of the board, which Tessel's checks
// pass without a message; on a design without copper layers it fails the run and writes nothing.
TEST_F(CadDataSession, VorlaxExportWritesAFileTesselFindsSound)
{
    const std::string out = dir_.file("board.vlx"), none = dir_.file("none.vlx");
    std::string m = "import_cad@ 11,0,\"" + Test_DataPath("/gencad/demo_board.cad") + "\"\n";
    m += "export_cad@ 5,\"" + out + "\"\n";
    std::string log;
    EXPECT_EQ(playLogged(m, &log), 0) << log;
    const std::string text = readFile(out);
    EXPECT_EQ(text.rfind("\n(VORLAX\n  (FORMAT VORLAX 4 0)", 0), 0u);
    const ProgramRun check = Tessel_RunProgram(Test_BinPath("/tessel"), {"-d", "1", out}, dir_.file("tessel.out"),
                                               dir_.file("tessel.err"));
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_NE(playLogged("import_cad@ 11,0,\"" + dir_.file("missing.cad") + "\"\nexport_cad@ 5,\"" + none + "\"\n", &log), 0);
    EXPECT_NE(log.find("line 2: export_cad@ 5,"), std::string::npos) << log;
    EXPECT_EQ(readFile(none), "<missing>");
}

} // namespace
