// What a Gerber import makes survives a save and an open of the design file: items, flashes,
// polygons with voids, custom apertures and the step-and-repeat offsets their images refer to.
#include <string>
#include <vector>

#include "designfile/dsn_file.h"
#include "gerber/gbr_test_env.h"
#include "model/steprpt.h"
#include "support/design_dump.h"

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
    // The import layer's objects; an arc's radius is left out, since opening fits it to its end
    // points again (it may move by one unit on the first opening, never after).
    std::vector<std::string> importedObjects(int layerNumber)
    {
        std::vector<std::string> lines = objectsOn(Layer_Find(w->layers, layerNumber));
        for (std::string& line : lines) {
            size_t at = line.find(" r");
            size_t end = at == std::string::npos ? at : line.find(' ', at + 2);
            if (end != std::string::npos && line.find("ARC") != std::string::npos)
                line.erase(at, end - at);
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

} // namespace
