// A text drawn into a custom aperture (Draw To Custom) becomes its strokes: the text module hands
// them to the aperture builder, drawn with the text's own pen.
#include <gtest/gtest.h>

#include "apertures/capbuild.h"
#include "core/app_workspace.h"
#include "library/library.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/text_style.h"
#include "model/workspace.h"
#include "support/simple_font.h"

namespace {

constexpr int32_t kMil = 12700;

TEST(TextCapBuild, ATextAddsItsStrokesToTheCustomAperture)
{
    Library_RegisterServices();
    Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
    Ws_CreateDesignData(w);
    FontRec* simple = Test_LoadSimpleFont(w);
    ASSERT_NE(simple, nullptr);
    TextStyle style = TextStyle_Default();
    style.font = simple;
    style.height = 50 * kMil;
    DrawAttr attr{nullptr, 0, kFillRoundEnds, 5 * kMil};
    Item* text = Item_CreateText(w, Dsn_Items(w), "L1", 0, 0, 0, 0, &style, &attr, nullptr, 0);
    ASSERT_NE(text, nullptr);
    CapDef* def = Obj_AddCapDef(Dsn_Of(w)->capLibs[0], "TEXTCAP");
    ASSERT_NE(def, nullptr);
    const int added = CapBuild_ConvertObject(w, def, nullptr, text, GeomPoint{0, 0});
    EXPECT_GT(added, 1) << "an L and a 1 take more than one stroke";
    int lines = 0;
    for (const Item* i = Item_First(def->items); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemLine) {
            ++lines;
            EXPECT_EQ(i->width, 5 * kMil) << "the text's own pen";
        }
    EXPECT_EQ(lines, added);
    Ws_Destroy(w);
}

} // namespace
