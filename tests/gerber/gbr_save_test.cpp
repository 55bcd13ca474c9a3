// What a Gerber import makes survives a save and an open of the design file: items, flashes,
// polygons with voids, custom apertures and the step-and-repeat offsets their images refer to.
// Every Gerber file of the test data (and of the conformance suite, when it is installed) is
// imported, saved, opened and saved again: the design opens, keeps its objects, apertures and
// layers, and the second save is the first byte for byte.
#include <filesystem>
#include <string>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "designfile/dsn_file.h"
#include "gerber/gbr_test_env.h"
#include "gerber/gbr_test_files.h"
#include "model/capdef.h"
#include "model/steprpt.h"
#include "support/design_dump.h"
#include "support/gerber_suite_files.h"

namespace {

class GbrSaveTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Dsn_RegisterServices();
    }
    void saveAndOpen()
    {
        DsnOut out;
        ASSERT_EQ(Dsn_Write(w, &out, "board.cam"), 0);
        ASSERT_EQ(Dsn_ReadBuffer(w, out.text.data(), out.text.size(), "board.cam", 1).result, 1);
    }
    // The import layer's objects.
    std::vector<std::string> importedObjects(int layerNumber) { return objectsOn(Layer_Find(w->layers, layerNumber)); }
    // The objects of every layer, by layer number (an import may open layers of its own).
    std::vector<std::string> layersAndObjects()
    {
        std::vector<std::string> lines;
        for (Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next) {
            lines.push_back("layer " + std::to_string(Layer_GetNumber(l)) + " \"" + l->name + "\"");
            for (const std::string& object : objectsOn(l))
                lines.push_back(std::to_string(Layer_GetNumber(l)) + " " + object);
        }
        return lines;
    }
    // The D-code table by definition text, and the custom aperture definitions with their items.
    std::vector<std::string> apertures()
    {
        std::vector<std::string> lines;
        const DcodeTable* t = Dcode_TableOf(w);
        for (int32_t i = 0; t && i <= t->highestDefined; ++i) {
            char text[512] = "";
            if (Dcode_IsDefined(t, i))
                Ap_DefinitionText(Dcode_GetAperture(t, i), text, sizeof text, 3, 0);
            if (text[0])
                lines.push_back("D" + std::to_string(ApBase_DcodeIndexToNumber(i)) + " " + text);
        }
        for (const CapDef* def = Obj_DesignCapDefs(w, 0)->first; def; def = def->next) {
            lines.push_back(std::string("cap ") + def->name);
            for (const Item* it = Item_First(def->items); it; it = it->next)
                lines.push_back(std::string("  ") + itemText(it));
        }
        return lines;
    }
    // Imports the text onto a new layer; a save and an open keep every object, and a second
    // round trip changes nothing at all.
    void expectRoundTrip(const std::string& name, int (GbrSaveTest::*import)(const std::string&))
    {
        layer = Layer_AppendNew(w->layers);
        w->drawAttr->layer = layer;
        int number = Layer_GetNumber(layer);
        ASSERT_EQ((this->*import)(name), kGbrReadOk) << name;
        std::vector<std::string> imported = importedObjects(number);
        ASSERT_FALSE(imported.empty());
        saveAndOpen();
        EXPECT_EQ(importedObjects(number), imported) << name;
        const std::string once = Dump_Design(w);
        saveAndOpen();
        EXPECT_EQ(Dump_Diff(once, Dump_Design(w)), "") << name;
    }
public:
    int fixture(const std::string& name) { return readFixture(name.c_str()); }
    int text(const std::string& body) { return readText(body); }
};

TEST_F(GbrSaveTest, ImportedDesignsComeBackFromTheirDesignFile)
{
    for (const char* name : {"rs274x_features.gbr", "cad_kicad_copper.gbr", "cad_altium_knockout.gbr",
                             "region_cutin_hole.gbr"}) {
        SCOPED_TRACE(name);
        expectRoundTrip(name, &GbrSaveTest::fixture);
    }
}

TEST_F(GbrSaveTest, StepAndRepeatImagesKeepTheirOffsets)
{
    expectRoundTrip("%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.0100*%\n%SRX3Y2I0.5J0.25*%\nD10*\nX0Y0D03*\n%SR*%\nM02*\n",
                    &GbrSaveTest::text);
    EXPECT_GT(StepRpt_CountUsed(w), 0);
    bool imaged = false;
    for (const NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
        imaged |= n->image != 0 && StepRpt_CountOffsets(w, n->image) == 5;
    EXPECT_TRUE(imaged) << "the flash keeps its image and the image its five offsets";
}

// A circle's hole must lie inside it. One larger than the circle became a donut that no open of
// the saved design would take; it is reported and, as one as large as the circle, defined as the
// circle with a clear circle of its own size, which images nothing.
TEST_F(GbrSaveTest, CircleHoleLargerThanItsCircleIsReportedAndTakesAllOfIt)
{
    ASSERT_EQ(readFixture("donut_hole_larger.gbr"), kGbrReadOk);
    EXPECT_TRUE(noticed(442, 5)) << "D10: the hole is larger";
    EXPECT_TRUE(noticed(442, 3)) << "D11: the hole is as large";
    const std::vector<std::string> lines = apertures();
    const std::vector<std::string> expected = {
        "D10 Custom nm:D10 a:0.000000", "D11 Custom nm:D11 a:0.000000", "D12 Donut Rnd od:2540000 id:1270000",
        "cap D10", "  ap-1 tag0 CIRC 0,0 r635000", "  ap-1 tag0 CIRC 0,0 r635000",
        "cap D11", "  ap-1 tag0 CIRC 0,0 r635000", "  ap-1 tag0 CIRC 0,0 r635000"};
    EXPECT_EQ(lines, expected);
    const CapDef* larger = Obj_FindCapDef(Obj_DesignCapDefs(w, 0), "D10");
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(Item_First(larger->items)->fill & kFillClear, 0);
    EXPECT_NE(Item_Last(larger->items)->fill & kFillClear, 0) << "the hole is clear";
}

// Each file is read onto a new layer of the fixture design, once that has been opened from its own
// save (an open turns some of the fixture's code-built records into the forms the file keeps),
// whatever the read's result: a refused or cut file keeps what it read, and the design it leaves
// must open from its save as it was. An open drops the layers nothing uses, so the layers the
// import left empty go before the first save (Dsn_DropUnused).
class GbrSaveRoundTrip : public GbrSaveTest, public testing::WithParamInterface<std::string> {};

TEST_P(GbrSaveRoundTrip, SecondSaveOfTheReopenedImportIsTheFirst)
{
    saveAndOpen();
    layer = Layer_AppendNew(w->layers);
    w->drawAttr->layer = layer;
    Gbr_ReadFile(w, GetParam().c_str(), -1, 0, 0, 0, nullptr);
    Dsn_DropUnused(w);
    const std::vector<std::string> objects = layersAndObjects();
    const std::vector<std::string> tools = apertures();
    DsnOut first;
    ASSERT_EQ(Dsn_Write(w, &first, "board.cam"), 0);
    DsnReadResult opened = Dsn_ReadBuffer(w, first.text.data(), first.text.size(), "board.cam", 1);
    size_t lineStart = 0;
    for (int n = 1; n < opened.line && lineStart != std::string::npos; ++n)
        lineStart = first.text.find('\n', lineStart) + 1;
    ASSERT_EQ(opened.result, 1) << "message " << opened.module << "/" << opened.number << " at line " << opened.line
                                << ": " << first.text.substr(lineStart, first.text.find('\n', lineStart) - lineStart);
    EXPECT_EQ(layersAndObjects(), objects);
    EXPECT_EQ(apertures(), tools);
    DsnOut second;
    ASSERT_EQ(Dsn_Write(w, &second, "board.cam"), 0);
    EXPECT_EQ(Dump_Diff(first.text, second.text), "");
}

INSTANTIATE_TEST_SUITE_P(Files, GbrSaveRoundTrip, testing::ValuesIn(GbrTest_GerberFiles()), GbrTest_FileName);

} // namespace
