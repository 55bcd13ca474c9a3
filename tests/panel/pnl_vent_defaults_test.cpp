// A vent pattern's "Vent_Defaults" settings: saved and loaded back, and repaired where a stored
// value cannot be used.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/pref_settings.h"
#include "panel/pnl_query.h"
#include "panel/pnl_vent_defaults.h"
#include "paneldata/pnl_data.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// Each test runs against its own preference store: SetUp points the preference environment
// variable at a fresh temporary directory before starting the preferences, and TearDown puts the
// variable back, so neither the user's settings nor another test's can leak in. The tests then
// write through the save call or as raw strings, load into a pattern or panel, and compare fields.
class VentDefaults : public testing::Test {
protected:
    void SetUp() override
    {
        // The text is copied because the pointer from getenv may not survive the setenv below. The
        // comma keeps both assignments under the if.
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        setenv(kPrefEnvironment, root_.path().c_str(), 1);
        Pref_InitStartup((root_.path() + "/trazel32").c_str());
    }
    void TearDown() override
    {
        // The flag tells a variable that was set but empty from one that was not set at all; the
        // saved string is empty in both cases.
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
        Pref_ResetStartup();
    }
    static VentPattern blank() { return VentPattern{nullptr, nullptr, nullptr, nullptr}; }

    TempDir root_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

TEST_F(VentDefaults, WithoutSettingsTheDefaultsAreTheDocumentedOnes)
{
    VentPattern v = blank();
    PnlVent_LoadDefaults(&v);
    EXPECT_EQ(v.dots[0].size, 762000);
    EXPECT_EQ(v.dots[0].step, 1524000);
    // Half the step of 1524000, so the second row's dots sit midway between the first's.
    EXPECT_EQ(v.dots[1].offset, 762000);
    EXPECT_EQ(v.dots[1].apertureType, 1);
    EXPECT_EQ(v.rowStep, 1524000);
    EXPECT_EQ(v.hatch[2].angle, 90.0);
    EXPECT_EQ(v.hatch[1].width, 127000);
    EXPECT_EQ(v.hatch[0].step, 6350000);
}

TEST_F(VentDefaults, SavedSettingsComeBack)
{
    VentPattern v = blank();
    v.panelOffset = 11, v.imageOffset = 12, v.symbolOffset = 13, v.galvanicWidth = 14;
    v.patternOffsetX = 15, v.patternOffsetY = 16, v.polarity = 1, v.outline = 1, v.kind = kVentHatch;
    // Fills the rows first, so that the single values changed below are not overwritten.
    Vent_SetRowDefaults(&v);
    v.dots[1].apertureType = 11; // a name with a blank
    v.hatch[1].angle = 30.5;
    v.rowStep = 999;
    v.noPartials = 1;
    PnlVent_SaveDefaults(&v);
    // A second blank pattern, so the values can only come from the store.
    VentPattern back = blank();
    PnlVent_LoadDefaults(&back);
    EXPECT_EQ(back.panelOffset, 11);
    EXPECT_EQ(back.galvanicWidth, 14);
    EXPECT_EQ(back.patternOffsetY, 16);
    EXPECT_EQ(back.polarity, 1);
    EXPECT_EQ(back.outline, 1);
    EXPECT_EQ(back.kind, kVentHatch);
    EXPECT_EQ(back.dots[1].apertureType, 11);
    EXPECT_EQ(back.hatch[1].angle, 30.5);
    EXPECT_EQ(back.rowStep, 999);
    EXPECT_EQ(back.noPartials, 1);
}

TEST_F(VentDefaults, UnusableValuesGetTheirDefaults)
{
    struct Row {
        const char* key;
        // Keys count from 1 and the arrays from 0: VENTHATCHPATLINE_2 lands in hatch[1]. Each
        // field is repaired alone, so "-5 7" loads as 0 and 7, and "1,200,300,x" keeps its width
        // of 200 while its angle falls back to 90.
        const char* value;
    } rows[] = {
        {"VENTPATTERNOFFSET", "-5 7"},
        {"VENTDOTPATLINE_1", "0,Square,0,-3,-1"},
        {"VENTHATCHPATLINE_2", "5,0,0,95.0"},
        {"VENTHATCHPATLINE_3", "1,200,300,x"},
        {"VENTGALVANIC", "7"},
    };
    for (const Row& r : rows)
        ASSERT_EQ(Pref_WriteString("Vent_Defaults", r.key, r.value), 1);
    VentPattern v = blank();
    PnlVent_LoadDefaults(&v);
    EXPECT_EQ(v.patternOffsetX, 0);
    EXPECT_EQ(v.patternOffsetY, 7);
    EXPECT_EQ(v.dots[0].enabled, 0);
    EXPECT_EQ(v.dots[0].apertureType, 2);
    EXPECT_EQ(v.dots[0].size, 762000);
    EXPECT_EQ(v.dots[0].step, 1524000);
    EXPECT_EQ(v.dots[0].offset, 0);
    // Stored as 5: a nonzero switch loads as 1, as does the galvanic 7.
    EXPECT_EQ(v.hatch[1].enabled, 1);
    EXPECT_EQ(v.hatch[1].width, 127000);
    EXPECT_EQ(v.hatch[1].step, 6350000);
    EXPECT_EQ(v.hatch[1].angle, 45.0) << "95 degrees lies outside 0-90";
    EXPECT_EQ(v.hatch[2].width, 200);
    EXPECT_EQ(v.hatch[2].angle, 90.0);
    EXPECT_EQ(v.galvanic, 1);
}

} // namespace

namespace {

TEST_F(VentDefaults, StepImageBlitSettingGoesBothWays)
{
    PanelContext panel{};
    PnlOps_LoadBlitSetting(&panel);
    EXPECT_EQ(panel.imagesAsBitmaps, 0) << "the default is No";
    ASSERT_EQ(Pref_WriteString("ViewSettings", "BitBlt_StepImages", "yes"), 1);
    PnlOps_LoadBlitSetting(&panel);
    EXPECT_EQ(panel.imagesAsBitmaps, 1);
    PnlOps_SetFlag2(&panel, 0);
    PnlOps_SaveBlitSetting(&panel);
    // Differs from the saved 0 on purpose: the final check passes only if loading overwrites the
    // flag.
    PnlOps_SetFlag2(&panel, 1);
    PnlOps_LoadBlitSetting(&panel);
    EXPECT_EQ(panel.imagesAsBitmaps, 0);
}

} // namespace
