#pragma once
// What the AOI tests share: the settings file of the process's own with an empty [Camtek]
// section, the catalogue, message boxes answered and counted, and a machine description made
// from a text.
#include <gtest/gtest.h>

#include <string>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_machine.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "platform/ui/ui_msgbox.h"
#include "support/settings_base.h"
#include "support/test_paths.h"

constexpr int32_t kMil = kAoiUnitsPerMil;

class AoiTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        Pref_WriteString("Camtek", nullptr, nullptr);
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        boxes() = 0;
        answer() = kIdOk;
        previous_ = Ui_SetMessageBoxBackend([](UiWindow*, const char* text, const char*, uint32_t) {
            boxes()++;
            lastBox() = text ? text : "";
            return answer();
        });
    }
    void TearDown() override
    {
        Ui_SetMessageBoxBackend(previous_);
        Pref_WriteString("Camtek", nullptr, nullptr);
    }
    static AoiMachine machine(const std::string& text)
    {
        AoiMachine m;
        EXPECT_TRUE(AoiIni_LoadText(text, "camtek.ini", &m));
        return m;
    }
    static int& boxes()
    {
        static int n = 0;
        return n;
    }
    static int& answer()
    {
        static int a = kIdOk;
        return a;
    }
    static std::string& lastBox()
    {
        static std::string text;
        return text;
    }
    UiMessageBoxFn previous_ = nullptr;
};
