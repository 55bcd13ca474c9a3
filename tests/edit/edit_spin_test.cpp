// Spin Image and Convert to Polygons through the command road on the fixture design: a click that
// finds no image changes nothing; the custom aperture being edited is converted to polygons in
// one undo step with the box that says so, and an empty one only shows its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "edit/command/edit_spin.h"
#include "edit/edit_services.h"
#include "journal/undo_journal.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/geom_box.h"
#include "model/item.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/headless/ui_responder.h"
#include "edit_road_fixture.h"
#include "support/design_dump.h"
#include "support/design_fixture.h"
#include "support/edit_session.h"
#include "support/test_paths.h"
#include "support/undo_round_trip.h"

namespace {

class EditSpinTest : public EditRoadTest {
protected:
    void registerCommands() override { Edit_RegisterSpinAndConvert(); }
    CapDef* editedCap() { return w_->design ? w_->design->editCap : nullptr; }
    std::string capDump()
    {
        std::string out;
        for (const Item* i = Item_First(Obj_CapDefItems(editedCap())); i; i = i->next)
            out += std::to_string(Item_GetKind(i)) + " fill=" + std::to_string(i->fill) + ";";
        return out;
    }
};

TEST_F(EditSpinTest, ClickThatPicksNoImageChangesNothing)
{
    const std::string before = Dump_Design(w_);
    Cmd_Start(w_, kEditCmdSpinImage);
    Cmd_SendEvent(w_, 5000, 0, kCmdEventPoint);
    EXPECT_TRUE(SelList_IsEmpty(Sel_CurrentList(w_)));
    EXPECT_EQ(w_->command->done, 0) << "the command waits for the next click";
    Cmd_SendEvent(w_, 0, 0, kCmdEventBack);
    EXPECT_EQ(w_->command->commandId, 0) << "Back with nothing selected ends the command";
    EXPECT_EQ(Dump_Design(w_), before);
}

// Four spins of one image in the panel editor bring it back to its first orientation; each spin
// is one undo step.
TEST_F(EditSpinTest, FourSpinsOfAnImageBringItBack)
{
    PanelContext* panel = Pnl_Create(w_);
    ASSERT_NE(panel, nullptr);
    PanelImage* image = Pnl_AddImage(panel, 0, 0, 0.0);
    ASSERT_NE(image, nullptr);
    Pnl_RefreshImages(panel);
    w_->editorMode = kEditorPanel;
    w_->view->centre[kEditorPanel] = w_->view->centre[kEditorCam];
    w_->view->worldSize[kEditorPanel] = w_->view->worldSize[kEditorCam];
    w_->view->screenSize[kEditorPanel] = w_->view->screenSize[kEditorCam];
    w_->view->screenCentre[kEditorPanel] = w_->view->screenCentre[kEditorCam];
    const GeomPoint inside = Geom_BoxCenter(&image->box);
    Cmd_Start(w_, kEditCmdSpinImage);
    std::vector<double> angles;
    for (int i = 0; i < 4; ++i) {
        Cmd_SendEvent(w_, inside.x, inside.y, kCmdEventPoint);
        angles.push_back(image->angle);
    }
    EXPECT_EQ(angles, (std::vector<double>{90.0, 180.0, 270.0, 0.0}));
    EXPECT_EQ(image->x, 0);
    EXPECT_EQ(image->y, 0);
    Undo_UndoStep(w_);
    EXPECT_EQ(image->angle, 270.0) << "each spin is one undo step";
    Cmd_SendEvent(w_, 0, 0, kCmdEventEnd);
    Pnl_Destroy(w_); // the panel was made here, without the panel's workspace slot
}

TEST_F(EditSpinTest, ConvertingAnEmptyCustomApertureOnlyShowsItsMessage)
{
    ASSERT_NE(editedCap(), nullptr);
    const std::string before = Dump_Design(w_);
    EXPECT_EQ(Cmd_Start(w_, kEditCmdCapToPolygons), 0);
    EXPECT_EQ(Dump_Design(w_), before);
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(Msg_GetText(378, 39)), std::string::npos) << boxes[0];
}

TEST_F(EditSpinTest, ConvertingTheCustomApertureIsOneUndoStep)
{
    ASSERT_NE(editedCap(), nullptr);
    const DrawAttr filled = {nullptr, 0, kFillFilled, 0};
    const DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    Item_NewRect(Obj_CapDefItems(editedCap()), -50000, -50000, 50000, 50000, &filled);
    Item_AddCircle(Obj_CapDefItems(editedCap()), 0, 0, 20000, &clear);
    std::string converted;
    Undo_ExpectRoundTrip(w_, [&] { return capDump(); }, [&] {
        EXPECT_EQ(Cmd_Start(w_, kEditCmdCapToPolygons), 1);
        converted = capDump();
    });
    EXPECT_EQ(converted, "32 fill=1;32 fill=3;") << "the rectangle's polygon and the circle's clear void";
    const std::vector<std::string> boxes = UiResponder_Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes[0].find(Msg_GetText(378, 46)), std::string::npos) << boxes[0];
}

} // namespace
