// Custom apertures: shapes drawn from the items of a custom aperture definition.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "apertures/ap_custom.h"
#include "apertures/ap_fab.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_services.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "journal/undo_journal.h"
#include "model/aperture_params.h"
#include "model/capdef.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/design_data.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/kyvexpe/kyvexpe.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int kUnitInternal = 3;

Workspace* g_workspace = nullptr;
Workspace* fixtureWorkspace() { return g_workspace; }

struct Owned {
    explicit Owned(Aperture* a) : ap(a) {}
    ~Owned() { Ap_Delete(ap); }
    Aperture* ap;
};

class ApCustomTest : public ApDesignTest {
protected:
    void SetUp() override
    {
        ApDesignTest::SetUp();
        own = Obj_DesignCapDefs(f.w, 0);
        ASSERT_NE(own, nullptr);
        g_workspace = f.w;
        saved = Ap_Services().save();
        Ap_Services().currentWorkspace = fixtureWorkspace;
    }
    void TearDown() override
    {
        Ap_Services().restore(saved);
        g_workspace = nullptr;
        ApDesignTest::TearDown();
    }
    // A definition holding one filled rectangle w x h about the origin (dark or clear).
    CapDef* rectDef(const char* name, int32_t w, int32_t h)
    {
        CapDef* def = Obj_AddCapDef(own, name);
        addRect(def, w, h, kFillFilled);
        return def;
    }
    // A pad of 100000 x 60000 with a round hole off its centre, which keeps off every side.
    CapDef* holedDef(const char* name)
    {
        CapDef* def = rectDef(name, 100000, 60000);
        DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
        Item_AddCircle(def->items, 10000, 0, 15000, &clear);
        return def;
    }
    static void addRect(CapDef* def, int32_t w, int32_t h, int fill)
    {
        DrawAttr attr = {nullptr, 0, fill, 0};
        Item_NewRect(def->items, -w / 2, -h / 2, w - w / 2, h - h / 2, &attr);
    }
    static void addLine(CapDef* def, GeomPoint a, GeomPoint b, int32_t width)
    {
        SList* v = Node_NewList();
        Vtx_Append(v, a.x, a.y, 0);
        Vtx_Append(v, b.x, b.y, 0);
        DrawAttr attr = {nullptr, 0, kFillFilled | kFillRoundEnds, width};
        Item_AddLine(def->items, v, &attr);
    }
    ApCustom* make(CapDef* def, double rotation = 0.0)
    {
        ApCustom* ap = Ap_Make<ApCustom>(def);
        ap->SetRotation(rotation);
        return ap;
    }
    std::string shortName(const Aperture* ap)
    {
        char text[64];
        Ap_ShortName(ap, text, sizeof text, kUnitInternal, 1);
        return text;
    }
    CapDefList* own = nullptr;
    SvcTable::Saved saved;
};

// The thermal-template service that counts its calls: a template named by the index, or none.
int g_asked = 0, g_released = 0;
bool g_thermal = true;
int32_t countedTemplate(const Aperture*, Layer*, int32_t index)
{
    ++g_asked;
    return g_thermal ? index : -1;
}
void countedRelease(int32_t) { ++g_released; }

// A plane flashes one aperture many times: the shape is looked at once per layer, whether it is a
// thermal or not, and looked at again after the release.
TEST_F(ApCustomTest, TheThermalTemplateIsAskedForOncePerLayerAndForgottenOnRelease)
{
    Ap_Services().newThermalTemplate = countedTemplate;
    Ap_Services().releaseThermalTemplate = countedRelease;
    Layer* a = Layer_GetOrCreate(f.w->layers, 0);
    Layer* b = Layer_GetOrCreate(f.w->layers, 1);
    for (bool thermal : {true, false}) {
        g_thermal = thermal;
        g_asked = g_released = 0;
        Owned ap(make(rectDef(thermal ? "T" : "N", 10 * kMil, 10 * kMil)));
        const int32_t id = thermal ? 7 : -1;
        EXPECT_EQ(ap.ap->GetLayerCache(a, 7), id);
        EXPECT_EQ(ap.ap->GetLayerCache(a, 7), id);
        EXPECT_EQ(g_asked, 1) << "thermal " << thermal << ": kept for the layer";
        EXPECT_EQ(ap.ap->GetLayerCache(b, 7), id);
        EXPECT_EQ(g_asked, 2) << "another layer is asked for";
        ap.ap->ReleaseLayerCache();
        EXPECT_EQ(g_released, thermal ? 2 : 0) << "each template made is released once";
        EXPECT_EQ(ap.ap->GetLayerCache(b, 7), id);
        EXPECT_EQ(g_asked, 3) << "after the release the shape is looked at again";
        ap.ap->ReleaseLayerCache();
    }
}

TEST_F(ApCustomTest, SizesAreUnrotatedAndExtentsTurned)
{
    Owned ap(make(rectDef("R", 10 * kMil, 20 * kMil), 90.0));
    EXPECT_EQ(ap.ap->GetSizeX(), 10 * kMil);
    EXPECT_EQ(ap.ap->GetSizeY(), 20 * kMil);
    Box b = ap.ap->GetExtents();
    EXPECT_EQ(b.xmax - b.xmin, 20 * kMil);
    EXPECT_EQ(b.ymax - b.ymin, 10 * kMil);
    EXPECT_EQ(ap.ap->GetMinSize(), 10 * kMil);
    EXPECT_EQ(ap.ap->GetMaxSize(), 20 * kMil);
}

// A round shape measures its own diameter, as the import of a macro measures it: the chords of
// its area fall short of the arcs, and a design opened again listed other sizes than it saved.
TEST_F(ApCustomTest, SizesOfARoundShapeAreItsDiameterNotItsChords)
{
    struct Row {
        const char* name;
        int32_t radius, lineHalf; // a filled circle, or a round-ended line of that half width
    };
    const Row rows[] = {{"DOT", 250000, 0}, {"BIGDOT", 12345677, 0}, {"BAR", 0, 33333}};
    for (const Row& r : rows) {
        CapDef* def = Obj_AddCapDef(own, r.name);
        DrawAttr filled = {nullptr, 0, kFillFilled, 0};
        if (r.radius)
            Item_AddCircle(def->items, 0, 0, r.radius, &filled);
        else
            addLine(def, GeomPoint{-100000, 0}, GeomPoint{100000, 0}, 2 * r.lineHalf);
        Owned ap(make(def));
        const int32_t wide = r.radius ? 2 * r.radius : 200000 + 2 * r.lineHalf;
        const int32_t high = r.radius ? 2 * r.radius : 2 * r.lineHalf;
        EXPECT_EQ(ap.ap->GetSizeX(), wide) << r.name;
        EXPECT_EQ(ap.ap->GetSizeY(), high) << r.name;
    }
}

// The bounds of a geometry: xmin, ymin, xmax, ymax.
std::vector<int32_t> boundsOf(PEGeom g)
{
    cs_POINTREC least{}, greatest{};
    if (!g || !KyvexPE_GetBounds(g, &least, &greatest))
        return {};
    return {least.x, least.y, greatest.x, greatest.y};
}

int (*g_rotate)(PEGeom, double) = nullptr;
int failedRotation(PEGeom, double) { return 0; }

// The area the clearance measures take keeps a disc's arcs where the geometry cuts them into
// chords, turned with the aperture and made again when it turns; an area that cannot be turned
// is not taken unturned (the geometry stands in).
TEST_F(ApCustomTest, TheTrueGeometryKeepsTheCurvesTheGeometryCutsIntoChords)
{
    CapDef* def = Obj_AddCapDef(own, "DISC");
    DrawAttr filled = {nullptr, 0, kFillFilled, 0};
    Item_AddCircle(def->items, 100000, 0, 250000, &filled);
    Owned ap(make(def, 90.0));
    PEGeom exact = ap.ap->GetTrueGeometry();
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(ap.ap->GetTrueGeometry(), exact) << "kept";
    EXPECT_TRUE(KyvexPE_HasCurve(exact));
    EXPECT_FALSE(KyvexPE_HasCurve(ap.ap->GetGeometry())) << "the geometry is chords";
    EXPECT_EQ(boundsOf(exact), (std::vector<int32_t>{-250000, -150000, 250000, 350000}));
    ap.ap->SetRotation(0.0);
    EXPECT_EQ(boundsOf(ap.ap->GetTrueGeometry()), (std::vector<int32_t>{-150000, -250000, 350000, 250000}));

    g_rotate = Ap_Services().rotateArea.function();
    Ap_Services().rotateArea = failedRotation;
    Owned turned(make(def, 90.0));
    EXPECT_EQ(turned.ap->GetTrueGeometry(), turned.ap->GetGeometry()) << "not taken unturned";
    Owned upright(make(def, 0.0));
    EXPECT_TRUE(KyvexPE_HasCurve(upright.ap->GetTrueGeometry())) << "an upright one is not turned at all";
    Ap_Services().rotateArea = g_rotate;

    Owned empty(make(rectDef("NOTHING", 10 * kMil, 10 * kMil)));
    addRect(empty.ap->GetCustomDef(), 20 * kMil, 20 * kMil, kFillFilled | kFillClear);
    ApBase_ReleaseCaches(empty.ap);
    EXPECT_EQ(empty.ap->GetTrueGeometry(), nullptr) << "nothing is left of the items";
}

TEST_F(ApCustomTest, FactoryMakesAnEmptyCustomApertureThatFailsValidation)
{
    Owned ap(Ap_NewOfType(kApTypeCustom));
    ASSERT_NE(ap.ap, nullptr);
    EXPECT_EQ(ap.ap->GetBaseShape(), 6);
    EXPECT_EQ(ap.ap->GetModifier(), 0);
    EXPECT_EQ(ap.ap->GetGeometry(), nullptr);
    EXPECT_EQ(ap.ap->GetDrawList()->count, 0);
    EXPECT_EQ(shortName(ap.ap), "Custom");
    char error[128];
    EXPECT_FALSE(ap.ap->Validate(error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(827, 6));
    EXPECT_TRUE(ap.ap->IsCompositeShape());
    EXPECT_TRUE(ap.ap->IsRotationInvariant(720));
    EXPECT_FALSE(ap.ap->IsRotationInvariant(90));
}

TEST_F(ApCustomTest, EqualityNeedsTheSameDefinitionObject)
{
    CapDef* a = rectDef("A", 100000, 50000);
    CapDef* b = rectDef("B", 100000, 50000);
    Owned upright(make(a));
    Owned nearly(make(a, 0.0005));
    Owned other(make(b));
    EXPECT_TRUE(upright.ap->IsEqualTo(nearly.ap));
    EXPECT_FALSE(upright.ap->IsEqualTo(other.ap));
    Owned copy(upright.ap->Clone());
    EXPECT_TRUE(copy.ap->IsEqualTo(upright.ap));
    EXPECT_EQ(copy.ap->GetSizeX(), 100000);
}

TEST_F(ApCustomTest, ShortNameIsTheDefinitionNameWithTheOddRotation)
{
    CapDef* def = rectDef("PAD1", 100000, 50000);
    Owned turned(make(def, 45.0));
    Owned quarter(make(def, 90.0));
    EXPECT_EQ(shortName(turned.ap), "PAD1_45");
    EXPECT_EQ(shortName(quarter.ap), "PAD1");
    char text[96];
    turned.ap->DefinitionText(text, sizeof text, kUnitInternal, 1);
    EXPECT_STREQ(text, "Custom nm:PAD1 a:45.000000");
}

TEST_F(ApCustomTest, ParsingANameThatIsNoDefinitionKeepsThePreviousOne)
{
    CapDef* def = rectDef("PAD1", 100000, 50000);
    rectDef("PAD2", 60000, 60000);
    Owned ap(make(def));
    ApParamSet set;
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Custom nm:NOPE a:0", kUnitInternal));
    char error[128];
    EXPECT_FALSE(ap.ap->ParseDefinition(f.w, &set, error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(827, 6));
    EXPECT_EQ(ap.ap->GetCustomDef(), def);
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Custom nm:PAD2 a:30", kUnitInternal));
    EXPECT_TRUE(ap.ap->ParseDefinition(f.w, &set, error, sizeof error)) << error;
    EXPECT_STREQ(Obj_CapDefName(ap.ap->GetCustomDef()), "PAD2");
    EXPECT_DOUBLE_EQ(ap.ap->GetRotation(), 30.0);
    EXPECT_EQ(ap.ap->GetSizeX(), 60000);
    ASSERT_TRUE(ApText_ParseInUnit(&set, "Custom a:30", kUnitInternal));
    EXPECT_FALSE(ap.ap->ParseDefinition(f.w, &set, error, sizeof error));
    EXPECT_STREQ(error, Msg_GetText(827, 1));
}

TEST_F(ApCustomTest, DefinitionTextReadsBackThroughTheFactory)
{
    Owned ap(make(rectDef("PAD1", 100000, 50000), 45.0));
    char text[96];
    ap.ap->DefinitionText(text, sizeof text, kUnitInternal, 1);
    ApParamSet set;
    ASSERT_TRUE(ApText_ParseInUnit(&set, text, kUnitInternal));
    Aperture* back = nullptr;
    char error[128];
    ASSERT_TRUE(Ap_FromDefinition(f.w, &set, &back, error, sizeof error)) << error;
    Owned owned(back);
    EXPECT_TRUE(back->IsEqualTo(ap.ap));
}

TEST_F(ApCustomTest, MirrorAddsAMirroredDefinitionOnceAndReusesIt)
{
    CapDef* def = Obj_AddCapDef(own, "PAD1");
    addLine(def, {0, 0}, {100000, 0}, 20000);
    Owned a(make(def, 30.0));
    a.ap->Mirror(f.w, 0);
    CapDef* mirrored = a.ap->GetCustomDef();
    ASSERT_NE(mirrored, def);
    EXPECT_STREQ(mirrored->name, "PAD1MX");
    EXPECT_EQ(Obj_FindCapDef(own, "PAD1MX"), mirrored);
    EXPECT_DOUBLE_EQ(a.ap->GetRotation(), -30.0);
    EXPECT_EQ(Vtx_Last(Item_First(mirrored->items)->line.vertices)->x, -100000);
    Box b = a.ap->GetExtents(); // rebuilt: the old definition's shape is gone
    EXPECT_LT(b.xmin, -50000);
    Owned c(make(def));
    c.ap->Mirror(f.w, 0);
    EXPECT_EQ(c.ap->GetCustomDef(), mirrored);
}

TEST_F(ApCustomTest, ScalingAddsADefinitionNamedByThePercentage)
{
    Owned ap(make(rectDef("PAD1", 100000, 50000)));
    ap.ap->ScaleSizes(f.w, 150.0);
    EXPECT_STREQ(Obj_CapDefName(ap.ap->GetCustomDef()), "PAD1_15000");
    EXPECT_EQ(ap.ap->GetSizeX(), 150000);
    EXPECT_EQ(ap.ap->GetSizeY(), 75000);
    ap.ap->ScaleSizes(f.w, 0.0);
    EXPECT_EQ(ap.ap->GetSizeX(), 150000);
}

// A blank inside the name would end the name when the definition text is read back.
TEST_F(ApCustomTest, ScaledNamesHoldNoBlank)
{
    Owned ap(make(rectDef("PAD1", 100000, 50000)));
    ap.ap->ScaleSizes(f.w, 50.0);
    EXPECT_STREQ(Obj_CapDefName(ap.ap->GetCustomDef()), "PAD1_05000");
}

TEST_F(ApCustomTest, GrowingASmallShapeGivesARoundAperture)
{
    Owned ap(make(rectDef("TINY", 2000, 1000)));
    Owned grown(ap.ap->NewGrown(-5000));
    ASSERT_NE(grown.ap, nullptr);
    EXPECT_EQ(grown.ap->GetType(), kApTypeRound);
    EXPECT_EQ(grown.ap->GetSizeX(), kApMinGrownSize);
}

TEST_F(ApCustomTest, GrowingALargeShapeAddsAnOverDefinition)
{
    Owned ap(make(rectDef("PAD1", 100000, 50000), 90.0));
    Owned grown(ap.ap->NewGrown(20000));
    ASSERT_NE(grown.ap, nullptr);
    ASSERT_EQ(grown.ap->GetType(), kApTypeCustom);
    EXPECT_STREQ(Obj_CapDefName(grown.ap->GetCustomDef()), "OverPAD1");
    EXPECT_DOUBLE_EQ(grown.ap->GetRotation(), 90.0);
    EXPECT_NEAR(grown.ap->GetSizeX(), 120000, 2);
    EXPECT_NEAR(grown.ap->GetSizeY(), 70000, 2);
    Owned again(ap.ap->NewGrown(20000));
    EXPECT_EQ(again.ap->GetCustomDef(), grown.ap->GetCustomDef()) << "the equivalent definition is reused";
}

TEST_F(ApCustomTest, ClearItemsCutTheShape)
{
    CapDef* def = rectDef("HOLE", 100000, 100000);
    DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    Item_AddCircle(def->items, 0, 0, 20000, &clear);
    Owned ap(make(def));
    EXPECT_EQ(KyvexPE_PtInPolys(ap.ap->GetGeometry(), 0, 0), 0);
    EXPECT_NE(KyvexPE_PtInPolys(ap.ap->GetGeometry(), 40000, 0), 0);
    SList* drawn = ap.ap->GetDrawList();
    ASSERT_EQ(drawn->count, 1);
    EXPECT_EQ(Item_GetKind(Item_First(drawn)), kItemPolygon);
    EXPECT_EQ(Item_First(drawn)->poly.voids->count, 1);
    EXPECT_EQ(ap.ap->GetOutlineDrawList()->count, 1);
    EXPECT_EQ(Item_First(ap.ap->GetOutlineDrawList())->poly.voids->count, 0);
}

// The area service that counts its calls, handing them on to the one registered.
int g_unions = 0;
Service<PEGeom(const SList*)>::Fn g_unite = nullptr;
PEGeom countedUnion(const SList* items)
{
    ++g_unions;
    return g_unite(items);
}

// A definition whose items unite to nothing (a dark square under a larger clear one) is united
// once, turned or not, however often the geometry and extents are asked for; a new rotation or
// another item unites them again.
TEST_F(ApCustomTest, ItemsThatUniteToNothingAreUnitedOnceUntilTheShapeChanges)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    for (double rotation : {0.0, 30.0}) {
        CapDef* def = rectDef(rotation == 0.0 ? "GONE" : "GONE30", 10 * kMil, 10 * kMil);
        addRect(def, 20 * kMil, 20 * kMil, kFillFilled | kFillClear);
        Owned ap(make(def, rotation));
        const int made = g_unions;
        EXPECT_GE(made, 1) << rotation;
        const Box first = ap.ap->GetExtents();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(ap.ap->GetGeometry(), nullptr) << rotation;
            EXPECT_EQ(ap.ap->CopyGeometry(), nullptr) << rotation;
            const Box e = ap.ap->GetExtents();
            EXPECT_TRUE(e.xmin == first.xmin && e.xmax == first.xmax && e.ymin == first.ymin && e.ymax == first.ymax);
        }
        EXPECT_EQ(ap.ap->GetTrueGeometry(), nullptr) << rotation;
        EXPECT_EQ(g_unions, made) << rotation << ": nor for the true geometry";
        ap.ap->SetRotation(rotation + 45.0);
        EXPECT_GT(g_unions, made) << rotation << ": a new rotation is united again";
        const int turned = g_unions;
        addRect(def, 40 * kMil, 2 * kMil, kFillFilled);
        EXPECT_NE(ap.ap->GetGeometry(), nullptr) << rotation << ": the item the clear square leaves";
        EXPECT_GT(g_unions, turned) << rotation << ": another item is united with the rest";
    }
    Ap_Services().itemsToArea = g_unite;
}

// An item changed in place keeps the list's length: once the caches are let go, the note that the
// union came out empty goes with them and the changed items are united again.
TEST_F(ApCustomTest, ReleasedCachesForgetThatTheUnionCameOutEmpty)
{
    CapDef* def = rectDef("GONEBACK", 10 * kMil, 10 * kMil);
    addRect(def, 20 * kMil, 20 * kMil, kFillFilled | kFillClear);
    Owned ap(make(def, 0.0));
    ASSERT_EQ(ap.ap->GetGeometry(), nullptr);
    Item* clear = Item_Last(def->items);
    ASSERT_NE(clear, nullptr);
    clear->fill &= ~kFillClear;
    ApBase_ReleaseCaches(ap.ap);
    EXPECT_NE(ap.ap->GetGeometry(), nullptr) << "the square is dark now";
    const Box e = ap.ap->GetExtents();
    EXPECT_GT(e.xmax, e.xmin);
}

// The steps of a copy loaded under a mirror (1 in x, 2 in y, 3 both), a turn and a scale.
void loadSteps(Aperture* ap, Workspace* w, int mirror, double turn, double percent)
{
    if (mirror == 1 || mirror == 2)
        Ap_MirrorAcross(ap, w, mirror == 1);
    else if (mirror == 3)
        Ap_SetRotation(ap, ap->GetRotation() + 180.0);
    if (turn != 0.0)
        Ap_SetRotation(ap, ap->GetRotation() + turn);
    if (percent != 100.0)
        Ap_ScaleSizes(w, ap, percent);
}

bool sameBox(const Box& a, const Box& b)
{
    return a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin && a.ymax == b.ymax;
}

// The box a definition's maker knows is the extents of that change alone, taken without a union;
// a turned aperture, a held rebuild and every later change find the box from the items again.
TEST_F(ApCustomTest, AKnownAreaBoxIsTheExtentsOfThatChangeOnly)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    // Round-ended: the items alone do not settle the box, so the aperture unites them for it.
    const auto lineDef = [&](const char* name) {
        CapDef* def = Obj_AddCapDef(own, name);
        addLine(def, {-20 * kMil, 0}, {20 * kMil, 0}, 10 * kMil);
        return def;
    };
    const Box known = {-1, 1, 1, -1}; // not the area's: shows which box was taken
    const auto isKnown = [&](const Aperture* ap) { return sameBox(ap->GetExtents(), known); };

    Owned given(Ap_Make<ApCustom>());
    auto* custom = static_cast<ApCustom*>(given.ap);
    const int before = g_unions;
    custom->SetCustomDefOfArea(lineDef("KNOWN"), known);
    EXPECT_TRUE(isKnown(custom));
    EXPECT_EQ(g_unions, before) << "no union for the box";
    EXPECT_EQ(custom->GetSizeX(), 50 * kMil) << "the sizes are the items' extents as before";
    custom->SetCustomDefOfArea(custom->GetCustomDef(), Box{-2, 2, 2, -2});
    EXPECT_TRUE(isKnown(custom)) << "the same definition changes nothing";
    custom->SetRotation(90.0);
    custom->SetRotation(0.0);
    Owned fresh(make(custom->GetCustomDef()));
    EXPECT_FALSE(isKnown(custom)) << "a later change measures the items";
    EXPECT_TRUE(sameBox(custom->GetExtents(), fresh.ap->GetExtents()));
    // The box goes down the rebuild as its argument: taken there, an empty one measures instead.
    ApBase_Rebuild(custom, &known);
    EXPECT_TRUE(isKnown(custom));
    const int rebuilt = g_unions;
    ApBase_Rebuild(custom, &kGeomEmptyBox);
    EXPECT_TRUE(sameBox(custom->GetExtents(), fresh.ap->GetExtents()));
    EXPECT_GT(g_unions, rebuilt) << "an empty box is no known one";

    Owned turned(make(lineDef("KNOWN30"), 30.0));
    static_cast<ApCustom*>(turned.ap)->SetCustomDefOfArea(lineDef("KNOWN30B"), known);
    EXPECT_FALSE(isKnown(turned.ap)) << "turned, the box is the turned area's";

    // Held, the release takes the box the change gave, as the direct change did (and without a
    // union); a later change during the hold makes it the items' again.
    Owned held(Ap_Make<ApCustom>());
    ApBase_HoldRebuild(held.ap);
    static_cast<ApCustom*>(held.ap)->SetCustomDefOfArea(lineDef("KNOWNHELD"), known);
    const int heldBefore = g_unions;
    ApBase_ReleaseRebuild(held.ap);
    EXPECT_TRUE(isKnown(held.ap)) << "the release takes the box the held change gave";
    EXPECT_EQ(g_unions, heldBefore) << "no union for the box";
    EXPECT_EQ(held.ap->GetSizeX(), 50 * kMil);
    held.ap->SetRotation(30.0);
    held.ap->SetRotation(0.0);
    EXPECT_FALSE(isKnown(held.ap)) << "a change after the release measures the items";

    Owned later(Ap_Make<ApCustom>());
    ApBase_HoldRebuild(later.ap);
    static_cast<ApCustom*>(later.ap)->SetCustomDefOfArea(lineDef("KNOWNLATER"), known);
    later.ap->SetRotation(90.0);
    later.ap->SetRotation(0.0);
    ApBase_ReleaseRebuild(later.ap);
    EXPECT_FALSE(isKnown(later.ap)) << "a change after the box during the hold";
    EXPECT_TRUE(sameBox(later.ap->GetExtents(), fresh.ap->GetExtents()));
    Ap_Services().itemsToArea = g_unite;
}

// A definition text the validation refuses (it reads the sizes the aperture has and the
// definition, never the area) unites none of the items: the same text as before, the definition
// and rotation taken, the box made when asked; one it accepts has its box and sizes at once.
TEST_F(ApCustomTest, ARefusedDefinitionTextUnitesNoItems)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    CapDef* def = Obj_AddCapDef(own, "ROUNDED");
    addLine(def, {-20 * kMil, 0}, {20 * kMil, 0}, 10 * kMil); // round ends: only a union tells the box
    const struct {
        int32_t width, height;
        const char* text;
        int number; // 0: accepted
    } rows[] = {
        {-1, 0, "Custom nm:ROUNDED a:0", 4},
        {kGeomLimit, 0, "Custom nm:ROUNDED a:30", 7},
        {0, -1, "Custom nm:ROUNDED a:0", 5},
        {0, kGeomLimit, "Custom nm:ROUNDED a:30", 8},
        {kGeomLimit - 1, kGeomLimit - 1, "Custom nm:ROUNDED a:0", 0},
        {0, 0, "Custom nm:ROUNDED a:30", 0},
    };
    for (const auto& r : rows) {
        Owned ap(Ap_Make<ApCustom>());
        auto* custom = static_cast<ApCustom*>(ap.ap);
        custom->width = r.width;
        custom->height = r.height;
        ApParamSet set;
        ASSERT_TRUE(ApText_ParseInUnit(&set, r.text, kUnitInternal));
        char error[256] = "";
        const int before = g_unions;
        EXPECT_EQ(custom->ParseDefinition(f.w, &set, error, sizeof error), r.number == 0) << r.text;
        const int after = g_unions;
        EXPECT_EQ(custom->GetCustomDef(), def) << r.text;
        Owned direct(make(def, custom->GetRotation()));
        if (r.number != 0) {
            EXPECT_EQ(std::string(error), std::string(Msg_GetText(827, r.number)) + Msg_GetText(827, 10)) << r.text;
            EXPECT_EQ(after, before) << r.text << ": no union";
            EXPECT_EQ(custom->geometry, nullptr) << r.text;
            EXPECT_GT(custom->extents.xmin, custom->extents.xmax) << r.text << ": no box made";
            EXPECT_EQ(custom->GetSizeX(), r.width) << r.text << ": not measured";
        } else {
            EXPECT_GT(after, before) << r.text << ": the box made at once";
            EXPECT_LE(custom->extents.xmin, custom->extents.xmax) << r.text;
            EXPECT_EQ(custom->GetSizeX(), direct.ap->GetSizeX()) << r.text;
            EXPECT_EQ(custom->GetSizeY(), direct.ap->GetSizeY()) << r.text;
        }
        EXPECT_TRUE(sameBox(custom->GetExtents(), direct.ap->GetExtents())) << r.text << ": the box when asked";
    }
    Ap_Services().itemsToArea = g_unite;
}

// The chords' vertices of a geometry, polygon after polygon, voids after their polygon.
std::vector<int32_t> chordPoints(PEGeom g)
{
    std::vector<int32_t> points;
    SList* items = ApFab_GeomToItems(g, ApFab_ArcDeviation());
    for (const Item* it = Item_First(items); it; it = it->next) {
        for (const Vertex* v = Vtx_First(it->poly.outline); v; v = Vtx_Next(v))
            points.insert(points.end(), {v->x, v->y});
        for (const Item* hole = Item_First(it->poly.voids); hole; hole = hole->next)
            for (const Vertex* v = Vtx_First(hole->poly.outline); v; v = Vtx_Next(v))
                points.insert(points.end(), {v->x, v->y});
    }
    Item_FreeList(items);
    return points;
}

// Measured before it is first drawn (its box settled by its straight items, so the rebuild made no
// geometry), an aperture cuts its geometry from the true outline instead of uniting the items
// again: the same chords as a geometry made first. An enlarged definition (over a hundred items)
// unites its items enlarged for the geometry as before.
TEST_F(ApCustomTest, AGeometryAfterTheTrueOutlineIsCutFromIt)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    const auto addBox = [](CapDef* def, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        SList* v = Node_NewList();
        for (GeomPoint p : {GeomPoint{x0, y0}, GeomPoint{x1, y0}, GeomPoint{x1, y1}, GeomPoint{x0, y1}, GeomPoint{x0, y0}})
            Vtx_Append(v, p.x, p.y, 0);
        DrawAttr attr = {nullptr, 0, kFillFilled, 0};
        Item_AddPolygon(def->items, v, &attr, 1, kPolyPlain);
    };
    CapDef* two = Obj_AddCapDef(own, "TWO");
    addBox(two, -20 * kMil, -5 * kMil, 20 * kMil, 5 * kMil);
    addBox(two, -5 * kMil, -20 * kMil, 5 * kMil, 20 * kMil);
    CapDef* many = Obj_AddCapDef(own, "MANYBOXES");
    for (int i = 0; i < 101; ++i)
        addBox(many, i * 1000, 0, i * 1000 + 1500, 20000 + i * 10);
    const struct {
        CapDef* def;
        int geometryUnions; // after the true outline: the chords' own, and the items' enlarged
    } rows[] = {{two, 1}, {many, 2}};
    for (const auto& r : rows) {
        Owned measured(make(r.def));
        ASSERT_EQ(measured.ap->geometry, nullptr) << r.def->name << ": the items settle the box";
        ASSERT_NE(measured.ap->GetTrueGeometry(), nullptr) << r.def->name;
        const int before = g_unions;
        ASSERT_NE(measured.ap->GetGeometry(), nullptr) << r.def->name;
        EXPECT_EQ(g_unions - before, r.geometryUnions) << r.def->name;
        Owned drawn(make(r.def));
        EXPECT_EQ(chordPoints(measured.ap->GetGeometry()), chordPoints(drawn.ap->GetGeometry())) << r.def->name;
        EXPECT_EQ(chordPoints(measured.ap->GetTrueGeometry()), chordPoints(drawn.ap->GetTrueGeometry())) << r.def->name;
    }
    Ap_Services().itemsToArea = g_unite;
}

// Changed once, a copy is the aperture the steps one by one make (definition, rotation, sizes,
// extents and area), united at most once where each step united it again; a shape the union of
// which comes out empty, a round one, one with a hole and a polygon turned from the start.
TEST_F(ApCustomTest, ACopyChangedOnceIsTheOneChangedStepByStep)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    CapDef* hole = holedDef("ONCEHOLE");
    CapDef* round = Obj_AddCapDef(own, "ONCEROUND");
    addLine(round, {-30000, 5000}, {40000, 5000}, 20000);
    CapDef* gone = rectDef("ONCEGONE", 10 * kMil, 10 * kMil);
    addRect(gone, 20 * kMil, 20 * kMil, kFillFilled | kFillClear);
    struct Start {
        CapDef* def;
        double rotation;
    };
    for (const Start& start : {Start{hole, 0.0}, Start{hole, 15.0}, Start{round, 0.0}, Start{round, 90.0},
                               Start{gone, 30.0}})
        for (int mirror = 0; mirror < 4; ++mirror)
            for (double turn : {0.0, 90.0, 33.5})
                for (double percent : {100.0, 250.0, 40.0}) {
                    Owned source(make(start.def, start.rotation));
                    Owned stepped(Ap_Clone(source.ap));
                    const int first = g_unions;
                    loadSteps(stepped.ap, f.w, mirror, turn, percent);
                    const int steps = g_unions - first;
                    const int before = g_unions;
                    Owned once(Ap_Clone(source.ap));
                    Ap_ChangeOnce(once.ap, [&](Aperture* ap) { loadSteps(ap, f.w, mirror, turn, percent); });
                    const int united = g_unions - before;
                    const std::string row = std::string(start.def->name) + " a" + std::to_string(start.rotation) +
                                            " mirror " + std::to_string(mirror) + " turn " + std::to_string(turn) +
                                            " scale " + std::to_string(percent);
                    // One rebuild: the items' area and, turned, its chords' area again.
                    EXPECT_LE(united, 2) << row;
                    EXPECT_LE(united, steps) << row;
                    // Turned from the start, each step of two or three united the items again.
                    if ((mirror != 0) + (turn != 0.0) + (percent != 100.0) >= 2 && start.rotation != 0.0 &&
                        start.def != gone) {
                        EXPECT_LT(united, steps) << row;
                    }
                    EXPECT_EQ(once.ap->GetCustomDef(), stepped.ap->GetCustomDef()) << row;
                    EXPECT_EQ(once.ap->GetRotation(), stepped.ap->GetRotation()) << row;
                    EXPECT_EQ(once.ap->GetSizeX(), stepped.ap->GetSizeX()) << row;
                    EXPECT_EQ(once.ap->GetSizeY(), stepped.ap->GetSizeY()) << row;
                    EXPECT_TRUE(sameBox(once.ap->GetExtents(), stepped.ap->GetExtents())) << row;
                    EXPECT_EQ(once.ap->GetGeometry() != nullptr, stepped.ap->GetGeometry() != nullptr) << row;
                    EXPECT_EQ(Ap_Validate(once.ap), Ap_Validate(stepped.ap)) << row;
                    // The measure is the one a new aperture of that definition and rotation makes.
                    Owned fresh(make(stepped.ap->GetCustomDef(), stepped.ap->GetRotation()));
                    EXPECT_EQ(once.ap->GetSizeX(), fresh.ap->GetSizeX()) << row;
                    EXPECT_EQ(once.ap->GetSizeY(), fresh.ap->GetSizeY()) << row;
                    EXPECT_TRUE(sameBox(once.ap->GetExtents(), fresh.ap->GetExtents())) << row;
                }
    Ap_Services().itemsToArea = g_unite;
}

// Changed once with nothing to change, the copy keeps its sizes; held already (a maker setting
// several parameters), it is rebuilt and measured when the outer hold ends.
TEST_F(ApCustomTest, ACopyChangedOnceWithoutAChangeOrUnderAnOuterHoldChangesAsBefore)
{
    Owned source(make(rectDef("ONCENONE", 100000, 60000), 30.0));
    Owned copy(Ap_Clone(source.ap));
    auto* custom = static_cast<ApCustom*>(copy.ap);
    custom->width = 7; // numbers only, as SetSizeX stores them
    Ap_ChangeOnce(copy.ap, [](Aperture*) {});
    EXPECT_EQ(custom->width, 7) << "nothing changed: no new measure";
    Owned held(make(source.ap->GetCustomDef()));
    ApBase_HoldRebuild(held.ap);
    Ap_ChangeOnce(held.ap, [&](Aperture* ap) { Ap_ScaleSizes(f.w, ap, 200.0); });
    EXPECT_EQ(held.ap->GetSizeX(), 100000) << "the old shape's caches, the old shape's sizes";
    EXPECT_TRUE(held.ap->rebuildDue) << "the outer hold's release rebuilds it";
    ApBase_ReleaseRebuild(held.ap);
    EXPECT_EQ(held.ap->GetSizeX(), 200000);
    EXPECT_EQ(held.ap->GetSizeY(), 120000);
}

// A step that throws (no memory, say) leaves the steps before it made, rebuilt and measured, and
// the aperture no longer held.
TEST_F(ApCustomTest, ACopyChangedOnceByAStepThatThrowsIsLeftRebuilt)
{
    Owned copy(make(rectDef("ONCETHROW", 100000, 60000)));
    EXPECT_THROW(Ap_ChangeOnce(copy.ap,
                               [&](Aperture* ap) {
                                   Ap_ScaleSizes(f.w, ap, 200.0);
                                   throw std::bad_alloc();
                               }),
                 std::bad_alloc);
    EXPECT_EQ(copy.ap->rebuildHeld, 0);
    EXPECT_FALSE(static_cast<ApCustom*>(copy.ap)->measureDue);
    EXPECT_EQ(copy.ap->GetSizeX(), 200000);
    const Box e = copy.ap->GetExtents();
    EXPECT_EQ(e.xmax - e.xmin, 200000);
}

// The same outline point by point: the geometry of the same rotation, not another one's.
bool sameOutline(const Aperture* a, const Aperture* b)
{
    SList* x = a->GetOutline();
    SList* y = b->GetOutline();
    bool same = Vtx_ListCount(x) == Vtx_ListCount(y);
    for (Vertex *u = Vtx_First(x), *v = Vtx_First(y); same && u && v; u = Vtx_Next(u), v = Vtx_Next(v))
        same = Vtx_GetPoint(u).x == Vtx_GetPoint(v).x && Vtx_GetPoint(u).y == Vtx_GetPoint(v).y;
    Vtx_FreeList(x, 1);
    Vtx_FreeList(y, 1);
    return same;
}

// A custom aperture made with its rebuild held (the D-code table's maker, which the design
// file's reader uses too) is measured with the shape of its final rotation: the upright sizes,
// extents and outline of one made step by step and of a new one, for a 2 x 1 mm rectangle that a
// quarter turn swaps; a hold whose steps turn it twice as well. The held maker unites the items
// no more often than a new aperture does.
TEST_F(ApCustomTest, AHeldRebuildMeasuresTheShapeOfTheFinalRotation)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    CapDef* def = rectDef("HELDRECT", 1000000, 500000);
    for (double rotation : {90.0, 30.0, 0.0}) {
        const std::string row = "rotation " + std::to_string(rotation);
        int before = g_unions;
        Owned fresh(make(def, rotation));
        const int freshUnions = g_unions - before;
        EXPECT_EQ(fresh.ap->GetSizeX(), 1000000) << row;
        EXPECT_EQ(fresh.ap->GetSizeY(), 500000) << row;
        Owned stepped(Ap_NewOfType(kApTypeCustom));
        stepped.ap->SetCustomDef(def);
        stepped.ap->SetRotation(rotation);
        before = g_unions;
        Owned made(Dcode_NewAperture(kApTypeCustom, 0, 0, rotation, "HELDRECT", own));
        ASSERT_NE(made.ap, nullptr) << row;
        // One rebuild: the items' area and, turned, its chords' area again.
        EXPECT_LE(g_unions - before, 2) << row << ": one rebuild with the final rotation";
        EXPECT_LE(g_unions - before, freshUnions) << row;
        Owned twice(Ap_NewOfType(kApTypeCustom));
        ApBase_HoldRebuild(twice.ap);
        twice.ap->SetCustomDef(def);
        twice.ap->SetRotation(45.0);
        twice.ap->SetRotation(rotation);
        ApBase_ReleaseRebuild(twice.ap);
        const int32_t defined = Dcode_Define(table, kApTypeCustom, 0, 0, rotation, "HELDRECT", own);
        ASSERT_GE(defined, 0) << row;
        const int32_t at = Dcode_DefineAt(table, 40, kApTypeCustom, 0, 0, rotation, "HELDRECT", own);
        ASSERT_EQ(at, 40) << row;
        const Aperture* made5[] = {stepped.ap, made.ap, twice.ap, Dcode_GetAperture(table, defined),
                                   Dcode_GetAperture(table, at)};
        const char* how[] = {"step by step", "held", "held and turned twice", "defined", "defined at"};
        for (int i = 0; i < 5; ++i) {
            const Aperture* ap = made5[i];
            EXPECT_EQ(ap->GetSizeX(), fresh.ap->GetSizeX()) << row << " " << how[i];
            EXPECT_EQ(ap->GetSizeY(), fresh.ap->GetSizeY()) << row << " " << how[i];
            EXPECT_TRUE(sameBox(ap->GetExtents(), fresh.ap->GetExtents())) << row << " " << how[i];
            EXPECT_TRUE(sameOutline(ap, fresh.ap)) << row << " " << how[i];
        }
        ASSERT_TRUE(Dcode_Remove(table, at)) << row;
        if (defined != at) {
            ASSERT_TRUE(Dcode_Remove(table, defined)) << row;
        }
    }
    Ap_Services().itemsToArea = g_unite;
}

// Sizes set while the rebuild is held are kept by its measure where they came after the change
// of the shape, as step by step; a size refused is no size set; a change of the shape after them
// measures them again.
TEST_F(ApCustomTest, SizesSetUnderAHoldAreKeptAsStepByStep)
{
    CapDef* def = rectDef("HELDSIZES", 1000000, 500000);
    struct Row {
        bool sizeFirst;
        int32_t setX, setY; // 0: not set
        int32_t width, height;
    };
    for (const Row& r : {Row{false, 7000, 0, 7000, 500000}, Row{false, 0, 9000, 1000000, 9000},
                         Row{false, 7000, 9000, 7000, 9000}, Row{false, -5, 0, 1000000, 500000},
                         Row{true, 7000, 9000, 1000000, 500000}}) {
        Owned stepped(Ap_NewOfType(kApTypeCustom));
        Owned held(Ap_NewOfType(kApTypeCustom));
        ApBase_HoldRebuild(held.ap);
        for (Aperture* ap : {stepped.ap, held.ap}) {
            if (!r.sizeFirst)
                ap->SetCustomDef(def);
            if (r.setX != 0)
                ap->SetSizeX(r.setX);
            if (r.setY != 0)
                ap->SetSizeY(r.setY);
            if (r.sizeFirst)
                ap->SetCustomDef(def);
        }
        ApBase_ReleaseRebuild(held.ap);
        const std::string row = std::to_string(r.sizeFirst) + " " + std::to_string(r.setX) + " " + std::to_string(r.setY);
        EXPECT_EQ(stepped.ap->GetSizeX(), r.width) << row;
        EXPECT_EQ(stepped.ap->GetSizeY(), r.height) << row;
        EXPECT_EQ(held.ap->GetSizeX(), r.width) << row;
        EXPECT_EQ(held.ap->GetSizeY(), r.height) << row;
        held.ap->SetRotation(90.0);
        EXPECT_EQ(held.ap->GetSizeX(), 1000000) << row << ": a later turn measures again";
        EXPECT_EQ(held.ap->GetSizeY(), 500000) << row;
        held.ap->SetSizeX(3000);
        EXPECT_EQ(held.ap->GetSizeX(), 3000) << row << ": a size set unheld is kept";
    }
}

// Other types change step by step within Ap_ChangeOnce, unheld; a null aperture is handed on.
TEST_F(ApCustomTest, OnlyACustomApertureIsChangedOnce)
{
    Owned round(Ap_NewOfType(kApTypeRound));
    int32_t heldWithin = -1;
    Ap_ChangeOnce(round.ap, [&](Aperture* ap) { heldWithin = ap->rebuildHeld; });
    EXPECT_EQ(heldWithin, 0);
    Owned custom(make(rectDef("ONCEONLY", 1000, 500)));
    Ap_ChangeOnce(custom.ap, [&](Aperture* ap) { heldWithin = ap->rebuildHeld; });
    EXPECT_EQ(heldWithin, 1);
    bool handed = false;
    Ap_ChangeOnce(nullptr, [&](Aperture* ap) { handed = ap == nullptr; });
    EXPECT_TRUE(handed);
}

// Changed once under an outer hold (a maker still setting parameters), a copy is measured when
// the outer hold ends, with the shape the steps made: the sizes of the one changed step by step.
TEST_F(ApCustomTest, ACopyChangedOnceUnderAnOuterHoldIsMeasuredWithItsFinalShape)
{
    CapDef* def = rectDef("HELDONCE", 1000000, 500000);
    for (int mirror = 0; mirror < 4; ++mirror)
        for (double turn : {0.0, 90.0, 33.5}) {
            const std::string row = "mirror " + std::to_string(mirror) + " turn " + std::to_string(turn);
            Owned source(make(def, 30.0));
            Owned stepped(Ap_Clone(source.ap));
            loadSteps(stepped.ap, f.w, mirror, turn, 100.0);
            Owned held(Ap_Clone(source.ap));
            ApBase_HoldRebuild(held.ap);
            Ap_ChangeOnce(held.ap, [&](Aperture* ap) { loadSteps(ap, f.w, mirror, turn, 100.0); });
            ApBase_ReleaseRebuild(held.ap);
            EXPECT_EQ(held.ap->GetSizeX(), stepped.ap->GetSizeX()) << row;
            EXPECT_EQ(held.ap->GetSizeY(), stepped.ap->GetSizeY()) << row;
            EXPECT_TRUE(sameBox(held.ap->GetExtents(), stepped.ap->GetExtents())) << row;
            EXPECT_TRUE(sameOutline(held.ap, stepped.ap)) << row;
        }
}

// A copy (the D-code table keeps one of each aperture it is given) takes the extents measured
// for the definition and rotation it shares: its first use unites nothing.
TEST_F(ApCustomTest, ACopyTakesTheExtentsWithoutAUnion)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    CapDef* def = holedDef("COPYEXT");
    for (double rotation : {0.0, 30.0}) {
        Owned source(make(def, rotation));
        const Box e = source.ap->GetExtents();
        const int before = g_unions;
        Owned copy(Ap_Clone(source.ap));
        EXPECT_TRUE(sameBox(copy.ap->GetExtents(), e)) << rotation;
        EXPECT_EQ(g_unions, before) << rotation;
        ApBase_ReleaseCaches(copy.ap);
        EXPECT_TRUE(sameBox(copy.ap->GetExtents(), e)) << rotation << ": measured again, the same";
    }
    Ap_Services().itemsToArea = g_unite;
}

// Over 100 items are converted enlarged and scaled back: the same shape within the deviation.
TEST_F(ApCustomTest, ManyItemsAreConvertedEnlargedToTheSameShape)
{
    CapDef* many = Obj_AddCapDef(own, "MANY");
    CapDef* few = Obj_AddCapDef(own, "FEW");
    for (int i = 0; i < 101; ++i)
        addLine(many, {i * 1000, 0}, {i * 1000 + 1000, 0}, 20000);
    addLine(few, {0, 0}, {101000, 0}, 20000);
    Owned a(make(many));
    Owned b(make(few));
    Box ba = a.ap->GetExtents();
    Box bb = b.ap->GetExtents();
    EXPECT_NEAR(ba.xmin, bb.xmin, ApFab_ArcDeviation());
    EXPECT_NEAR(ba.xmax, bb.xmax, ApFab_ArcDeviation());
    EXPECT_NEAR(ba.ymax, bb.ymax, ApFab_ArcDeviation());
    EXPECT_NEAR(ba.ymin, bb.ymin, ApFab_ArcDeviation());
}

TEST_F(ApCustomTest, DeletingADefinitionDeletesTheDcodesThatFlashIt)
{
    CapDef* def = rectDef("GONE", 100000, 50000);
    Owned ap(make(def));
    int32_t index = Dcode_Add(table, ap.ap);
    ASSERT_GE(index, 0);
    ASSERT_EQ(Dcode_FindCustom(table, def), index);
    Undo_PushTag(f.w, 0);
    Obj_DeleteCapDef(f.w, own, def, 1);
    Undo_PopTag(f.w);
    EXPECT_EQ(Dcode_FindCustom(table, def), -1);
    EXPECT_EQ(Obj_FindCapDef(own, "GONE"), nullptr);
}

TEST_F(ApCustomTest, ParameterTableCarriesTheDefinitionAndRotation)
{
    CapDef* a = rectDef("A", 100000, 50000);
    CapDef* b = rectDef("B", 30000, 30000);
    Owned ap(make(a));
    ApParamDesc table = {};
    ap.ap->DescribeParameters(&table);
    EXPECT_EQ(ApParamDesc_Count(&table), 2);
    EXPECT_EQ(ApParamDesc_Value(&table, 0), 100000);
    EXPECT_STREQ(ApParamDesc_Name(&table), "A");
    EXPECT_EQ(ApParamDesc_CustomDef(&table), a);
    ApParamDesc_SetCustomDef(&table, b);
    ApParamDesc_SetRotation(&table, 90.0);
    EXPECT_TRUE(ap.ap->ApplyParameters(&table));
    EXPECT_EQ(ap.ap->GetCustomDef(), b);
    EXPECT_EQ(ap.ap->GetSizeX(), 30000);
}

TEST_F(ApCustomTest, ContactPointOfALineIsItsMiddle)
{
    CapDef* def = Obj_AddCapDef(own, "L");
    addLine(def, {0, 0}, {100000, 0}, 20000);
    Owned ap(make(def));
    GeomPoint p = ap.ap->GetContactPoint(10, 20);
    EXPECT_EQ(p.x, 50010);
    EXPECT_EQ(p.y, 20);
    Owned empty(Ap_NewOfType(kApTypeCustom));
    p = empty.ap->GetContactPoint(10, 20);
    EXPECT_EQ(p.x, 10);
}

TEST_F(ApCustomTest, FlatteningLeavesPolygonsAndClearVoids)
{
    CapDef* def = rectDef("FLAT", 100000, 100000);
    DrawAttr clear = {nullptr, 0, kFillFilled | kFillClear, 0};
    Item_AddCircle(def->items, 0, 0, 20000, &clear);
    Owned before(make(def));
    Box was = before.ap->GetExtents();
    Undo_PushTag(f.w, 0);
    ASSERT_EQ(Ap_FlattenCapDef(f.w, def), 1);
    Undo_PopTag(f.w);
    ASSERT_EQ(def->items->count, 2);
    EXPECT_EQ(Item_GetKind(Item_First(def->items)), kItemPolygon);
    EXPECT_EQ(Item_First(def->items)->fill, kFillFilled);
    EXPECT_EQ(Item_Last(def->items)->fill, kFillFilled | kFillClear);
    Owned after(make(def));
    EXPECT_EQ(after.ap->GetExtents().xmax, was.xmax);
    EXPECT_EQ(KyvexPE_PtInPolys(after.ap->GetGeometry(), 0, 0), 0) << "the hole stays a hole";
    EXPECT_EQ(Ap_FlattenCapDef(f.w, Obj_AddCapDef(own, "EMPTY")), 0);
    EXPECT_EQ(Ap_FlattenCapDef(f.w, nullptr), 0);
}

TEST_F(ApCustomTest, ANewDesignDropsEveryDefinition)
{
    rectDef("A", 1000, 1000);
    Obj_AddCapDef(Obj_DesignCapDefs(f.w, 2), "LIB");
    ASSERT_NE(f.w->design->editCap, nullptr);
    addRect(f.w->design->editCap, 1000, 1000, kFillFilled);
    Ws_ClearDesign(f.w);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Obj_DesignCapDefs(f.w, i)->first, nullptr) << i;
    EXPECT_EQ(f.w->design->editCap->items->count, 0);
}

// KiCad's rounded pad as a Gerber macro makes it: a 0.6 x 0.4 mm body of two filled rectangles and
// four filled discs of 0.05 mm at the corners (centres at +-0.25, +-0.15 mm). The geometry cuts the
// discs into chords, which lie inside them.
constexpr int32_t kMm = 500000;
constexpr int32_t kCornerX = kMm / 4, kCornerY = 3 * kMm / 20, kCornerR = kMm / 20;

CapDef* roundedDef(CapDefList* defs, const char* name)
{
    CapDef* def = Obj_AddCapDef(defs, name);
    const DrawAttr filled{nullptr, 0, kFillFilled, 0};
    Item_NewRect(def->items, -kCornerX - kCornerR, -kCornerY, kCornerX + kCornerR, kCornerY, &filled);
    Item_NewRect(def->items, -kCornerX, -kCornerY - kCornerR, kCornerX, kCornerY + kCornerR, &filled);
    for (const GeomPoint c : {GeomPoint{kCornerX, kCornerY}, GeomPoint{-kCornerX, kCornerY},
                              GeomPoint{-kCornerX, -kCornerY}, GeomPoint{kCornerX, -kCornerY}})
        Item_AddCircle(def->items, c.x, c.y, kCornerR, &filled);
    return def;
}

// Via placement and the route graph ask the apertures for their clearance: a round pad (a via, a
// track's round end) off the rounded macro pad's upper right disc, along (3, 4) from its centre
// (turned a quarter: along (-4, 3) from the corner it takes there), is as far from the pad as from
// the true arc, in either order, and a point's distance too. Measured to the chords, each gap came
// out some 0.57 um wide, and a via at a gap a unit under the rule passed.
TEST_F(ApCustomTest, ClearancesToARoundedMacroPadAreMeasuredToItsArcs)
{
    struct Turn {
        double rotation;
        GeomPoint corner, along; // the disc's centre and the unit direction (times 5) off it
    } turns[] = {{0.0, {kCornerX, kCornerY}, {3, 4}}, {90.0, {-kCornerY, kCornerX}, {-4, 3}}};
    const int32_t k = kMm / 25, rule = 3 * kMm / 50; // the round pad's centre lies 5k from the disc's
    for (const Turn& t : turns) {
        Owned macro(make(roundedDef(own, t.rotation == 0.0 ? "ROUNDED" : "ROUNDED90"), t.rotation));
        const GeomPoint at{t.corner.x + t.along.x * k, t.corner.y + t.along.y * k};
        const std::string turn = "turned " + std::to_string(t.rotation);
        EXPECT_EQ(Ap_DistanceTo(at.x, at.y, macro.ap, 0, 0, nullptr), 5 * k - kCornerR) << turn;
        for (const int32_t gap : {rule - 1, rule, rule + 1}) {
            Owned round(Ap_NewOfType(kApTypeRound));
            Ap_SetSizeX(round.ap, 2 * (5 * k - kCornerR - gap));
            const std::string name = turn + ", gap " + std::to_string(gap);
            GeomPoint onRound{}, onMacro{};
            EXPECT_EQ(Ap_ClearanceTo(round.ap, macro.ap, at.x, at.y, 0, 0, &onRound, &onMacro), gap) << name;
            EXPECT_EQ(onMacro.x, t.corner.x + t.along.x * kCornerR / 5) << name;
            EXPECT_EQ(onMacro.y, t.corner.y + t.along.y * kCornerR / 5) << name;
            EXPECT_EQ(Ap_ClearanceTo(macro.ap, round.ap, 0, 0, at.x, at.y, nullptr, nullptr), gap) << name;
            EXPECT_EQ(Ap_ClearanceTo(round.ap, macro.ap, at.x, at.y, 0, 0, nullptr, nullptr) < rule, gap < rule)
                << name;
        }
    }
    // Two of them corner to corner: the gap between their discs.
    Owned one(make(roundedDef(own, "ROUNDEDPAIR")));
    const int32_t apart = (rule + 2 * kCornerR) / 5; // the discs' centres lie 5 * apart from each other
    const GeomPoint other{2 * kCornerX + 3 * apart, 2 * kCornerY + 4 * apart};
    EXPECT_EQ(Ap_ClearanceTo(one.ap, one.ap, 0, 0, other.x, other.y, nullptr, nullptr), rule);
}

// The true geometry that cannot be made (its turn fails) is not made again at every measure: the
// geometry stands in until the caches are let go, when it is tried again.
TEST_F(ApCustomTest, ATrueGeometryThatCannotBeMadeIsTriedOnceUntilTheCachesGo)
{
    g_unite = Ap_Services().itemsToArea.function();
    Ap_Services().itemsToArea = countedUnion;
    g_rotate = Ap_Services().rotateArea.function();
    Ap_Services().rotateArea = failedRotation;
    Owned ap(make(roundedDef(own, "UNTURNABLE"), 30.0));
    Owned round(Ap_NewOfType(kApTypeRound));
    Ap_SetSizeX(round.ap, kMm / 10);
    EXPECT_EQ(ap.ap->GetTrueGeometry(), ap.ap->GetGeometry());
    const int tried = g_unions;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ap.ap->GetTrueGeometry(), ap.ap->GetGeometry()) << i;
        Ap_ClearanceTo(round.ap, ap.ap, kMm, kMm, 0, 0, nullptr, nullptr);
        Ap_DistanceTo(kMm, kMm, ap.ap, 0, 0, nullptr);
    }
    EXPECT_EQ(g_unions, tried) << "the failure is kept";
    Ap_Services().rotateArea = g_rotate;
    ApBase_ReleaseCaches(ap.ap);
    PEGeom exact = ap.ap->GetTrueGeometry();
    EXPECT_GT(g_unions, tried) << "released with the caches";
    ASSERT_NE(exact, nullptr);
    EXPECT_TRUE(KyvexPE_HasCurve(exact)) << "made once the turn succeeds";
    Ap_Services().itemsToArea = g_unite;
}

} // namespace
