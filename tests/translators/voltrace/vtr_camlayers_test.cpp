// What the CAM documents copy onto their layers: the reader's records (names, masks, outline
// layers, switches), the catch-all layer once per entry, a paste document's surface pads only,
// test points by side, the assembly filter by option and prefix, and a plane document's thermals.
#include <fstream>
#include <iterator>

#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/via.h"
#include "translators/voltrace/vtr_cam_support.h"

namespace {

constexpr const char* kCamLayersV30 = "/voltrace/board_v30.asc";
constexpr const char* kCamLayersV40 = "/voltrace/board_v40.asc";

// A CAM section of the documents given (each a name line and its key lines).
std::string camOf(const std::vector<std::string>& docs, const char* version = "V3.51")
{
    std::string cam = std::string("CAM_SECTION PARENT\n{\nCAM_VERSION ") + version + "\nCAM_DOCUMENTS PARENT\n{\n";
    for (const std::string& d : docs) {
        const size_t eol = d.find('\n');
        cam += d.substr(0, eol) + "\n{\n" + (eol == std::string::npos ? "" : d.substr(eol + 1)) + "\n}\n";
    }
    return cam + "}\n}\n";
}

std::string inserted(std::string text, const std::string& before, const std::string& what)
{
    const size_t at = text.find(before);
    return at == std::string::npos ? text : text.insert(at, what);
}

class VtrCamLayers : public VtrTest {
protected:
    int importText(const std::string& text, std::string* log, int kind = 2)
    {
        const std::string path = writeTemp(text);
        testing::internal::CaptureStderr();
        const int result = Vtr_ImportFile(f_.w, 0, kind, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return result;
    }
    // The documents of the section read by the reader alone, into a four-layer V3.0 design.
    const std::vector<VtrCamDoc>& readDocs(const std::string& cam)
    {
        setUpLayers(kVtrV30, 4);
        imp_.fileKind = 1;
        VtrReader* r = reader("*PCB*\n*MISC*\n" + cam + "*END*\n");
        EXPECT_EQ(Vtr_ReadCamDocs(r), 0);
        return imp_.cam.docs;
    }
    Layer* named(const char* name) { return Layer_FindByName(Layer_CurrentList(f_.w), name); }
    int flashesOn(const char* name) { return Vtr_CountLayer(f_.w, named(name)).flashes; }
};

TEST_F(VtrCamLayers, ReaderKeepsNamesMasksSwitchesAndOutlineLayers)
{
    const std::vector<VtrCamDoc>& docs = readDocs(camOf({
        "CAM_DOC_NAME Top Silk Screen\nDOC_PADS Y None Y\nDOC_PADS None Y None\nDOC_LAYER_NUMBERS 1 2 4\n"
        "DOC_OUTLINE_LAYERS N Y Y\nDOC_OUTLINES Y None\nDOC_BOARD None\nDOC_SUPRESS_PREFIXES \"\"\n"
        "DOC_ASSEMBLY_OPTION OPT_A\nDOC_NO_PLANE_THERMALS 1",
        // The same mask key as the last line of the document before is this document's own.
        "CAM_DOC_NAME Second\nDOC_OUTLINE_LAYERS Y\nDOC_LAYER_NUMBERS 3\nDOC_PADS Y\nDOC_BOARD Y\n"
        "DOC_OUTLINES None Y\nDOC_SUPRESS_PREFIXES C,R",
        "CAM_DOC_NAME No Keys",
    }));
    ASSERT_EQ(docs.size(), 3u);
    const VtrCamDoc& a = docs[0];
    EXPECT_EQ(a.name, "Top_Silk_Screen") << "three words joined by underscores";
    EXPECT_EQ(a.masks[0], 1u << kVtrDocPads);
    EXPECT_EQ(a.masks[1], 0u) << "a repeated mask line of the document is not read";
    EXPECT_EQ(a.masks[2], 1u << kVtrDocPads);
    EXPECT_EQ(std::vector<int32_t>(a.numbers, a.numbers + 4), (std::vector<int32_t> {1, 2, 4, 0}));
    EXPECT_EQ(a.outlineLayers[0], nullptr);
    EXPECT_EQ(a.outlineLayers[1], layer(1));
    EXPECT_EQ(a.outlineLayers[2], layer(3));
    EXPECT_TRUE(a.topOutline);
    EXPECT_FALSE(a.bottomOutline);
    EXPECT_FALSE(a.board);
    EXPECT_EQ(a.prefixes, "") << "a pair of double quotes is no prefix";
    EXPECT_EQ(a.assemblyOption, "OPT_A");
    EXPECT_EQ(a.noPlaneThermals, 1);
    ASSERT_NE(a.layer, nullptr);
    EXPECT_STREQ(a.layer->name, "Top_Silk_Screen");
    const VtrCamDoc& b = docs[1];
    EXPECT_EQ(b.masks[0], 1u << kVtrDocPads);
    EXPECT_EQ(b.outlineLayers[0], nullptr) << "outline layers before the layer numbers name none";
    EXPECT_TRUE(b.board);
    EXPECT_FALSE(b.topOutline);
    EXPECT_TRUE(b.bottomOutline);
    EXPECT_EQ(b.prefixes, "C,R");
    EXPECT_EQ(docs[2].layer, nullptr) << "a document without keys makes no layer";
    EXPECT_EQ(imp_.cam.firstLayer, a.layer->number);
}

TEST_F(VtrCamLayers, KeyLinesBeforeTheFirstNameWriteIntoNoDocument)
{
    const std::vector<VtrCamDoc>& docs = readDocs(
        "CAM_SECTION PARENT\n{\nCAM_VERSION V3.51\nCAM_DOCUMENTS PARENT\n{\n{\nDOC_PADS Y\nDOC_LAYER_NUMBERS 1\n}\n"
        "CAM_DOC_NAME Only\n{\nDOC_LAYER_NUMBERS 2\n}\n{\nDOC_VIAS Y\n}\n}\n}\n");
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0].masks[0], 0u) << "neither the lines before it nor the block after it";
    EXPECT_EQ(docs[0].numbers[0], 2);
}

// Every entry walks the catch-all layer: a document of layers 1 and 2, both with DOC_LINES, takes
// its line twice; of layer 1 alone once.
TEST_F(VtrCamLayers, CatchAllLinesComeOncePerEntry)
{
    for (const auto& [numbers, lines] : std::vector<std::pair<std::string, int>> {{"1 2", 2}, {"1", 1}}) {
        SCOPED_TRACE(numbers);
        std::string board = Vtr_WithCamSection(
            kCamLayersV30, camOf({"CAM_DOC_NAME Both\nDOC_PLOT_TYPE Routing\nDOC_LAYER_NUMBERS " + numbers +
                                  "\nDOC_LINES Y Y"}));
        board = inserted(board, "BOARD        BOARD 0 0 1", "ZERO1 LINES 0 0 1 0\nOPEN 2 5 0\n0 0\n100 0\n");
        std::string log;
        ASSERT_EQ(importText(board, &log), 1) << log;
        ASSERT_NE(named("Both"), nullptr) << log;
        EXPECT_EQ(Vtr_CountLayer(f_.w, named("Both")).lines, lines) << log;
    }
}

// A paste document takes the top's single-aperture (surface) pins and no through-hole pin; a
// solder mask document of the same layer takes them all.
TEST_F(VtrCamLayers, PasteTakesSurfacePadsOnly)
{
    std::string log;
    ASSERT_EQ(importText(Vtr_WithCamSection(kCamLayersV40,
                                            camOf({"CAM_DOC_NAME Paste\nDOC_PLOT_TYPE Paste_Mask\nDOC_LAYER_NUMBERS 1\n"
                                                   "DOC_PADS Y",
                                                   "CAM_DOC_NAME Mask\nDOC_PLOT_TYPE Solder_Mask\nDOC_LAYER_NUMBERS 1\n"
                                                   "DOC_PADS Y"})),
                         &log),
              1)
        << log;
    int surface = 0, pins = 0;
    PadWalk* k = nullptr;
    PadHit hit {};
    for (int r = Walk_PadFirst(f_.w, layer(0), &k, &hit); r == kWalkFound; r = Walk_PadNext(f_.w, k, &hit))
        if (const Pin* p = Walk_PadGetPin(k)) {
            ++pins;
            surface += p->kind == kPinSinglePad;
        }
    ASSERT_GT(surface, 0);
    ASSERT_LT(surface, pins) << "the board has through-hole pins on top";
    EXPECT_EQ(flashesOn("Paste"), surface) << log;
    EXPECT_EQ(flashesOn("Mask"), pins) << log;
}

// DOC_TESTPOINTS without pads or vias: the via that carries a test point of the top side comes
// onto the document of layer 1 only.
TEST_F(VtrCamLayers, TestPointsComeOnTheirSideOnly)
{
    for (const auto& [number, flashes] : std::vector<std::pair<int, int>> {{1, 1}, {4, 0}}) {
        SCOPED_TRACE(number);
        std::string board = Vtr_WithCamSection(
            kCamLayersV30, camOf({"CAM_DOC_NAME Probes\nDOC_PLOT_TYPE Routing\nDOC_LAYER_NUMBERS " +
                                  std::to_string(number) + "\nDOC_TESTPOINTS Y"}));
        board = inserted(board, "*MISC*", "*TESTPOINT*\n\nVIA 1000 800 1 NET1 STANDARDVIA\n\n");
        std::string log;
        ASSERT_EQ(importText(board, &log), 1) << log;
        EXPECT_EQ(flashesOn("Probes"), flashes) << log;
    }
}

struct FilterRow {
    const char* name;
    const char* plotType;
    const char* option;
    const char* prefixes;
    const char* refdes;
    const char* category; // of the ASSEMBLY_OPTIONS attribute
    const char* value;    // null: no attribute
    int result;
    const char* substitute;
};

class VtrCamFilter : public VtrCamLayers, public testing::WithParamInterface<FilterRow> {};

TEST_P(VtrCamFilter, AssemblyOptionsAndPrefixesDecide)
{
    const FilterRow& row = GetParam();
    VtrCamDoc doc;
    doc.plotType = row.plotType;
    doc.assemblyOption = row.option;
    doc.prefixes = row.prefixes;
    PlacedComp comp {};
    comp.refdes = const_cast<char*>(row.refdes);
    comp.attrs = Attr_NewList();
    Attr_Add(comp.attrs, "", "VALUE", "10K");
    if (row.value)
        Attr_Add(comp.attrs, row.category, "ASSEMBLY_OPTIONS", row.value);
    std::string substitute;
    EXPECT_EQ(Vtr_AssemblyFilter(doc, &comp, &substitute), row.result) << row.name;
    EXPECT_EQ(substitute, row.substitute) << row.name;
    Attr_FreeList(comp.attrs);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VtrCamFilter,
    testing::Values(FilterRow {"Unplaced", "Assembly", "OPT_A", "", "R1", "", "OPT_A,U", -1, ""},
                    FilterRow {"Substituted", "Assembly", "OPT_A", "", "R1", "", "OPT_A,S:22K", 1, "22K"},
                    FilterRow {"OtherOption", "Assembly", "OPT_A", "", "R1", "", "OPT_B,U", 1, ""},
                    FilterRow {"OptionAlone", "Assembly", "OPT_A", "", "R1", "", "OPT_A", 1, ""},
                    FilterRow {"NotAnAssemblyDocument", "Silkscreen", "OPT_A", "", "R1", "", "OPT_A,U", 1, ""},
                    FilterRow {"NoOptionNamed", "Assembly", "", "", "R1", "", "OPT_A,U", 1, ""},
                    FilterRow {"AttributeOfACategory", "Assembly", "OPT_A", "", "R1", "PCB", "OPT_A,U", 1, ""},
                    FilterRow {"PrefixSuppressed", "Silkscreen", "", "C,R", "R12", "", nullptr, 0, ""},
                    FilterRow {"LongerPrefixIsAnother", "Silkscreen", "", "C,R", "RN1", "", nullptr, 1, ""},
                    FilterRow {"RefdesWithoutDigits", "Silkscreen", "", "C,JP", "JP", "", nullptr, 0, ""},
                    FilterRow {"PasteLeavesSuppressedOut", "Paste_Mask", "", "R", "R3", "", nullptr, -1, ""},
                    FilterRow {"UnplacedBeforePrefix", "Assembly", "OPT_A", "X", "R1", "", "OPT_A,U", -1, ""}),
    [](const testing::TestParamInfo<FilterRow>& info) { return std::string(info.param.name); });

// An assembly document of the top's pads and outlines leaves out a component whose option says U
// (the pads entry draws no outlines: a document of pads alone leaves unmarked lines out).
TEST_F(VtrCamLayers, UnplacedComponentGivesNoPadsOrOutlines)
{
    std::string log;
    ASSERT_EQ(importText(Vtr_WithCamSection(kCamLayersV30, ""), &log), 1) << log;
    PlacedComp* r1 = Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), "R1");
    ASSERT_NE(r1, nullptr);
    if (!r1->attrs)
        r1->attrs = Attr_NewList();
    imp_.version = kVtrV30;
    imp_.general.maxLayer = 4;
    imp_.fileKind = 1;
    const auto build = [&](const char* option) {
        VtrCamDoc doc;
        doc.plotType = "Assembly";
        doc.assemblyOption = option;
        doc.numbers[0] = 1; // its pads
        doc.masks[0] = 1u << kVtrDocPads;
        doc.outlineLayers[0] = layer(0);
        doc.numbers[1] = 2; // the outlines of the top silk screen, drawn against the top layer
        doc.outlineLayers[1] = layer(1);
        doc.topOutline = true;
        doc.layer = Layer_AppendNew(Layer_CurrentList(f_.w));
        imp_.cam.docs = {doc};
        Vtr_BuildDocLayers(&imp_, 0, 0);
        return Vtr_CountLayer(f_.w, doc.layer);
    };
    Attr_Add(r1->attrs, "", "ASSEMBLY_OPTIONS", "OPT_A,U");
    const VtrLayerCounts all = build("OPT_B");
    const VtrLayerCounts without = build("OPT_A");
    EXPECT_EQ(without.flashes, all.flashes - 2) << "R1's two pins";
    EXPECT_GT(all.lines, without.lines) << "R1's outline";
    imp_.cam.docs.clear();
}

// A plane document of the thermal-marked via of NET1 on its CAM plane: without plane thermals the
// via loses its pad on the plane and the document no flash of it; with them the via keeps its
// thermal, and the document's flash there becomes that pad.
TEST_F(VtrCamLayers, PlaneDocumentTurnsItsFlashesIntoPads)
{
    for (int noThermals : {1, 0}) {
        SCOPED_TRACE(noThermals);
        std::string log;
        ASSERT_EQ(importText(Vtr_WithCamSection(kCamLayersV30,
                                                camOf({"CAM_DOC_NAME Plane Doc\nDOC_PLOT_TYPE Plane\n"
                                                       "DOC_LAYER_NUMBERS 3\nDOC_VIAS Y\nDOC_NO_PLANE_THERMALS " +
                                                       std::to_string(noThermals)})),
                             &log),
                  1)
            << log;
        Net* net = Net_FindByName(f_.w, "NET1");
        ASSERT_NE(net, nullptr);
        const Via* via = static_cast<const Via*>(Net_GetVias(net)->head);
        ASSERT_NE(via, nullptr);
        Layer* plane = nullptr;
        for (Layer* l = Layer_CurrentList(f_.w)->head; l && !plane; l = l->next)
            plane = std::string(l->name) == "Inner_Signal" ? l : nullptr;
        ASSERT_NE(plane, nullptr) << log;
        const int32_t pad = Pstk_PadAperture(via->padstack, plane);
        if (noThermals)
            EXPECT_LT(pad, 0) << "no pad on the plane";
        else
            EXPECT_EQ(Dcode_GetType(Dcode_TableOf(f_.w), pad), 5) << "the thermal";
        EXPECT_EQ(flashesOn("Plane_Doc"), 0) << log;
    }
}

// The flashes a plane document has at a via of its plane layer: in list order, each larger than
// the ones before it is taken (an 80 mil flash, then a 50 mil one that is not larger and stays);
// the thermal via's new thermal is made from the 80 mil flash.
TEST_F(VtrCamLayers, PlaneViaTakesTheLargestFlashAtItsPlace)
{
    std::string log;
    ASSERT_EQ(importText(Vtr_WithCamSection(kCamLayersV30, ""), &log), 1) << log;
    imp_.version = kVtrV30;
    imp_.general.maxLayer = 4;
    imp_.fileKind = 1;
    Workspace* w = f_.w;
    VtrCamDoc doc;
    doc.plotType = "Plane";
    doc.numbers[0] = 3; // Inner_Signal, the CAM plane of NET1; nothing copied from it
    doc.layer = Layer_AppendNew(Layer_CurrentList(w));
    DcodeTable* t = Dcode_TableOf(w);
    const int32_t big = Dcode_Define(t, 1, 80 * kMilUnits, 80 * kMilUnits, 0.0, nullptr, nullptr);
    const int32_t small = Dcode_Define(t, 1, 50 * kMilUnits, 50 * kMilUnits, 0.0, nullptr, nullptr);
    const int32_t x = 1000 * kMilUnits, y = 800 * kMilUnits;
    Node_Create(w, Node_DesignList(w), x + 10, y - 10, doc.layer, big, nullptr, 1);
    Node_Create(w, Node_DesignList(w), x, y, doc.layer, small, nullptr, 1);
    Node_Create(w, Node_DesignList(w), x + 11, y, doc.layer, big, nullptr, 1); // just out of reach
    imp_.cam.docs = {doc};
    Vtr_BuildDocLayers(&imp_, 0, 0);
    const Via* via = static_cast<const Via*>(Net_GetVias(Net_FindByName(w, "NET1"))->head);
    ASSERT_NE(via, nullptr);
    const int32_t pad = Pstk_PadAperture(via->padstack, layer(2));
    EXPECT_EQ(Dcode_GetType(t, pad), 5);
    EXPECT_EQ(Dcode_GetMaxSize(t, pad), 80 * kMilUnits) << "the thermal of the largest flash";
    EXPECT_EQ(Vtr_CountLayer(w, doc.layer).flashes, 2) << "the 50 mil flash and the one out of reach stay";
    imp_.cam.docs.clear();
}

struct MaskRow {
    const char* keys;
    VtrLayerCounts counts;
};

class VtrCamMasks : public VtrCamLayers, public testing::WithParamInterface<MaskRow> {};

// The top layer of the V3.0 board holds the route of NET1 (a line of the net), the copper piece
// of GND (a marked polygon of the net), six pins and a via: each mask takes its kinds of them.
TEST_P(VtrCamMasks, TopLayerObjectsByMask)
{
    const MaskRow& row = GetParam();
    std::string log;
    ASSERT_EQ(importText(Vtr_WithCamSection(kCamLayersV30, camOf({std::string("CAM_DOC_NAME Masked\n"
                                                                              "DOC_PLOT_TYPE Routing\n"
                                                                              "DOC_LAYER_NUMBERS 1\n") +
                                                                  row.keys})),
                         &log),
              1)
        << log;
    ASSERT_NE(named("Masked"), nullptr) << log;
    EXPECT_EQ(Vtr_CountLayer(f_.w, named("Masked")), row.counts) << row.keys;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, VtrCamMasks,
    testing::Values(MaskRow {"DOC_ROUTES Y\nDOC_COPPER Y", {0, 1, 0, 0, 0, 1}},
                    MaskRow {"DOC_ROUTES Y", {0, 1, 0, 0, 0, 0}},
                    MaskRow {"DOC_COPPER Y", {0, 0, 0, 0, 0, 1}},
                    MaskRow {"DOC_LINES Y", {0, 0, 0, 0, 0, 0}},
                    MaskRow {"DOC_PADS Y", {6, 0, 0, 0, 0, 0}},
                    MaskRow {"DOC_VIAS Y", {1, 0, 0, 0, 0, 0}},
                    MaskRow {"DOC_PADS Y\nDOC_ROUTES Y", {6, 1, 0, 0, 0, 0}},
                    MaskRow {"DOC_PADS Y\nDOC_COPPER Y", {6, 0, 0, 0, 0, 1}},
                    MaskRow {"DOC_ROUTES Y\nDOC_LINES Y\nDOC_COPPER Y", {0, 1, 0, 0, 0, 1}}));

} // namespace
