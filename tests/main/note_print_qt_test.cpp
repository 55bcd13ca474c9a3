// Notes printed as PDF through Qt's PDF writer (offscreen): every note starts a page, a long note
// runs on to the next, and the file opens with pdfinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/model_services.h"
#include "model/note.h"
#include "platform/gdi/gdi_dc.h"
#include "desktop/ui_qt_pdf.h"
#include "support/design_fixture.h"
#include "support/pdf_pages.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace {

TEST(NotePrintout, EachNoteStartsAPageAndLongNotesRunOn)
{
    // The page count comes from pdfinfo, so without it the test is skipped and does not fail.
    if (!Pdf_InfoAvailable())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    Mem_Init();
    Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
    UiQt_InstallPdfWriter();
    FixtureDesign f;
    Fixture_Build(&f);
    // Any notes of the fixture go first, so the look-ups by name below can find only the notes
    // made here.
    Note_FreeAll(f.w);
    // Note_StartOp opens the note that the following Note_ReadLine calls add to, so each note's
    // lines must come before the next start.
    ASSERT_EQ(Note_StartOp(f.w, "Short"), 1);
    Note_ReadLine(f.w, "Drill all holes before plating.");
    ASSERT_EQ(Note_StartOp(f.w, "Long"), 1);
    for (int i = 0; i < 200; ++i)
        Note_ReadLine(f.w, ("line " + std::to_string(i + 1)).c_str());
    TempDir dir;
    const std::string path = dir.file("notes.pdf");
    std::vector<const Note*> notes{Note_FindNoCase(f.w, "Short", nullptr), Note_FindNoCase(f.w, "Long", nullptr)};
    ASSERT_EQ(Note_PrintToFile(f.w, notes, path.c_str()), 1);
    const int pages = Pdf_PageCount(path);
    // Only a lower bound is checked, since the lines that fit on a page depend on the font.
    EXPECT_GE(pages, 3) << "the short note's page and at least two for 200 lines";
    // The directory "missing" was not created, so the file cannot be opened and the print must
    // answer 0.
    EXPECT_EQ(Note_PrintToFile(f.w, notes, dir.file("missing/notes.pdf").c_str()), 0);
    Note_FreeAll(f.w);
    Fixture_Destroy(&f);
    Model_Services().resetAll();
    Msg_CloseCatalog();
    Gdi_Shutdown();
}

} // namespace
