// The Zarnoc ASCII import's planes and layer spans: a plane layer that names its net is that
// net's copper over the design, less what other owners draw on it; blind and buried styles span
// the layers of their range.
#include "translators/zarnoc/zasc_import_fixture.h"
#include "model/lset.h"
#include "walk/ext_design.h"

namespace {

using zasc_test::ZascImport;
using zasc_test::ZascTest_ReadText;
using zasc_test::kZascMil;

// The plane polygons of the net on the layer.
std::vector<const Item*> planesOf(Net* net, const Layer* layer)
{
    // The kind is masked before it is compared because the field holds more than the item type.
    // The pointers refer to items still in the net's own list, so they must not be used after the
    // next import.
    std::vector<const Item*> planes;
    for (const Item* i = Item_First(Net_GetObjects(net)); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 && i->layer == layer)
            planes.push_back(i);
    return planes;
}

// Measures the vertices alone. An outline without vertices leaves the limits crossed, xmin at
// INT32_MAX and xmax at INT32_MIN, which can't be mistaken for the box of a real outline.
Box boxOf(const SList* outline)
{
    Box b {};
    b.xmin = b.ymin = INT32_MAX;
    b.xmax = b.ymax = INT32_MIN;
    for (const Vertex* v = Vtx_First(outline); v; v = Vtx_Next(v)) {
        b.xmin = std::min(b.xmin, v->x);
        b.ymin = std::min(b.ymin, v->y);
        b.xmax = std::max(b.xmax, v->x);
        b.ymax = std::max(b.ymax, v->y);
    }
    return b;
}

// This must match the demo board's text character for character, because the tests find the plane
// object by searching for this string.
const std::string kPlaneObj = "(planeObj (width 10.0) (planeOutline (pt 0 0) (pt 5000 0) (pt 5000 4000) (pt 0 4000)) "
                              "(netNameRef \"GND\"))";

TEST_F(ZascImport, PlaneLayerOfANetIsThatNetsCopperOverTheDesign)
{
    struct Row {
        const char* what;
        std::string planeObj;
        size_t gndPlanes;
        // A value of -1 marks the row where the file's own outline makes the plane; the comparison
        // with the design's box is then skipped.
        int voids; // of the design-wide plane
    };
    const Row rows[] = {
        {"the file's own plane object of the layer's net", kPlaneObj, 1, -1},
        {"no plane object: the whole design", "", 1, 0},
        {"another net's plane object is cut out of it",
         "(planeObj (width 10.0) (planeOutline (pt 100 100) (pt 900 100) (pt 900 900) (pt 100 900)) "
         "(netNameRef \"VCC\"))",
         1, 1},
    };
    for (const Row& row : rows) {
        std::string log;
        ASSERT_EQ(import(boardWith(kPlaneObj, row.planeObj), &log), 1) << row.what << log;
        Layer* plane = layer("GNDPlane");
        const std::vector<const Item*> planes = planesOf(net("GND"), plane);
        // Exactly one plane is expected even when the file draws its own, so the import must not
        // lay a design-wide plane over it. The check is an ASSERT because planes[0] is read next.
        ASSERT_EQ(planes.size(), row.gndPlanes) << row.what;
        if (row.voids < 0) {
            // The outline of kPlaneObj reaches x = 5000 mil, which tells the file's own plane from
            // one made over the design.
            EXPECT_EQ(boxOf(planes[0]->poly.outline).xmax, 5000 * kZascMil) << row.what;
            continue;
        }
        Box design {};
        // The expected box is measured on the imported design rather than written as numbers, so
        // it follows the demo board.
        ASSERT_TRUE(Ext_OfDesign(f_.w, &design));
        const Box got = boxOf(planes[0]->poly.outline);
        EXPECT_EQ(got.xmin, design.xmin) << row.what;
        EXPECT_EQ(got.ymin, design.ymin) << row.what;
        EXPECT_EQ(got.xmax, design.xmax) << row.what;
        EXPECT_EQ(got.ymax, design.ymax) << row.what;
        EXPECT_EQ(count(Item_First(planes[0]->poly.voids)), row.voids) << row.what;
        // The void follows the other net's outline itself: its right edge is at 900 mil, not at
        // 905 as it would be with half of the object's 10 mil width added.
        if (row.voids == 1) {
            EXPECT_EQ(boxOf(Item_First(planes[0]->poly.voids)->poly.outline).xmax, 900 * kZascMil) << row.what;
        }
    }
}

TEST_F(ZascImport, PlaneLayerWithoutANetGetsNoPlane)
{
    std::string text = ZascTest_ReadText(Test_DataPath("/zarnoc/demo_board.pcb"));
    // Both sources of the net have to go: the layer's own reference and the plane object that
    // names GND. The first cut takes in the start of the next layerDef to single out the layer's
    // reference from others to GND, and its replacement puts back that start and the parenthesis
    // closing the plane layer.
    for (const std::string& cut : {std::string(" (netNameRef \"GND\"))\n  (layerDef \"Board\""), kPlaneObj}) {
        const size_t at = text.find(cut);
        // If the demo board's wording changes, the test stops here instead of importing a board
        // that still has its net.
        ASSERT_NE(at, std::string::npos) << cut;
        text.replace(at, cut.size(), cut == kPlaneObj ? "" : ")\n  (layerDef \"Board\"");
    }
    std::string log;
    ASSERT_EQ(import(write(text), &log), 1) << log;
    EXPECT_TRUE(planesOf(net("GND"), layer("GNDPlane")).empty());
}

// Five copper layers: a buried via between the first two inner ones, a blind one from the top to
// the first inner layer, a through one; the third inner layer is in no via's span.
const char* const kStackBoard = R"(ZARNOC_ASCII
(asciiHeader (fileUnits Mil))
(library "L"
  (viaStyleDef "BURIED" (holeDiam 10) (startRange 12) (endRange 13)
    (viaShape (layerType Signal) (viaShapeType Ellipse) (shapeWidth 30) (shapeHeight 30)))
  (viaStyleDef "BLIND" (holeDiam 10) (startRange 12) (endRange 1)
    (viaShape (layerType Signal) (viaShapeType Ellipse) (shapeWidth 32) (shapeHeight 32)))
  (viaStyleDef "THROUGH" (holeDiam 12) (startRange 1) (endRange 2)
    (viaShape (layerType Signal) (viaShapeType Ellipse) (shapeWidth 34) (shapeHeight 34)))
)
(netlist "N" (net "A"))
(pcbDesign "P"
  (layerDef "Top" (layerNum 1) (layerType Signal))
  (layerDef "Bottom" (layerNum 2) (layerType Signal))
  (layerDef "Board" (layerNum 3) (layerType NonSignal))
  (layerDef "Inner 1" (layerNum 12) (layerType Signal))
  (layerDef "Notes" (layerNum 9) (layerType NonSignal))
  (layerDef "Inner 2" (layerNum 13) (layerType Signal))
  (layerDef "Inner 3" (layerNum 14) (layerType Signal))
  (multiLayer
    (via (viaStyleRef "BURIED") (pt 100 100) (netNameRef "A"))
    (via (viaStyleRef "BLIND") (pt 200 100) (netNameRef "A"))
    (via (viaStyleRef "THROUGH") (pt 300 100) (netNameRef "A")))
  (layerContents (layerNumRef 3) (line (pt 0 0) (pt 1000 0) (pt 1000 1000) (width 5)))
)
)";

// The pads are compared after sorting, so a row lists them alphabetically; the members are
// compared in the layer set's own order. Names are those of the model, where the file's "Inner 1"
// has become "Inner1".
struct SpanRow {
    int32_t x; // the via's, in mil
    int32_t size;
    std::vector<std::string> pads;
    std::vector<std::string> members; // of its layer set; none for a through via
};

// The via at x: the layers of its pads of the size, and the members of its layer set.
void expectSpans(ZascImport* t, Workspace* w, const std::vector<SpanRow>& rows, const char* when)
{
    // Slot k belongs to rows[k], so there can be at most three rows.
    const Padstack* stacks[3] = {};
    // Vias are matched by their distance from the first one in the net's list, so a shift of the
    // design does not matter, but that first via must be the one at 100. The row at 300 matches
    // the via 200 mil further on.
    for (const Via* v = Via_First(Net_GetVias(Net_FindByName(w, "A"))); v; v = v->next)
        for (size_t k = 0; k < rows.size(); ++k)
            if (v->x - Via_First(Net_GetVias(Net_FindByName(w, "A")))->x == (rows[k].x - 100) * kZascMil)
                stacks[k] = v->padstack;
    for (size_t k = 0; k < rows.size(); ++k) {
        const Padstack* p = stacks[k];
        // An ASSERT in this helper leaves only the helper; the calling test goes on.
        ASSERT_NE(p, nullptr) << when << " via " << rows[k].x;
        std::vector<std::string> pads;
        for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next) {
            // A negative aperture index is not looked up. Pads without an aperture or a layer are
            // passed over, so the list names just the layers where the via has a shape.
            const Aperture* ap = pad->aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(w), pad->aperture) : nullptr;
            if (ap && pad->layer) {
                pads.emplace_back(pad->layer->name);
                EXPECT_EQ(ap->GetSizeX(), rows[k].size * kZascMil) << when << " " << pad->layer->name;
            }
        }
        std::sort(pads.begin(), pads.end());
        EXPECT_EQ(pads, rows[k].pads) << when << " via " << rows[k].x;
        std::vector<std::string> members;
        const LayerSet* set = LSet_Find(LSet_DesignList(w), p->layerSpan);
        if (rows[k].members.empty()) {
            // A through via refers to no layer set: its span is -1, and the checks of a set below
            // do not apply.
            EXPECT_EQ(p->layerSpan, -1) << when << " via " << rows[k].x;
            continue;
        }
        ASSERT_NE(set, nullptr) << when << " via " << rows[k].x;
        EXPECT_EQ(set->type, kLSetBlindBuried);
        for (const LayerSetMember* m = LSet_FirstMember(set); m; m = LSet_NextMember(m))
            members.emplace_back(m->layer->name);
        EXPECT_EQ(members, rows[k].members) << when << " via " << rows[k].x;
    }
    (void)t;
}

TEST_F(ZascImport, BlindAndBuriedStylesSpanTheirRangeAndExportIt)
{
    // A range follows the order of the stack, not the layer numbers. THROUGH runs from 1 to 2,
    // neighbouring numbers, yet covers all five copper layers because 2 is Bottom. BLIND runs from
    // 12 to 1 and covers just Inner1 and Top. The three pad sizes differ, so a via given another's
    // style is noticed.
    const std::vector<SpanRow> rows = {
        {100, 30, {"Inner1", "Inner2"}, {"Inner1", "Inner2"}},
        {200, 32, {"Inner1", "Top"}, {"Top", "Inner1"}},
        {300, 34, {"Bottom", "Inner1", "Inner2", "Inner3", "Top"}, {}},
    };
    std::string log;
    ASSERT_EQ(import(write(kStackBoard), &log), 1) << log;
    expectSpans(this, f_.w, rows, "read");
    const std::string path = testing::TempDir() + "zasc_spans_out.pcb";
    written_.push_back(path);
    // The captured text is fetched in the message if the export fails and by the next line if it
    // succeeds; GoogleTest needs one capture ended before another begins.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), 1), 1) << testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStderr();
    const std::string text = ZascTest_ReadText(path);
    EXPECT_NE(text.find("(STARTRANGE 12)\n    (ENDRANGE 13)"), std::string::npos) << text;
    // BLIND was read as 12 to 1 and is written from the top down, as 1 to 12.
    EXPECT_NE(text.find("(STARTRANGE 1)\n    (ENDRANGE 12)"), std::string::npos) << text;
    EXPECT_NE(text.find("(LAYERDEF \"Inner1\"\n    (LAYERNUM 12)"), std::string::npos) << text;
    EXPECT_NE(text.find("(LAYERDEF \"Inner3\"\n    (LAYERNUM 14)"), std::string::npos)
        << "inner copper of no layer set next, before the other layers: " << text;
    // The same rows must hold for our own file, which shows that the written ranges and layer
    // numbers mean the same when read again.
    ASSERT_EQ(import(path, &log), 1) << log;
    expectSpans(this, f_.w, rows, "read back");
}

} // namespace
