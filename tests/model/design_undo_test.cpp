// Every journalled operation of the design model, applied to the fixture design as one step,
// undone and redone twice: the dumps must come back exactly, back links and all.
#include <functional>
#include <initializer_list>

#include "design_test_fixture.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/geom_item.h"
#include "model/item_ops.h"
#include "model/model_undo.h"
#include "model/node_ref.h"
#include "model/pin.h"
#include "model/test_point.h"
#include "model/vertex.h"

namespace {

// Feeds a table of model edits through one parameterised test. Each row pairs a name with a
// callable that takes the fixture design; JournalledOperation hands the callable to roundTrip,
// which closes the open journal step, runs the edit and compares text dumps over two rounds of
// undo and redo. The tests behind the table cover what a single row cannot: nodes flagged as
// deleted before or within a step, and several steps undone one after another. The fixture is
// built anew for each test, so a row may destroy parts of the design freely.
struct Operation {
    const char* name;
    std::function<void(FixtureDesign&)> run;
};

// These four look the list up in the workspace at each call, so a row holds no list pointer from
// before its edit.
SList* items(FixtureDesign& f) { return Dsn_Items(f.w); }
SList* freeNodes(FixtureDesign& f) { return Node_DesignList(f.w); }
NetList* nets(FixtureDesign& f) { return Net_DesignList(f.w); }
CompList* comps(FixtureDesign& f) { return Comp_DesignList(f.w); }

// Neither caller frees the list after passing it to the item call. A path left behind would show
// up in the byte count that TearDown compares.
SList* twoPointPath(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    SList* path = Node_NewList();
    Vtx_Append(path, x1, y1, 0);
    Vtx_Append(path, x2, y2, 0);
    return path;
}

// Items made outside the journal, then spliced into the net with undo.
void spliceNewItemsIntoNet(FixtureDesign& f)
{
    // The temporary list lets the two items exist before the net knows them; what the journal has
    // to take back is the splice, not their creation.
    SList* made = Node_NewList();
    DrawAttr attr = {f.top, 1, 0, 700};
    Item_AddLine(made, twoPointPath(0, 1000, 9000, 1000), &attr);
    Item_AddCircle(made, 3000, 3000, 800, &attr);
    Item_SpliceListWithRefsTo(f.w, made, f.gnd);
    // The items have moved to the net, so the header of the temporary list is what remains to be
    // released. Without this the byte count in TearDown would not match.
    Node_FreeListHeader(made);
}

void deleteLastVertexOfLine(FixtureDesign& f)
{
    SList* path = f.line->line.vertices;
    // The vertex is removed from the line's own path, and the same list pointer is then set on the
    // line again, so the item keeps its path with one vertex fewer.
    Vtx_DeleteFromItem(f.w, items(f), f.line, nullptr, path, Vtx_Last(path));
    Item_SetVertices(f.line, path);
}

void widenLine(FixtureDesign& f)
{
    // Item_SetDrawAttr gets no workspace to journal through, so the old attributes are recorded
    // here, while the line still has them. Recorded after the change, undo would bring back the
    // new ones.
    ModelUndo_RecordDrawAttr(f.w, items(f), f.line);
    // The layer is taken over from the line, so this edit leaves the layer alone; moving between
    // layers has its own rows in the table.
    DrawAttr wide = {f.line->layer, 9, kFillRoundEnds, 4000};
    Item_SetDrawAttr(&wide, f.line);
}

void moveSpanItemToBottom(FixtureDesign& f)
{
    // The record must come before Item_SetLayer, which takes no workspace either; afterwards the
    // old layer of the circle would be lost to undo.
    ModelUndo_RecordItemSpan(f.w, f.spanCircle);
    Item_SetLayer(f.spanCircle, f.bottom);
}

void copyComponentIntoList(FixtureDesign& f)
{
    PlacedComp* copy = Comp_Copy(f.w, f.r2);
    // Comp_Append returns the component the journal record needs as its neighbour, so an insertion
    // is recorded after it is done. The edits of existing objects here record first, because they
    // must save an old value.
    PlacedComp* before = Comp_Append(comps(f), copy);
    Undo_Record(f.w, kUndoOpInserted, kUndoKindComponent, comps(f), copy, before, nullptr);
}

void givePinAPadstack(FixtureDesign& f)
{
    Pin* pin = f.r2->pins->first;
    // The pin comes from the head of the list, so r2 needs at least one pin. Its pad is recorded
    // before the padstack is replaced.
    Pin_RecordPadUndo(f.w, f.r2, pin);
    Pin_SetPadstack(pin, f.pinPad);
}

void changeViaPadstack(FixtureDesign& f)
{
    // The next statement writes the field directly, so nothing but this call can tell the journal
    // which padstack the via had.
    Via_RecordPadstackUndo(f.w, f.freeVia);
    f.freeVia->padstack = f.pinPad;
}

void changeNodeAperture(FixtureDesign& f)
{
    Node_RecordApertureUndo(f.w, f.freeNode);
    // The number has to differ from the aperture the fixture gave the node, or roundTrip reports
    // that the operation changed nothing.
    f.freeNode->aperture = 42;
}

// The rows are built before any fixture exists, so the lambdas capture nothing and get the design
// as an argument. The names become test names: they must be unique and made of letters, digits and
// underscores.
const Operation kOperations[] = {
    {"delete_line_and_its_reference", [](FixtureDesign& f) { Item_Delete(f.w, items(f), f.line, 1); }},
    {"delete_polygon_with_void", [](FixtureDesign& f) { Item_Delete(f.w, items(f), f.polygon, 1); }},
    {"delete_filled_polygon", [](FixtureDesign& f) { Item_Delete(f.w, items(f), f.filled, 1); }},
    {"delete_text_naming_a_variable", [](FixtureDesign& f) { Item_Delete(f.w, items(f), f.varText, 1); }},
    {"delete_every_design_item", [](FixtureDesign& f) { Item_DeleteAll(f.w, items(f), 1); }},
    {"copy_net_objects_into_design", [](FixtureDesign& f) { Item_CopyList(f.w, f.gnd->objects, items(f)); }},
    {"copy_design_items_into_net", [](FixtureDesign& f) { Item_CopyList(f.w, items(f), f.wires->objects); }},
    {"copy_offset_filled_polygon_entered",
     [](FixtureDesign& f) { Item_CopyOffset(f.w, f.filled, items(f), nullptr, 100, 0, 1); }},
    {"copy_through_mirrored_component",
     [](FixtureDesign& f) { Item_CopyTransformed(f.w, f.arc, f.r1, items(f), nullptr, 0, 0, 1); }},
    {"copy_polygon_through_rotated_component",
     [](FixtureDesign& f) { Item_CopyTransformed(f.w, f.polygon, f.u1, items(f), nullptr, 10, 10, 1); }},
    {"copy_all_moved", [](FixtureDesign& f) { Item_CopyAllMoved(f.w, f.gnd->objects, items(f), 500, 500); }},
    {"splice_new_items_into_net", spliceNewItemsIntoNet},
    {"move_item_to_another_layer",
     [](FixtureDesign& f) { Item_RefMoveLayer(f.w, Item_GetRefEntry(f.line), f.top, f.bottom); }},
    {"move_polygon_with_void_to_another_layer",
     [](FixtureDesign& f) { Item_RefMoveLayer(f.w, Item_GetRefEntry(f.polygon), f.top, f.bottom); }},
    {"move_filled_polygon_to_another_layer",
     [](FixtureDesign& f) { Item_RefMoveLayer(f.w, Item_GetRefEntry(f.filled), f.top, f.bottom); }},
    {"move_net_item_to_another_layer",
     [](FixtureDesign& f) { Item_RefMoveLayer(f.w, Item_GetRefEntry(f.gndLine), f.top, f.inner); }},
    {"move_node_to_another_layer",
     [](FixtureDesign& f) { Node_RefMoveLayer(f.w, f.gndNode->nodeRef, f.top, f.bottom); }},
    {"delete_every_item_of_silk_layer", [](FixtureDesign& f) { Item_DeleteLayerItems(f.w, f.silk->itemRefs); }},
    {"delete_every_item_of_top_layer", [](FixtureDesign& f) { Item_DeleteLayerItems(f.w, f.top->itemRefs); }},
    {"delete_inner_segment_of_line",
     [](FixtureDesign& f) {
         // The vertex passed picks the segment: the second vertex here, the last one in the next
         // row. The two rows differ as long as the line has at least three vertices; with two,
         // both would name the same one.
         SList* path = f.line->line.vertices;
         Item_LineDeleteSegment(f.w, items(f), f.line, nullptr, path, Vtx_Next(Vtx_First(path)));
     }},
    {"delete_end_segment_of_line",
     [](FixtureDesign& f) {
         SList* path = f.line->line.vertices;
         Item_LineDeleteSegment(f.w, items(f), f.line, nullptr, path, Vtx_Last(path));
     }},
    {"delete_last_vertex_of_line", deleteLastVertexOfLine},
    {"widen_line", widenLine},
    {"move_span_item_to_bottom", moveSpanItemToBottom},
    {"change_node_aperture", changeNodeAperture},
    {"create_entered_node", [](FixtureDesign& f) { Node_Create(f.w, freeNodes(f), 1, 2, f.bottom, 3, nullptr, 1); }},
    {"delete_node_and_its_reference", [](FixtureDesign& f) { Node_Delete(f.w, freeNodes(f), f.freeNode, 1); }},
    {"delete_nodes_on_bottom_layer",
     [](FixtureDesign& f) {
         // Nodes and layer references go in one step, so a single undo has to restore both and
         // link them to each other again.
         Node_DeleteAllOnLayer(f.w, f.bottom);
         Node_RefFreeList(f.w, f.bottom->nodeRefs);
     }},
    {"copy_component_nodes_into_free_nodes",
     [](FixtureDesign& f) { Node_CopyList(f.w, freeNodes(f), f.u1->nodes, 1); }},
    {"create_net_with_a_line",
     [](FixtureDesign& f) {
         // The line goes into a net made in the same step. Undo must therefore take out the line
         // first and then the net whose list holds it, and redo must build them in the opposite
         // order.
         Net* net = Net_Create(f.w, nets(f), "NEWNET");
         DrawAttr attr = {f.top, 1, 0, 100};
         Item_CreateLine(f.w, net->objects, twoPointPath(0, 0, 100, 100), &attr, net, 1);
     }},
    {"delete_net_deep", [](FixtureDesign& f) { Net_Delete(f.w, nets(f), f.gnd, 1); }},
    {"delete_every_net", [](FixtureDesign& f) { Net_DeleteAll(f.w, nets(f), 1); }},
    {"merge_nets", [](FixtureDesign& f) { Net_Merge(f.w, f.sig, f.gnd); }},
    {"dissolve_trivial_nets", [](FixtureDesign& f) { Net_DissolveTrivial(f.w, 0); }},
    {"dissolve_trivial_nets_keeping_wires", [](FixtureDesign& f) { Net_DissolveTrivial(f.w, 1); }},
    {"explode_net_deleting_plane_areas", [](FixtureDesign& f) { Net_ExplodeOne(f.w, f.gnd, 1); }},
    {"explode_every_net", [](FixtureDesign& f) { Net_ExplodeEach(f.w, 0); }},
    {"create_component_of_type_0",
     [](FixtureDesign& f) {
         Comp_Create(f.w, comps(f), f.resistor, 5000, 5000, 270.0, 2, Part_Pins(f.resistor), Part_Graphic(f.resistor));
     }},
    {"delete_component_with_net_pins", [](FixtureDesign& f) { Comp_Delete(f.w, comps(f), f.r1); }},
    {"delete_component_with_own_nodes", [](FixtureDesign& f) { Comp_Delete(f.w, comps(f), f.u1); }},
    {"delete_every_component", [](FixtureDesign& f) { Comp_DeleteAll(f.w, comps(f)); }},
    {"copy_component_into_list", copyComponentIntoList},
    {"copy_part_nodes_to_shared_component", [](FixtureDesign& f) { Comp_CopyPartNodes(f.w, f.u2); }},
    {"drop_own_nodes", [](FixtureDesign& f) { Comp_DropOwnNodes(f.w, f.u1); }},
    {"replace_component_items", [](FixtureDesign& f) { Comp_ReplaceItems(f.w, f.r1, f.wires->objects); }},
    {"create_pin_without_name",
     [](FixtureDesign& f) { Pin_Create(f.w, f.r1->pins, nullptr, 0, 0, kPinSinglePad, 5, 1, nullptr); }},
    {"delete_pin_of_a_net", [](FixtureDesign& f) { Pin_Delete(f.w, f.r1->pins, f.r1->pins->first); }},
    {"remove_pin_from_net", [](FixtureDesign& f) { Pin_RemoveFromNet(f.w, f.r1->pins->first); }},
    {"give_pin_a_padstack", givePinAPadstack},
    {"add_via", [](FixtureDesign& f) { Pstk_AddVia(f.w, f.gnd->vias, 1, 1, f.viaPad, f.gnd); }},
    {"delete_via", [](FixtureDesign& f) { Pstk_DeleteVia(f.w, f.gnd->vias, f.gndVia); }},
    {"change_via_padstack", changeViaPadstack},
    {"add_test_point", [](FixtureDesign& f) { Tp_Add(f.w, f.gnd->testPoints, 7, 7); }},
    {"delete_test_point", [](FixtureDesign& f) { Tp_Delete(f.w, f.gnd->testPoints, Tp_First(f.gnd->testPoints)); }},
    {"add_box_outline", [](FixtureDesign& f) { Geom_AddBoxOutline(f.w, Box{0, 100, 200, 0}, 2); }},
};

// DesignTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class JournalledOperation : public DesignTest, public testing::WithParamInterface<Operation> {};

TEST_P(JournalledOperation, UndoAndRedoGiveBackTheDesignExactly)
{
    std::string after = roundTrip([&] { GetParam().run(f_); });
    // roundTrip compares dumps with one another and would miss a fault present in all of them. The
    // search is for a bare substring, so no name or text in the fixture may contain these letters.
    EXPECT_EQ(after.find("bad"), std::string::npos) << after;
}

// The row name ends the test name, so a single case can be filtered as
// Model/JournalledOperation.UndoAndRedoGiveBackTheDesignExactly/widen_line.
INSTANTIATE_TEST_SUITE_P(Model, JournalledOperation, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return std::string(info.param.name); });

// A deletion flags nodes and purges them in one step: undo brings them back as they were.
TEST_F(DesignTest, FlagAndPurgeUndoesToTheLiveNodes)
{
    // The fixture starts with flagged nodes. Undoing a purge brings nodes back live, so a flag set
    // before the step would make the undone dump differ from the one roundTrip took first; all
    // flags in these two lists are cleared beforehand.
    Undo_SetTag(w_, 0);
    for (SList* list : {Node_DesignList(w_), f_.flagged->nodes})
        for (NetNode* n = static_cast<NetNode*>(list->head); n; n = n->next)
            Node_SetDeleted(n, 0);
    Undo_SetTag(w_, 1);
    std::string after = roundTrip([&] {
        Node_SetDeleted(f_.freeNode, 1);
        Node_SetDeleted(f_.gndNode, 1);
        // The net has to lose its last live node in this step, since the check below expects the
        // purge to delete the net as well.
        Node_SetDeleted(f_.flagged->nodes->head ? static_cast<NetNode*>(f_.flagged->nodes->head) : nullptr, 1);
        Node_PurgeDeleted(w_);
    });
    EXPECT_EQ(after.find("FLAGGED"), std::string::npos) << "a net left without nodes is deleted";
    EXPECT_EQ(after.find("del=1"), std::string::npos);
}

// Nodes flagged in an earlier step come back live when the purge is undone: flagging is not
// journalled, and a node that came back flagged would stay invisible after undoing its deletion.
TEST_F(DesignTest, UndoingAPurgeBringsFlaggedNodesBackLive)
{
    // Without a flagged node the purge would have nothing to do and the rest of the test would
    // prove nothing.
    ASSERT_NE(dump().find("del=1"), std::string::npos);
    // Closes the step that is open, so the undo below takes back the purge alone.
    Undo_EndStep(w_);
    Node_PurgeDeleted(w_);
    EXPECT_EQ(dump().find("del=1"), std::string::npos);
    EXPECT_EQ(Net_FindByName(w_, "FLAGGED"), nullptr);
    Undo_UndoStep(w_);
    EXPECT_EQ(dump().find("del=1"), std::string::npos);
    // A node that undo failed to restore would also leave no del=1 in the dump; the count tells a
    // missing node from a live one.
    EXPECT_EQ(Node_DesignList(w_)->count, 4);
    EXPECT_NE(Net_FindByName(w_, "FLAGGED"), nullptr);
}

// Three steps are made: merge, layer move, explode. Two undos must land on the dump taken after
// the merge, the third on the start. The later steps use f_.gnd and its line, so both must survive
// the merge.
TEST_F(DesignTest, StepsOfOperationsUndoInReverseOrder)
{
    const std::string start = dump();
    Undo_EndStep(w_);
    Net_Merge(w_, f_.sig, f_.gnd);
    const std::string merged = dump();
    // Ends the merge step right after its dump, so that the dump marks an exact step boundary.
    Undo_EndStep(w_);
    Item_RefMoveLayer(w_, Item_GetRefEntry(f_.gndLine), f_.top, f_.bottom);
    Undo_EndStep(w_);
    Net_ExplodeOne(w_, f_.gnd, 0);
    Undo_UndoStep(w_);
    Undo_UndoStep(w_);
    EXPECT_TRUE(dump() == merged) << Dump_Diff(merged, dump());
    Undo_UndoStep(w_);
    EXPECT_TRUE(dump() == start) << Dump_Diff(start, dump());
}

} // namespace
