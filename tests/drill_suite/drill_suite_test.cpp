// The drill conformance suite: every Excellon file of the public fixture package
// @tracespace/fixtures and the four Excellon dialects KiCad 6 writes (its demo board "video",
// written at test time through KiCad's own Python module) is read by the headless workstation
// (nc_import_drill_pl@ onto layer 0), saved and pictured, and the picture is compared with gerbv's
// picture of the same file under the rule of the Gerber suite (99.9 % of the dark pixels). Its
// holes are counted against the file's own coordinate lines, it is written back with drill_out@
// with the same holes (a hole twice at one place too), slots and tool sizes, our reader reads the
// written file back to the same file, and gerbv's picture of the written file must agree with
// gerbv's picture of the original. KiCad's demo board ecc83 adds oval holes routed as slots. The
// Gerber X2 drill file KiCad writes beside its Excellon file gives the same holes. Rout moves a
// file makes with the tool up (G01, G02, G03 with no M15 before them) cut nothing; the import
// says how many it left out.
//
// Files whose picture is known to differ, because gerbv is the one that is wrong, are listed with
// the reason in tests/data/nc/drill_suite_expectations.txt. Without gerbv the program ends with the
// skip code CTest knows; without the package or KiCad their files are left out.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/pref_settings.h"
#include "support/gerber_suite_files.h"
#include "support/gerbv_compare.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSkipCode = 77;
const char* const kDialects[] = {"metric-decimal", "metric-keep", "inch-leading", "inch-trailing"};

struct DrillCase {
    std::string name; // the test's name
    std::string path; // the Excellon file
    std::string x2;   // KiCad's Gerber X2 drill file of the same holes; empty when there is none
    // The same holes in the dialect gerbv reads right (KiCad's metric decimal file of the same
    // kind); empty when there is none.
    std::string twin;
};

void PrintTo(const DrillCase& c, std::ostream* os) { *os << c.name; }

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A test name of the text: letters and digits, the rest as '_'.
std::string nameOf(std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return text;
}

// Process-wide: the folder KiCad's drill files are written to for the whole run (made once, when
// the cases are listed; removed at the end of main).
std::string& kicadFolder()
{
    static std::string folder;
    return folder;
}

// The drill files of KiCad's demo board in each dialect, with the Gerber X2 drill files beside
// them; none without KiCad's Python module or the demo board.
std::vector<DrillCase> makeKicadCases()
{
    std::vector<DrillCase> out;
    const char* board = "/usr/share/kicad/demos/video/video.kicad_pcb";
    std::error_code ec;
    if (!fs::is_regular_file(board, ec))
        return out;
    char pattern[] = "/tmp/trazel-drill-suite-XXXXXX";
    if (!mkdtemp(pattern))
        return out;
    kicadFolder() = pattern;
    const std::string script = Test_SourcePath("/tools/kicad-job.py");
    for (const char* dialect : kDialects) {
        const std::string folder = kicadFolder() + "/" + dialect;
        const std::string command = "/usr/bin/python3 '" + script + "' '" + board + "' '" + folder +
                                    "' --excellon " + dialect + " --gerber-drill > /dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return {};
        for (const char* kind : {"PTH", "NPTH"}) {
            const std::string drl = folder + "/video-" + std::string(kind) + ".drl";
            const std::string x2 = folder + "/video-" + std::string(kind) + "-drl.gbr";
            const std::string twin = kicadFolder() + "/" + kDialects[0] + "/video-" + std::string(kind) + ".drl";
            if (fs::is_regular_file(drl, ec))
                out.push_back({"kicad_" + nameOf(dialect) + "_" + kind, drl, fs::is_regular_file(x2, ec) ? x2 : "", twin});
        }
    }
    return out;
}

// Process-wide: KiCad writes the files once for every test of the run.
const std::vector<DrillCase>& kicadCases()
{
    static const std::vector<DrillCase> made = makeKicadCases();
    return made;
}

// The plated drill file of KiCad's demo board ecc83, whose oval holes are routed slots of tools that
// drill nothing else, written into the run's folder.
std::vector<DrillCase> slottedKicadBoards()
{
    std::vector<DrillCase> out;
    if (kicadFolder().empty())
        return out;
    const std::string pcb = "/usr/share/kicad/demos/ecc83/ecc83-pp_v2.kicad_pcb", folder = kicadFolder() + "/ecc83";
    const std::string command = "/usr/bin/python3 '" + Test_SourcePath("/tools/kicad-job.py") + "' '" + pcb + "' '" +
                                folder + "' --excellon metric-decimal > /dev/null 2>&1";
    const std::string drl = folder + "/ecc83-pp_v2-PTH.drl";
    std::error_code ec;
    if (fs::is_regular_file(pcb, ec) && std::system(command.c_str()) == 0 && fs::is_regular_file(drl, ec))
        out.push_back({"kicad_ecc83_metric_decimal_PTH", drl, "", ""});
    return out;
}

std::vector<DrillCase> cases()
{
    std::vector<DrillCase> out;
    const std::string root = GerberSuite_Root();
    for (const std::string& file : GerberSuite_List(root).drills) {
        out.push_back({nameOf(file), root + "/" + file, "", ""});
    }
    for (const DrillCase& c : kicadCases())
        out.push_back(c);
    for (const DrillCase& c : slottedKicadBoards())
        out.push_back(c);
    return out;
}

// "<test name> picture|reading <reason>" a line: pictures gerbv is known to get wrong; "reading":
// gerbv reads the original wrong, and the written file (which gerbv reads right) is held to our
// picture instead of gerbv's picture of the original.
std::map<std::string, std::string> expectations()
{
    std::map<std::string, std::string> out;
    std::ifstream in(Test_DataPath("/nc/drill_suite_expectations.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t gap = line.find(' ');
        out[line.substr(0, gap)] = gap == std::string::npos ? "" : line.substr(gap + 1);
    }
    return out;
}

// Calls f with each body line of an Excellon text (past its header, without its carriage
// return), leaving out blank, comment and tool lines.
template <typename F>
void forEachBodyLine(const std::string& text, F f)
{
    std::istringstream in(text);
    std::string line;
    bool body = text.find("M48") == std::string::npos;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!body) {
            body = line == "%" || line.rfind("M95", 0) == 0;
            continue;
        }
        if (!line.empty() && line[0] != ';' && line[0] != 'T')
            f(line);
    }
}

bool holds(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }

// The holes an Excellon file drills by its own lines: every body line with a coordinate that is
// drilled where it stands (not a move or a cut of rout mode, not a slot or a repeat).
int64_t excellonHoles(const std::string& text)
{
    bool rout = false;
    int64_t holes = 0;
    forEachBodyLine(text, [&](const std::string& line) {
        if (holds(line, "G00") || holds(line, "M15"))
            rout = true;
        if (holds(line, "G05") || holds(line, "M16") || holds(line, "M17"))
            rout = false;
        const bool coordinate = line.find_first_of("XY") != std::string::npos;
        if (coordinate && !rout && !holds(line, "G85") && !holds(line, "R") && !holds(line, "G0"))
            ++holes;
    });
    return holes;
}

// The cuts of rout mode an Excellon file makes outside a rout path (M15 ... M16), by its own lines:
// coordinates after G01, G02 or G03 (not the rapid G00) with the tool up.
int64_t toolUpMoves(const std::string& text)
{
    bool rout = false, down = false, cutting = false;
    int64_t moves = 0;
    forEachBodyLine(text, [&](const std::string& line) {
        if (holds(line, "G00"))
            rout = true, cutting = false;
        for (const char* cut : {"G01", "G02", "G03"})
            if (holds(line, cut))
                cutting = true;
        if (holds(line, "G05"))
            rout = false;
        if (holds(line, "M15"))
            down = true;
        if (holds(line, "M16") || holds(line, "M17"))
            down = false;
        if (rout && cutting && !down && line.find_first_of("XY") != std::string::npos)
            ++moves;
    });
    return moves;
}

// The holes of a Gerber X2 drill file: its flashes.
int64_t gerberHoles(const std::string& text)
{
    int64_t holes = 0;
    for (size_t at = text.find("D03*"); at != std::string::npos; at = text.find("D03*", at + 4))
        ++holes;
    return holes;
}

// The slots an Excellon file cuts by its own lines: drilled slots (G85) and rout paths (M15).
int64_t excellonSlots(const std::string& text)
{
    int64_t slots = 0;
    forEachBodyLine(text, [&](const std::string& line) { slots += holds(line, "G85") || holds(line, "M15") ? 1 : 0; });
    return slots;
}

// The sizes (in 0.0001 mm) its header defines for the tools that drill or cut by its lines (as
// excellonHoles and excellonSlots count them); empty when the header names no unit.
std::multiset<long> usedToolSizes(const std::string& text)
{
    std::map<long, long> defined;
    std::istringstream in(text);
    std::string line;
    bool metric = false, unit = false;
    while (std::getline(in, line) && line.rfind('%', 0) != 0 && line.rfind("M95", 0) != 0) {
        metric |= line.rfind("METRIC", 0) == 0;
        unit |= metric || line.rfind("INCH", 0) == 0;
        const size_t c = line.find('C');
        if (line.size() > 1 && line[0] == 'T' && std::isdigit(static_cast<unsigned char>(line[1])) && c != std::string::npos)
            defined[std::atol(line.c_str() + 1)] = std::lround(std::atof(line.c_str() + c + 1) * (metric ? 1e4 : 254e3));
    }
    std::set<long> used;
    long tool = -1;
    bool rout = false;
    // The body's tool lines are left out of forEachBodyLine: the tools are taken from all lines.
    std::istringstream body(text);
    bool past = text.find("M48") == std::string::npos;
    while (std::getline(body, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!past) {
            past = line == "%" || line.rfind("M95", 0) == 0;
            continue;
        }
        if (line.size() > 1 && line[0] == 'T' && std::isdigit(static_cast<unsigned char>(line[1])))
            tool = std::atol(line.c_str() + 1);
        if (holds(line, "G00") || holds(line, "M15"))
            rout = true;
        if (holds(line, "G05") || holds(line, "M16") || holds(line, "M17"))
            rout = false;
        const bool coordinate = line.find_first_of("XY") != std::string::npos;
        if (holds(line, "M15") || holds(line, "G85") || (coordinate && !rout && !holds(line, "G0") && !holds(line, "R")))
            used.insert(tool);
    }
    std::multiset<long> out;
    for (long t : used)
        if (unit && defined.count(t))
            out.insert(defined[t]);
    return out;
}

// Whether each size of `want` is one of `got` within a tenth of a micrometre, and every tool `got`
// selects is defined.
bool sameSizes(const std::multiset<long>& want, const std::multiset<long>& got)
{
    if (want.size() != got.size())
        return false;
    auto g = got.begin();
    for (long w : want)
        if (std::labs(w - *g++) > 1)
            return false;
    return true;
}

class DrillSuite : public testing::TestWithParam<DrillCase> {};

TEST_P(DrillSuite, ReadPicturedCountedAndWrittenBack)
{
    const DrillCase& c = GetParam();
    TempDir dir;
    const std::string design = dir.file("board.cam"), back = dir.file("back.drl");
    std::ofstream(dir.file("import.mac")) << "nc_import_drill_pl@ 0,0,\"" << c.path << "\"\nsetsaveasfile@ \"" << design
                                          << "\"\n";
    const std::string program = Test_BinPath("/trazel32");
    ASSERT_EQ(gerbv::runKeepingErrors({program, "-headless", "-M", dir.file("import.mac")}, dir, dir.file("import.err")), 0)
        << "import and save";
    const std::string errors = readText(dir.file("import.err")), original = readText(c.path);
    const int64_t toolUp = toolUpMoves(original);
    EXPECT_EQ(errors.find("Rout moves of " + c.path + " outside a rout path") != std::string::npos, toolUp > 0) << errors;
    if (toolUp > 0) {
        EXPECT_NE(errors.find("were left out (" + std::to_string(toolUp) + ")"), std::string::npos) << errors;
    }
    gerbv::Picture ours, theirs;
    gerbv::Window w;
    std::string why;
    ASSERT_TRUE(gerbv::renderBoth(design, c.path, dir, &ours, &theirs, &w, &why)) << why;
    const gerbv::Agreement a = gerbv::compare(ours, theirs);
    char figure[200];
    std::snprintf(figure, sizeof figure, "%s: %.3f %% of %lld dark pixels agree at %d dpi", c.name.c_str(), a.share(),
                  static_cast<long long>(a.dark), w.dpi);
    printf("[drill] %s\n", figure);
    static const std::map<std::string, std::string> known = expectations();
    const auto entry = known.find(c.name);
    const bool listed = entry != known.end();
    const bool misread = listed && entry->second.rfind("reading", 0) == 0;
    if (!listed)
        EXPECT_GE(a.share(), gerbv::kRequiredShare) << figure;
    else if (a.share() >= gerbv::kRequiredShare)
        printf("[drill] %s now agrees: it may leave the expectations list\n", c.name.c_str());

    // Written back: the same holes, and gerbv sees the written file as it sees the original.
    std::ofstream(dir.file("export.mac")) << "drill_out@ 0,\"" << back << "\"\n";
    ASSERT_EQ(gerbv::run({program, "-headless", design, "-M", dir.file("export.mac")}, dir), 0) << "drill_out@";
    const std::string written = readText(back);
    ASSERT_FALSE(written.empty()) << "nothing written";
    EXPECT_EQ(excellonHoles(written), excellonHoles(original)) << written;
    EXPECT_EQ(excellonSlots(written), excellonSlots(original)) << written;
    const std::multiset<long> sizes = usedToolSizes(original);
    if (!sizes.empty()) {
        EXPECT_TRUE(sameSizes(sizes, usedToolSizes(written))) << "every tool the file selects, with its size\n" << written;
    }
    // Our reader reads the written file back whole: written again, it is the same file.
    const std::string again = dir.file("again.drl");
    std::ofstream(dir.file("again.mac")) << "nc_import_drill_pl@ 0,0,\"" << back << "\"\ndrill_out@ 0,\"" << again << "\"\n";
    ASSERT_EQ(gerbv::run({program, "-headless", "-M", dir.file("again.mac")}, dir), 0) << "read back";
    EXPECT_EQ(readText(again), written) << "read back and written again";
    ASSERT_TRUE(gerbv::renderGerbv(back, w, dir, dir.file("back.png")));
    gerbv::Picture backPicture;
    ASSERT_TRUE(gerbv::readPicture(dir.file("back.png"), &backPicture));
    // The written file is held to gerbv's picture of the original; where gerbv reads the original
    // wrong, to its picture of the same holes in the dialect it reads right (so that its faults
    // of drawing, small holes left out, are in both), else to ours.
    gerbv::Picture twin;
    const bool toTwin = misread && !c.twin.empty();
    if (toTwin) {
        ASSERT_TRUE(gerbv::renderGerbv(c.twin, w, dir, dir.file("twin.png")));
        ASSERT_TRUE(gerbv::readPicture(dir.file("twin.png"), &twin));
    }
    const gerbv::Agreement b = gerbv::compare(backPicture, toTwin ? twin : misread ? ours : theirs);
    printf("[drill] %s written back: %.3f %% of %lld dark pixels of gerbv's picture agree\n", c.name.c_str(), b.share(),
           static_cast<long long>(b.dark));
    EXPECT_GE(b.share(), gerbv::kRequiredShare) << c.name << " written back";

    if (!c.x2.empty()) {
        EXPECT_EQ(gerberHoles(readText(c.x2)), excellonHoles(original)) << "KiCad's Gerber X2 drill file " << c.x2;
    }
}

// The drill sort on KiCad's files (metric decimal): the sorted file holds the same hits, tool by
// tool, in the golden order of tests/data/nc/drill_sort (TRAZEL_GOLDEN_OUT names a folder to write
// new ones to), gerbv pictures it as it pictures the unsorted file, and the path is reported
// against the input order.
struct SortCase {
    DrillCase file;
    int scheme; // the dialog's: 0 ScanX, 1 ScanY, 2 Closest
};

void PrintTo(const SortCase& c, std::ostream* os) { *os << c.file.name << " " << c.scheme; }

// Besides the video board's files, the plated drill files of two more of KiCad's demo boards,
// written into the same folder.
std::vector<DrillCase> moreKicadBoards()
{
    std::vector<DrillCase> out;
    if (kicadFolder().empty())
        return out;
    const std::string script = Test_SourcePath("/tools/kicad-job.py");
    for (const char* board : {"pic_programmer", "interf_u"}) {
        const std::string pcb = std::string("/usr/share/kicad/demos/") + board + "/" + board + ".kicad_pcb";
        const std::string folder = kicadFolder() + "/" + board;
        const std::string command = "/usr/bin/python3 '" + script + "' '" + pcb + "' '" + folder +
                                    "' --excellon metric-decimal > /dev/null 2>&1";
        const std::string drl = folder + "/" + board + "-PTH.drl";
        std::error_code ec;
        if (fs::is_regular_file(pcb, ec) && std::system(command.c_str()) == 0 && fs::is_regular_file(drl, ec))
            out.push_back({"kicad_" + std::string(board) + "_metric_decimal_PTH", drl, "", ""});
    }
    return out;
}

std::vector<SortCase> sortCases()
{
    std::vector<DrillCase> files;
    for (const DrillCase& c : kicadCases())
        if (c.name.find("metric_decimal_PTH") != std::string::npos)
            files.push_back(c);
    for (const DrillCase& c : moreKicadBoards())
        files.push_back(c);
    std::vector<SortCase> out;
    for (const DrillCase& c : files)
        for (int scheme : {0, 1, 2})
            out.push_back({c, scheme});
    return out;
}

// The hits of the body in file order as "T1 X..Y..", a coordinate a line leaves out (modal)
// taken from the line before.
std::vector<std::string> hitsByTool(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line, tool, x, y;
    bool body = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!body) {
            body = line == "%" || line.rfind("M95", 0) == 0;
            continue;
        }
        if (line.rfind("T", 0) == 0)
            tool = line;
        else if (!line.empty() && (line[0] == 'X' || line[0] == 'Y')) {
            const size_t ys = line.find('Y');
            if (line[0] == 'X')
                x = line.substr(1, ys == std::string::npos ? std::string::npos : ys - 1);
            if (ys != std::string::npos)
                y = line.substr(ys + 1);
            out.push_back(tool + " X" + x + "Y" + y);
        }
    }
    return out;
}

double pathLength(const std::vector<std::string>& hits)
{
    double length = 0, x0 = 0, y0 = 0;
    for (const std::string& h : hits) {
        double x = x0, y = y0;
        const size_t xs = h.find('X'), ys = h.find('Y');
        if (xs != std::string::npos)
            x = std::atof(h.c_str() + xs + 1);
        if (ys != std::string::npos)
            y = std::atof(h.c_str() + ys + 1);
        length += std::hypot(x - x0, y - y0);
        x0 = x;
        y0 = y;
    }
    return length;
}

class DrillSort : public testing::TestWithParam<SortCase> {};

TEST_P(DrillSort, SortedFileHoldsTheSameHitsInTheGoldenOrder)
{
    const SortCase& c = GetParam();
    TempDir dir;
    const std::string plain = dir.file("plain.drl"), sorted = dir.file("sorted.drl"), design = dir.file("board.cam");
    std::ofstream(dir.file("sort.mac")) << "nc_import_drill_pl@ 0,0,\"" << c.file.path << "\"\nsetsaveasfile@ \"" << design
                                        << "\"\ndrill_out@ 0,\"" << plain << "\"\ndrill_firstlast@ 0\ndrill_sort_set@ "
                                        << c.scheme << ",0,0.0500,0\ndrill_sort@ 0,0,0,0\ndrill_out@ 0,\"" << sorted << "\"\n";
    const std::string program = Test_BinPath("/trazel32");
    ASSERT_EQ(gerbv::run({program, "-headless", "-M", dir.file("sort.mac")}, dir), 0) << "import, sort, export";
    const std::vector<std::string> before = hitsByTool(readText(plain)), after = hitsByTool(readText(sorted));
    ASSERT_FALSE(before.empty());
    std::multiset<std::string> a(before.begin(), before.end()), b(after.begin(), after.end());
    EXPECT_TRUE(a == b) << "the sorted file drills the same hits with the same tools";
    std::string text;
    for (const std::string& h : after)
        text += h + "\n";
    const std::string golden = "drill_sort/" + c.file.name + "_" + std::to_string(c.scheme) + ".txt";
    if (const char* out = std::getenv("TRAZEL_GOLDEN_OUT"))
        std::ofstream(std::string(out) + "/" + fs::path(golden).filename().string()) << text;
    EXPECT_EQ(text, readText(Test_DataPath("/nc/" + golden))) << golden;
    printf("[drill sort] %s scheme %d: path %.1f in input order, %.1f sorted\n", c.file.name.c_str(), c.scheme,
           pathLength(before), pathLength(after));

    gerbv::Window w;
    gerbv::Picture ours, theirs, again;
    std::string why;
    ASSERT_TRUE(gerbv::renderBoth(design, plain, dir, &ours, &theirs, &w, &why)) << why;
    ASSERT_TRUE(gerbv::renderGerbv(sorted, w, dir, dir.file("sorted.png")));
    ASSERT_TRUE(gerbv::readPicture(dir.file("sorted.png"), &again));
    EXPECT_TRUE(again.dark == theirs.dark) << "gerbv's picture of the sorted file differs from the unsorted one's";
}

// The hits of the body's first tool.
std::vector<std::string> firstToolHits(const std::vector<std::string>& hits)
{
    std::vector<std::string> out;
    for (const std::string& h : hits)
        if (h.substr(0, h.find(' ')) == hits.front().substr(0, hits.front().find(' ')))
            out.push_back(h);
    return out;
}

// The sort between a first and a last hit on the same files: the first tool's second hit of the
// input taken first and its first hit last, every hit still drilled once with its tool.
class DrillSortFirstLast : public testing::TestWithParam<SortCase> {};

TEST_P(DrillSortFirstLast, PickedHitsEndTheirToolsWalk)
{
    const SortCase& c = GetParam();
    const std::vector<std::string> input = firstToolHits(hitsByTool(readText(c.file.path)));
    ASSERT_GE(input.size(), 2u);
    auto at = [](const std::string& h) {
        const size_t xs = h.find('X'), ys = h.find('Y');
        return h.substr(xs + 1, ys - xs - 1) + "," + h.substr(ys + 1);
    };
    TempDir dir;
    const std::string plain = dir.file("plain.drl"), sorted = dir.file("sorted.drl");
    std::ofstream(dir.file("sort.mac")) << "nc_import_drill_pl@ 0,0,\"" << c.file.path << "\"\ndrill_out@ 0,\"" << plain
                                        << "\"\nsetunit@ 1\ndrill_firstlast@ 1\ndrill_sort_set@ 2,0,1.27,0\ndrill_sort@ "
                                        << at(input[1]) << "," << at(input[0]) << "\ndrill_out@ 0,\"" << sorted << "\"\n";
    ASSERT_EQ(gerbv::run({Test_BinPath("/trazel32"), "-headless", "-M", dir.file("sort.mac")}, dir), 0);
    const std::vector<std::string> before = hitsByTool(readText(plain)), after = hitsByTool(readText(sorted));
    std::multiset<std::string> a(before.begin(), before.end()), b(after.begin(), after.end());
    EXPECT_TRUE(a == b) << "the sorted file drills the same hits with the same tools";
    const std::vector<std::string> was = firstToolHits(before), now = firstToolHits(after);
    ASSERT_EQ(was.size(), input.size());
    ASSERT_EQ(now.size(), was.size());
    EXPECT_EQ(now.front(), was[1]) << "the picked first hit";
    EXPECT_EQ(now.back(), was[0]) << "the picked last hit";
}

std::string sortName(const testing::TestParamInfo<SortCase>& info)
{
    return info.param.file.name + "_" + std::to_string(info.param.scheme);
}

INSTANTIATE_TEST_SUITE_P(Kicad, DrillSort, testing::ValuesIn(sortCases()), sortName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DrillSort);

// Closest only: one scheme is enough for the two ends.
std::vector<SortCase> closestCases()
{
    std::vector<SortCase> out;
    for (const SortCase& c : sortCases())
        if (c.scheme == 2)
            out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Kicad, DrillSortFirstLast, testing::ValuesIn(closestCases()), sortName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DrillSortFirstLast);

std::string testName(const testing::TestParamInfo<DrillCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Files, DrillSuite, testing::ValuesIn(cases()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DrillSuite);

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (gerbv::program().empty()) {
        printf("[drill] skipped: gerbv is not installed; tools/install-deps.sh installs it\n");
        return kSkipCode;
    }
    // Process-wide: the workstations this test starts keep their settings in a folder of its own.
    TempDir base;
    setenv(kPrefEnvironment, base.path().c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    if (!kicadFolder().empty())
        fs::remove_all(kicadFolder(), ec);
    return result;
}
