// The design-defaults file: what it holds, that saving never leaves a partial file, and that
// reading it gives a new design its layers and settings or leaves the design alone when refused.
#include <string>

#include "designfile/dsn_defaults.h"
#include "designfile/dsn_test_fixture.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/lset.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"

namespace {

std::string defaultsText(Workspace* w)
{
    DsnOut out;
    EXPECT_EQ(Dsn_WriteDefaults(w, &out), 0);
    return out.text;
}

// Cuts the layer table out of a defaults text, from its "*LAYERSWID4" line up to but not including
// "*END_LAYERS". When either marker is absent it returns "missing", so a later search in it fails
// and the word shows up in the failure message.
std::string layerTable(const std::string& text)
{
    size_t a = text.find("*LAYERSWID4");
    size_t b = text.find("*END_LAYERS", a);
    return a == std::string::npos || b == std::string::npos ? "missing" : text.substr(a, b - a);
}

TEST_F(DsnTest, DefaultsHoldFourSectionsWithDefaultLayerNames)
{
    // Values other than zero, so that the zeros expected in the text can only come from the
    // defaults writer and not from the workspace.
    w_->settings->compositeView = 1;
    w_->settings->compositeId = 7;
    std::string text = defaultsText(w_);
    // Searching backwards from position 0 can match only at the very start, which pins the header
    // to the first bytes of the text.
    EXPECT_EQ(text.rfind("*STATUSB\nMODE Cam\nDATABASE trazel.cam\n", 0), 0u);
    EXPECT_NE(text.find("COMPOSITE_VIEW 0\nCOMPOSITE_ID 0\n"), std::string::npos);
    EXPECT_EQ(w_->settings->compositeView, 1) << "the workspace keeps its own composite view";
    EXPECT_EQ(w_->settings->compositeId, 7);
    EXPECT_NE(text.find("*LAYERMAPS"), std::string::npos);
    for (const char* absent : {"*FILES2", "*GRAPHIC", "*NETS", "*CMP_LIST", "*SYMBOL_LIBRARY", "*DB_SETTINGS"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    std::string table = layerTable(text);
    // The blank after the name keeps a default name from matching the beginning of a longer one.
    for (const Layer* l = w_->layers->head; l; l = l->next)
        EXPECT_NE(table.find(std::to_string(l->number) + " " + Layer_DefaultName(l->number).text + " "), std::string::npos)
            << "a renamed layer goes out by its default name: " << l->name;
}

TEST_F(DsnTest, DefaultsPutAnEmptyLineAfterEveryFourthLayer)
{
    // Nine layers put an empty line after the fourth and the eighth and none after the ninth,
    // hence the 2 below.
    while (Layer_Count(w_->layers) < 9)
        Layer_AppendNew(w_->layers);
    std::string table = layerTable(defaultsText(w_));
    int empty = 0;
    for (size_t at = table.find("\n\n"); at != std::string::npos; at = table.find("\n\n", at + 1))
        ++empty;
    EXPECT_EQ(empty, 2) << table;
}

TEST_F(DsnTest, DefaultsWriteFailureAnswersOne)
{
    DsnOut out;
    out.limit = 2000;
    EXPECT_EQ(Dsn_WriteDefaults(w_, &out), 1);
}

TEST_F(DsnTest, DefaultsInAFolderThatCannotBeWrittenLeaveNoFile)
{
    TempDir dir;
    // The folder "missing" is never created. The save answers 0 here just as it does when it
    // succeeds, so only reading the file back tells the two apart.
    std::string path = dir.file("missing/trazel.cam");
    EXPECT_EQ(Dsn_SaveDefaults(w_, path.c_str()), 0);
    std::string data;
    EXPECT_FALSE(Os_ReadFile(path.c_str(), data));
}

TEST_F(DsnTest, DefaultsComeBackIntoTheDesign)
{
    TempDir dir;
    std::string path = dir.file("trazel.cam");
    w_->settings->unit = 1;
    ASSERT_EQ(Dsn_SaveDefaults(w_, path.c_str()), 0);
    std::string written;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), written));
    EXPECT_EQ(written, defaultsText(w_));

    Layer* first = w_->layers->head;
    int32_t type = first->type;
    // Picks a type that differs from the saved one whatever that was: 4 becomes 5, anything else
    // becomes 4. Together with the unit going from 1 to 2, this gives the load something to
    // restore.
    first->type = type == 4 ? 5 : 4;
    w_->settings->unit = 2;
    EXPECT_EQ(Dsn_LoadDefaults(w_, path.c_str()), 1);
    EXPECT_EQ(w_->settings->unit, 1);
    // The head is fetched again instead of going through first, so the check does not rely on the
    // load keeping the same Layer object.
    EXPECT_EQ(w_->layers->head->type, type);
    EXPECT_STREQ(w_->layers->head->name, Layer_DefaultName(w_->layers->head->number).text);
    EXPECT_EQ(defaultsText(w_), written) << "reading the defaults and writing them again gives the same file";
}

TEST_F(DsnTest, MissingDefaultsFileChangesNothing)
{
    TempDir dir;
    std::string before = save();
    // A missing file answers 0, apart from 1 for defaults taken and -1 for defaults refused.
    EXPECT_EQ(Dsn_LoadDefaults(w_, dir.file("none.cam").c_str()), 0);
    EXPECT_EQ(save(), before);
}

// One way to spoil a good defaults text: the first occurrence of from becomes to. An empty to cuts
// the text off at from instead.
struct BadDefaults {
    const char* name;
    std::string from;
    std::string to;
};

class DsnBadDefaultsTest : public DsnTest, public testing::WithParamInterface<BadDefaults> {};

TEST_P(DsnBadDefaultsTest, LeaveTheDesignAsItWas)
{
    const BadDefaults& c = GetParam();
    std::string good = defaultsText(w_);
    size_t at = good.find(c.from);
    // from must match what the writer puts out letter for letter. If the written version number
    // changes, the NewerVersion case stops here until its from is changed too.
    ASSERT_NE(at, std::string::npos) << c.name;
    std::string bad = good.substr(0, at) + c.to + (c.to == "" ? "" : good.substr(at + c.from.size()));
    // The good text was taken before this, so a refused read that had already applied its settings
    // could overwrite the 2.
    w_->settings->unit = 2;
    std::string before = save();
    EXPECT_EQ(Dsn_LoadDefaultsBuffer(w_, bad.data(), bad.size(), "defaults", 1), -1) << c.name;
    EXPECT_EQ(save(), before) << c.name;
    EXPECT_EQ(w_->settings->unit, 2) << c.name;
}

// The first two cases spoil the status block. The other two spoil the end of the layer table, when
// earlier sections have already been read.
INSTANTIATE_TEST_SUITE_P(
    Refused, DsnBadDefaultsTest,
    testing::Values(BadDefaults{"NotADesignFile",  "*STATUSB",      "*STATUSX"},
                    BadDefaults{"NewerVersion",    "DBVERSION 7.499900", "DBVERSION 9.000000"},
                    BadDefaults{"LayerLine",       "*END_LAYERS",   "x y z\n*END_LAYERS"},
                    BadDefaults{"TruncatedLayers", "*END_LAYERS",   ""}));

} // namespace

namespace {

// A defaults file's old mill layer type (10) stayed as it was, while the design's next open made it
// an NC layer: the design saved after the defaults did not come back the same.
TEST_F(DsnTest, DefaultsOldMillLayerBecomesAnNcLayer)
{
    const std::string text = "*STATUSB\nMODE Cam\nDATABASE f\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n"
                             "0 Mill 10 2 6 6 1 0 0\n*END_LAYERS\n";
    ASSERT_EQ(Dsn_LoadDefaultsBuffer(w_, text.data(), text.size(), "defaults", 1), 1);
    ASSERT_NE(Layer_Find(w_->layers, 0), nullptr);
    EXPECT_EQ(Layer_GetType(Layer_Find(w_->layers, 0)), kLayerTypeNc);
}

// A defaults file read over a design drops the design's layers it does not list; the design's
// layer sets and composites let those layers go with them (they held the freed layers).
TEST_F(DsnTest, DefaultsDropTheirLayersFromTheDesignsSetsAndComposites)
{
    Layer* dropped = Layer_AppendNew(w_->layers);
    ASSERT_NE(dropped, nullptr);
    // Copied now because the load frees the layer, and dropped must not be followed afterwards.
    const int32_t droppedNumber = dropped->number;
    // Starting from an empty list makes the new layer the only member of set 1, so the count has
    // to fall to exactly 0.
    LSet_FreeList(&Dsn_Of(w_)->layerSets);
    LayerSet* set = LSet_GetOrCreate(&Dsn_Of(w_)->layerSets, 1);
    set->type = kLSetStackup;
    LSet_SetMember(set, 1, dropped);
    CompositeList* composites = Cmpst_DesignList(w_);
    // A design may have no composite list yet. The new one is stored in the design as well, since
    // the load can only clear entries it reaches from there.
    if (!composites)
        composites = Dsn_Of(w_)->composites = Cmpst_NewList();
    Cmpst_AppendEntry(Cmpst_GetOrCreate(composites, 5), dropped, 1, 0);

    const std::string text = "*STATUSB\nMODE Cam\nDATABASE f\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                             "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0 2 6 6 1 0 0\n*END_LAYERS\n";
    ASSERT_EQ(Dsn_LoadDefaultsBuffer(w_, text.data(), text.size(), "defaults", 1), 1);
    ASSERT_EQ(Layer_Find(w_->layers, droppedNumber), nullptr);
    // The set and the composite outlive the load and lose only their reference to the dropped
    // layer, so the pointers taken before it still serve here.
    EXPECT_EQ(LSet_CountMembers(set), 0);
    EXPECT_EQ(Cmpst_CountEntries(Cmpst_Find(composites, 5)), 0);
}

} // namespace
