// The Symbol editor's layer list made ready on entry: the symbol library file read once, the
// stack-up's layers, a first layer and an NC layer, distinct ordinals within a type, type names.
#include <string>
#include <utility>
#include <vector>

#include "shell/app_editors.h"
#include "shell/app_library.h"
#include "shell/app_symbol_library.h"
#include "app_file_test_support.h"
#include "designfile/dsn_library.h"
#include "model/draw_attr.h"
#include "model/lset.h"
#include "model/part_def.h"

namespace {

using TypeOrdinals = std::vector<std::pair<int32_t, int32_t>>;

class SymbolLayersTest : public FileMenuTest {
protected:
    void SetUp() override
    {
        FileMenuTest::SetUp();
        Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", nullptr);
    }
    TypeOrdinals layers() const
    {
        TypeOrdinals out;
        for (const Layer* l = w_->altLayers->head; l; l = l->next)
            out.emplace_back(l->type, l->ordinal);
        return out;
    }
    void makeLayers(const TypeOrdinals& rows)
    {
        for (auto [type, ordinal] : rows) {
            Layer* l = Layer_AppendNew(w_->altLayers);
            ASSERT_NE(l, nullptr);
            l->type = type;
            l->ordinal = ordinal;
        }
    }
};

TEST_F(SymbolLayersTest, EmptyListGetsAFirstLayerAndAnNcLayerNamedAfterTheirTypes)
{
    Ed_BuildSymbolLayers(w_);
    EXPECT_EQ(layers(), (TypeOrdinals{{0, 0}, {kLayerTypeNc, 0}}));
    char name[kLayerNameSize];
    Layer_CleanName(Layer_TypeName(0, 0), name);
    EXPECT_STREQ(w_->altLayers->head->name, name);
    Layer_CleanName(Layer_TypeName(kLayerTypeNc, 0), name);
    EXPECT_STREQ(w_->altLayers->tail->name, name);
    EXPECT_TRUE(boxes().empty()) << "without a symbol library folder nothing is asked";
    Ed_BuildSymbolLayers(w_);
    EXPECT_EQ(layers().size(), 2u) << "a second entry adds nothing";
}

// Each member of the stack-up that names a layer has a symbol layer of its type and ordinal; the
// list is then not empty, so no first layer of type 0 is added.
TEST_F(SymbolLayersTest, StackupMembersEachGetALayerOfTheirTypeAndOrdinal)
{
    LayerSet* stackup = LSet_GetOrCreate(&Dsn_Of(w_)->layerSets, 1);
    ASSERT_NE(stackup, nullptr);
    stackup->type = kLSetStackup;
    const TypeOrdinals plan = {{1, 0}, {1, 1}, {3, 0}};
    int32_t position = 1;
    for (auto [type, ordinal] : plan) {
        Layer* l = Layer_AppendNew(w_->mainLayers);
        l->type = type;
        l->ordinal = ordinal;
        LSet_SetMember(stackup, position++, l);
    }
    LSet_SetMember(stackup, position, nullptr); // a member naming no layer adds nothing
    Ed_BuildSymbolLayers(w_);
    EXPECT_EQ(layers(), (TypeOrdinals{{1, 0}, {1, 1}, {3, 0}, {kLayerTypeNc, 0}}));
}

// A layer that takes a new ordinal, or came with a name of its own, is named after its type.
TEST_F(SymbolLayersTest, EveryLayerIsNamedAfterItsTypeAndOrdinal)
{
    makeLayers({{1, 0}, {1, 0}});
    Layer_SetName(w_->altLayers->head, "Mine");
    Ed_BuildSymbolLayers(w_);
    for (const Layer* l = w_->altLayers->head; l; l = l->next) {
        Layer named = *l;
        Layer_AutoName(&named);
        EXPECT_STREQ(l->name, named.name) << l->type << "/" << l->ordinal;
    }
    EXPECT_STRNE(w_->altLayers->head->name, w_->altLayers->head->next->name);
}

struct RenumberRow {
    TypeOrdinals before;
    TypeOrdinals after;
};

class SymbolRenumberTest : public SymbolLayersTest, public testing::WithParamInterface<RenumberRow> {};

// In list order, every other layer of a layer's type and ordinal takes the type's highest ordinal
// plus 1; other types and distinct ordinals are left alone.
TEST_P(SymbolRenumberTest, DuplicatesTakeTheHighestOrdinalOfTheirTypePlusOne)
{
    makeLayers(GetParam().before);
    Ed_RenumberSymbolLayers(w_->altLayers);
    EXPECT_EQ(layers(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Rows, SymbolRenumberTest, testing::Values(
    RenumberRow{{{1, 0}, {1, 0}, {1, 0}}, {{1, 0}, {1, 1}, {1, 2}}},
    RenumberRow{{{0, 5}, {0, 5}, {0, 6}}, {{0, 5}, {0, 7}, {0, 6}}},
    RenumberRow{{{1, 2}, {2, 2}, {1, 2}}, {{1, 2}, {2, 2}, {1, 3}}},
    RenumberRow{{{4, 0}, {4, 1}}, {{4, 0}, {4, 1}}}));

// The first entry reads the symbol library file into the project list and its layers into the
// symbol layers; a later entry does not read it again.
TEST_F(SymbolLayersTest, FirstEntryReadsTheSymbolLibraryFileOnce)
{
    AppPath_SetTypeDirectory(w_, 1008, root_.path().c_str());
    makeLayers({{4, 2}});
    SymbolLib* project = Dsn_Of(w_)->symbolLibs[0];
    ASSERT_NE(Sym_Add(project, "FID"), nullptr);
    ASSERT_NE(Sym_Add(project, "KEPT"), nullptr);
    ASSERT_EQ(Lib_WriteSymbolFile(w_), kLibWritten);
    ASSERT_EQ(Lib_DeleteItem(w_, kDsnLibSymbols, 0, "FID"), 1);
    Sym_Find(project, "KEPT")->type = 2; // changed since the file was written
    ASSERT_EQ(Layer_DeleteAll(w_, w_->altLayers), 1);

    Ed_BuildSymbolLayers(w_);
    EXPECT_NE(Sym_Find(project, "FID"), nullptr);
    EXPECT_EQ(Sym_Find(project, "KEPT")->type, 2) << "a symbol the project holds keeps its own contents";
    EXPECT_EQ(layers(), (TypeOrdinals{{4, 2}, {kLayerTypeNc, 0}})) << "the file's layer, not a first one";

    ASSERT_EQ(Lib_DeleteItem(w_, kDsnLibSymbols, 0, "FID"), 1);
    Ed_BuildSymbolLayers(w_);
    EXPECT_EQ(Sym_Find(project, "FID"), nullptr) << "read once per workspace";
}

// The Symbol editor's attribute on entry: new objects lie on the first symbol layer with the
// current aperture, unfilled and as wide as the aperture; an attribute left on a layer of another
// list (or none) does not survive the entry.
TEST_F(SymbolLayersTest, EntryPutsTheSymbolAttributeOnTheFirstSymbolLayer)
{
    Ed_BuildSymbolLayers(w_);
    *w_->symbolDrawAttr = LayerSpan {2, kSpanTypeNone, nullptr, 9, 3, 500};
    w_->drawAttr->aperture = 4;
    Ed_StartSymbolEditorState(w_);
    const LayerSpan& span = *w_->symbolDrawAttr;
    EXPECT_EQ(span.layer, w_->altLayers->head);
    EXPECT_EQ(span.type, w_->altLayers->head->type);
    EXPECT_EQ(span.aperture, 4);
    EXPECT_EQ(span.fill, 0);
    EXPECT_EQ(span.width, -1);
}

} // namespace
