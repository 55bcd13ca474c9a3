// The per-layer NC data of parts merged from one owner into another, and the panel's NC data
// flattened into board data: copies per image, board elements gone, linked copies made plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mem_alloc.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/part_def.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_points.h"
#include "nc/nc_upkeep.h"
#include "paneldata/pnl_data.h"

namespace {

// Gives each test two NC layers of one workspace and two empty entry chains, a target (first_,
// last_) and a source (srcFirst_, srcLast_). The entry and merge tests fill the chains through
// NcUpkeep_GetOrAddLayerEntry, and TearDown releases them. The flattening test works on the
// element list of layer_ itself, and the unlinking test on elements it makes and frees on its own.
class NcUpkeepTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        PnlData_RegisterServices();
        NcDesignTest::SetUp();
        PnlData_AddModelServices();
        layer_ = Layer_GetOrCreate(w_->layers, 3);
        layer_->type = 21;
        other_ = Layer_GetOrCreate(w_->layers, 4);
        other_->type = 21;
    }
    void TearDown() override
    {
        // The chains belong to the test, so they are released here before the base class takes the
        // design down. A chain a test never filled is null and its loop does not run.
        freeChain(first_, last_);
        freeChain(srcFirst_, srcLast_);
        NcDesignTest::TearDown();
    }
    // Frees from the inside out: the elements, their list header, then the entry that points to
    // it. Both pointers come in by reference so that the caller's pair ends null and cannot be
    // freed twice.
    static void freeChain(PartNcEntry*& first, PartNcEntry*& last)
    {
        for (PartNcEntry* e = first; e;) {
            // The successor is read before the entry is freed; the element loop below does the
            // same.
            PartNcEntry* next = e->next;
            for (NcElement* el = Nc_FirstElement(e->elements); el;) {
                NcElement* n = el->next;
                Nc_FreeElement(el);
                el = n;
            }
            Node_FreeListHeader(e->elements);
            Mem_Free(e, sizeof(PartNcEntry));
            e = next;
        }
        first = last = nullptr;
    }
    // Makes one plated drill element whose hits lie 1000 apart on y = 0, so hits = 3 gives x = 0,
    // 1000 and 2000. The list then holds the element; the returned pointer serves for comparing
    // identities.
    static NcElement* drillPath(SList* list, int32_t tool, int hits, int panel = 0)
    {
        NcElement* e = Nc_NewElement(kNcPlatedDrill, tool, panel);
        for (int i = 0; i < hits; ++i)
            Nc_AddPoint(e, kNcHit, 1000 * i, 0);
        Nc_AppendToList(list, e);
        return e;
    }
    // "panel:tool:x,y;..." of each element of the layer.
    static std::vector<std::string> elements(const Layer* layer)
    {
        std::vector<std::string> out;
        for (const NcElement* e = Nc_FirstElement(layer->ncElements); e; e = e->next) {
            std::string s = std::to_string(e->panel) + ":" + std::to_string(e->tool) + ":";
            for (const NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                s += std::to_string(p->x) + "," + std::to_string(p->y) + ";";
            out.push_back(s);
        }
        return out;
    }

    Layer* layer_ = nullptr;
    Layer* other_ = nullptr;
    // A null pair is an empty chain; the first entry added sets both pointers.
    PartNcEntry *first_ = nullptr, *last_ = nullptr, *srcFirst_ = nullptr, *srcLast_ = nullptr;
};

TEST_F(NcUpkeepTest, GetOrAddFindsTheLayersEntryElseAppendsOne)
{
    PartNcEntry* a = NcUpkeep_GetOrAddLayerEntry(&first_, &last_, layer_);
    PartNcEntry* b = NcUpkeep_GetOrAddLayerEntry(&first_, &last_, other_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(NcUpkeep_GetOrAddLayerEntry(&first_, &last_, layer_), a);
    EXPECT_EQ(first_, a);
    EXPECT_EQ(last_, b);
    EXPECT_EQ(a->next, b);
    EXPECT_NE(b->elements, nullptr);
    EXPECT_EQ(NcEd_FindLayerEntry(first_, other_), b);
}

TEST_F(NcUpkeepTest, MergeCopiesEveryElementSortedAndAddsMissingEntriesAtTheEnd)
{
    PartNcEntry* t = NcUpkeep_GetOrAddLayerEntry(&first_, &last_, layer_);
    drillPath(t->elements, 1, 1);
    drillPath(t->elements, 2, 1);
    PartNcEntry* s = NcUpkeep_GetOrAddLayerEntry(&srcFirst_, &srcLast_, layer_);
    // Three hits against the target's one let the point count tell the copy from the target's own
    // element of tool 1. The expected order is tool 1 (1 hit), tool 1 (3 hits), tool 2.
    NcElement* source = drillPath(s->elements, 1, 3);
    PartNcEntry* s2 = NcUpkeep_GetOrAddLayerEntry(&srcFirst_, &srcLast_, other_);
    drillPath(s2->elements, 5, 2);
    // A known undo tag is set with recording on, so that the check after the merge can show the
    // tag is still 1.
    Undo_SetTag(w_, 1);
    Undo_StoreEnabledSetting(w_, 1);
    NcUpkeep_MergeLayerEntries(w_, &first_, &last_, srcFirst_);
    EXPECT_EQ(Undo_CurrentTag(w_), 1);
    ASSERT_EQ(t->elements->count, 3);
    NcElement* e = Nc_FirstElement(t->elements);
    EXPECT_EQ(e->tool, 1);
    EXPECT_EQ(e->next->tool, 1) << "inserted after the first element of its tool";
    EXPECT_EQ(Nc_CountPoints(e->next), 3);
    EXPECT_NE(e->next, source) << "a copy, the source keeps its own";
    EXPECT_EQ(e->next->next->tool, 2);
    ASSERT_EQ(last_->layer, other_) << "the missing layer's entry made at the end";
    EXPECT_EQ(last_->elements->count, 1);
    EXPECT_EQ(s->elements->count, 1);
    NcUpkeep_MergeLayerEntries(w_, &first_, &last_, nullptr); // nothing without a source
    EXPECT_EQ(t->elements->count, 3);
}

TEST_F(NcUpkeepTest, FlatteningFourImagesGivesFourPlacedBoardCopiesAndDropsTheOriginal)
{
    PanelContext* panel = Pnl_Create(w_);
    // Images are added in the order of this table, and the loop below pairs path i with image i.
    const int32_t at[4][2] = {{0, 0}, {100000, 0}, {0, 200000}, {100000, 200000}};
    for (const auto& p : at)
        Pnl_AddImage(panel, p[0], p[1], 0.0);
    // The layer may have no element list yet, and drillPath needs one to append to.
    if (!layer_->ncElements)
        layer_->ncElements = Node_NewList();
    // Panel 0 marks a board element, which is copied once per image: 4 copies plus the kept panel
    // element give the final count of 5.
    NcElement* board = drillPath(layer_->ncElements, 1, 10);
    drillPath(layer_->ncElements, 2, 1, 1); // a panel element stays, made board data
    NcUpkeep_FlattenPanelNcData(w_);
    std::vector<const NcElement*> paths;
    for (const NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next) {
        EXPECT_EQ(e->panel, 0) << "every element is board data";
        EXPECT_NE(e, board) << "the copied element is gone";
        // Tool 1 picks out the copies; the former panel element uses tool 2.
        if (e->tool == 1)
            paths.push_back(e);
    }
    ASSERT_EQ(paths.size(), 4u);
    const PanelImage* image = Pnl_GetFirstImage(panel);
    for (size_t i = 0; i < 4; ++i, image = image->next) {
        EXPECT_EQ(Nc_CountPoints(paths[i]), 10);
        // The second hit was drawn at (1000, 0). Mapping that same point through the image gives
        // the expected place, so no offset is worked out by hand here.
        const NcPoint* p = Nc_GetElementFirstPoint(paths[i])->next;
        GeomPoint want {1000, 0};
        Pnl_ImageMapPoint(w_, image, &want);
        EXPECT_EQ(p->x, want.x) << "placed by image " << i << ", in image order";
        EXPECT_EQ(p->y, want.y) << i;
    }
    // Images 0 and 1 lie 100000 apart in x, so equal first hits would mean that the placement was
    // ignored.
    EXPECT_NE(Nc_GetElementFirstPoint(paths[1])->x, Nc_GetElementFirstPoint(paths[0])->x);
    EXPECT_EQ(layer_->ncElements->count, 5);
    Pnl_Destroy(w_);
}

TEST_F(NcUpkeepTest, UnlinkingALinkedCopyMakesAPlainHitAtItsPosition)
{
    NcElement* defs = Nc_NewElement(kNcPlatedDrill, 1, 0);
    NcPoint* def = Nc_AddPoint(defs, kNcSymbolDrill, 10, 20);
    NcElement* copies = Nc_NewElement(kNcPlatedDrill, 1, 1);
    NcPoint* copy = Nc_AppendLinkedPoint(nullptr, copies->points, kNcLinkedCopy, def);
    ASSERT_NE(copy, nullptr);
    NcPoint* hit = Nc_AddPoint(copies, kNcHit, 5, 5);
    // A plain hit has no link to undo and must keep its kind.
    NcUpkeep_UnlinkSymbolDrill(hit);
    EXPECT_EQ(hit->kind, kNcHit);
    // The call gets the definition, not the copy, and reaches the copy through the link. The copy
    // takes over the definition's position (10, 20), and both ends of the link are cleared.
    NcUpkeep_UnlinkSymbolDrillOf(def);
    EXPECT_EQ(copy->kind, kNcHit);
    EXPECT_EQ(copy->x, 10);
    EXPECT_EQ(copy->y, 20);
    EXPECT_EQ(copy->link, nullptr);
    EXPECT_EQ(def->link, nullptr);
    NcUpkeep_UnlinkSymbolDrillOf(def); // no partner any more: nothing
    Nc_FreeElement(copies);
    Nc_FreeElement(defs);
}

} // namespace
