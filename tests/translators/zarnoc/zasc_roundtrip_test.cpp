// The Zarnoc ASCII export in both flavours, read back: the layers, pad and via styles, parts,
// components, nets, planes and pours come back as they were written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apertures/dcode_plain.h"
#include "core/text_style_rec.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/via.h"
#include "core/pref_settings.h"
#include "translators/cad_test_setup.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/zarnoc/zasc_roundtrip.h"

namespace {

class ZascRoundTrip : public CadBoardTest<testing::Test> {
protected:
    // Texts are written with the style entries of their fonts.
    void SetUp() override
    {
        CadBoardTest::SetUp();
        Pref_InitStartup(Test_BinPath("/test_translators").c_str()); // where SIMPLE.EFN is
    }
    void TearDown() override
    {
        for (const std::string& p : written_)
            std::remove(p.c_str());
        CadBoardTest::TearDown();
    }
    std::string temp(const std::string& name)
    {
        written_.push_back(testing::TempDir() + name);
        return written_.back();
    }
    std::vector<std::string> written_;
};

std::string roundTripText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ZascRoundTrip, BothFlavoursReadBackTheSameBoard)
{
    for (int flavour : {1, 0}) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, Test_DataPath("/zarnoc/demo_board.pcb").c_str()), 1);
        testing::internal::GetCapturedStderr();
        const std::string before = ZascTest_Summary(f_.w, flavour == 1);
        const std::string path = temp("zasc_rt_" + std::to_string(flavour) + ".pcb");
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), flavour), 1) << testing::internal::GetCapturedStderr();
        std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        const std::string text = roundTripText(path);
        EXPECT_EQ(text.rfind(flavour ? "ZARNOC_ASCII\n" : "WENDRELPRO_ASCII\n", 0), 0u);
        EXPECT_EQ(text.find("(PLANEOBJ") != std::string::npos, flavour == 1);
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, path.c_str()), 1) << testing::internal::GetCapturedStderr();
        log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;
        EXPECT_EQ(ZascTest_Summary(f_.w, flavour == 1), before) << "flavour " << flavour;
        // WendrelPRO writes no plane objects: the plane layer's net makes its plane over the design.
        const Layer* plane = Layer_FindByName(Layer_CurrentList(f_.w), "GNDPlane");
        int planes = 0;
        for (const Item* i = Item_First(Net_GetObjects(Net_FindByName(f_.w, "GND"))); i; i = i->next)
            planes += (i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2 && i->layer == plane;
        EXPECT_EQ(planes, 1) << "flavour " << flavour;
        // What was read back is written and read back to the same board again: a component
        // that took a part of its own on the way (a mirrored one) does not stop a second export.
        const std::string again = temp("zasc_rt_again_" + std::to_string(flavour) + ".pcb");
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, again.c_str(), flavour), 1) << testing::internal::GetCapturedStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, again.c_str()), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ZascTest_Summary(f_.w, flavour == 1), before) << "flavour " << flavour << ", second time";
    }
}

// A placement that names another pattern than its definition attaches gives the component a
// variant part; the export takes it for the same device, not for a second one of its name.
TEST_F(ZascRoundTrip, VariantPartOfAPlacementIsExportedAndReadBack)
{
    std::string board = roundTripText(Test_DataPath("/zarnoc/demo_board.pcb"));
    const std::string from = "(patternRef \"R0805\") (refDesRef \"R1\")";
    ASSERT_NE(board.find(from), std::string::npos);
    board.replace(board.find(from), from.size(), "(patternRef \"R1206\") (refDesRef \"R1\")");
    const std::string source = temp("zasc_variant.pcb");
    std::ofstream(source, std::ios::binary) << board;
    for (int flavour : {1, 0}) {
        UiResponder_Clear();
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, source.c_str()), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        const PlacedComp* r1 = Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), "R1");
        ASSERT_NE(r1, nullptr);
        EXPECT_STREQ(r1->part->name, "RES_0805/R1206");
        EXPECT_EQ(Comp_GetPins(r1)->first->x, -60 * 12700) << "the R1206 pads";
        const std::string before = ZascTest_Summary(f_.w, flavour == 1);
        // Twice: what was read back is still the one device.
        for (int trip = 1; trip <= 2; ++trip) {
            const std::string path = temp("zasc_variant_" + std::to_string(flavour) + std::to_string(trip) + ".pcb");
            testing::internal::CaptureStderr();
            ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), flavour), 1) << testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStderr();
            for (const std::string& box : UiResponder_Boxes())
                EXPECT_EQ(box.find("same device name"), std::string::npos) << "trip " << trip << ": " << box;
            testing::internal::CaptureStderr();
            ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, path.c_str()), 1) << testing::internal::GetCapturedStderr();
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(ZascTest_Summary(f_.w, flavour == 1), before) << "flavour " << flavour << " trip " << trip;
        }
    }
    UiResponder_Clear();
}

// The reference designator texts of the components: where each stands in its part's frame, its
// turn, mirror and justification.
std::string refdesTexts(Workspace* w)
{
    std::string out;
    for (const PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next)
        for (const Item* t = Item_First(Comp_GetRefdesTexts(c)); t; t = t->next) {
            char line[200];
            std::snprintf(line, sizeof line, "%s \"%s\" at %d,%d rot %.1f mirror %d just %d\n", Comp_GetRefdes(w, c),
                          t->text.string, t->text.sx, t->text.sy, t->text.style->rotation,
                          (t->text.style->flags & kTextMirrored) != 0, t->text.style->justification);
            out += line;
        }
    return out;
}

// A placement's own RefDes attribute (a turned component's, a mirrored one's) is written with the
// placement and stands where it stood when read back.
TEST_F(ZascRoundTrip, PlacedComponentsTextsAreWrittenWithTheirPlacement)
{
    std::string board = roundTripText(Test_DataPath("/zarnoc/demo_board.pcb"));
    const std::string from = "(rotation 30.0) (isFlipped True))";
    ASSERT_NE(board.find(from), std::string::npos);
    board.replace(board.find(from), from.size(),
                  "(rotation 30.0) (isFlipped True)\n      (attr \"RefDes\" \"\" (pt 30.0 40.0) (rotation 10.0) "
                  "(isVisible True) (justify Center) (textStyleRef \"(Default)\")))");
    const std::string source = temp("zasc_attr.pcb");
    std::ofstream(source, std::ios::binary) << board;
    for (int flavour : {1, 0}) {
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, source.c_str()), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        const std::string before = refdesTexts(f_.w);
        EXPECT_NE(before.find("R2 \"R2\""), std::string::npos) << before;
        EXPECT_NE(before.find("U1 \"U1\""), std::string::npos) << before;
        const std::string path = temp("zasc_attr_" + std::to_string(flavour) + ".pcb");
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ExportFile(f_.w, path.c_str(), flavour), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        const std::string text = roundTripText(path);
        EXPECT_NE(text.find("\n      (ATTR \"RefDes\" \"R2\" (PT"), std::string::npos) << text;
        testing::internal::CaptureStderr();
        ASSERT_EQ(Zarnoc_ImportFile(f_.w, 0, path.c_str()), 1) << testing::internal::GetCapturedStderr();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(refdesTexts(f_.w), before) << "flavour " << flavour;
    }
}

} // namespace
