// The design settings that name objects and the two finds by name, over the checks design.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "pi_design.h"
#include "tessel/rd_design_settings.h"
#include "tessel/rd_query.h"

namespace {

// Opens the checks design, often after replacing a piece of its text, and compares the settings
// accessors with objects looked up in the same design or with a record of expected display values.
// Three outcomes are kept apart: a setting that is absent (object 0 or a default, status 0), one
// that the design's data set does not cover, and a call without an open design. Tests that change
// the text reopen the design first and look up their expected objects afterwards, since these
// belong to the design that is open.
std::string checks() { return Tessel_FixtureText("checks.vlx"); }

class RdSettings : public ::testing::Test {
protected:
    RdSettings() : d(checks()) {}
    FdsValue inDesign(const char* keyword, const char* name) { return d.child(d.design(), keyword, name); }
    // Layers are found below the layer stack in the reader's query state, while units, areas,
    // matrices and nets are found in the design form.
    ObjectRef layer(const char* name) { return d.ref(d.child(d.r.query.state.layerStack, "LAYER", name)); }
    PiDesign d;
    int32_t s = -1;
};

// The record as one line, so that a failing row shows every field.
std::string shownDisplay(const RdDisplaySettings& d) {
    // Records are compared through this text, so a field left out here would never be tested. The
    // two ratios are printed with the stream's default six significant digits, and smaller
    // differences go unseen.
    std::ostringstream o;
    o << "comp " << d.compText << " drill " << d.drillHoles << "/" << d.drillHolesProperly << " ppconns "
      << d.ppConnections << " freecond " << d.freeCondAnnoText << " fill " << d.fillVisibility << " innerpp "
      << d.innerPpPads << " order " << d.layerOrder << " width " << d.lineWidthVisibility << " declutter "
      << d.padDeclutter << " redraw " << d.padRedraw << " ppdisp " << d.ppDisplay << " spot " << d.spotType
      << " symbol " << d.symbolText << " ratio " << d.textWidthRatio << " thermal " << d.viaThermalRelief;
    return o.str();
}

// Starting from the defaults lets a row name just the fields it expects to differ. The plain
// function pointer accepts lambdas without captures only.
RdDisplaySettings displayWith(void (*change)(RdDisplaySettings&)) {
    RdDisplaySettings d;
    change(d);
    return d;
}

using Named = ObjectRef* (*)(PiReader&, int32_t*);

TEST_F(RdSettings, NameReferenceSettingsGiveTheNamedObjectOrACleared) {
    ASSERT_EQ(d.status, 0);
    struct Row {
        const char* what;
        Named get;
        // Zero marks a setting the design does not have. The accessor must then still report
        // status 0.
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
        // An absent setting gives a cleared reference, whose index is ADDR_NO_INDEX rather than 0,
        // because 0 is a valid position.
        if (!row.object) {
            EXPECT_EQ(ref->index, ADDR_NO_INDEX) << row.what;
        }
    }
}

// The reference describes the AREA form itself, not the BAREBOARD form that names it: its
// container is the design and its index is the area's position there.
TEST_F(RdSettings, BareBoardAreaIsTheDesignsAreaAtItsPosition) {
    const ObjectRef* area = RdDesign_GetBareBoardArea(d.r, &s);
    const FdsValue board = inDesign("AREA", "BOARD");
    EXPECT_EQ(area->container, d.design());
    EXPECT_EQ(area->index, FDSformFindEntity(d.design(), board));
}

// A name that matches nothing reads like a setting that is absent, with object 0 and status 0, so
// callers cannot tell the two apart by these values.
TEST_F(RdSettings, ANameNoObjectBearsGivesObjectZeroWithoutStatus) {
    d.open(Tessel_Replaced(checks(), "(BAREBOARD BOARD)", "(BAREBOARD NOWHERE)"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(RdDesign_GetBareBoardArea(d.r, &s)->object, 0u);
    EXPECT_EQ(s, 0);
}

TEST_F(RdSettings, WorkLayersAndColoursOnlyInAnArchiveOrPartialDesign) {
    // The settings stay in the text and just the data set is emptied, so the refusals below come
    // from the guard.
    d.open(Tessel_Replaced(checks(), "(DATASET ARCHIVE)", "(DATASET)"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(RdDesign_GetCurrentLayer(d.r, &s)->object, 0u);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_GetColorSetting(d.r, RD_COLOR_FIRST, &s)->object, 0u);
    EXPECT_EQ(s, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdDesign_GetBareBoardArea(d.r, &s)->object, inDesign("AREA", "BOARD")) << "no guard on the areas";
}

// Codes 30000 and 30034 lie just outside the range and are refused. 30020 is accepted but its form
// is not in the design, which gives object 0 with status 0.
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
    // Renaming PADCOL gives the last code a form to find, so the upper end of the range is tested
    // with a real object too. The colour settings are looked up again below because the earlier
    // value belongs to the design before the reopening.
    d.open(Tessel_Replaced(checks(), "(PADCOL RED", "(XOVERDIELCOL RED"));
    ASSERT_EQ(d.status, 0);
    EXPECT_EQ(RdDesign_GetColorSetting(d.r, RD_COLOR_LAST, &s)->object,
              d.child(d.child(d.design(), "COLORSETTINGS"), "XOVERDIELCOL"));
}

// The search compares the signal's name text, not the net's own name: "ground" leads to GND while
// "GND" finds nothing. "Ground" finds nothing either, so case matters. No match is not an error.
TEST_F(RdSettings, NetBySignalNameMatchesTheSignalsNameText) {
    struct Row {
        const char* name;
        const char* net;
    } rows[] = {{"ground", "GND"}, {"supply", "VCC"}, {"GND", nullptr}, {"Ground", nullptr}, {"", nullptr}};
    for (const Row& row : rows) {
        const ObjectRef* ref = RdDesign_FindNetBySignalName(d.r, row.name, &s);
        EXPECT_EQ(s, 0) << row.name;
        EXPECT_EQ(ref->object, row.net ? inDesign("NET", row.net) : 0u) << row.name;
        // The container is 0 even for a net that was found, so this reference cannot be used to
        // step up to the design.
        EXPECT_EQ(ref->container, 0u) << row.name;
    }
}

TEST_F(RdSettings, SppOutlineOfALayerAndTheTypeCheck) {
    // The anchor text is written back in front of the new form, so the bare board setting survives
    // the replacement.
    d.open(Tessel_Replaced(checks(), "    (BAREBOARD BOARD)",
                           "    (BAREBOARD BOARD)\n    (SPPOUTLINE S1 (LAYERREF BOTTOM) (CIRCLE 700 (PT 1 2)))"));
    ASSERT_EQ(d.status, 0);
    const ObjectRef top = layer("TOP"), bottom = layer("BOTTOM");
    const ObjectRef* ref = RdDesign_GetLayerSppOutline(d.r, &bottom, &s);
    EXPECT_EQ(s, 0);
    const FdsValue outline = inDesign("SPPOUTLINE", "S1");
    // The outline is chosen by its LAYERREF, and the answer is the shape inside it: the object is
    // the CIRCLE and the container the SPPOUTLINE form. TOP has no outline and gets object 0 with
    // status 0.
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
    // The status of the close goes to its own variable, so s holds what the accessors write.
    // Nothing is looked up in the design from here on; answers are compared with 0 and the default
    // record.
    Pi_Close(d.r, &closed);
    EXPECT_EQ(RdDesign_GetBareBoardArea(d.r, &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(RdDesign_GetCurrentLayer(d.r, &s)->object, 0u);
    // A closed design is reported as PI_NO_DESIGN even by an accessor that otherwise has a
    // data-set guard.
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(RdDesign_FindNetBySignalName(d.r, "ground", &s)->object, 0u);
    EXPECT_EQ(s, PI_NO_DESIGN);
    EXPECT_EQ(shownDisplay(RdDesign_GetDisplaySettings(d.r, &s)), shownDisplay(RdDisplaySettings{}));
    EXPECT_EQ(s, PI_NO_DESIGN);
}

// Flags follow the presence of their marker once the enclosing form exists, and keep their
// defaults when that form is absent. Coded and numeric fields keep their defaults until their own
// form appears.
TEST_F(RdSettings, DisplaySettingsReadEachFieldAndKeepTheDefaultsOfAbsentForms) {
    const RdDisplaySettings defaults;
    struct Row {
        const char* what;
        const char* dataset;
        const char* settings;
        int32_t status;
        RdDisplaySettings expected;
    } rows[] = {
        {"neither form", "(DATASET ARCHIVE)", "", 0, defaults},
        {"partial designs have them too", "(DATASET PARTIAL)", "(SCREENSETTINGS (SPOTTYPE SQUARE_SPOT))", 0,
         displayWith([](RdDisplaySettings& d) { d.padRedraw = 0, d.spotType = 27002; })},
        {"no archive nor partial: the defaults even with both forms", "(DATASET PAD_EVAL)",
         "(DISPLAYSETTINGS (PPDISP PP_NEGATIVE)) (SCREENSETTINGS (PADREDRAW) (COMPTEXT BOX_ONLY))",
         PI_NOT_IN_DATASET, defaults},
        {"screen settings without a pad redraw marker", "(DATASET ARCHIVE)",
         "(SCREENSETTINGS (COMPTEXT HW_TEXT) (FILLVISN SHOW_CLEAR) (LINEWIDTHVISN SHOW_THIN) (SYMBOLTEXT BOX_ONLY))", 0,
         displayWith([](RdDisplaySettings& d) {
             // The text fields share one range of codes: HW_TEXT is 24003 for the component text
             // and BOX_ONLY is 24005 for the symbol text. The missing PADREDRAW marker clears its
             // flag.
             d.compText = 24003, d.fillVisibility = 25002, d.lineWidthVisibility = 26002, d.symbolText = 24005;
             d.padRedraw = 0;
         })},
        {"screen settings with every form", "(DATASET ARCHIVE)",
         "(SCREENSETTINGS (COMPTEXT TRUE_TEXT) (FILLVISN SHOW_SOLID) (FREECONDANNOTEXT TRUE_PLUS_BOX)"
         " (LINEWIDTHVISN SHOW_THICK) (PADREDRAW) (SPOTTYPE ROUND_SPOT) (SYMBOLTEXT HW_PLUS_BOX))",
         0, displayWith([](RdDisplaySettings& d) {
             d.compText = 24001, d.fillVisibility = 25001, d.freeCondAnnoText = 24002, d.lineWidthVisibility = 26001;
             d.spotType = 27001, d.symbolText = 24004;
         })},
        {"empty display settings clear their flags", "(DATASET ARCHIVE)", "(DISPLAYSETTINGS)", 0,
         displayWith([](RdDisplaySettings& d) {
             // With the form present and no markers inside, all five of its flags drop to 0, while
             // order, declutter, display and ratio stay at their defaults.
             d.drillHoles = 0, d.drillHolesProperly = 0, d.ppConnections = 0, d.innerPpPads = 0, d.viaThermalRelief = 0;
         })},
        {"drill holes shown but not properly", "(DATASET ARCHIVE)",
         "(DISPLAYSETTINGS (DISPDRILLHOLES) (LAYERDISPORDER BOTTOM_TO_TOP) (PADDECLUTTER (E 15 -1)) (PPDISP SINGLE_NEG_VIEW))",
         0, displayWith([](RdDisplaySettings& d) {
             // DISPDRILLHOLES is present, so drillHoles keeps its default; the inner PROPERLY is
             // missing, so that flag alone of the pair is cleared.
             d.drillHolesProperly = 0, d.ppConnections = 0, d.innerPpPads = 0, d.viaThermalRelief = 0;
             // A number is written as mantissa and power of ten: (E 15 -1) is 15 x 0.1 = 1.5, and
             // in the last row (E 75 -2) is 0.75.
             d.layerOrder = 28002, d.padDeclutter = 1.5f, d.ppDisplay = 29004;
         })},
        {"display settings with every form", "(DATASET ARCHIVE)",
         "(DISPLAYSETTINGS (DISPDRILLHOLES (PROPERLY)) (DISPPPCONNS) (INNERPPPADS) (LAYERDISPORDER TOP_TO_BOTTOM)"
         " (PADDECLUTTER (E 3 0)) (PPDISP PP_POSITIVE) (TEXTWIDHTRATIO (E 75 -2)) (VIATHERMRELIEF))",
         0, displayWith([](RdDisplaySettings& d) { d.layerOrder = 28001, d.padDeclutter = 3, d.ppDisplay = 29001, d.textWidthRatio = 0.75f; })},
    };
    for (const Row& row : rows) {
        // Every row starts again from the unchanged text, so no row sees the data set or settings
        // of the one before.
        std::string text = Tessel_Replaced(checks(), "(DATASET ARCHIVE)", row.dataset);
        text = Tessel_Replaced(text, "    (BAREBOARD BOARD)", std::string("    (BAREBOARD BOARD) ") + row.settings);
        d.open(text);
        ASSERT_EQ(d.status, 0) << row.what;
        EXPECT_EQ(shownDisplay(RdDesign_GetDisplaySettings(d.r, &s)), shownDisplay(row.expected)) << row.what;
        EXPECT_EQ(s, row.status) << row.what;
    }
}

// The keywords used here are valid, but each belongs to another field's enumeration. The field
// then takes the code ending in 000 of its own range, without an error status.
TEST_F(RdSettings, DisplaySettingsCodesOutsideTheirEnumerationGiveTheNoneCode) {
    d.open(Tessel_Replaced(checks(), "    (BAREBOARD BOARD)",
                           "    (BAREBOARD BOARD) (SCREENSETTINGS (PADREDRAW) (SPOTTYPE HW_TEXT) (COMPTEXT SHOW_THIN))"
                           " (DISPLAYSETTINGS (PPDISP TOP_TO_BOTTOM) (LAYERDISPORDER PP_POSITIVE))"));
    ASSERT_EQ(d.status, 0);
    const RdDisplaySettings got = RdDesign_GetDisplaySettings(d.r, &s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(got.spotType, 27000);
    EXPECT_EQ(got.compText, 24000);
    EXPECT_EQ(got.ppDisplay, 29000);
    EXPECT_EQ(got.layerOrder, 28000);
    // The marker next to the rejected codes is still read, so one unusable field does not stop the
    // others.
    EXPECT_EQ(got.padRedraw, 1);
}

} // namespace
