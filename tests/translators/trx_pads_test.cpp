// The pad shapes that the apertures write into the CAD exports: the exact text of each format's
// pad for a shape at 0, 90 and 45 degrees, the limits and the failed write.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "apertures/ap_donut.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_rect.h"
#include "apertures/ap_round_square.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_shape_test_util.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_triangle.h"
#include "apertures/ap_write_plain.h"
#include "apertures/ap_write_test_util.h"
#include "model/aperture_writers.h"
#include "model/model_services.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "support/temp_dir.h"
#include "translators/gencad_pads.h"
#include "translators/trx_services.h"
#include "translators/vlx_pads.h"
#include "translators/vtr_pads.h"
#include "translators/zrn_pads.h"

namespace {

using aptest::newShape;
using aptest::Owned;
using aptest::written;

class TrxPadsTest : public ApDesignTest {
protected:
    void SetUp() override
    {
        ApDesignTest::SetUp();
        saved_ = Model_Services().save();
        Trx_RegisterApertureWriters();
        Zrn_SetOutputFormat(0, 1, 4); // mil, no decimals unless the length has them
        Gencad_SetFileUnit(0);
        Vtr_ClearPadSizeFlag();
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Model_Services().restore(saved_);
        UiResponder_Clear();
        ApDesignTest::TearDown();
    }

    SvcTable::Saved saved_;
};

// One shape at one rotation and the pads it writes for pads at angle 0.
struct PadRow {
    const char* what;
    int type;
    int32_t x;
    int32_t y;
    double rotation;
    const char* voltrace;  // WriteVoltrace (mode 0)
    const char* zarnoc;    // WriteZarnoc (pad shape type)
    const char* gencad;    // WriteGencad, named P
    const char* vorlax;    // WriteVorlax, pad shape 1 at indentation 4
};

class TrxPadTable : public TrxPadsTest, public ::testing::WithParamInterface<PadRow> {};

TEST_P(TrxPadTable, WritesTheExactPad)
{
    const PadRow& r = GetParam();
    Owned a(newShape(r.type, r.x, r.y, r.rotation));
    ASSERT_NE(a.ap, nullptr);
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(Ap_WriteVoltrace(a.ap, f, 0.0, 0, nullptr), 0); }), r.voltrace)
        << r.what;
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(Ap_WriteZarnoc(a.ap, f, kZascPadShapeType, 0.0), 0); }), r.zarnoc)
        << r.what;
    int approximated = 0;
    EXPECT_EQ(written([&](FILE* f) { EXPECT_EQ(Ap_WriteGencad(a.ap, f, "P", &approximated, 0.0), 0); }), r.gencad)
        << r.what;
    std::string vorlax = written([&](FILE* f) { Ap_WriteVorlax(a.ap, f, 1, 4, 0); });
    EXPECT_EQ(vorlax, r.vorlax) << r.what;
}

constexpr int32_t k50 = 635000;
constexpr int32_t k60 = 762000;
constexpr int32_t k100 = 1270000;
constexpr int32_t k40 = 508000;

INSTANTIATE_TEST_SUITE_P(
    Shapes, TrxPadTable,
    ::testing::Values(
        PadRow{"round", kApTypeRound, k50, k50, 0.0, " 1905000 R",
               " (PADSHAPETYPE ELLIPSE) (SHAPEWIDTH 50) (SHAPEHEIGHT 50))\n",
               "PAD P ROUND  0\nCIRCLE  0.000   0.000   25.000\n",
               "\n    (PADSHAPE PS1\n      (PADROUND 127000\n        (FILLEDFIGURE\n          (CIRCLE 127000 (PT 0 "
               "0)))))"},
        PadRow{"square", kApTypeSquare, k60, k60, 0.0, " 2286000 S",
               " (PADSHAPETYPE RECT) (SHAPEWIDTH 60) (SHAPEHEIGHT 60))\n",
               "PAD P RECTANGULAR  0\nRECTANGLE  -30.000   -30.000   60.000   60.000\n",
               "\n    (PADSHAPE PS1\n      (PADSQUARE 152400\n        (FILLEDFIGURE\n          (CIRCLE 25400 (PT 0 "
               "0)))))"},
        PadRow{"rectangle", kApTypeRectangle, k100, k40, 0.0, " 1524000 RF 0  3810000  0 ",
               " (PADSHAPETYPE RECT) (SHAPEWIDTH 100) (SHAPEHEIGHT 40))\n",
               "PAD P RECTANGULAR  0\nRECTANGLE  -50.000   -20.000   100.000   40.000\n",
               "\n    (PADSHAPE PS1\n      (PADOBLONG 101600 127000 127000 0\n        (FILLEDFIGURE\n          "
               "(CIRCLE 25400 (PT 0 0)))))"},
        PadRow{"rectangle at 90 degrees", kApTypeRectangle, k100, k40, 90.0, " 1524000 RF 90  3810000  0 ",
               " (PADSHAPETYPE RECT) (SHAPEWIDTH 40) (SHAPEHEIGHT 100))\n",
               "PAD P RECTANGULAR  0\nRECTANGLE  -20.000   -50.000   40.000   100.000\n",
               "\n    (PADSHAPE PS1\n      (PADOBLONG 101600 127000 127000 90\n        (FILLEDFIGURE\n          "
               "(CIRCLE 25400 (PT 0 0)))))"},
        PadRow{"oblong", kApTypeOblong, k100, k40, 0.0, " 1524000 OF 0  3810000  0 ",
               " (PADSHAPETYPE OVAL) (SHAPEWIDTH 100) (SHAPEHEIGHT 40))\n",
               "PAD P FINGER  0\nLINE  30.000   -20.000   -30.000   -20.000\nARC  -30.000   -20.000   -30.000   "
               "20.000   -30.000   0.000\nLINE  -30.000   20.000   30.000   20.000\nARC  30.000   20.000   30.000   "
               "-20.000   30.000   0.000\n",
               "\n    (PADSHAPE PS1\n      (PADFINGER 101600 127000 127000 0\n        (FILLEDFIGURE\n          "
               "(CIRCLE 25400 (PT 0 0)))))"},
        PadRow{"donut", kApTypeDonut, k100, k40, 0.0, " 3810000 A 1524000 ",
               " (PADSHAPETYPE TARGET) (SHAPEWIDTH 100) (SHAPEHEIGHT 100))\n",
               "PAD P ANNULAR  0\nCIRCLE  0.000   0.000   50.000\n",
               "\n    (PADSHAPE PS1\n      (PADANNULR 254000 101600\n        (FILLEDFIGURE\n          (CIRCLE 25400 "
               "(PT 0 0)))))"}));

TEST_F(TrxPadsTest, SquareAt45DegreesIsAnOutlineWhereTheFormatHasNoTurnedSquare)
{
    Owned a(Ap_NewOfType(kApTypeSquare));
    Ap_SetRotation(a.ap, 45.0);
    EXPECT_EQ(written([&](FILE* f) { Ap_WriteVoltrace(a.ap, f, 0.0, 0, nullptr); }), " 2286000 O");
    EXPECT_EQ(written([&](FILE* f) { Ap_WriteZarnoc(a.ap, f, kZascPadShapeType, 0.0); }),
              " (PADSHAPETYPE POLYGON) (SHAPEOUTLINE\n        (PT -42.426378 0)\n        (PT 0 42.426378)\n"
              "        (PT 42.426378 0)\n        (PT 0 -42.426378)\n    ))\n");
    int approximated = 0;
    EXPECT_EQ(written([&](FILE* f) { Ap_WriteGencad(a.ap, f, "P", &approximated, 0.0); }),
              "PAD P POLYGON  0\nLINE  -42.426   0.000   0.000   42.426\nLINE  0.000   42.426   42.426   0.000\n"
              "LINE  42.426   0.000   0.000   -42.426\nLINE  0.000   -42.426   -42.426   0.000\n");
    EXPECT_EQ(approximated, 1);
}

TEST_F(TrxPadsTest, PadSizesAboveTheLimitAreCutAndFlagged)
{
    EXPECT_EQ(written([](FILE* f) { Vtr_WriteAnnularPad(f, 8890000, 4445000); }), " 19050000 A 9525000 ");
    EXPECT_EQ(Vtr_PadSizeFlag(), 1);
}

TEST_F(TrxPadsTest, AFailedWriteIsReportedAndAnswersOne)
{
    TempDir dir;
    const std::string path = dir.file("readonly.cad");
    std::fclose(std::fopen(path.c_str(), "w"));
    FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    Owned a(Ap_NewOfType(kApTypeRound));
    UiResponder_AnswerBox(Msg_GetText(753, 1), kIdOk);
    EXPECT_EQ(Ap_WriteGencad(a.ap, f, "P", nullptr, 0.0), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    UiResponder_AnswerBox(Msg_GetText(215, 1), kIdOk);
    EXPECT_EQ(Ap_WriteVoltrace(a.ap, f, 0.0, 0, nullptr), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    std::fclose(f);
}

TEST_F(TrxPadsTest, WritersOfExportsNotYetBuiltFail)
{
    Owned rounded(Ap_NewOfType(kApTypeRectRounded));
    EXPECT_EQ(Ap_WriteIpc350(rounded.ap, f.w, nullptr, 10, 0), 1);
    EXPECT_EQ(Ap_WriteDxf(rounded.ap, nullptr), 1);
    Owned triangle(Ap_NewOfType(kApTypeTriangle));
    EXPECT_EQ(written([&](FILE* out) {
                  EXPECT_EQ(Ap_WriteVoltrace(triangle.ap, out, 0.0, 1, nullptr), 1); // outline mode
                  EXPECT_EQ(Ap_WriteVorlax(triangle.ap, out, 1, 4, 0), 1);           // a custom pad
              }),
              "");
}

} // namespace
