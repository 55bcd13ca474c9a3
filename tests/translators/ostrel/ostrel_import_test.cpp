// The Ostrel design import: a hand-made design file naming two Gerber layers, their aperture list
// and a composite comes in as two layers and one composite; the keywords' values; DOS paths found
// beside the design file; a design that names an IPC-D-350 file reads only that file; a file that
// is no design leaves the design as it was. The aperture-macro library: its macros become custom
// apertures named after them; a file without a macro, or one that cannot be read, adds nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "apertures/ap_module.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/aperture_base.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "ncdata/nc_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/test_paths.h"
#include "translators/ostrel/ostrel_import.h"
#include "translators/ostrel/ostrel_library.h"
#include "translators/trx_services.h"

namespace ostrel_import {

// Model units in one mil: a position of 1500 mil is stored as 19,050,000.
constexpr int32_t kMil = 12700;

// Gives each test a freshly built design in f_ with the services the import needs, and takes them
// down afterwards. The import helpers return the importer's status and hand back what it wrote to
// stderr, so tests can check result and message together.
class OstrelImport : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs without the
        // message catalogue.
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Ap_RegisterModule();
        Fixture_Build(&f_);
        Dcode_RegisterUndoKinds();
        NcData_RegisterServices();
        NcData_AddModelServices();
        // Replaced by a function that does nothing, since these tests have no view to redraw.
        Trx_Services().refreshAfterImport = [](Workspace*) {};
        Msg_SetReportOwner(nullptr, 1);
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Msg_SetReportOwner(nullptr, 0);
        UiResponder_Clear();
        Trx_Services().resetAll();
        Fixture_Destroy(&f_);
        Msg_CloseCatalog();
    }
    // Stderr is captured only around the call, and the capture ends before any assertion can
    // print. The log is overwritten each time, so after two imports it holds the messages of the
    // second only. The pointer must not be null.
    int import(const std::string& path, std::string* log)
    {
        testing::internal::CaptureStderr();
        const int r = Ostrel_ImportFile(f_.w, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return r;
    }
    int importLibrary(const std::string& path, std::string* log)
    {
        testing::internal::CaptureStderr();
        const int r = Ostrel_ImportLibrary(f_.w, path.c_str());
        *log = testing::internal::GetCapturedStderr();
        return r;
    }
    static int items(const CapDef* def)
    {
        int n = 0;
        for (const Item* i = Item_First(Obj_CapDefItems(def)); i; i = i->next)
            ++n;
        return n;
    }
    // Walks the design's definition list. Tests compare the count before and after an import, so
    // they do not depend on how many definitions the fixture brings along.
    int definitions() const
    {
        int n = 0;
        for (const CapDef* d = Obj_DesignCapDefs(f_.w, 0)->first; d; d = d->next)
            ++n;
        return n;
    }
    FixtureDesign f_;
};

TEST_F(OstrelImport, TwoGerberLayersTheirAperturesAndAComposite)
{
    std::string log;
    ASSERT_EQ(import(Test_DataPath("/ostrel/job.dsn"), &log), 1) << log;
    LayerList* layers = Layer_CurrentList(f_.w);
    // Layers are numbered from 0 in the model and from 1 in the design file, so Layer 1 of the
    // file is found as 0.
    Layer* top = Layer_Find(layers, 0);
    Layer* bottom = Layer_Find(layers, 1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(Layer_Count(layers), 2) << "layer 33 and the line after EndDesign are not read";
    EXPECT_STREQ(top->name, "top.gbr");
    EXPECT_STREQ(bottom->name, "bot.gbr");
    EXPECT_EQ(top->type, 0);
    EXPECT_EQ(bottom->type, 3);
    // The ".." step stays in the stored path; it is not folded away, so the expected text has to
    // contain it.
    EXPECT_EQ(std::string(bottom->fileName), Test_DataPath("/ostrel") + "/../ostrel/bot.gbr");

    int lines = 0;
    // The comparison yields 0 or 1, so the sum counts the line items on the top layer and passes
    // over other kinds and layers.
    for (const Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next)
        lines += i->layer == top && Item_GetKind(i) == kItemLine;
    EXPECT_EQ(lines, 1);
    // A flash is looked up in the design's node list, not among the items walked above. It carries
    // only an aperture code, which the D-code table turns into the aperture itself.
    const NetNode* flash = Node_FirstOnLayer(Node_DesignList(f_.w), bottom);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->x, 1500 * kMil);
    const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(f_.w), flash->aperture);
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(ApBase_GetType(ap), 2) << "D11 of the aperture list found beside the design";
    EXPECT_EQ(ApBase_GetSizeX(ap), 60 * kMil);

    CompositeList* composites = Cmpst_DesignList(f_.w);
    ASSERT_NE(composites, nullptr);
    ASSERT_NE(composites->first, nullptr);
    EXPECT_EQ(composites->first->next, nullptr) << "one composite";
    const Composite* c = composites->first;
    EXPECT_STREQ(c->name, "board.cmp");
    EXPECT_EQ(c->background, kCmpstClear);
    ASSERT_EQ(Cmpst_CountEntries(c), 2);
    // Entries keep the order of the composite line, and the sign of the polarity tells the two
    // layers apart: 1 for top, -1 for bottom.
    EXPECT_EQ(c->first->layer, top);
    EXPECT_EQ(c->first->polarity, 1);
    EXPECT_EQ(c->last->layer, bottom);
    EXPECT_EQ(c->last->polarity, -1);
}

TEST_F(OstrelImport, KeywordValues)
{
    // One header line and the six values expected after reading it. Some rows expect nothing but
    // zeros, which is also what a new design holds, so they show that a value maps to 0 or leaves
    // the fields alone. The case of a units value matters: "english" gives 1, "English" gives 0. A
    // format such as 3.5 is split at the point into 3 integer and 5 decimal digits.
    struct Case {
        const char* line;
        int zeros, units, incremental, format, intDigits, decDigits;
    } cases[] = {
        {"Zero_suppression: None", 2, 0, 0, 0, 0, 0},
        {"Zero_suppression: Trailing", 1, 0, 0, 0, 0, 0},
        {"zero_suppression: leading", 0, 0, 0, 0, 0, 0},
        {"Coordinate_units: english", 0, 1, 0, 0, 0, 0},
        {"Coordinate_units: English", 0, 0, 0, 0, 0, 0},
        {"Coordinate_mode: INCREMENTAL", 0, 0, 1, 0, 0, 0},
        {"Database_type: hpgl75", 0, 0, 0, 13, 0, 0},
        {"Database_type: RS274X", 0, 0, 0, 1, 0, 0},
        {"Database_type: Other", 0, 0, 0, 0, 0, 0},
        {"Database_format: 3.5", 0, 0, 0, 0, 3, 5},
    };
    const std::string path = testing::TempDir() + "ostrel_keywords.dsn";
    for (const Case& c : cases) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before the reader opens it. Each round overwrites the line of the round before.
        std::ofstream(path) << "DSNFile\n" << c.line << "\n";
        // A new design for every row, so that no value read from an earlier line can show up in
        // this one.
        OstrelDesign d;
        ASSERT_EQ(Ostrel_ReadHeader(path.c_str(), &d), 1) << c.line;
        EXPECT_EQ(d.zeros, c.zeros) << c.line;
        EXPECT_EQ(d.units, c.units) << c.line;
        EXPECT_EQ(d.incremental, c.incremental) << c.line;
        EXPECT_EQ(d.dataFormat, c.format) << c.line;
        EXPECT_EQ(d.intDigits, c.intDigits) << c.line;
        EXPECT_EQ(d.decDigits, c.decDigits) << c.line;
    }
    std::remove(path.c_str());
}

TEST_F(OstrelImport, LongFieldsAreBounded)
{
    const std::string path = testing::TempDir() + "ostrel_long.dsn";
    const std::string longName(5000, 'n');
    std::ofstream(path) << "DSNFile\nLayer 1 " << longName << " 0 0 x Top\nComposite 1 " << longName << " Dark 1\n";
    OstrelDesign d;
    ASSERT_EQ(Ostrel_ReadHeader(path.c_str(), &d), 1);
    ASSERT_EQ(d.layers.size(), 1u);
    // The stored path is the design's folder, a separator and the name, and only the name is
    // limited to 255 characters. The composite's name below is no path, so the limit applies to it
    // alone.
    EXPECT_LE(d.layers[0].path.size(), 255u + testing::TempDir().size() + 1);
    ASSERT_EQ(d.composites.size(), 1u);
    EXPECT_LE(d.composites[0].name.size(), 255u);
    std::remove(path.c_str());
}

TEST_F(OstrelImport, DosPathsAreFoundBesideTheDesign)
{
    const std::string design = Test_DataPath("/ostrel/job.dsn");
    const std::string folder = Test_DataPath("/ostrel");
    // A relative path that leads to a file keeps its folders, with backslashes turned into
    // slashes, as for top.gbr. Otherwise only the last part is kept and placed in the design's
    // folder. That happens even when no such file exists there: SUB\MISSING.GBR becomes
    // MISSING.GBR beside the design, and opening it is left to fail later.
    struct Case {
        const char* named;
        std::string resolved;
    } cases[] = {
        {"C:\\JOBS\\DEMO\\job.gap", folder + "/job.gap"},
        {"job.gap", folder + "/job.gap"},
        {"..\\ostrel\\top.gbr", folder + "/../ostrel/top.gbr"},
        {"SUB\\MISSING.GBR", folder + "/MISSING.GBR"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Ostrel_ResolvePath(design, c.named), c.resolved) << c.named;
}

TEST_F(OstrelImport, ANamedIpcFileIsReadInstead)
{
    // In a folder of the test's own: the import leaves the comment records beside the file.
    const std::string folder = testing::TempDir() + "ostrel_ipc";
    ::mkdir(folder.c_str(), 0700);
    ::mkdir((folder + "/ipc350").c_str(), 0700);
    ::mkdir((folder + "/ostrel").c_str(), 0700);
    // Both files are copied in binary to keep their line ends. The folders ipc350 and ostrel stay
    // side by side as in the test data, so a relative path from the design to the IPC file still
    // holds.
    std::ifstream in(Test_DataPath("/ipc350/every_record.ipc"), std::ios::binary);
    std::ofstream(folder + "/ipc350/every_record.ipc", std::ios::binary) << in.rdbuf();
    std::ifstream dsn(Test_DataPath("/ostrel/ipc.dsn"), std::ios::binary);
    std::ofstream(folder + "/ostrel/ipc.dsn", std::ios::binary) << dsn.rdbuf();
    std::string log;
    // The result is kept and asserted only after the clean-up, because a failing ASSERT leaves the
    // test at once and the files would stay behind.
    const int result = import(folder + "/ostrel/ipc.dsn", &log);
    // The order matters: a folder can be removed only when it is empty, so files go first, then
    // the two subfolders, and the empty name last for the folder itself. The .txt file is the one
    // the import wrote.
    for (const char* f : {"/ipc350/every_record.ipc", "/ipc350/every_record.txt", "/ostrel/ipc.dsn", "/ipc350", "/ostrel", ""})
        std::remove((folder + f).c_str());
    ASSERT_EQ(result, 1) << log;
    EXPECT_EQ(f_.w->settings->ipcTolerance[1][1], 50) << "the IPC-D-350 file's parameters";
    const Layer* first = Layer_Find(Layer_CurrentList(f_.w), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STRNE(first->name, "top.gbr") << "the layer lines are not read";
    const Composite* c = Cmpst_Find(Cmpst_DesignList(f_.w), 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Cmpst_CountEntries(c), 2) << "the IPC-D-350 file's composite, not the design's";
}

// Such a line used to be dropped without a word.
TEST_F(OstrelImport, ALayerNumberOutOfRangeIsReportedWithItsFileAndLine)
{
    const std::string path = testing::TempDir() + "ostrel_layer_range.dsn";
    std::ofstream(path, std::ios::binary) << "DSNFile\r\n! comment\r\nLayer 33 a.gbr 0 0 x Top\r\nLayer 2 b.gbr 0 0 x Top\r\n";
    OstrelDesign d;
    testing::internal::CaptureStderr();
    // The header still reads successfully: the bad line is reported and left out, and reading goes
    // on, so Layer 2 is stored as number 1.
    ASSERT_EQ(Ostrel_ReadHeader(path.c_str(), &d), 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(path + ", line 3: layer number 33"), std::string::npos) << log;
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].number, 1);
    std::remove(path.c_str());
}

TEST_F(OstrelImport, AFileThatIsNoDesignLeavesTheDesign)
{
    // The whole design is dumped as text, so any change in what the dump covers shows up after
    // either refused import.
    const std::string before = Dump_Design(f_.w);
    std::string log;
    // A file that exists but is no design and a file that is missing both return 0; only the
    // message tells them apart.
    EXPECT_EQ(import(Test_DataPath("/ostrel/top.gbr"), &log), 0);
    EXPECT_NE(log.find("not an Ostrel design file"), std::string::npos) << log;
    EXPECT_EQ(import(Test_DataPath("/ostrel/missing.dsn"), &log), 0);
    EXPECT_NE(log.find("cannot be opened"), std::string::npos) << log;
    EXPECT_EQ(Dump_Design(f_.w), before);
}

TEST_F(OstrelImport, EveryMacroOfALibraryBecomesACustomApertureNamedAfterIt)
{
    const int before = definitions();
    std::string log;
    ASSERT_EQ(importLibrary(Test_DataPath("/ostrel/macros.lib"), &log), 1) << log;
    const CapDefList* list = Obj_DesignCapDefs(f_.w, 0);
    const CapDef* donut = Obj_FindCapDef(list, "DONUT");
    const CapDef* box = Obj_FindCapDef(list, "BOX");
    ASSERT_NE(donut, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(items(donut), 2) << "the dark circle and the clear one";
    EXPECT_EQ(items(box), 1);
    EXPECT_EQ(definitions(), before + 2);

    // The second run must succeed as well, not just add nothing: it returns 1 while the count
    // stays at before + 2.
    ASSERT_EQ(importLibrary(Test_DataPath("/ostrel/macros.lib"), &log), 1) << log;
    EXPECT_EQ(definitions(), before + 2) << "the same library again reuses its definitions";
}

TEST_F(OstrelImport, ALibraryWithoutMacrosOrThatCannotBeReadAddsNothing)
{
    const std::string before = Dump_Design(f_.w);
    const int count = definitions();
    std::string log;
    // This aperture list can be opened, so the 0 comes from finding no macro in it. The next call
    // fails earlier, on opening the file.
    EXPECT_EQ(importLibrary(Test_DataPath("/ostrel/job.gap"), &log), 0);
    EXPECT_NE(log.find("holds no aperture macro"), std::string::npos) << log;
    EXPECT_EQ(importLibrary(Test_DataPath("/ostrel/missing.lib"), &log), 0);
    EXPECT_NE(log.find("missing.lib cannot be opened"), std::string::npos) << log;
    EXPECT_EQ(definitions(), count);
    EXPECT_EQ(Dump_Design(f_.w), before);
}

} // namespace ostrel_import
