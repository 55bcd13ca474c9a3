// The report printer: its record checked against the device list, and its device context opened
// through the Print dialog (choices saved in "printer.dm") or, while a macro plays, at once.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "dialogs/dlg_template.h"
#include "model/workspace.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "reports/prt_devmode.h"
#include "reports/prt_engine.h"
#include "reports/prt_settings.h"
#include "support/settings_base.h"

namespace {

class PrtReportPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        std::remove(Pref_GetPath());
        std::remove(printerFile().c_str());
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Ws_Destroy(w_);
        Gdi_Shutdown();
    }
    static std::string printerFile() { return Prt_SettingsFilePath("printer.dm"); }
    static bool exists(const std::string& path) { return std::ifstream(path).good(); }
    PrinterSettings* report()
    {
        PrinterSettings* r = Prt_ReportPrinter(w_);
        Prt_DefaultPrinterInto(r);
        return r;
    }
    Workspace* w_ = nullptr;
};

PrinterSettings named(const char* device, const char* driver, const char* port)
{
    PrinterSettings r;
    std::strcpy(r.device, device);
    std::strcpy(r.driver, driver);
    std::strcpy(r.port, port);
    return r;
}

TEST_F(PrtReportPrinter, CheckDeviceFollowsTheDeviceList)
{
    Pref_WriteString("devices", "Office", "cups,office");
    Pref_WriteString("devices", "Lone", "cups");
    struct Row {
        PrinterSettings in;
        const char *device, *driver, *port;
    } rows[] = {
        {named("Office", "trazel-pdf", "old.pdf"), "Office", "cups", "office"}, // driver and port replaced
        {named("Office", "CUPS", "OFFICE"), "Office", "CUPS", "OFFICE"},        // the same but for case: kept
        {named("Office", "cups", "other"), "Office", "cups", "office"},         // the port alone differs
        {named("Ghost", "cups", "ghost"), "PDF", "trazel-pdf", "plot.pdf"},    // not listed: the default
        {named("Lone", "cups", "lone"), "PDF", "trazel-pdf", "plot.pdf"},      // no port listed: the default
        {named("PDF", "x", "y"), "PDF", "trazel-pdf", "plot.pdf"},             // the built-in device
    };
    for (Row& r : rows) {
        Prt_CheckDevice(&r.in);
        EXPECT_STREQ(r.in.device, r.device);
        EXPECT_STREQ(r.in.driver, r.driver) << r.device;
        EXPECT_STREQ(r.in.port, r.port) << r.device;
    }
}

TEST_F(PrtReportPrinter, MacroOpensTheSavedPrinterWithoutADialog)
{
    report();
    w_->interactive = 0;
    PrtPrinter* p = Prt_ReportPrinterDC(w_, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->driver, "trazel-pdf");
    EXPECT_EQ(p->format.dotsPerInchX, 300);
    Prt_DeletePrinter(p);
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
    EXPECT_FALSE(exists(printerFile())) << "nothing is chosen, so nothing is saved";
}

TEST_F(PrtReportPrinter, DialogChoicesAreSavedAndUsed)
{
    report();
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("NewPrintDlgBox");
    UiResponder_Send(answer, 1136, kCbSetCurSel, 1, 0); // High, below the block's own "300 dpi"
    UiResponder_SetText(answer, 1154, "3");
    UiResponder_Press(answer, kIdOk);
    PrtPrinter* p = Prt_ReportPrinterDC(w_, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->format.dotsPerInchX, 600) << "high quality";
    Prt_DeletePrinter(p);
    PrinterSettings saved;
    ASSERT_EQ(Prt_ReadSettingsFile(&saved, printerFile().c_str()), 1);
    EXPECT_TRUE(Prt_BlockIsSound(saved));
    EXPECT_EQ(Prt_DmGet16(saved.block, kDmPrintQuality), -4);
    EXPECT_EQ(Prt_DmGet16(saved.block, kDmCopies), 3);
    EXPECT_STREQ(saved.device, "PDF");
}

TEST_F(PrtReportPrinter, DraftIsKeptAsLowAndPrintToFileTakesTheFilePort)
{
    PrinterSettings* r = report();
    Prt_DmSet16(r->block, kDmPrintQuality, -3);
    Prt_SealDevMode(r->block);
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("NewPrintDlgBox");
    UiResponder_Send(answer, 1136, kCbSetCurSel, 3, 0); // Draft
    UiResponder_SetCheck(answer, 1040, 1);
    UiResponder_Press(answer, kIdOk);
    PrtPrinter* p = Prt_ReportPrinterDC(w_, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->port, "FILE:");
    Prt_DeletePrinter(p);
    EXPECT_EQ(Prt_DmGet16(r->block, kDmPrintQuality), -2);
}

TEST_F(PrtReportPrinter, CancelGivesNoPrinterAndSavesNothing)
{
    PrinterSettings* r = report();
    const std::vector<uint8_t> before = r->block;
    w_->interactive = 1;
    const int answer = UiResponder_AnswerDialog("NewPrintDlgBox");
    UiResponder_SetText(answer, 1154, "7");
    UiResponder_Press(answer, kIdCancel);
    EXPECT_EQ(Prt_ReportPrinterDC(w_, nullptr), nullptr);
    EXPECT_FALSE(exists(printerFile()));
    EXPECT_EQ(r->block, before);
}

// A printer that prints to a file opens with Print to File ticked, and OK keeps it so.
TEST_F(PrtReportPrinter, PrintToFileShowsAsTicked)
{
    std::strcpy(report()->port, "FILE:");
    Pref_WriteString("devices", "PDF", "trazel-pdf,FILE:");
    w_->interactive = 1;
    UiResponder_Press(UiResponder_AnswerDialog("NewPrintDlgBox"), kIdOk);
    PrtPrinter* p = Prt_ReportPrinterDC(w_, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->port, "FILE:");
    Prt_DeletePrinter(p);
    Pref_WriteString("devices", "PDF", "trazel-pdf,plot.pdf");
    UiResponder_SetCheck(UiResponder_AnswerDialog("NewPrintDlgBox"), 1040, 0);
    UiResponder_Press(UiResponder_AnswerDialog("NewPrintDlgBox"), kIdOk);
    p = Prt_ReportPrinterDC(w_, nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->port, "plot.pdf") << "unticked: back to the device's own port";
    Prt_DeletePrinter(p);
}

} // namespace
