// Library printouts written as PDF through Qt's PDF writer (offscreen): the file opens with
// pdfinfo and has the pages the layout filled, one more for every page-full of cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "designfile/dsn_library.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "platform/gdi/gdi_dc.h"
#include "desktop/ui_qt_pdf.h"
#include "shell/app_lib_print.h"
#include "support/design_fixture.h"
#include "support/pdf_pages.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

class LibraryPrintoutTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!Pdf_InfoAvailable())
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        UiQt_InstallPdfWriter();
        Fixture_Build(&f_);
    }
    void TearDown() override
    {
        if (!f_.w)
            return;
        Fixture_Destroy(&f_);
        Model_Services().resetAll();
        Msg_CloseCatalog();
        Gdi_Shutdown();
    }
    void addParts(int count)
    {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "P%d", i);
            Part_Add(Dsn_Of(f_.w)->partLibs[1], name);
        }
    }
    FixtureDesign f_;
    TempDir dir_;
};

TEST_F(LibraryPrintoutTest, FewItemsFitOnePageAndTheFileOpens)
{
    const std::string path = dir_.file("parts.pdf");
    EXPECT_EQ(Lib_PrintLibrary(f_.w, kDsnLibParts, 0, path.c_str()), 1);
    EXPECT_EQ(Pdf_PageCount(path), 1);
}

// Seven cells a row at one inch with a tenth between them, eight rows under the header: the
// 57th item starts the second page, the 113th... and an empty library prints its header alone.
TEST_F(LibraryPrintoutTest, EveryPageFullOfCellsAddsAPage)
{
    const struct {
        int items;
        int pages;
    } cases[] = {{0, 1}, {56, 1}, {57, 2}, {130, 3}};
    for (const auto& c : cases) {
        PartLib* ext = Dsn_Of(f_.w)->partLibs[1];
        Part_DeleteAll(f_.w, ext);
        addParts(c.items);
        const std::string path = dir_.file("parts" + std::to_string(c.items) + ".pdf");
        const int pages = Lib_PrintLibrary(f_.w, kDsnLibParts, 1, path.c_str());
        EXPECT_EQ(pages, c.pages) << c.items << " items";
        EXPECT_EQ(Pdf_PageCount(path), pages) << c.items << " items";
    }
}

TEST_F(LibraryPrintoutTest, UnwritablePathPrintsNothing)
{
    EXPECT_EQ(Lib_PrintLibrary(f_.w, kDsnLibParts, 0, dir_.file("missing/parts.pdf").c_str()), 0);
}

} // namespace
