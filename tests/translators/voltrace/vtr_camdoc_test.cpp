// The CAM documents of a Voltrace file: the V3.0 and V4.0 fixture boards with a CAM section come
// in as their copper layers and one layer per document (named, typed and filled as tabled), drill
// and verify documents make no layer and warn once, a file of another kind or an older CAM section
// keeps its layers, and bad document lines are reported by file and line while the rest of the
// design stays. The reader's key codes, None test and layer types by row.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "translators/voltrace/vtr_cam_support.h"

namespace {

constexpr const char* kCamBoardV30 = "/voltrace/board_v30.asc";
constexpr const char* kCamBoardV40 = "/voltrace/board_v40.asc";

std::string camDataText(const char* name)
{
    std::ifstream in(Test_DataPath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// How many of the boxes shown (the headless log's "[WARNING] ..." lines) say `what`.
int camOccurrences(const std::string& log, const std::string& what)
{
    std::istringstream lines(log);
    int n = 0;
    for (std::string line; std::getline(lines, line);)
        n += line.rfind("[WARNING] ", 0) == 0 && line.find(what) != std::string::npos;
    return n;
}

// The line of the text at which `what` begins (1 for the first line).
int camLineOf(const std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    return at == std::string::npos ? -1 : 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

struct DocLayerRow {
    int32_t number;
    const char* name;
    int32_t type;
    VtrLayerCounts counts;
};

class VtrCamTest : public VtrTest {
protected:
    // The fixture with the CAM section imported as a file of that kind; its text in *text.
    int importWithCam(const char* fixture, const std::string& cam, std::string* log, int kind = 2,
                      std::string* text = nullptr)
    {
        const std::string board = Vtr_WithCamSection(fixture, cam);
        if (text)
            *text = board;
        const std::string path = writeTemp(board);
        path_ = path;
        testing::internal::CaptureStderr();
        const int result = Vtr_ImportFile(f_.w, 0, kind, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return result;
    }
    void expectLayers(const std::vector<DocLayerRow>& rows, const std::string& log)
    {
        EXPECT_EQ(Layer_Count(Layer_CurrentList(f_.w)), static_cast<int>(rows.size())) << log;
        for (const DocLayerRow& row : rows) {
            Layer* l = layer(row.number);
            ASSERT_NE(l, nullptr) << row.number << "\n" << log;
            EXPECT_STREQ(Layer_GetName(l), row.name) << row.number;
            EXPECT_EQ(Layer_GetType(l), row.type) << row.name;
            EXPECT_EQ(Vtr_CountLayer(f_.w, l), row.counts) << row.name;
        }
    }
    std::string path_; // of the last file imported
};

// The silk screen, paste and assembly documents take new layers; the routing and plane documents
// their copper layers, renamed; the file's own silk, mask, paste, assembly, catch-all and board
// layers go and the numbers run without gaps. Routing Top draws the board outline (one line) and
// the lines of the silk layer (three lines and the arc of the LINES section) besides its own
// copper, and the catch-all layer's text; Silkscreen Top the whole top silk screen (the component
// outline and texts with it) once, with the catch-all text; Paste Bottom the two surface pads of
// the mirrored R2; the assembly drawing the six top pins, the board outline, one component
// outline of the top and the three reference designators.
TEST_F(VtrCamTest, V30DocumentsBecomeTheTabledLayers)
{
    std::string log;
    ASSERT_EQ(importWithCam(kCamBoardV30, camDataText("/voltrace/cam_section_v30.txt"), &log), 1) << log;
    expectLayers({{0, "Routing_Top", 0, {7, 5, 1, 0, 1, 1}},
                  {1, "GND", 1, {0, 0, 0, 0, 0, 0}},
                  {2, "Plane_Inner", 2, {1, 0, 0, 0, 1, 0}},
                  {3, "Bottom_Side", 3, {3, 2, 0, 0, 0, 2}},
                  {4, "Silkscreen_Top", 7, {0, 4, 1, 0, 7, 0}},
                  {5, "Paste_Bottom", 20, {2, 0, 0, 0, 0, 0}},
                  {6, "Assembly_Drawin", 4, {6, 2, 0, 0, 3, 0}}},
                 log);
    EXPECT_EQ(camOccurrences(log, "a Drill_Drawing CAM document makes no layer"), 1) << "once for two\n" << log;
    EXPECT_EQ(log.find("pad oversize"), std::string::npos) << "an oversize of 0 is none\n" << log;
    EXPECT_EQ(log.find("passed over"), std::string::npos) << log;
    EXPECT_EQ(Layer_FindByName(Layer_CurrentList(f_.w), "Silkscreen_To_2"), nullptr);
}

// The plane and routing documents rename their copper layers (a name of four words cut to 15
// characters); the solder masks take every pad and via of their outer layer, the bottom silk
// screen its own layer and the catch-all text; NC drill and verify documents make no layer and an
// oversize of pads is reported once.
TEST_F(VtrCamTest, V40DocumentsBecomeTheTabledLayers)
{
    std::string log;
    ASSERT_EQ(importWithCam(kCamBoardV40, camDataText("/voltrace/cam_section_v40.txt"), &log), 1) << log;
    expectLayers({{0, "Top", 0, {7, 2, 0, 0, 0, 0}},
                  {1, "Plane_GND", 2, {3, 0, 0, 0, 1, 0}},
                  {2, "Signal_Three_In", 1, {4, 0, 0, 0, 1, 1}},
                  {3, "Signal_4", 1, {4, 0, 0, 0, 0, 0}},
                  {4, "Power_Plane", 2, {4, 0, 0, 0, 0, 0}},
                  {5, "Bottom", 3, {4, 0, 0, 0, 0, 0}},
                  {6, "Solder_Mask_Top", 11, {7, 0, 0, 0, 0, 0}},
                  {7, "Solder_Mask_Bot", 12, {4, 0, 0, 0, 0, 0}},
                  {8, "Silk_Bottom", 8, {0, 1, 0, 0, 2, 0}}},
                 log);
    EXPECT_EQ(camOccurrences(log, "an NC_Drill CAM document makes no layer"), 1) << log;
    EXPECT_EQ(camOccurrences(log, "a Verify_Photo CAM document makes no layer"), 1) << log;
    EXPECT_EQ(camOccurrences(log, "pad oversize was not applied"), 1) << "two documents, one warning\n" << log;
}

// Kinds 1 and 3 read the documents into new layers after the file's own, which all stay with
// their numbers; a document named as a layer of the file takes a number.
TEST_F(VtrCamTest, FileOfAnotherKindKeepsItsLayers)
{
    for (int kind : {1, 3}) {
        SCOPED_TRACE(kind);
        std::string log;
        ASSERT_EQ(importWithCam(kCamBoardV30, camDataText("/voltrace/cam_section_v30.txt"), &log, kind), 1) << log;
        for (const auto& [number, name] : std::vector<std::pair<int32_t, const char*>> {
                 {0, "Top_Side"}, {2, "Inner_Signal"}, {25, "Silkscreen_Top"}, {21, "Paste_Mask_Bott"},
                 {31, "BrevikZeroLyr"}, {32, "BrevikBorderLyr"}}) {
            ASSERT_NE(layer(number), nullptr) << number;
            EXPECT_STREQ(Layer_GetName(layer(number)), name);
        }
        const LayerList* list = Layer_CurrentList(f_.w);
        for (const char* doc : {"Routing_Top", "Silkscreen_To_2", "Paste_Bottom", "Plane_Inner", "Assembly_Drawin"}) {
            const Layer* l = Layer_FindByName(list, doc);
            ASSERT_NE(l, nullptr) << doc << "\n" << log;
            EXPECT_GT(l->number, 33) << doc;
        }
        EXPECT_EQ(Layer_GetType(Layer_FindByName(list, "Routing_Top")), 4) << "no copper layer is taken";
        EXPECT_EQ(Layer_GetType(Layer_FindByName(list, "Paste_Bottom")), 20);
    }
}

struct CamVersionRow {
    const char* value;
    bool read;
};

class VtrCamVersion : public VtrCamTest, public testing::WithParamInterface<CamVersionRow> {};

// From 3.51 on (with or without a letter before the number) the documents are read; an older or
// unreadable version is reported with its line, and the file keeps all its layers.
TEST_P(VtrCamVersion, OlderSectionsArePassedOverWithTheirLine)
{
    const CamVersionRow& row = GetParam();
    std::string cam = camDataText("/voltrace/cam_section_v30.txt");
    const std::string from = "CAM_VERSION V3.51";
    cam.replace(cam.find(from), from.size(), std::string("CAM_VERSION ") + row.value);
    std::string log, text;
    ASSERT_EQ(importWithCam(kCamBoardV30, cam, &log, 2, &text), 1) << log;
    const std::string message = "line " + std::to_string(camLineOf(text, "CAM_VERSION")) + ": the CAM section's version";
    EXPECT_EQ(log.find(message) != std::string::npos, !row.read) << message << "\n" << log;
    EXPECT_EQ(layer(25) != nullptr && std::string(Layer_GetName(layer(25))) == "Silkscreen_Top", !row.read) << log;
    EXPECT_EQ(Layer_FindByName(Layer_CurrentList(f_.w), "Paste_Bottom") != nullptr, row.read) << log;
}

INSTANTIATE_TEST_SUITE_P(Rows, VtrCamVersion,
                         testing::Values(CamVersionRow {"V3.50", false}, CamVersionRow {"V3.51", true},
                                         CamVersionRow {"V3.52", true}, CamVersionRow {"3.51", true},
                                         CamVersionRow {"3.5", false}, CamVersionRow {"Vx", false}, CamVersionRow {"", false}));

struct BadDocRow {
    const char* name;
    const char* line;    // put into the second document
    const char* message; // after "line <n>: "; none for a line that is no fault
    bool layer;          // the document still makes its layer
};

class VtrCamBadDoc : public VtrCamTest, public testing::WithParamInterface<BadDocRow> {};

// Two documents; the second has the bad line. The first keeps its layer and the copper layers
// stay; the second makes its layer only when the row says so.
TEST_P(VtrCamBadDoc, IsReportedByFileAndLineAndTheRestStays)
{
    const BadDocRow& row = GetParam();
    const std::string cam = std::string("CAM_SECTION PARENT\n{\nCAM_VERSION V3.51\nCAM_DOCUMENTS PARENT\n{\n") +
                            "CAM_DOC_NAME Good\n{\nDOC_PLOT_TYPE Silkscreen\nDOC_LAYER_NUMBERS 26\n"
                            "DOC_FABRICATION_LAYER_NUMBER 26\nDOC_TEXT Y\n}\n" +
                            "CAM_DOC_NAME Bad One\n{\nDOC_PLOT_TYPE Assembly\nDOC_LAYER_NUMBERS 1\n" + row.line +
                            "\nDOC_PADS Y\n}\n}\n}\n";
    std::string log, text;
    ASSERT_EQ(importWithCam(kCamBoardV30, cam, &log, 2, &text), 1) << log;
    const std::string where = "line " + std::to_string(camLineOf(text, "\n" + std::string(row.line) + "\n") + 1) + ": ";
    if (row.message)
        EXPECT_NE(log.find(where + row.message), std::string::npos) << where << row.message << "\n" << log;
    else
        EXPECT_EQ(log.find("CAM document"), std::string::npos) << log;
    EXPECT_EQ(row.message == nullptr || log.find(path_) != std::string::npos, true) << "the file is named\n" << log;
    const LayerList* list = Layer_CurrentList(f_.w);
    EXPECT_NE(Layer_FindByName(list, "Good"), nullptr) << log;
    EXPECT_EQ(Layer_FindByName(list, "Bad_One") != nullptr, row.layer) << log;
    for (int32_t n = 0; n < 4; ++n)
        EXPECT_EQ(Layer_GetType(layer(n)), n == 0 ? 0 : n == 3 ? 3 : n == 2 ? 2 : 1) << n;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VtrCamBadDoc,
    testing::Values(
        BadDocRow {"LayerNumberNotANumber", "DOC_LAYER_NUMBERS 1 X",
                   "the CAM document \"Bad_One\" has a DOC_LAYER_NUMBERS line that cannot be read", false},
        BadDocRow {"LayerNumberBeyondTheFile", "DOC_LAYER_NUMBERS 1 32",
                   "the CAM document \"Bad_One\" has a DOC_LAYER_NUMBERS line that cannot be read", false},
        BadDocRow {"NegativeLayerNumber", "DOC_LAYER_NUMBERS -1",
                   "the CAM document \"Bad_One\" has a DOC_LAYER_NUMBERS line that cannot be read", false},
        BadDocRow {"FabricationLayerNotANumber", "DOC_FABRICATION_LAYER_NUMBER top",
                   "the CAM document \"Bad_One\" has a DOC_FABRICATION_LAYER_NUMBER line", false},
        BadDocRow {"PlotTypeWithoutValue", "DOC_PLOT_TYPE", "the CAM document \"Bad_One\" has a DOC_PLOT_TYPE line",
                   false},
        BadDocRow {"NoPlaneThermalsNotANumber", "DOC_NO_PLANE_THERMALS Y",
                   "the CAM document \"Bad_One\" has a DOC_NO_PLANE_THERMALS line", false},
        // The highest layer number of a V3.0 file is 31; 31 numbers are one too many.
        BadDocRow {"ThirtyOneLayers",
                   "DOC_LAYER_NUMBERS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
                   "30 31",
                   "the CAM document \"Bad_One\" lists more than 30 layers; it draws the first 30", true},
        BadDocRow {"ThirtyLayers",
                   "DOC_LAYER_NUMBERS 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 "
                   "30",
                   nullptr, true},
        BadDocRow {"UnknownKeyWithAnyValues", "DOC_PLOTTER_PEN 1 2 x", nullptr, true}));

// A name line without a name, and a section that the file ends inside: both by their lines.
TEST_F(VtrCamTest, UnnamedAndUnclosedDocumentsAreReportedAndMakeNoLayer)
{
    const std::string head = "CAM_SECTION PARENT\n{\nCAM_VERSION V3.51\nCAM_DOCUMENTS PARENT\n{\n";
    const std::string good = "CAM_DOC_NAME Good\n{\nDOC_PLOT_TYPE Silkscreen\nDOC_LAYER_NUMBERS 26\nDOC_TEXT Y\n}\n";
    std::string log, text;
    ASSERT_EQ(importWithCam(kCamBoardV30, head + good + "CAM_DOC_NAME\n{\nDOC_PLOT_TYPE Silkscreen\nDOC_TEXT Y\n}\n}\n}\n",
                            &log, 2, &text),
              1);
    EXPECT_NE(log.find("line " + std::to_string(camLineOf(text, "CAM_DOC_NAME\n")) + ": the CAM document has no name"),
              std::string::npos)
        << log;
    EXPECT_EQ(Layer_Count(Layer_CurrentList(f_.w)), 5) << "four copper layers and Good\n" << log;

    // The file ends inside the second document: it is left out, the first is kept.
    std::string board = Vtr_WithCamSection(kCamBoardV30, head + good + "CAM_DOC_NAME Open End\n{\nDOC_PLOT_TYPE Silkscreen\n");
    board = board.substr(0, board.rfind("*END*"));
    const std::string path = writeTemp(board + "*END*\n");
    testing::internal::CaptureStderr();
    ASSERT_EQ(Vtr_ImportFile(f_.w, 0, 2, path.c_str()), 1);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("inside the CAM document \"Open_End\" that begins at line " +
                       std::to_string(camLineOf(board, "CAM_DOC_NAME Open End"))),
              std::string::npos)
        << log;
    EXPECT_NE(Layer_FindByName(Layer_CurrentList(f_.w), "Good"), nullptr) << log;
    EXPECT_EQ(Layer_FindByName(Layer_CurrentList(f_.w), "Open_End"), nullptr) << log;
}

struct CamKeyRow {
    const char* word;
    int code;
};

TEST(VtrDocKey, CodesOfTheKeysComparedExactly)
{
    const CamKeyRow rows[] = {
        {"DOC_REFDES", 0}, {"DOC_PARTTYPES", 1}, {"DOC_ATTRIBUTES", 2}, {"DOC_TESTPOINTS", 3}, {"DOC_PADS", 4},
        {"DOC_VIAS", 5}, {"DOC_ROUTES", 6}, {"DOC_COPPER", 7}, {"DOC_LINES", 8}, {"DOC_TEXT", 9},
        {"DOC_KEEPOUTS", 10}, {"DOC_OUTLINE_LAYERS", 11}, {"DOC_PLOT_TYPE", 13}, {"DOC_DEVICE_TYPE", 14},
        {"DOC_OUTPUT_FILE", 15}, {"DOC_LAYER_NAMES", 16}, {"DOC_LAYER_NUMBERS", 17}, {"DOC_LAYER_TYPES", 18},
        {"DOC_FABRICATION_LAYER_NUMBER", 19}, {"DOC_SCALE", 20}, {"DOC_ORIENTATION", 21}, {"DOC_MIRROR", 22},
        {"DOC_JUSTIFICATION", 23}, {"DOC_OFFSET", 24}, {"DOC_CLIP", 25}, {"DOC_FIT_OUTPUT", 26},
        {"DOC_NO_PLANE_THERMALS", 27}, {"DOC_BOARD", 28}, {"DOC_CONNECTIONS", 29}, {"DOC_OUTLINES", 30},
        {"DOC_PAD_OVERSIZE", 31}, {"DOC_PLOT_JOBNAME", 32}, {"DOC_PLOT_OLE", 33}, {"DOC_MIRROR_REFS", 34},
        {"DOC_SUPRESS_PREFIXES", 35}, {"DOC_PLOT_QUALITY", 36}, {"DOC_DRILL_CHART", 37}, {"DOC_CHART_OFFSET", 38},
        {"DOC_ASSEMBLY_OPTION", 39}, {"doc_refdes", 12}, {"DOC_REFDESX", 12}, {"DOC_SUPPRESS_PREFIXES", 12},
        {"", 12}, {nullptr, 12}};
    for (const CamKeyRow& row : rows)
        EXPECT_EQ(Vtr_DocKeyCode(row.word), row.code) << (row.word ? row.word : "(null)");
    for (const auto& [word, notNone] : std::vector<std::pair<const char*, int>> {
             {"None", 0}, {"none", 1}, {"NONE", 1}, {"N", 1}, {"Y", 1}, {"", 1}, {"None ", 1}})
        EXPECT_EQ(Vtr_IsNotNone(word), notNone) << "'" << word << "'";
}

TEST(VtrDocKey, NewLayerTypesFollowTheAssociatedLayers)
{
    VtrImport imp;
    imp.general.topAssoc[0] = 26; // silk, paste, mask, assembly
    imp.general.topAssoc[1] = 23;
    imp.general.topAssoc[2] = 21;
    imp.general.bottomAssoc[0] = 29;
    imp.general.bottomAssoc[1] = 22;
    imp.general.bottomAssoc[2] = 28;
    const std::pair<int32_t, int32_t> rows[] = {{26, 7}, {21, 11}, {23, 19}, {29, 8}, {28, 12},
                                                {22, 20}, {20, 4},  {1, 4},   {0, 4}};
    for (const auto& [fab, type] : rows)
        EXPECT_EQ(Vtr_DocLayerType(&imp, fab), type) << fab;
    VtrImport none; // no associated layer: 0 stays no layer, not the top silk screen
    EXPECT_EQ(Vtr_DocLayerType(&none, 0), 4);
}

} // namespace
