// The layer an import reads into and the attribute it draws with belong to the run: the user's
// current drawing attribute is left alone while the files are read, and takes what the import
// leaves only when it ends (the layer read into current again, the D-code selected last current).
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "gerber/gbr_import.h"
#include "gerber/gbr_run.h"
#include "gbr_test_env.h"
#include "model/draw_attr.h"
#include "model/layer.h"

namespace {

constexpr int32_t kOpImportGerber = 10017;

// A flash of D10 and one of D11: D11 is the last D-code selected.
constexpr const char* kFlashes = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%%ADD11R,0.02X0.02*%"
                                 "D10*X0Y0D03*D11*X100Y0D03*M02*";
// A flash, then a region: a region selects the round tool of no width last.
constexpr const char* kRegionLast = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X0Y0D03*"
                                    "G36*X0Y0D02*X1000Y0D01*X1000Y1000D01*X0Y0D01*G37*M02*";
// Drawing in two polarities: the clear run goes to a polarity layer the read takes.
constexpr const char* kTwoPolarities = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X0Y0D03*%LPC*%X100Y0D03*M02*";

} // namespace

class GbrRunAttrTest : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterImportOps();
        // A user's attribute no import would make: the test sees whether it is kept.
        *w->drawAttr = DrawAttr{layer, 7, 0x40, 1234};
    }
    // The aperture index of the last flash on the layer, from its dump ("FLASH ap<i> ...").
    int32_t lastFlashAperture(const Layer* on) const
    {
        int32_t index = -2;
        for (const std::string& line : objectsOn(on))
            if (line.rfind("FLASH ap", 0) == 0)
                index = std::stoi(line.substr(8));
        return index;
    }
    int importOp(const Layer* into, const std::string& path)
    {
        return Cmd_DispatchOp(w, kOpImportGerber, into->number, 0, 0, 0, 0, path.c_str());
    }
};

// The import into layer N leaves N current (the read makes the layer it read into current again)
// and the file's last selection the current aperture, width and fill; nothing lands on the layer
// that was current before.
TEST_F(GbrRunAttrTest, ImportIntoALayerLeavesItCurrentWithTheLastSelection)
{
    struct Case {
        const char* name;
        const char* text;
        bool flashLast; // the aperture of the last flash, width -1, fill kept
    } cases[] = {
        {"flashes.gbr", kFlashes, true},
        {"region_last.gbr", kRegionLast, false}, // aperture -1, width 0, fill round ends and filled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *w->drawAttr = DrawAttr{layer, 7, 0x40, 1234};
        Layer* into = Layer_AppendNew(w->layers);
        ASSERT_NE(into, nullptr);
        const std::string path = writeTempFile(c.name, c.text);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(importOp(into, path), 1);
        EXPECT_TRUE(objectsOn(layer).empty());
        EXPECT_FALSE(objectsOn(into).empty());
        EXPECT_EQ(w->drawAttr->layer, into);
        if (c.flashLast) {
            EXPECT_EQ(w->drawAttr->aperture, lastFlashAperture(into));
            EXPECT_EQ(w->drawAttr->width, -1);
            EXPECT_EQ(w->drawAttr->fill, 0x40);
        } else {
            EXPECT_EQ(w->drawAttr->aperture, -1);
            EXPECT_EQ(w->drawAttr->width, 0);
            EXPECT_EQ(w->drawAttr->fill, kFillRoundEnds | kFillFilled);
        }
        // The symbol editor's current D-code follows the last D-code selected, as a selection does.
        if (w->symbolDrawAttr) {
            EXPECT_EQ(w->symbolDrawAttr->aperture, lastFlashAperture(into));
            EXPECT_EQ(w->symbolDrawAttr->width, -1);
        }
    }
}

TEST_F(GbrRunAttrTest, TwoImportsInARowReadEachIntoItsOwnLayer)
{
    Layer* first = Layer_AppendNew(w->layers);
    Layer* second = Layer_AppendNew(w->layers);
    ASSERT_TRUE(first && second);
    const std::string one = writeTempFile("one_flash.gbr", "%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X0Y0D03*M02*");
    const std::string two = writeTempFile("two_flashes.gbr", kFlashes);
    ASSERT_FALSE(one.empty() || two.empty());
    EXPECT_EQ(importOp(first, one), 1);
    const std::vector<std::string> firstObjects = objectsOn(first);
    EXPECT_EQ(firstObjects.size(), 1u);
    EXPECT_EQ(w->drawAttr->layer, first);
    EXPECT_EQ(importOp(second, two), 1);
    EXPECT_EQ(objectsOn(first), firstObjects); // the second import left the first layer alone
    EXPECT_EQ(objectsOn(second).size(), 2u);
    EXPECT_TRUE(objectsOn(layer).empty());
    EXPECT_EQ(w->drawAttr->layer, second);
    EXPECT_EQ(w->drawAttr->aperture, lastFlashAperture(second));
}

// While the run holds its attribute, reads in it draw on the run's target and never write the
// user's attribute; the outermost hold gives the result back when it ends.
TEST_F(GbrRunAttrTest, ReadsInARunLeaveTheUserAttributeUntilTheRunEnds)
{
    Layer* target = Layer_AppendNew(w->layers);
    ASSERT_NE(target, nullptr);
    GbrRun run;
    run.target = target;
    {
        GbrRunAttrHold hold(&run, w);
        EXPECT_EQ(run.attr.layer, target);
        EXPECT_EQ(run.attr.fill, 0x40); // the rest of the user's attribute is the run's start
        EXPECT_EQ(run.attr.width, 1234);
        ASSERT_EQ(readTextIn(&run, kTwoPolarities), kGbrReadOk);
        ASSERT_EQ(readTextIn(&run, kFlashes), kGbrReadOk);
        EXPECT_EQ(w->drawAttr->layer, layer);
        EXPECT_EQ(w->drawAttr->aperture, 7);
        EXPECT_EQ(w->drawAttr->width, 1234);
        EXPECT_EQ(w->drawAttr->fill, 0x40);
        EXPECT_EQ(run.attr.layer, target); // each read made its start layer current again
    }
    EXPECT_TRUE(objectsOn(layer).empty());
    EXPECT_EQ(objectsOn(target).size(), 3u); // a flash of the first read, two of the second
    EXPECT_EQ(w->drawAttr->layer, target);
    EXPECT_EQ(w->drawAttr->aperture, lastFlashAperture(target));
    EXPECT_EQ(w->drawAttr->width, -1);
}

// A read without a target reads into the user's current layer and leaves it current, also when
// it took a polarity layer on the way.
TEST_F(GbrRunAttrTest, ReadWithoutATargetReadsIntoTheCurrentLayer)
{
    ASSERT_EQ(readText(kTwoPolarities), kGbrReadOk);
    EXPECT_FALSE(objectsOn(layer).empty());
    EXPECT_EQ(w->drawAttr->layer, layer);
}
