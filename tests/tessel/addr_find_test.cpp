// Address functions on the design of two components, three pins, two nets and two layers: each
// answers its object with the container and position, object 0 (or the empty reference) where the
// design has none, and a repeated question from its memo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tessel/addr_find.h"
#include "tessel/addr_ids.h"
#include "tessel_query.h"

TEST(TesselAddressFind, DefinitionsOfComponents) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    const ObjectRef c1 = f.ref(f.component("C1")), r1 = f.ref(f.component("R1"));
    EXPECT_EQ(Addr_PartOfComponent(q, c1), (ObjectRef{0, d, Tessel_Child(d, "PART", "CAP"), 11}));
    EXPECT_EQ(Addr_PartOfComponent(q, r1), (ObjectRef{0, d, Tessel_Child(d, "PART", "RES"), 12}));
    EXPECT_EQ(Addr_PackAltOfComponent(q, c1), (ObjectRef{0, d, 0, 0xFFFF}));  // no PACKALTREF
    const ObjectRef alt = Addr_PackAltOfComponent(q, r1);
    EXPECT_EQ(alt, (ObjectRef{0, d, Tessel_Child(d, "PACKALT", "R0805"), 13}));
    EXPECT_EQ(Addr_PackageOfPackAlt(q, alt), (ObjectRef{0, d, Tessel_Child(d, "PACKAGE", "SMD0805"), 14}));
    const ObjectRef cap{0, d, Tessel_Child(d, "PART", "CAP"), 11};
    EXPECT_EQ(Addr_PackageOfPart(q, cap), (ObjectRef{0, d, 0, 0xFFFF}));  // no PARTDESC
    // A part without a description has no terminals to find.
    EXPECT_EQ(Addr_PartTermOfPin(q, f.ref(f.pin("C1", "P1"))), ObjectRef{});
    EXPECT_EQ(Addr_PackAltTermOfPin(q, f.ref(f.pin("C1", "P1"))), ObjectRef{});
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselAddressFind, MemoAnswersTheSameQuestionUnread) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const ObjectRef c1 = f.ref(f.component("C1"));
    const ObjectRef first = Addr_PartOfComponent(q, c1);
    const int searches = q.cacheSearches;
    // The memo holds the last answer: changing the design under it does not change the answer.
    FDSformSetEntity(Tessel_Child(Tessel_Child(f.component("C1"), "COMPDEFN"), "PARTREF"), 0, Tessel_Ident("RES"));
    EXPECT_EQ(Addr_PartOfComponent(q, c1), first);
    EXPECT_EQ(q.cacheSearches, searches);
    EXPECT_EQ(Addr_PartOfComponent(q, f.ref(f.component("R1"))).index, 12);
    EXPECT_EQ(Addr_PartOfComponent(q, c1).index, 12);  // asked again after another question: read again
    // A reset forgets the memos: the same question is read again.
    FDSformSetEntity(Tessel_Child(Tessel_Child(f.component("C1"), "COMPDEFN"), "PARTREF"), 0, Tessel_Ident("CAP"));
    EXPECT_EQ(Addr_PartOfComponent(q, c1).index, 12);
    Sem_ResetQueryState(q);
    Addr_BuildNameCaches(q);
    EXPECT_EQ(Addr_PartOfComponent(q, c1).index, 11);
}

TEST(TesselAddressFind, CompPinReferencesAndProbes) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue probe = Tessel_Child(f.design(), "PROBE");
    const ObjectRef pinRef = Addr_PinRefOfProbe(q, f.ref(probe));
    EXPECT_EQ(pinRef, (ObjectRef{0, probe, FDSformGetEntity(probe, 0), 0}));
    EXPECT_EQ(Addr_ResolveCompPinRef(q, pinRef), (ObjectRef{0, f.component("C1"), f.pin("C1", "P2"), 5}));
    FdsValue stray = 0, compRef = 0, v = 0;
    FDSformCreate(0, FDS_NOKEY, "COMPPINREF", &stray);
    FDSidentAdd(stray, FDS_LAST, "P1", &v);
    FDSformCreateChild(stray, FDS_LAST, FDS_NOKEY, "COMPREF", &compRef);
    FDSidentAdd(compRef, FDS_LAST, "NOBODY", &v);
    EXPECT_EQ(Addr_ResolveCompPinRef(q, ObjectRef{0, 0, stray, 0}), ObjectRef{});
}

TEST(TesselAddressFind, OwnersAreTheNearestOwningKind) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    EXPECT_EQ(Addr_OwnerRef(q, f.ref(f.pin("C1", "P2"))), (ObjectRef{0, f.design(), f.component("C1"), 7}));
    EXPECT_EQ(Addr_OwnerRef(q, f.ref(f.net("GND"))), ObjectRef{});  // its owner is the design
    const FdsValue desc = Tessel_Child(f.layer("BOTTOM"), "LAYERDESC");
    EXPECT_EQ(Addr_OwnerRef(q, f.ref(Tessel_Child(desc, "MATERIALREF"))), (ObjectRef{0, q.state.layerStack, f.layer("BOTTOM"), 1}));
    // A LAYERSTACK is no owning kind: a layer's owner is the TECHNOLOGY, in the design.
    EXPECT_EQ(Addr_OwnerRef(q, f.ref(f.layer("TOP"))), (ObjectRef{0, f.design(), q.state.technology, 6}));
    EXPECT_EQ(Addr_OwnerRef(q, ObjectRef{0, 0, q.state.root, 0}), ObjectRef{});  // no owner at all
}

// In a design of many forms the owners' positions come from the query's index: each is where a
// search of the design from its start finds the component, also after two components changed
// places under the same count, and a form outside the list has none.
TEST(TesselAddressFind, OwnerPositionsInALongListAgreeWithASearch) {
    std::string more;
    for (int i = 0; i < 120; ++i)
        more += "(COMPONENT X" + std::to_string(i) + " (NAME \"X" + std::to_string(i) +
                "\") (COMPDEFN (PARTREF CAP)) (LOCATION) (COMPPIN P1 (ID 1)))\n    ";
    TesselDesignFixture f(Tessel_Replaced(Tessel_FixtureText("nets.vlx"), "(NET GND", more + "(NET GND"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    ASSERT_GT(FDSformGetCount(d), 120);
    const auto agree = [&] {
        for (int i = 0; i < 120; i += 7) {
            const std::string name = "X" + std::to_string(i);
            const FdsValue comp = f.component(name.c_str());
            const ObjectRef owner = Addr_OwnerRef(q, f.ref(f.pin(name.c_str(), "P1")));
            if (owner != (ObjectRef{0, d, comp, Tessel_Position(d, comp)})) return false;
        }
        return Addr_OwnerRef(q, f.ref(f.pin("C1", "P2"))) == (ObjectRef{0, d, f.component("C1"), Tessel_Position(d, f.component("C1"))});
    };
    EXPECT_TRUE(agree());
    const uint16_t a = Tessel_Position(d, f.component("X7")), b = Tessel_Position(d, f.component("X91"));
    const FdsValue x7 = f.component("X7"), x91 = f.component("X91");
    FDSformSetEntity(d, a, x91);
    FDSformSetEntity(d, b, x7);
    EXPECT_EQ(Tessel_Position(d, x7), b);
    EXPECT_TRUE(agree());
    FdsValue stray = 0;
    FDSformCreate(0, FDS_NOKEY, "COMPONENT", &stray);
    EXPECT_EQ(Addr_PositionInOwner(q, d, stray), FDS_LAST);
    EXPECT_EQ(Addr_PositionInOwner(q, 0, x7), 0xFFFF);
    EXPECT_TRUE(Tessel_Messages().empty());
}

// The index of positions follows a container edited between lookups: forms added at its end one by
// one (the index takes them without being made anew), put in front, taken out, swapped and put
// back; after every edit each form's position, and that of each form taken out, is a plain walk's.
TEST(TesselAddressFind, PositionsFollowEditsBetweenLookups) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    std::vector<FdsValue> forms, gone;
    const auto agree = [&](int step) {
        int32_t n = 0;
        const FdsValue* list = FDSformEntityPtr(d, &n);
        forms.assign(list, list + n);
        for (const std::vector<FdsValue>* set : {&forms, &gone})
            for (const FdsValue form : *set)
                if (FdsKindOf(form) == FDS_FORM && Addr_PositionInOwner(q, d, form) != Tessel_Position(d, form))
                    return ::testing::AssertionFailure() << "step " << step << ": form " << form;
        return ::testing::AssertionSuccess();
    };
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    for (int step = 0; step < 160; ++step) {
        const uint16_t count = static_cast<uint16_t>(FDSformGetCount(d));
        FdsValue made = 0;
        switch (step < 100 ? 0 : next(5)) {
        case 0: ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &made), 0); break;
        case 1: ASSERT_EQ(FDSformCreateChild(d, static_cast<uint16_t>(next(count)), FDS_NOKEY, "COMPONENT", &made), 0); break;
        case 2: {
            const uint16_t at = static_cast<uint16_t>(next(count));
            gone.push_back(FDSformGetEntity(d, at));
            ASSERT_EQ(FDSformDeleteEntities(d, at, 1), 0);
            break;
        }
        case 3: {
            const uint16_t a = static_cast<uint16_t>(next(count)), b = static_cast<uint16_t>(next(count));
            const FdsValue va = FDSformGetEntity(d, a), vb = FDSformGetEntity(d, b);
            FDSformSetEntity(d, a, vb);
            FDSformSetEntity(d, b, va);
            break;
        }
        default:
            if (gone.empty()) break;
            ASSERT_EQ(FDSformAddEntities(d, FDS_LAST, 1, &gone.back()), 0);
            gone.pop_back();
            break;
        }
        ASSERT_TRUE(agree(step));
        if (step == 99) {
            // Grown at its end alone: every form of the list is in the index.
            size_t inList = 0;
            for (const FdsValue form : forms) inList += FdsKindOf(form) == FDS_FORM;
            EXPECT_EQ(q.positionIndex[d].at.size(), inList);
        }
    }
    EXPECT_GT(FDSformGetCount(d), 100);
    EXPECT_LE(q.positionIndex[d].at.size(), 2 * static_cast<size_t>(FDSformGetCount(d)) + 64) << "no unbounded growth";
    EXPECT_TRUE(Tessel_Messages().empty());
}

// The index of names follows a container edited between searches: components added at its end one
// by one, some searched for before they have their name; then put in front, taken out, swapped,
// renamed and given a name already taken, with a fixed seed. After every edit each name's search
// answers the form and position a plain walk of the list finds first, and a name nobody has, none.
TEST(TesselAddressFind, NamesFollowEditsBetweenSearches) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    // No name (0) finds the first component without one.
    std::vector<FdsValue> names{Tessel_Ident("C1"), Tessel_Ident("R1"), Tessel_Ident("NOBODY"), 0};
    // A form's name is its first entity, or that one's first entity when it is a form.
    const auto nameOf = [](FdsValue form) {
        const FdsValue first = FDSformGetEntity(form, 0);
        return FdsKindOf(first) == FDS_FORM ? FDSformGetEntity(first, 0) : first;
    };
    // The design's fixed members come first: a search by name starts after them.
    const int32_t fixed = Sem_GetSession().tables->formTypes[Tessel_TypeCode("DESIGN") - SEM_FORM_TYPE].count[0];
    const auto walk = [&](FdsValue name, uint16_t* at) -> FdsValue {
        int32_t n = 0;
        const FdsValue* list = FDSformEntityPtr(d, &n);
        for (int32_t i = fixed; i < n; ++i)
            if (FdsKindOf(list[i]) == FDS_FORM && strcmp(FDSformGetKeywordPtr(list[i]), "COMPONENT") == 0 &&
                nameOf(list[i]) == name) {
                *at = static_cast<uint16_t>(i);
                return list[i];
            }
        return 0;
    };
    const auto agree = [&](int step) {
        for (const FdsValue name : names) {
            uint16_t want = 0, got = 0;
            FdsValue found = 0;
            const FdsValue expected = walk(name, &want);
            const int rc = Addr_FindByName(q, ADDR_T_DESIGN, ADDR_T_COMPONENT, d, name, &found, &got);
            if (found != expected || (expected && (rc != 0 || got != want)))
                return ::testing::AssertionFailure() << "step " << step << ": " << (name ? FDSstringGetPtrValue(name) : "no name") << " found "
                                                     << found << " at " << got << ", a walk " << expected << " at " << want;
        }
        return ::testing::AssertionSuccess();
    };
    uint32_t seed = 4242;
    const auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    const auto named = [&](FdsValue form, int step) {
        FdsValue v = 0;
        const std::string text = "N" + std::to_string(step);
        EXPECT_EQ(FDSidentAdd(form, 0, text.c_str(), &v), 0);
        names.push_back(v);
    };
    const uint32_t addsOnly = FDSlistEdits();
    for (int step = 0; step < 220; ++step) {
        const uint16_t count = static_cast<uint16_t>(FDSformGetCount(d));
        FdsValue made = 0;
        const uint32_t op = step < 120 ? step % 3 : 3 + next(6);
        switch (op) {
        case 0:  // searched for while it has no name, then named
            ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &made), 0);
            names.push_back(Tessel_Ident(("N" + std::to_string(step)).c_str()));
            ASSERT_TRUE(agree(step));
            names.pop_back();
            named(made, step);
            break;
        case 1:  // named before it is added
            ASSERT_EQ(FDSformCreate(d, FDS_NOKEY, "COMPONENT", &made), 0);
            named(made, step);
            ASSERT_EQ(FDSformAddEntities(d, FDS_LAST, 1, &made), 0);
            break;
        case 2:  // a name a form before it has
            ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &made), 0);
            ASSERT_EQ(FDSformAddEntities(made, 0, 1, &names[next(static_cast<uint32_t>(names.size()))]), 0);
            break;
        case 3:
            ASSERT_EQ(FDSformCreateChild(d, static_cast<uint16_t>(next(count)), FDS_NOKEY, "COMPONENT", &made), 0);
            named(made, step);
            break;
        case 4: ASSERT_EQ(FDSformDeleteEntities(d, static_cast<uint16_t>(next(count)), 1), 0); break;
        case 5: {
            const uint16_t a = static_cast<uint16_t>(next(count)), b = static_cast<uint16_t>(next(count));
            const FdsValue va = FDSformGetEntity(d, a), vb = FDSformGetEntity(d, b);
            FDSformSetEntity(d, a, vb);
            FDSformSetEntity(d, b, va);
            break;
        }
        case 6: {  // a component renamed, to a new name or one in use
            const FdsValue form = FDSformGetEntity(d, static_cast<uint16_t>(next(count)));
            if (FdsKindOf(form) != FDS_FORM || strcmp(FDSformGetKeywordPtr(form), "COMPONENT") != 0) break;
            const FdsValue name = next(2) ? names[next(static_cast<uint32_t>(names.size()))] : Tessel_Ident(("M" + std::to_string(step)).c_str());
            if (FDSformGetCount(form) == 0) ASSERT_EQ(FDSformAddEntities(form, 0, 1, &name), 0);
            else ASSERT_EQ(FDSformSetEntity(form, 0, name), 0);
            names.push_back(name);
            break;
        }
        case 7: {  // a component killed, its handle given to the next one made
            const FdsValue form = FDSformGetEntity(d, static_cast<uint16_t>(next(count)));
            if (FdsKindOf(form) != FDS_FORM || strcmp(FDSformGetKeywordPtr(form), "COMPONENT") != 0) break;
            ASSERT_EQ(FDSformKill(form, 1, 1), 0);
            ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &made), 0);
            named(made, step);
            break;
        }
        default: {  // its first entity taken out: the form's name is what follows
            const FdsValue form = FDSformGetEntity(d, static_cast<uint16_t>(next(count)));
            if (FdsKindOf(form) == FDS_FORM && FDSformGetCount(form) > 0) {
                ASSERT_EQ(FDSformDeleteEntities(form, 0, 1), 0);
            }
            break;
        }
        }
        ASSERT_TRUE(agree(step));
        if (step == 119) {
            EXPECT_EQ(FDSlistEdits(), addsOnly) << "forms added at the end and named: nothing else changed";
        }
    }
    EXPECT_GT(FDSformGetCount(d), 100);
    // Edits under the same length between two searches: one form taken out and another added at
    // the end; a component's name taken out; a component killed where it stands.
    const auto componentAt = [&](int32_t from) {
        for (int32_t i = from; i < FDSformGetCount(d); ++i) {
            const FdsValue v = FDSformGetEntity(d, static_cast<uint16_t>(i));
            if (FdsKindOf(v) == FDS_FORM && strcmp(FDSformGetKeywordPtr(v), "COMPONENT") == 0 && FDSformGetCount(v) == 1) return v;
        }
        return FdsValue{0};
    };
    ASSERT_TRUE(agree(900));
    FdsValue more = 0;
    ASSERT_EQ(FDSformDeleteEntities(d, static_cast<uint16_t>(fixed + 1), 1), 0);
    ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &more), 0);
    named(more, 901);
    ASSERT_TRUE(agree(901));
    const FdsValue bare = componentAt(fixed);
    ASSERT_NE(bare, 0u);
    ASSERT_EQ(FDSformDeleteEntities(bare, 0, 1), 0);
    ASSERT_TRUE(agree(902));
    ASSERT_EQ(FDSformKill(componentAt(fixed), 1, 0), 0);
    ASSERT_TRUE(agree(903));
    // The forms the index waits to see named are those without a name now, once each, whether it
    // took the forms added or was made again.
    const FdsValue some = f.component("C1");
    const auto& ix = q.nameIndex[(static_cast<uint64_t>(d) << 16) | FdsFormKey(some)];
    const auto unnamedNow = [&] {
        size_t n = 0;
        for (int32_t i = 0; i < FDSformGetCount(d); ++i) {
            const FdsValue v = FDSformGetEntity(d, static_cast<uint16_t>(i));
            n += FdsKindOf(v) == FDS_FORM && FdsFormKey(v) == FdsFormKey(some) && nameOf(v) == 0;
        }
        return n;
    };
    std::vector<FdsValue> blank(3);
    for (FdsValue& b : blank) ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &b), 0);
    ASSERT_TRUE(agree(1000));
    EXPECT_EQ(ix.unnamed.size(), unnamedNow());
    named(blank[1], 1001);
    ASSERT_TRUE(agree(1001));
    EXPECT_EQ(ix.unnamed.size(), unnamedNow());
    FDSformSetEntity(d, static_cast<uint16_t>(FDSformGetCount(d) - 1), blank[2]);  // made again
    ASSERT_TRUE(agree(1002));
    EXPECT_EQ(ix.unnamed.size(), unnamedNow());
}

TEST(TesselAddressFind, NamedMembersInTheirContainers) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design(), stack = q.state.layerStack;
    struct Row {
        AddrFind kind;
        const char* name;
        ObjectRef expected;
    } rows[] = {
        {ADDR_FIND_LAYER, "BOTTOM", {0, stack, f.layer("BOTTOM"), 1}},
        {ADDR_FIND_LAYER, "MIDDLE", {0, stack, 0, 0}},
        {ADDR_FIND_COMPONENT, "R1", {0, d, f.component("R1"), 8}},
        {ADDR_FIND_COMPONENT, "NOBODY", ObjectRef{}},
        {ADDR_FIND_PLANE, "GNDPLANE", {0, d, Tessel_Child(d, "PLANE", "GNDPLANE"), 16}},
        {ADDR_FIND_AREA, "NOWHERE", {0, d, 0, 0}},
        {ADDR_FIND_FONT, "ROMAN", {0, q.state.textInfo, 0, 0}},
        {ADDR_FIND_TERMNETWORK, "T1", ObjectRef{}},  // the technology has no TECHDESC
        {ADDR_FIND_COLOR, "RED", ObjectRef{}},       // nor the design a COLORLIST
        {ADDR_FIND_ASSOCERROR, "E1", ObjectRef{}},
        {ADDR_FIND_GLOBALLAYER, "G1", {0, Tessel_Child(q.state.technology, "GLOBALLAYERS"), 0, 0}},
    };
    for (const Row& r : rows) {
        for (int again = 0; again < 2; ++again)
            EXPECT_EQ(Addr_FindNamed(q, r.kind, Tessel_Ident(r.name)), r.expected) << r.name << " " << again;
    }
    EXPECT_TRUE(Tessel_Messages().empty());
}

TEST(TesselAddressFind, FigureReferencesResolveByTheirKind) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue probe = Tessel_Child(f.design(), "PROBE");
    const FdsValue compRef = Tessel_Child(FDSformGetEntity(probe, 0), "COMPREF");
    EXPECT_EQ(Addr_ResolveFigureRef(q, compRef), (ObjectRef{0, f.design(), f.component("C1"), 7}));
    EXPECT_EQ(Addr_ResolveFigureRef(q, FDSformGetEntity(probe, 0)), ObjectRef{});  // a COMPPINREF is none of them
    FdsValue planeRef = 0, v = 0;
    FDSformCreate(0, FDS_NOKEY, "PLANEREF", &planeRef);
    FDSidentAdd(planeRef, FDS_LAST, "GNDPLANE", &v);
    EXPECT_EQ(Addr_ResolveFigureRef(q, planeRef).object, Tessel_Child(f.design(), "PLANE", "GNDPLANE"));
}

TEST(TesselAddressFind, LayersTheirPlanesAndMaterials) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    const FdsValue gndPlane = Tessel_Child(d, "PLANE", "GNDPLANE"), splitTop = Tessel_Child(d, "PLANE", "SPLITTOP");
    EXPECT_EQ(Addr_FullPlaneOfLayer(q, f.ref(f.layer("BOTTOM"))), (ObjectRef{0, d, gndPlane, 16}));
    EXPECT_EQ(Addr_FullPlaneOfLayer(q, f.ref(f.layer("TOP"))), (ObjectRef{0, d, 0, 0}));  // only a SPLIT plane
    const FdsValue fr4 = Tessel_Child(q.state.materialLib, "MATERIAL", "FR4");
    EXPECT_EQ(Addr_MaterialOfLayer(q, f.ref(f.layer("BOTTOM"))), (ObjectRef{0, q.state.materialLib, fr4, 0}));
    EXPECT_EQ(Addr_MaterialOfLayer(q, f.ref(f.layer("TOP"))).object, 0u);
    const FdsValue gnd = Tessel_Child(q.state.signalList, "SIGNAL", "GND");
    EXPECT_EQ(Addr_SignalOfPlane(q, f.ref(gndPlane)), (ObjectRef{0, q.state.signalList, gnd, 0}));
    EXPECT_EQ(Addr_SignalOfPlane(q, f.ref(splitTop)), (ObjectRef{0, q.state.signalList, 0, 0xFFFF}));
}

TEST(TesselAddressFind, AttributesOfTheirName) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue p2 = f.pin("C1", "P2"), r1 = f.component("R1");
    const FdsValue desc = Tessel_Child(f.layer("BOTTOM"), "LAYERDESC");
    const FdsValue probe = Tessel_Child(f.design(), "PROBE");
    const FdsValue res = Tessel_Child(f.design(), "PART", "RES");
    struct Row {
        ObjectRef on;
        const char* name;
        ObjectRef expected;
    } rows[] = {
        {f.ref(probe), "pad", {0, p2, Tessel_Child(p2, "ATTRIBUTE"), 2}},  // through the probe's pin
        {f.ref(p2), "pad", {0, p2, Tessel_Child(p2, "ATTRIBUTE"), 2}},
        {f.ref(r1), "value", {0, r1, Tessel_Child(r1, "ATTRIBUTE"), 5}},
        {f.ref(res), "tolerance", {0, res, Tessel_Child(res, "ATTRIBUTE"), 3}},
        {f.ref(f.layer("BOTTOM")), "copper", {0, desc, Tessel_Child(desc, "ATTRIBUTE"), 3}},
        {f.ref(f.layer("TOP")), "copper", ObjectRef{}},  // no LAYERDESC
        {f.ref(r1), "colour", ObjectRef{}},
        {f.ref(f.net("GND")), "value", ObjectRef{}},  // nets have no attributes to search
    };
    for (const Row& r : rows) EXPECT_EQ(Addr_FindAttribute(q, r.on, r.name), r.expected) << r.name;
}

namespace {

// A named form made under an owner: the keyword and its identifier name.
FdsValue namedChild(FdsValue owner, const char* keyword, const char* name) {
    FdsValue form = 0, v = 0;
    FDSformCreateChild(owner, FDS_LAST, FDS_NOKEY, keyword, &form);
    FDSidentAdd(form, FDS_LAST, name, &v);
    return form;
}

} // namespace

TEST(TesselAddressFind, CopperNamesFallBackToHatchedCopper) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    const FdsValue hatchOnly = namedChild(d, "COPHATCH", "H1");
    const FdsValue copper = namedChild(d, "COPPER", "H2");
    namedChild(d, "COPHATCH", "H2");
    EXPECT_EQ(Addr_FindNamed(q, ADDR_FIND_COPPER, Tessel_Ident("H1")), (ObjectRef{0, d, hatchOnly, 19}));
    EXPECT_EQ(Addr_FindCopper(q, Tessel_Ident("H2")), (ObjectRef{0, d, copper, 20}));
    EXPECT_EQ(Addr_FindNamed(q, ADDR_FIND_COPPER, Tessel_Ident("H3")), (ObjectRef{0, d, 0, 0}));
}

TEST(TesselAddressFind, RouteEndsResolveInTheNetThreeOwnersUp) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue gnd = f.net("GND");
    const FdsValue junction = namedChild(gnd, "JUNCPT", "J1");
    const FdsValue via = namedChild(gnd, "VIA", "V1");
    FdsValue route = 0, end = 0;
    FDSformCreateChild(gnd, FDS_LAST, FDS_NOKEY, "ROUTE", &route);
    FDSformCreateChild(route, FDS_LAST, FDS_NOKEY, "ROUTEEND", &end);
    EXPECT_EQ(Addr_ResolveJuncPtRef(q, namedChild(end, "JUNCPTREF", "J1")), (ObjectRef{0, gnd, junction, 3}));
    EXPECT_EQ(Addr_ResolveViaRef(q, namedChild(end, "VIAREF", "V1")), (ObjectRef{0, gnd, via, 4}));
    EXPECT_EQ(Addr_ResolveTestPtRef(q, namedChild(end, "TESTPTREF", "J1")), (ObjectRef{0, gnd, 0, 0}));  // a JUNCPT, no TESTPT
}

TEST(TesselAddressFind, TerminalsOfPinsInTheirDefinitions) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    const FdsValue res = Tessel_Child(d, "PART", "RES"), package = Tessel_Child(d, "PACKAGE", "SMD0805");
    const FdsValue partDesc = Tessel_Child(res, "PARTDESC"), packDesc = Tessel_Child(package, "PACKDESC");
    const FdsValue partTerm = Tessel_Child(partDesc, "PARTTERM", "P1");
    EXPECT_EQ(Addr_PackageOfPart(q, f.ref(res)), (ObjectRef{0, d, package, 14}));
    EXPECT_EQ(Addr_PartTermOfPin(q, f.ref(f.pin("R1", "P1"))), (ObjectRef{0, partDesc, partTerm, 4}));
    EXPECT_EQ(Addr_PackTermOfPartTerm(q, f.ref(partTerm)), (ObjectRef{0, packDesc, Tessel_Child(packDesc, "PACKTERM", "P1"), 2}));
    EXPECT_EQ(Addr_PartTermOfPin(q, f.ref(f.pin("C1", "P1"))), ObjectRef{});  // its part has no description
    // R1's pack alternative has no description either.
    EXPECT_EQ(Addr_PackAltTermOfPin(q, f.ref(f.pin("R1", "P1"))), ObjectRef{});
    EXPECT_TRUE(Tessel_Messages().empty());
}

// Finds with a memo answer a repeated name from it, even after the design changed under it; the
// others search again.
TEST(TesselAddressFind, OnlyTheMemoisedFindsKeepTheirLastAnswer) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue plane = Tessel_Child(f.design(), "PLANE", "GNDPLANE");
    EXPECT_EQ(Addr_FindNamed(q, ADDR_FIND_PLANE, Tessel_Ident("GNDPLANE")).object, plane);
    EXPECT_EQ(Addr_FindNamed(q, ADDR_FIND_LAYER, Tessel_Ident("TOP")).object, f.layer("TOP"));
    FDSformSetEntity(plane, 0, Tessel_Ident("OTHER"));
    FDSformSetEntity(f.layer("TOP"), 0, Tessel_Ident("UPPER"));
    EXPECT_EQ(Addr_FindNamed(q, ADDR_FIND_PLANE, Tessel_Ident("GNDPLANE")).object, plane);
    EXPECT_EQ(Addr_FindNamed(q, ADDR_FIND_LAYER, Tessel_Ident("TOP")).object, 0u);
}

// The finds without a memo are the pad code, symbol, layer and global layer ones; every other
// keeps its last question.
TEST(TesselAddressFind, EachNamedKindKeepsAMemoOrNotAsDocumented) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue name = Tessel_Ident("ANYTHING");
    for (int k = 0; k < ADDR_FINDS; ++k) {
        const AddrFind kind = static_cast<AddrFind>(k);
        Addr_FindNamed(q, kind, name);
        const bool memo = kind != ADDR_FIND_PADCODE && kind != ADDR_FIND_SYMBOL && kind != ADDR_FIND_LAYER &&
                          kind != ADDR_FIND_GLOBALLAYER;
        EXPECT_EQ(q.memos[static_cast<size_t>(k)].input, memo ? name : 0u) << k;
    }
}

namespace {

// The first attribute of the form type whose member goes by the name, in the order of the kinds
// and then of the rows: what the schema says, searched row by row.
AddrAttrId searchedMember(const ReaderSession& s, int32_t code, const char* member) {
    const SemFormTypeDesc* t = Sem_FormType(s, code);
    for (int kind = SEM_REQUIRED; t && kind <= SEM_ZERO_OR_MORE; ++kind) {
        for (int32_t j = 0; j < t->count[kind - 1]; ++j) {
            const SemAttrDesc& d = s.tables->attributes[kind - 1][t->first[kind - 1] + j];
            const int32_t named = d.kind == SEM_K_FORM ? d.reference : d.valueType;
            const char* name = named == SEM_NO_VALUE_TYPE ? nullptr : Util_SchemaName(s, named);
            if (name && std::string(name) == member) return {kind, t->first[kind - 1] + j};
        }
    }
    return {};
}

} // namespace

// Every member of every form type found by its name agrees with a search of the schema's rows, in
// a first query and in a later one (which takes what the session found, by the name's text), and
// a session of other tables finds what those tables say.
TEST(TesselAddressFind, MembersByNameAgreeWithASearchInEveryQueryAndForOtherTables) {
    TesselPool pool;
    ReaderSession& s = Sem_GetSession();
    const SemSchemaTables& t = *s.tables;
    std::vector<std::pair<int32_t, std::string>> members;
    for (int32_t row = 0; row < t.formTypeCount; ++row)
        for (int k = 0; k < 4; ++k)
            for (int32_t j = 0; j < t.formTypes[row].count[k]; ++j) {
                const SemAttrDesc& d = t.attributes[k][t.formTypes[row].first[k] + j];
                const int32_t named = d.kind == SEM_K_FORM ? d.reference : d.valueType;
                if (const char* name = named == SEM_NO_VALUE_TYPE ? nullptr : Util_SchemaName(s, named))
                    members.emplace_back(SEM_FORM_TYPE + row, name);
            }
    ASSERT_GT(members.size(), 1000u);
    for (int round = 0; round < 2; ++round) {
        AddrQuery q(s);
        for (const auto& [code, name] : members) {
            const AddrAttrId want = searchedMember(s, code, name.c_str());
            const AddrAttrId got = Addr_AttributeOfNamed(q, t.formTypes[code - SEM_FORM_TYPE].name, name.c_str());
            ASSERT_EQ(got.kind, want.kind) << t.formTypes[code - SEM_FORM_TYPE].name << " " << name << " round " << round;
            ASSERT_EQ(got.id, want.id) << t.formTypes[code - SEM_FORM_TYPE].name << " " << name << " round " << round;
        }
        // Asked again, each comes from the query's own table, which grew many times on the way;
        // a copy of a name's text at another address is looked up afresh and agrees.
        for (const auto& [code, name] : members) {
            const AddrAttrId want = searchedMember(s, code, name.c_str());
            const AddrAttrId again = Addr_AttributeOfNamed(q, t.formTypes[code - SEM_FORM_TYPE].name, name.c_str());
            ASSERT_EQ(again.kind, want.kind) << t.formTypes[code - SEM_FORM_TYPE].name << " " << name << " again";
            ASSERT_EQ(again.id, want.id) << t.formTypes[code - SEM_FORM_TYPE].name << " " << name << " again";
        }
        const std::string copy = members.front().second;
        const AddrAttrId first = searchedMember(s, members.front().first, copy.c_str());
        const AddrAttrId copied = Addr_AttributeOfNamed(q, t.formTypes[members.front().first - SEM_FORM_TYPE].name, copy.c_str());
        EXPECT_EQ(copied.kind, first.kind);
        EXPECT_EQ(copied.id, first.id);
        EXPECT_EQ(Addr_AttributeOfNamed(q, "NET", nullptr).kind, 0);
        EXPECT_EQ(Addr_AttributeOfNamed(q, "NET", "NOSUCHMEMBER").kind, 0);
        // What the queries found stays in the session for the next: a member of each form type.
        EXPECT_GT(s.members.byType.size(), 500u) << "round " << round;
    }
    // Tables whose NET names its signal reference as another form type: the member found before
    // under the old tables is not taken.
    int32_t net = -1;
    ASSERT_EQ(DMLformTypeCode(s, "NET", &net), 0);
    const AddrAttrId signal = searchedMember(s, net, "SIGNALREF");
    ASSERT_NE(signal.kind, 0);
    ASSERT_EQ(s.tables->attributes[signal.kind - 1][signal.id].kind, SEM_K_FORM);
    int32_t joins = -1;
    ASSERT_EQ(DMLformTypeCode(s, "NETJOINS", &joins), 0);
    SemSchemaTables other = t;
    std::vector<SemAttrDesc> rows(t.attributes[signal.kind - 1], t.attributes[signal.kind - 1] + t.attributeCount[signal.kind - 1]);
    rows[static_cast<size_t>(signal.id)].reference = joins;
    other.attributes[signal.kind - 1] = rows.data();
    {
        AddrQuery found(s);  // the session holds NET's SIGNALREF of the old tables now
        EXPECT_EQ(Addr_AttributeOfNamed(found, "NET", "SIGNALREF").id, signal.id);
    }
    ReaderSession changed = s;
    Sem_SetTables(changed, &other);
    AddrQuery q(changed);
    const AddrAttrId moved = Addr_AttributeOfNamed(q, "NET", "SIGNALREF");
    const AddrAttrId want = searchedMember(changed, net, "SIGNALREF");
    EXPECT_FALSE(moved.kind == signal.kind && moved.id == signal.id);
    EXPECT_EQ(moved.kind, want.kind);
    EXPECT_EQ(moved.id, want.id);
}

// Tables freed and others of the same sizes made at the same address: the session given them
// answers names and members from the new tables, not from the indexes made over the old ones.
TEST(TesselAddressFind, TablesMadeAgainAtTheSameAddressAreIndexedAnew) {
    TesselPool pool;
    ReaderSession s = Sem_GetSession();
    const SemSchemaTables& schema = *s.tables;
    int32_t net = -1, joins = -1;
    ASSERT_EQ(DMLformTypeCode(s, "NET", &net), 0);
    ASSERT_EQ(DMLformTypeCode(s, "NETJOINS", &joins), 0);
    const AddrAttrId signal = searchedMember(s, net, "SIGNALREF");
    ASSERT_NE(signal.kind, 0);
    // The other tables: the identifiers in reverse order, and NET's signal reference naming NETJOINS.
    std::vector<const char*> reversed(schema.identifiers, schema.identifiers + schema.identifierCount);
    std::reverse(reversed.begin(), reversed.end());
    std::vector<SemAttrDesc> rows(schema.attributes[signal.kind - 1],
                                  schema.attributes[signal.kind - 1] + schema.attributeCount[signal.kind - 1]);
    rows[static_cast<size_t>(signal.id)].reference = joins;
    SemSchemaTables other = schema;
    other.identifiers = reversed.data();
    other.attributes[signal.kind - 1] = rows.data();
    const char* word = schema.identifiers[0];
    std::optional<SemSchemaTables> storage;
    const auto answers = [&](const char* what) {
        Sem_SetTables(s, &*storage);
        int32_t want = -1, code = -1;
        for (int32_t row = s.tables->identifierCount; row-- > 0;)
            if (strcmp(s.tables->identifiers[row], word) == 0) want = SEM_IDENT + row;
        EXPECT_EQ(DMLidentCode(s, word, &code), 0) << what;
        EXPECT_EQ(code, want) << what;
        AddrQuery q(s);
        const AddrAttrId got = Addr_AttributeOfNamed(q, "NET", "SIGNALREF"), searched = searchedMember(s, net, "SIGNALREF");
        EXPECT_EQ(got.kind, searched.kind) << what;
        EXPECT_EQ(got.id, searched.id) << what;
    };
    storage.emplace(schema);
    answers("the schema's tables");
    const SemSchemaTables* first = &*storage;
    storage.reset();
    storage.emplace(other);
    ASSERT_EQ(&*storage, first);
    answers("other tables at the same address");
    EXPECT_NE(s.names.identifiers.at(word), 0) << "the index is the new tables'";
}

// Components taken from the front, the middle and the end of the design's list (deleted where they
// lie): the list keeps the order of the rest, and after each delete every form's position and each
// component's search by name, through the query's indexes, are a plain walk's; a component taken
// out is no longer found.
TEST(TesselAddressFind, IndexesFollowDeletesFromFrontMiddleAndEnd) {
    TesselDesignFixture f(Tessel_FixtureText("nets.vlx"));
    AddrQuery& q = f.q();
    const FdsValue d = f.design();
    std::vector<FdsValue> names;
    for (int i = 0; i < 100; ++i) {
        FdsValue made = 0, name = 0;
        ASSERT_EQ(FDSformCreateChild(d, FDS_LAST, FDS_NOKEY, "COMPONENT", &made), 0);
        ASSERT_EQ(FDSidentAdd(made, FDS_LAST, ("D" + std::to_string(i)).c_str(), &name), 0);
        names.push_back(name);
    }
    int32_t n = 0;
    const FdsValue* list = FDSformEntityPtr(d, &n);
    std::vector<FdsValue> model(list, list + n), gone;
    const int32_t fixed = Sem_GetSession().tables->formTypes[Tessel_TypeCode("DESIGN") - SEM_FORM_TYPE].count[0];
    const auto firstComponent = [&] {
        for (size_t i = static_cast<size_t>(fixed); i < model.size(); ++i)
            if (FdsKindOf(model[i]) == FDS_FORM && strcmp(FDSformGetKeywordPtr(model[i]), "COMPONENT") == 0) return i;
        return model.size();
    };
    for (const char* where : {"front", "middle", "end", "front", "middle", "end"}) {
        const size_t at = where[0] == 'f' ? firstComponent() : where[0] == 'm' ? model.size() - 50 : model.size() - 1;
        ASSERT_LT(at, model.size());
        gone.push_back(model[at]);
        ASSERT_EQ(FDSformDeleteEntities(d, static_cast<uint16_t>(at), 1), 0) << where;
        model.erase(model.begin() + static_cast<ptrdiff_t>(at));
        list = FDSformEntityPtr(d, &n);
        ASSERT_TRUE(std::equal(list, list + n, model.begin(), model.end())) << where;
        for (size_t i = 0; i < model.size(); ++i) {
            if (FdsKindOf(model[i]) == FDS_FORM) {
                ASSERT_EQ(Addr_PositionInOwner(q, d, model[i]), i) << where;
            }
        }
        for (const FdsValue form : gone) EXPECT_EQ(Addr_PositionInOwner(q, d, form), FDS_LAST) << where;
        for (const FdsValue name : names) {
            FdsValue found = 0, expected = 0;
            uint16_t got = 0, want = 0;
            for (size_t i = static_cast<size_t>(fixed); i < model.size() && !expected; ++i)
                if (FdsKindOf(model[i]) == FDS_FORM && strcmp(FDSformGetKeywordPtr(model[i]), "COMPONENT") == 0 &&
                    FDSformGetEntity(model[i], 0) == name) {
                    expected = model[i];
                    want = static_cast<uint16_t>(i);
                }
            Addr_FindByName(q, ADDR_T_DESIGN, ADDR_T_COMPONENT, d, name, &found, &got);
            ASSERT_EQ(found, expected) << where << " " << FDSstringGetPtrValue(name);
            if (expected) {
                EXPECT_EQ(got, want) << where;
            }
        }
    }
    EXPECT_TRUE(Tessel_Messages().empty());
}
