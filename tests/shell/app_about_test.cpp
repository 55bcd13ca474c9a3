#include <cstring>
#include <string>
#include <vector>

#include "shell/app_about.h"
#include "shell/app_names.h"
#include "shell/app_version.h"
#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/str_text.h"
#include "shell/internal/app_dialog.h"
#include "shell/internal/app_info_dialogs.h"
#include "app_test_support.h"
#include "platform/ui/ui_queue.h"
#include "support/test_paths.h"

namespace {

TEST(InfoFormatBytes, ThousandsOf1024ForMegaAndGiga)
{
    const struct {
        uint64_t bytes;
        const char* text;
    } rows[] = {
        {0, "0"},
        {1023, "1023"},
        {1024, "1K"},
        {1023999, "1000K"},
        {1024000, "1M"},        // 1,024,000 is "1M", not 1,000K: the M divisor is 1,024,000
        {2048000, "2M"},
        {1023999999, "1000M"},
        {1024000000, "1G"},
        {5000000000u, "5G"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Info_FormatBytes(row.bytes), row.text) << row.bytes;
}

// A text held while another size is formatted keeps its value (a shared buffer would change).
TEST(InfoFormatBytes, EarlierTextSurvivesTheNextCall)
{
    auto kilo = Info_FormatBytes(2048);
    auto giga = Info_FormatBytes(5000000000u);
    EXPECT_EQ(std::string(kilo), "2K");
    EXPECT_EQ(std::string(giga), "5G");
}

std::string itemText(UiWindow* dialog, int id)
{
    char text[256] = "";
    Ui_GetWindowText(Ui_GetDlgItem(dialog, id), text, sizeof text);
    return text;
}

class InfoDialogTest : public ShellWindowTest {
protected:
    void SetUp() override
    {
        ShellWindowTest::SetUp();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ui_InstallDialogFramework();
    }

    UiWindow* open(const UiDialogTemplate* dialogTemplate, UiDlgProc proc)
    {
        UiWindow* dialog = Ui_CreateDialogWindow(dialogTemplate, main_, proc, 0);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
};

// The banner closes by itself when its 3 seconds are over, not a moment earlier, and gives the
// keyboard focus back to the main window.
TEST_F(InfoDialogTest, BannerClosesAfterThreeSecondsWithoutInput)
{
    UiWindow* banner = open(Banner_Template(), Banner_DialogProc);
    Ui_SetFocus(banner);
    Clock_AdvanceMs(kBannerSeconds * 1000 - 1);
    pump();
    EXPECT_FALSE(Ui_DialogEnded(banner));
    Clock_AdvanceMs(1);
    pump();
    EXPECT_TRUE(Ui_DialogEnded(banner));
    EXPECT_EQ(Ui_DialogResult(banner), 1);
    EXPECT_EQ(Ui_GetFocus(), main_);
}

// OK closes the banner at once and its timer is gone: nothing fires for it later.
TEST_F(InfoDialogTest, BannerOkClosesAtOnceAndItsTimerNeverFires)
{
    UiWindow* banner = open(Banner_Template(), Banner_DialogProc);
    Ui_SendMessage(banner, kWmCommand, 1004, 0);
    EXPECT_TRUE(Ui_DialogEnded(banner));
    Clock_AdvanceMs(10 * 1000);
    UiMsg msg {};
    EXPECT_EQ(Ui_PeekMessage(&msg, banner, kWmTimer, kWmTimer, kPmNoRemove), 0);
}

TEST_F(InfoDialogTest, AboutNamesTheFamilyAndVersionAndSetsTheDoneFlag)
{
    w_->command->done = 0;
    UiWindow* about = open(About_Template(), About_DialogProc);
    char caption[64];
    Ui_GetWindowText(about, caption, sizeof caption);
    EXPECT_STREQ(caption, "About The Trazel Family");
    EXPECT_EQ(itemText(about, 1000), "The Trazel Family version 7.5");
    Ui_SendMessage(about, kWmCommand, kIdOk, 0);
    EXPECT_TRUE(Ui_DialogEnded(about));
    EXPECT_EQ(w_->command->done, 1);
}

// An empty design shows 0 for every extent and for width and height, and no parts or nets; the
// editor is named by its title, as the title bar names it.
TEST_F(InfoDialogTest, InfoStatusOfAnEmptyDesign)
{
    Str_CopyN(w_->fileNames[kEditorCam], "/work/boards/panel7.cam", kWsPathSize);
    UiWindow* info = open(Info_Template(), Info_DialogProc);
    const std::vector<std::pair<int, std::string>> expected {
        {1014, "Trazel "},          {1000, "7.5"},        {1017, "Build Number:"}, {1016, "195"},
        {1001, "May 24 2002  13:30:41"}, {1015, "Windows NT/95"}, {1002, "panel7.cam"}, {1004, "mil"},
        {1009, "mil"},              {1005, "0.0:0.0"},    {1006, "0.0:0.0"},       {1008, "0.0"},
        {1007, "0.0"},
    };
    for (const auto& [id, text] : expected)
        EXPECT_EQ(itemText(info, id), text) << "control " << id;
    // The run's count goes below 0 once the emergency reserve (an earlier test's start-up) has
    // zeroed it while records were held; the dialog shows 0 for that.
    int used = Mem_DataTotal() > 0 ? Mem_DataTotal() : 0;
    EXPECT_EQ(itemText(info, 1010), Info_FormatBytes(static_cast<uint64_t>(used)));
    for (int id : {1012, 1013, 1018})
        EXPECT_EQ(App_ItemCheck(info, id), 0) << "check box " << id;
}

// Every table ends with its null slot; with the catalogue's texts in the slots.
TEST_F(InfoDialogTest, NameTablesHoldTheCatalogueTextsAndEndWithNull)
{
    AppNameTables tables {};
    EXPECT_EQ(App_InitNameTables(&tables), 0);
    const char* const photoplot[] = {"RS-274-D", "RS-274-X", "Fire 9XXX", "Barco DPF"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(tables.photoplotFormats[i], photoplot[i]);
    EXPECT_EQ(tables.photoplotFormats[4], nullptr);
    EXPECT_STREQ(tables.fileTypes[0], "Design");
    EXPECT_STREQ(tables.fileTypes[17], "Mill Tool Table");
    EXPECT_EQ(tables.fileTypes[18], nullptr);
    EXPECT_STREQ(tables.decimalDigits[0], "0");
    EXPECT_STREQ(tables.decimalDigits[6], "6");
    EXPECT_EQ(tables.decimalDigits[7], nullptr);
}

// Without the texts every slot holds the catalogue's "not available" text, and each table still
// ends with its null slot.
TEST_F(InfoDialogTest, NameTablesWithoutTheCatalogueHoldNotAvailable)
{
    Msg_CloseCatalog();
    AppNameTables tables {};
    App_InitNameTables(&tables);
    // The tables lie one after the other in the record: walk every slot.
    const char* const* slots = reinterpret_cast<const char* const*>(&tables);
    const int count = static_cast<int>(sizeof tables / sizeof(const char*));
    int names = 0, ends = 0;
    for (int i = 0; i < count; ++i) {
        if (slots[i] == nullptr)
            ++ends;
        else if (std::strcmp(slots[i], kMsgNotAvailable) == 0)
            ++names;
    }
    EXPECT_EQ(ends, 11);
    EXPECT_EQ(names, 3 + 2 + 3 + 2 + 4 + 3 + 3 + 3 + 5 + 7 + 18);
}

// A vent statement is accepted and changes no setting.
TEST_F(InfoDialogTest, VentStatementIsAcceptedAndChangesNothing)
{
    WsSettings before = *w_->settings;
    EXPECT_EQ(App_RunVentOp(w_, 10265, 12700, 25400, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(std::memcmp(&before, w_->settings, sizeof before), 0);
    EXPECT_EQ(App_RunVentOp(w_, 10257, 0, 0, 0, 0, 0, nullptr), 0) << "no vent statement has this number";
}

} // namespace
