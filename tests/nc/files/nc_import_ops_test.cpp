// The NC import into a layer: the layer becomes an NC layer named after its file with a tool
// table, the in-use question guards a second import, tools without size get the default.
#include "nc_files_fixture.h"

#include <dirent.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "nc/files/nc_import_ops.h"
#include "ncdata/nc_services.h"
#include "platform/ui/ui_msgbox.h"
#include "nc/files/nc_writer.h"
#include "platform/os/os_replace.h"
#include "platform/os/os_signal.h"
#include "support/temp_dir.h"

namespace {

class NcImportLayerTest : public NcFilesTest {
protected:
    std::string writeFile(const std::string& name, const std::string& text)
    {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir dir_;
};

constexpr const char* kDrill = "M48\nINCH,TZ\nT1C0.02\n%\nT1\nX10000Y10000\nX20000Y10000\nM30\n";

TEST_F(NcImportLayerTest, NewLayerBecomesAnNcLayerNamedAfterItsFileWithoutQuestions)
{
    const std::string path = writeFile("top.drl", kDrill);
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    Layer* layer = Layer_Find(w_->layers, 7);
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->name, "top.drl");
    EXPECT_EQ(layer->type, 21);
    ASSERT_NE(layer->ncTable, nullptr);
    // No question: only the information box of the number format guessed from the coordinates
    // (the file states no digits), which closes itself.
    EXPECT_EQ(UiResponder_DefaultCount(), 1);
    int hits = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        hits += Nc_CountPoints(e);
    EXPECT_EQ(hits, 2);
}

// The drill map of the import: each file tool with the id and size of the design's tool it went
// to, offered once a drill file was read, but not while a macro runs nor after a mill file.
std::vector<NcDrillMapRow> g_drillMap;
std::string g_drillMapPath;
int g_drillMaps = 0;

TEST_F(NcImportLayerTest, DrillFileOffersItsDrillMapOutsideMacros)
{
    g_drillMaps = 0;
    Nc_Services().showDrillMap = [](Workspace*, const std::vector<NcDrillMapRow>& rows, const char* path) {
        g_drillMap = rows, g_drillMapPath = path, ++g_drillMaps;
    };
    const std::string path = writeFile("map.drl", "M48\nINCH,TZ\nT3C0.02\nT7C0.04\n%\nT3\nX10000Y10000\nT7\nX20000Y10000\nM30\n");
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    ASSERT_EQ(g_drillMaps, 1);
    EXPECT_EQ(g_drillMapPath, path);
    ASSERT_EQ(g_drillMap.size(), 2u);
    EXPECT_EQ(g_drillMap[0].fileNumber, 3);
    EXPECT_EQ(g_drillMap[0].toolId, 3);
    EXPECT_EQ(g_drillMap[0].size, 254000);
    EXPECT_EQ(g_drillMap[1].fileNumber, 7);
    EXPECT_EQ(g_drillMap[1].size, 508000);
    ASSERT_NE(w_->command, nullptr);
    w_->command->busy = 1; // a macro plays
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 8, 0, 1, path.c_str()), 0);
    w_->command->busy = 0;
    EXPECT_EQ(g_drillMaps, 1) << "not while a macro runs";
    Nc_Services().showDrillMap = nullptr;
}

TEST_F(NcImportLayerTest, SecondImportIntoTheSameLayerAsksAndNoKeepsIt)
{
    const std::string path = writeFile("top.drl", kDrill);
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    UiResponder_Clear();
    UiResponder_AnswerBox("Layer 8", kIdNo);
    EXPECT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 1);
    Layer* layer = Layer_Find(w_->layers, 7);
    int hits = 0;
    for (NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next)
        hits += Nc_CountPoints(e);
    EXPECT_EQ(hits, 2) << "No keeps the layer as it was";
}

TEST_F(NcImportLayerTest, MillToolsWithoutSizeGetTheDefaultAndOneWarning)
{
    const std::string path = writeFile("rout.rou", "M48\nINCH,TZ\n%\nT1\nG00X10000Y10000\nM15\nG01X20000Y10000\nM16\nM30\n");
    ASSERT_EQ(NcMillImport_IntoLayer(w_, 8, 0, path.c_str()), 0);
    Layer* layer = Layer_Find(w_->layers, 8);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(layer->ncTable, nullptr);
    ASSERT_NE(layer->ncTable->first, nullptr);
    EXPECT_EQ(layer->ncTable->first->size, 1181100);
    // The warning, and the information box of the guessed number format.
    EXPECT_EQ(UiResponder_DefaultCount(), 2);
}

// A placement list was taken for a drill file with a hole per number: it is refused with an
// error naming the file and its line, and the design stays as it was (no layer, no table).
TEST_F(NcImportLayerTest, PlacementListIsRefusedAndTheDesignStaysAsItWas)
{
    const std::string path = Test_DataPath("/nc/drill_dialects/placement.pos");
    const int layers = Layer_Count(w_->layers);
    const int32_t tables = NcTool_GetTableList(w_)->count;
    testing::internal::CaptureStderr();
    EXPECT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Layer_Find(w_->layers, 7), nullptr);
    EXPECT_EQ(Layer_Count(w_->layers), layers);
    EXPECT_EQ(NcTool_GetTableList(w_)->count, tables);
    ASSERT_FALSE(UiResponder_Boxes().empty());
    const std::string box = UiResponder_Boxes().back();
    EXPECT_NE(box.find(path + " is no drill program"), std::string::npos) << box;
    EXPECT_NE(box.find("line 1 "), std::string::npos) << box;
    EXPECT_NE(box.find("DESIGNATOR FOOTPRINT"), std::string::npos) << box;
    // The SM formats have their own reader, which says what it misses; the drill format decides.
    w_->settings->machineType[1] = 6;
    UiResponder_Clear();
    NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str());
    for (const std::string& b : UiResponder_Boxes())
        EXPECT_EQ(b.find("is no drill program"), std::string::npos) << b;
}

// Tools of no size, neither in the file nor in its comments, are said in a macro too (the log of a
// batch), naming the file.
TEST_F(NcImportLayerTest, ToolsWithoutAnySizeAreSaidInAMacroToo)
{
    const std::string path = writeFile("nosize.drl", "M48\nINCH,TZ,00.0000\n%\nT1\nX10000Y10000\nM30\n");
    w_->command->busy = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    w_->command->busy = 0;
    EXPECT_NE(log.find(path + ": tools 1 had no size"), std::string::npos) << log;
}

TEST_F(NcImportLayerTest, ExportThroughTheLayerNumberReadsBack)
{
    const std::string path = writeFile("top.drl", kDrill), out = dir_.file("out.drl");
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    ASSERT_EQ(NcExport_WriteLayer(w_, 7, out.c_str(), 1, 0, 0), 0);
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 9, 0, 1, out.c_str()), 0);
    Layer* back = Layer_Find(w_->layers, 9);
    std::vector<std::string> a, b;
    for (NcElement* e = Nc_FirstElement(Layer_Find(w_->layers, 7)->ncElements); e; e = e->next)
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            a.push_back(std::to_string(p->x) + "," + std::to_string(p->y));
    for (NcElement* e = Nc_FirstElement(back->ncElements); e; e = e->next)
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
            b.push_back(std::to_string(p->x) + "," + std::to_string(p->y));
    EXPECT_EQ(a, b);
}

TEST_F(NcImportLayerTest, ExportOfALayerThatIsNotNcWritesNothing)
{
    const std::string out = dir_.file("none.drl");
    Layer* plain = Layer_GetOrCreate(w_->layers, 2);
    plain->type = 1;
    const int boxes = UiResponder_DefaultCount();
    EXPECT_EQ(NcExport_WriteLayer(w_, 2, out.c_str(), 1, 0, 0), kNcExportNotNcLayer);
    EXPECT_FALSE(std::ifstream(out).good());
    EXPECT_EQ(UiResponder_DefaultCount(), boxes + 1); // said so, not a silent success
}

// The fault caught: a file that could not be made was passed over in silence and the export
// answered that it had written it.
TEST_F(NcImportLayerTest, ExportThatCannotWriteItsFileIsAnError)
{
    const std::string path = writeFile("top.drl", kDrill);
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    const std::string folderIsAFile = writeFile("plain.txt", "text");
    const int boxes = UiResponder_DefaultCount();
    EXPECT_EQ(NcExport_WriteLayer(w_, 7, (folderIsAFile + "/out.drl").c_str(), 1, 0, 0), kNcExportNotWritten);
    EXPECT_EQ(UiResponder_DefaultCount(), boxes + 1);
}

OsReplaceFault fullDiskAtWrite(OsReplaceStep step)
{
    return step == kOsReplaceWrite ? OsReplaceFault::Fail : OsReplaceFault::None;
}

// The export opened its file in place: a full disk left a program cut off before M30 and the export
// answered success. The file that was there stays whole, no temporary is left, and it is an error.
TEST_F(NcImportLayerTest, ExportOntoAFullDiskKeepsTheOldFileAndIsAnError)
{
    const std::string path = writeFile("top.drl", kDrill);
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    const std::string out = writeFile("out.drl", "the old program\n");
    const int boxes = UiResponder_DefaultCount();
    Os_SetReplaceFaultHookForTests(fullDiskAtWrite);
    const int result = NcExport_WriteLayer(w_, 7, out.c_str(), 1, 0, 0);
    Os_SetReplaceFaultHookForTests(nullptr);
    EXPECT_EQ(result, kNcExportNotWritten);
    EXPECT_EQ(UiResponder_DefaultCount(), boxes + 1);
    std::ifstream in(out);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "the old program\n");
    DIR* d = ::opendir(dir_.path().c_str());
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        EXPECT_FALSE(Os_IsReplaceTemporary(e->d_name, "out.drl")) << e->d_name;
    if (d)
        ::closedir(d);
}

// The writer's own loops did not look at a stop signal: a stopped run went on writing the whole
// file (800,000 hits: minutes) and replaced the old one. Now it ends as Cancel would: nothing is
// written, the file that was there stays, no temporary is left, and it is an error.
TEST_F(NcImportLayerTest, StopSignalEndsTheExportAndKeepsTheOldFile)
{
    const std::string path = writeFile("top.drl", kDrill);
    ASSERT_EQ(NcDrillImport_IntoLayer(w_, 7, 0, 1, path.c_str()), 0);
    const std::string out = writeFile("out.drl", "the old program\n");
    const int boxes = UiResponder_DefaultCount();
    ASSERT_TRUE(Os_InstallStopSignals());
    raise(SIGTERM);
    const int result = NcExport_WriteLayer(w_, 7, out.c_str(), 1, 0, 0);
    Os_RemoveStopSignals();
    Os_ClearStopSignal();
    EXPECT_EQ(result, kNcExportStopped);
    EXPECT_EQ(UiResponder_DefaultCount(), boxes + 1);
    auto text = [&] {
        std::ifstream in(out);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(text(), "the old program\n");
    DIR* d = ::opendir(dir_.path().c_str());
    while (const dirent* e = d ? ::readdir(d) : nullptr)
        EXPECT_FALSE(Os_IsReplaceTemporary(e->d_name, "out.drl")) << e->d_name;
    if (d)
        ::closedir(d);
    // Without the signal the same export writes the file.
    ASSERT_EQ(NcExport_WriteLayer(w_, 7, out.c_str(), 1, 0, 0), 0);
    EXPECT_NE(text().find("M30"), std::string::npos) << text();
}

} // namespace
