/*
 * Checks how a workspace's blocks get their starting values: fixed defaults first, then view,
 * command and mouse resets, then preferences read from a settings file on disk. Fields are often
 * given a wrong value beforehand, so that an expected default can only come from the call under
 * test. The preference test works on process-wide state, the environment and the startup
 * preferences, and puts it back at its end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "core/pref_settings.h"
#include "core/ws_init.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

// A workspace wired to blocks that live beside it in the same object. The pointers lead into this
// very object, so a copy would still point at the blocks of the one it was copied from.
struct Blocks {
    WsSettings settings = {};
    WsView view = {};
    WsMouse mouse = {};
    WsCommandState command = {};
    Workspace w = {};
    Blocks()
    {
        w.settings = &settings;
        w.view = &view;
        w.mouse = &mouse;
        w.command = &command;
    }
};

TEST(WsInit, SettingsDefaultsOfANewBlock)
{
    WsSettings s;
    s.unit = 3;
    Core_InitSettingsDefaults(&s);
    EXPECT_EQ(s.unit, 0);
    EXPECT_EQ(s.precision, 10);
    EXPECT_EQ(s.gridPreset[kEditorCam], 2);
    EXPECT_EQ(s.gridPreset[kEditorCustomAperture], 3);
    EXPECT_EQ(s.gridPresets[kEditorCam][0].xEnglish, 100 * kWsMil);
    EXPECT_EQ(s.gridPresets[kEditorCam][3].xMetric, 2 * kWsMm + kWsMm / 2);
    EXPECT_EQ(s.gridPresets[kEditorCustomAperture][4].yMetric, kWsMm / 2);
    EXPECT_EQ(s.machineType[1], 5);
    EXPECT_EQ(s.importEob[0], '*');
    EXPECT_EQ(s.exportTools[0].drillTool, 0);
    EXPECT_EQ(s.exportTools[6].millTool, 1);
    EXPECT_EQ(s.headerTexts[2], s.drillToolsFile);
    EXPECT_EQ(s.viewDetail[kEditorFlyingProbe], 1);
    EXPECT_EQ(s.viewDetail[kEditorNc], 0);
    EXPECT_EQ(s.viewTestPoints[kEditorBedOfNails][2], 1);
    EXPECT_EQ(s.textStyle.height, 50 * kWsMil);
    EXPECT_EQ(s.textStyle.justification, 33);
    EXPECT_EQ(s.undoRecording, 1);
    EXPECT_EQ(s.autosaveMinutes, 10);
    EXPECT_EQ(s.spacesPerTab, 5);
}

TEST(WsInit, ViewResetKeepsThePointersOtherModulesMade)
{
    Blocks b;
    // Only the address matters: a non-null value to recognise after the reset, not a real
    // selection list, so nothing may follow it.
    auto* selection = reinterpret_cast<SelList*>(&b);
    b.view.selections[kEditorNc] = selection;
    b.view.orthoMode = 0;
    Ws_InitView(&b.w);
    EXPECT_EQ(b.view.selections[kEditorNc], selection);
    EXPECT_EQ(b.view.orthoMode, 2);
    EXPECT_EQ(b.view.worldSize[kEditorCustomAperture].y, 200 * kWsMil);
    EXPECT_EQ(b.view.zoomSizes[kEditorSymbol][0].x, 600 * kWsMil);
    EXPECT_EQ(b.view.cursorMode, 1);
    Ws_InitCommandState(&b.w);
    EXPECT_EQ(b.command.done, 1);
    EXPECT_EQ(b.command.macroSwitch808, 1);
    Ws_ResetMouse(&b.w);
    EXPECT_EQ(b.mouse.flag0, 1);
    Ws_InitView(nullptr);
    Ws_InitSettings(nullptr);
}

// The three preferences come from section "Preferences" of the settings file.
TEST(WsInit, PreferencesAreReadIntoTheSettings)
{
    TempDir dir;
    std::string file = "[Preferences]\nExplodeCustomsMode=0 no\nDisplayPinSize=25\nDisplaySymDrillSize=oops\n";
    // Copied into a string because setenv may invalidate what getenv returned; the flag below
    // tells an unset variable from an empty one.
    std::string saved = getenv(kPrefEnvironment) ? getenv(kPrefEnvironment) : "";
    bool had = getenv(kPrefEnvironment) != nullptr;
    setenv(kPrefEnvironment, dir.path().c_str(), 1);
    ASSERT_TRUE(Os_WriteFileAtomic((dir.path() + "/trazel32.ini").c_str(), file.data(), file.size()));
    Pref_InitStartup((dir.path() + "/trazel32").c_str());
    Blocks b;
    b.settings.modified[kEditorPanel] = 1;
    Ws_InitSettings(&b.w);
    EXPECT_EQ(b.settings.explodeCustomsMode, 0);
    // The file's 25 is scaled on reading, by 12700: 25 * 12700 = 317500.
    EXPECT_EQ(b.settings.pinDisplaySize, 317500);
    EXPECT_EQ(b.settings.symDrillDisplaySize, 50 * kWsMil) << "a value that is no number keeps the default";
    EXPECT_EQ(b.settings.modified[kEditorPanel], 0);
    if (had)
        setenv(kPrefEnvironment, saved.c_str(), 1);
    else
        unsetenv(kPrefEnvironment);
    Pref_ResetStartup();
}

} // namespace
