// The printer settings file, the portable device-mode block and the plot device's [Plotter]
// section: round trips, damaged and foreign files, and the start-up's choice of device and port.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "core/pref_settings.h"
#include "model/workspace.h"
#include "reports/prt_devmode.h"
#include "reports/prt_settings.h"
#include "support/settings_base.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

class PrtSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Test_UseOwnSettings());
        std::remove(Pref_GetPath());
        std::remove(Prt_SettingsFilePath("plotter.dm").c_str());
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    }
    void TearDown() override { Ws_Destroy(w_); }
    void ini(const std::string& text)
    {
        std::ofstream(Pref_GetPath(), std::ios::binary) << text;
    }
    Workspace* w_ = nullptr;
};

PrinterSettings sample()
{
    PrinterSettings r;
    std::strcpy(r.device, "Office");
    std::strcpy(r.driver, "cups");
    std::strcpy(r.port, "office");
    r.block = Prt_DefaultDevMode("Office");
    r.length = int32_t(r.block.size());
    r.checksum = Prt_Checksum(r.block);
    return r;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PrtChecksum, IsTheWrappingSumOfTheBytes)
{
    EXPECT_EQ(Prt_Checksum({}), 0);
    EXPECT_EQ(Prt_Checksum({200, 100, 1}), 45); // 301 mod 256
}

TEST_F(PrtSettings, FileRoundTripsAndWritesNoAddress)
{
    const PrinterSettings r = sample();
    const std::string path = Prt_SettingsFilePath("plotter.dm");
    ASSERT_EQ(Prt_WriteSettingsFile(r, path.c_str()), 1);
    const std::string bytes = bytesOf(path);
    ASSERT_EQ(bytes.size(), size_t(kPrtHeaderSize + kDmBlockSize));
    EXPECT_EQ(bytes.substr(776, 4), std::string(4, '\0')); // the block pointer's place
    EXPECT_EQ(uint8_t(bytes[768]), r.checksum);
    PrinterSettings back;
    ASSERT_EQ(Prt_ReadSettingsFile(&back, path.c_str()), 1);
    EXPECT_STREQ(back.device, "Office");
    EXPECT_STREQ(back.driver, "cups");
    EXPECT_STREQ(back.port, "office");
    EXPECT_EQ(back.block, r.block);
    EXPECT_EQ(Prt_BlockIsSound(back), 1);
}

TEST_F(PrtSettings, RecordWithoutBlockDeletesTheFile)
{
    const std::string path = Prt_SettingsFilePath("plotter.dm");
    ASSERT_EQ(Prt_WriteSettingsFile(sample(), path.c_str()), 1);
    PrinterSettings none;
    EXPECT_EQ(Prt_WriteSettingsFile(none, path.c_str()), 1);
    EXPECT_FALSE(std::ifstream(path).good());
}

TEST_F(PrtSettings, DamagedAndForeignBlocksAreNotSound)
{
    const std::string path = Prt_SettingsFilePath("plotter.dm");
    struct Case {
        const char* name;
        void (*damage)(std::string& bytes);
    } cases[] = {
        {"checksum byte", [](std::string& b) { b[768] = char(b[768] + 1); }},
        {"a byte of the block", [](std::string& b) { b[kPrtHeaderSize + 60] ^= 1; b[768] ^= 1; }},
        {"foreign private part", [](std::string& b) { std::memcpy(&b[kPrtHeaderSize + kDmMagic], "WIN!", 4); }},
        {"cut short", [](std::string& b) { b.resize(kPrtHeaderSize + 20); }},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Prt_WriteSettingsFile(sample(), path.c_str()), 1);
        std::string bytes = bytesOf(path);
        c.damage(bytes);
        // A foreign block's own checksum byte matches: only our seal tells it apart.
        if (std::string(c.name) == "foreign private part") {
            std::vector<uint8_t> block(bytes.begin() + kPrtHeaderSize, bytes.end());
            bytes[768] = char(Prt_Checksum(block));
        }
        std::ofstream(path, std::ios::binary) << bytes;
        PrinterSettings back;
        Prt_ReadSettingsFile(&back, path.c_str());
        EXPECT_EQ(Prt_BlockIsSound(back), 0) << c.name;
    }
}

TEST_F(PrtSettings, LongBlockReadsWhole)
{
    PrinterSettings r = sample();
    r.block.assign(70000, 7); // a length that needs the third byte of the length field
    r.checksum = Prt_Checksum(r.block);
    const std::string path = Prt_SettingsFilePath("plotter.dm");
    ASSERT_EQ(Prt_WriteSettingsFile(r, path.c_str()), 1);
    PrinterSettings back;
    ASSERT_EQ(Prt_ReadSettingsFile(&back, path.c_str()), 1);
    EXPECT_EQ(back.length, 70000);
    EXPECT_EQ(back.block.size(), 70000u);
    EXPECT_EQ(back.checksum, r.checksum);
}

TEST_F(PrtSettings, ShortHeaderReadsAsNoFile)
{
    const std::string path = Prt_SettingsFilePath("plotter.dm");
    std::ofstream(path, std::ios::binary) << "short";
    PrinterSettings back;
    std::strcpy(back.device, "kept?");
    EXPECT_EQ(Prt_ReadSettingsFile(&back, path.c_str()), 0);
    EXPECT_STREQ(back.device, "");
    EXPECT_EQ(back.length, kPrtUnset);
}

TEST_F(PrtSettings, IntKeysReadDigitsOnlyAndNeverWriteUnset)
{
    ini("[Plotter]\nA=12x\nB=x12\nC=-7\nD=\n");
    EXPECT_EQ(Prt_ReadIntKey("Plotter", "A"), 12);
    EXPECT_EQ(Prt_ReadIntKey("Plotter", "B"), kPrtUnset);
    EXPECT_EQ(Prt_ReadIntKey("Plotter", "C"), -7);
    EXPECT_EQ(Prt_ReadIntKey("Plotter", "D"), kPrtUnset);
    Prt_WriteIntKey("Plotter", "E", kPrtUnset);
    EXPECT_EQ(Prt_ReadIntKey("Plotter", "E"), kPrtUnset);
}

TEST_F(PrtSettings, EmptySettingsTakeTheDefaultPrinterWithoutForcedSetUp)
{
    ini("");
    EXPECT_EQ(Prt_LoadSettings(w_), 1);
    PrtDevice* d = Prt_PlotDevice(w_);
    EXPECT_STREQ(d->record.device, "PDF");
    EXPECT_EQ(d->neverSetUp, 0);
    EXPECT_EQ(d->pendingOrientation, 1);
}

TEST_F(PrtSettings, DeviceBeforeCommaAndUnlistedPortGivesFirstListedPort)
{
    ini("[devices]\nOffice=cups,first,second\n[Plotter]\nDevice=Office,cups,x\nPort=other\nDmSet=1\n");
    Prt_LoadSettings(w_);
    PrtDevice* d = Prt_PlotDevice(w_);
    EXPECT_STREQ(d->record.device, "Office");
    EXPECT_STREQ(d->record.port, "first");
    EXPECT_TRUE(d->record.block.empty()); // no plotter.dm: names kept, no block
}

TEST_F(PrtSettings, ListedDeviceWithoutDmKeysIsNeverSetUp)
{
    ini("[devices]\nOffice=cups,office\n[Plotter]\nDevice=Office\nHeader=off\n");
    EXPECT_EQ(Prt_LoadSettings(w_), 0);
    EXPECT_EQ(Prt_PlotDevice(w_)->neverSetUp, 1);
}

TEST_F(PrtSettings, ForeignPlotterFileFallsBackToTheDefaultPrinter)
{
    ini("[devices]\nOffice=cups,office\n[Plotter]\nDevice=Office\nDmSet=1\n");
    PrinterSettings r = sample();
    std::memcpy(r.block.data() + kDmMagic, "WIN!", 4);
    r.checksum = Prt_Checksum(r.block);
    ASSERT_EQ(Prt_WriteSettingsFile(r, Prt_SettingsFilePath("plotter.dm").c_str()), 1);
    Prt_LoadSettings(w_);
    EXPECT_STREQ(Prt_PlotDevice(w_)->record.device, "PDF");
    EXPECT_EQ(Prt_DevModeIsOurs(Prt_PlotDevice(w_)->record.block), 1);
}

TEST_F(PrtSettings, SaveRewritesThePlotterSectionAndRoundTrips)
{
    ini("[devices]\nOffice=cups,office\n[Plotter]\nDevice=Office\nDmSet=1\nValidatePaperSize=Off\nScale=3\n");
    Prt_LoadSettings(w_);
    PrtDevice* d = Prt_PlotDevice(w_);
    d->record.block = Prt_DefaultDevMode("Office");
    d->header = 0;
    Prt_SaveSettings(w_);
    char value[32] = "x";
    Pref_ReadString("Plotter", "ValidatePaperSize", "", value, sizeof value);
    EXPECT_STREQ(value, "");
    Pref_ReadString("Plotter", "Scale", "", value, sizeof value);
    EXPECT_STREQ(value, "");
    Pref_ReadString("Plotter", "Header", "", value, sizeof value);
    EXPECT_STREQ(value, "Off");
    Workspace* again = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
    Prt_LoadSettings(again);
    EXPECT_STREQ(Prt_PlotDevice(again)->record.device, "Office");
    EXPECT_EQ(Prt_PlotDevice(again)->record.block, d->record.block);
    EXPECT_EQ(Prt_PlotDevice(again)->header, 0);
    Ws_Destroy(again);
}

TEST_F(PrtSettings, PendingValuesGoIntoTheBlockResealed)
{
    PrtDevice d;
    d.record.block = Prt_DefaultDevMode("PDF");
    d.pendingOrientation = 2;
    d.pendingPaperSize = 9;
    d.pendingPaperBin = 7;
    Prt_ApplyPending(&d);
    EXPECT_EQ(Prt_DmGet16(d.record.block, kDmOrientation), 2);
    EXPECT_EQ(Prt_DmGet16(d.record.block, kDmPaperSize), 9);
    EXPECT_EQ(Prt_DmGet16(d.record.block, kDmDefaultSource), 7);
    EXPECT_TRUE(Prt_DmGet32(d.record.block, kDmFields) & kDmFieldDefaultSource);
    EXPECT_EQ(Prt_DevModeIsOurs(d.record.block), 1);
    EXPECT_EQ(d.record.checksum, Prt_Checksum(d.record.block));
}

TEST(PrtDevMode, DpiFromPrintQuality)
{
    std::vector<uint8_t> dm = Prt_DefaultDevMode("PDF");
    const struct {
        int32_t quality, dpi;
    } rows[] = {{600, 600}, {-1, 150}, {-2, 150}, {-3, 300}, {-4, 600}, {0, 300}, {5000, 300}};
    for (const auto& r : rows) {
        Prt_DmSet16(dm, kDmPrintQuality, r.quality);
        EXPECT_EQ(Prt_DevModeDpi(dm), r.dpi) << r.quality;
    }
}

} // namespace
