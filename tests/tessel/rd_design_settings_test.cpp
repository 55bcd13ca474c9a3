// The design settings that name objects and the two finds by name, over the checks design.
#include <gtest/gtest.h>

#include <string>

#include "pi_design.h"
#include "tessel/rd_design_settings.h"
#include "tessel/rd_query.h"

namespace {

std::string checks() { return Tessel_FixtureText("checks.vlx"); }

class RdSettings : public ::testing::Test {
protected:
    RdSettings() : d(checks()) {}
    FdsValue inDesign(const char* keyword, const char* name) { return d.child(d.design(), keyword, name); }
    ObjectRef layer(const char* name) { return d.ref(d.child(d.r.query.state.layerStack, "LAYER", name)); }
    PiDesign d;
    int32_t s = -1;
};

using Named = ObjectRef* (*)(PiReader&, int32_t*);

TEST_F(RdSettings, NameReferenceSettingsGiveTheNamedObjectOrACleared) {
    ASSERT_EQ(d.status, 0);
    struct Row {
        const char* what;
        Named get;
        FdsValue object;
    } rows[] = {
        {"input units", RdDesign_GetInputUnits, inDesign("UNIT", "MM")},
        {"output units absent", RdDesign_GetOutputUnits, 0},
        {"bare board", RdDesign_GetBareBoardArea, inDesign("AREA", "BOARD")},
        {"top place area absent", RdDesign_GetTopPlaceArea, 0},
        {"bottom matrix", RdDesign_GetBotMatrix, inDesign("MATRIX", "PANEL")},
        {"top matrix absent", RdDesign_GetTopMatrix, 0},
        {"current layer", RdDesign_GetCurrentLayer, layer("TOP").object},
        {"first work layer absent", RdDesign_GetFirstWorkLayer, 0},
        {"second work layer", RdDesign_GetSecondWorkLayer, layer("BOTTOM").object},
    };
    for (const Row& row : rows) {
        const ObjectRef* ref = row.get(d.r, &s);
        EXPECT_EQ(s, 0) << row.what;
        EXPECT_EQ(ref->object, row.object) << row.what;
        if (!row.object) {
            EXPECT_EQ(ref->index, ADDR_NO_INDEX) << row.what;
        }
    }
}

TEST_F(RdSettings, BareBoardAreaIsTheDesignsAreaAtItsPosition) {
    const ObjectRef* area = RdDesign_GetBareBoardArea(d.r, &s);
    const FdsValue board = inDesign("AREA", "BOARD");
    EXPECT_EQ(area->container, d.design());
    EXPECT_EQ(area->index, FDSformFindEntity(d.design(), board));
}

TEST_F(RdSettings, ANameNoObjectBearsGivesObjectZeroWithoutStatus) {
    d.open(Tessel_Replaced(checks(), "(BAREBOARD BOARD)", "(BAREBOARD NOWHERE)"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(RdDesign_GetBareBoardArea(d.r, &s)->object, 0u);
    EXPECT_EQ(s, 0);
}

TEST_F(RdSettings, WorkLayersAndColoursOnlyInAnArchiveOrPartialDesign) {
    d.open(Tessel_Replaced(checks(), "(DATASET ARCHIVE)", "(DATASET)"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(RdDesign_GetCurrentLayer(d.r, &s)->object, 0u);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_GetColorSetting(d.r, RD_COLOR_FIRST, &s)->object, 0u);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_GetBareBoardArea(d.r, &s)->object, inDesign("AREA", "BOARD")) << "no guard on the areas";
}

TEST_F(RdSettings, ColourCodesSelectTheirFormAndCodesOutsideAreRefused) {
    const FdsValue settings = d.child(d.design(), "COLORSETTINGS");
    struct Row {
        int32_t code;
        const char* form;
        int32_t status;
    } rows[] = {
        {30000, nullptr, PI_BAD_SELECTOR}, {RD_COLOR_FIRST, "ANNOTNCOL", 0}, {30019, "PADCOL", 0},
        {30020, nullptr, 0},               {RD_COLOR_LAST, nullptr, 0},       {30034, nullptr, PI_BAD_SELECTOR},
    };
    for (const Row& row : rows) {
        const ObjectRef* ref = RdDesign_GetColorSetting(d.r, row.code, &s);
        EXPECT_EQ(s, row.status) << row.code;
        EXPECT_EQ(ref->object, row.form ? d.child(settings, row.form) : 0u) << row.code;
        if (row.form) {
            EXPECT_EQ(ref->container, settings) << row.code;
        }
    }
    d.open(Tessel_Replaced(checks(), "(PADCOL RED", "(XOVERDIELCOL RED"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(RdDesign_GetColorSetting(d.r, RD_COLOR_LAST, &s)->object,
              d.child(d.child(d.design(), "COLORSETTINGS"), "XOVERDIELCOL"));
}

TEST_F(RdSettings, NetBySignalNameMatchesTheSignalsNameText) {
    struct Row {
        const char* name;
        const char* net;
    } rows[] = {{"ground", "GND"}, {"supply", "VCC"}, {"GND", nullptr}, {"Ground", nullptr}, {"", nullptr}};
    for (const Row& row : rows) {
        const ObjectRef* ref = RdDesign_FindNetBySignalName(d.r, row.name, &s);
        EXPECT_EQ(s, 0) << row.name;
        EXPECT_EQ(ref->object, row.net ? inDesign("NET", row.net) : 0u) << row.name;
        EXPECT_EQ(ref->container, 0u) << row.name;
    }
}

TEST_F(RdSettings, SppOutlineOfALayerAndTheTypeCheck) {
    d.open(Tessel_Replaced(checks(), "    (BAREBOARD BOARD)",
                           "    (BAREBOARD BOARD)\n    (SPPOUTLINE S1 (LAYERREF BOTTOM) (CIRCLE 700 (PT 1 2)))"));
    ASSERT_EQ(d.status, 0);
    const ObjectRef top = layer("TOP"), bottom = layer("BOTTOM");
    const ObjectRef* ref = RdDesign_GetLayerSppOutline(d.r, &bottom, &s);
    EXPECT_EQ(s, 0);
    const FdsValue outline = inDesign("SPPOUTLINE", "S1");
    EXPECT_EQ(ref->container, outline);
    EXPECT_EQ(ref->object, d.child(outline, "CIRCLE"));
    EXPECT_EQ(RdDesign_GetLayerSppOutline(d.r, &top, &s)->object, 0u);
    EXPECT_EQ(s, 0);
    const ObjectRef net = d.ref(inDesign("NET", "GND"));
    EXPECT_EQ(RdDesign_GetLayerSppOutline(d.r, &net, &s)->object, 0u);
    EXPECT_EQ(s, PI_WRONG_TYPE);
}

TEST_F(RdSettings, WithoutADesignEveryAccessorSaysSo) {
    int32_t closed = 0;
    Pi_Close(d.r, &closed);
    EXPECT_EQ(RdDesign_GetBareBoardArea(d.r, &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(RdDesign_GetCurrentLayer(d.r, &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(RdDesign_FindNetBySignalName(d.r, "ground", &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_DESIGN);
}

} // namespace
