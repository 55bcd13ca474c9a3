// The text accessors over board_a: free and copper texts as stored, symbol texts and component
// attribute displays placed by their placing object (turned, mirrored, scaled), attribute lists,
// attribute lookup through a component's part, display names, and the string buffers' limits.
#include <gtest/gtest.h>

#include <string>

#include "rd_board_a.h"
#include "tessel/rd_text.h"
#include "tessel/rd_xfm.h"

namespace {

// Fixture over the opened board d that turns names into object references. A reference carries the
// object together with the object that places it, so the same stored text can be asked for under
// different placements. Derived fixtures pass in an altered board text and keep the helpers.
class RdText : public RdBoardA {
protected:
    RdText() = default;
    // Opens the given text in place of the default board, so a derived fixture can change a few
    // members and still look things up by the same names.
    explicit RdText(const std::string& text) : RdBoardA(text) {}
    FdsValue font(const char* name) { return in(textInfo(), "FONT", name); }
    // The symbol text of LOGO placed by the instance (0: by nothing).
    ObjectRef symText(const char* name, FdsValue placing) {
        // The text belongs to the symbol's description, not to an instance, so one SYMTEXT object
        // serves S1 and S2 alike. Just the placing value stored in the reference tells them apart,
        // and 0 gives the text as stored.
        const FdsValue desc = in(named("SYMBOL", "LOGO"), "SYMDESC");
        return ref(in(desc, "SYMTEXT", name), placing);
    }
    // An attribute as the component's own list gives it: placed by the component.
    ObjectRef compAttr(const char* comp, const char* name) {
        const FdsValue c = named("COMPONENT", comp);
        // nth yields 0 past the last ATTRIBUTE, which ends the loop. Entity 0 of an attribute is
        // its name. The component goes in as the placing object, which the display accessors need
        // to turn and move the stored position.
        for (int i = 0; FdsValue a = nth(c, "ATTRIBUTE", i); ++i)
            if (std::string(FDSstringGetPtrValue(FDSformGetEntity(a, 0))) == name) return ref(a, c);
        // A name that isn't in the list gives an empty reference, which the accessors answer with
        // PI_NO_OBJECT and their fallback values.
        return {};
    }
    // Starts at a value other than PI_OK, so an accessor that never writes its status can't pass
    // the first check of a test. After that it holds the result of the latest call.
    int32_t status = -1;
};

// One text and the values its accessors have to return. The values are the stored ones, since
// nothing places a free or copper text.
struct TextFreeRow {
    int n;  // the nth TEXT, or -1: the COPPERTEXT
    const char* string;
    const char* layer;
    const char* font;  // null: the style names no font
    RdPoint position;
    uint16_t mirrored;
    int32_t rotation, height, justification;
    uint16_t hasBox;
};

// Members missing from the form have defaults: the row "plain" has neither ORIENTATION nor
// MIRRORED and reads 0 for both, with status PI_OK.
TEST_F(RdText, FreeAndCopperTextsAnswerTheirStyleAsStored) {
    const TextFreeRow rows[] = {
        {0, "MIRRORED TEXT", "SILKBOT", "F1", {5000, 6000}, 1, 30, 50, RD_JUST_END, 1},
        {1, "plain", "SILKTOP", "F0", {-100, 250}, 0, 0, 100, RD_JUST_START, 0},  // no ORIENTATION, no MIRRORED
        {-1, "copper text", "BOTTOM", nullptr, {-7, 9}, 0, 0, 7, RD_JUST_END, 0},
    };
    for (const TextFreeRow& row : rows) {
        SCOPED_TRACE(row.string);
        // The copper text is looked up by keyword alone, while the free texts are told apart by
        // their position among the TEXT forms of the design.
        const ObjectRef t = ref(row.n < 0 ? named("COPPERTEXT") : nth(d.design(), "TEXT", row.n));
        EXPECT_STREQ(RdText_GetString(d.r, &t, &status), row.string);
        EXPECT_EQ(RdText_GetLayer(d.r, &t, &status)->object, layer(row.layer));
        // A style without a font still gives a pointer that can be followed. The object behind it
        // is 0, so callers test the object and not the pointer.
        EXPECT_EQ(RdText_GetFont(d.r, &t, &status)->object, row.font ? font(row.font) : 0u);
        RdTest_ExpectPoint(RdText_GetPosition(d.r, &t, &status), row.position.x, row.position.y);
        EXPECT_EQ(RdText_IsMirrored(d.r, &t, &status), row.mirrored);
        EXPECT_EQ(RdText_GetRotation(d.r, &t, &status), row.rotation);
        EXPECT_EQ(RdText_GetHeight(d.r, &t, &status), row.height);
        EXPECT_EQ(RdText_GetJustification(d.r, &t, &status), row.justification);
        EXPECT_EQ(RdText_HasBox(d.r, &t, &status), row.hasBox);
        EXPECT_EQ(status, PI_OK);
    }
    // The box is read as stored and not worked out from position and height: it spans 700 by 100
    // around a text of height 50 at (5000, 6000).
    const ObjectRef boxed = ref(nth(d.design(), "TEXT", 0));
    RdTest_ExpectBox(RdText_GetBox(d.r, &boxed, &status), 4900, 5950, 5600, 6050);
    const ObjectRef plain = ref(nth(d.design(), "TEXT", 1));
    // A text without a box answers four zeros, which look like a real box of no size.
    // RdText_HasBox is what tells the two apart.
    RdTest_ExpectBox(RdText_GetBox(d.r, &plain, &status), 0, 0, 0, 0);
}

// The accessor families are bound to the form's kind. A symbol text also has a string, height and
// layer, but the RdText functions still answer PI_WRONG_TYPE for it, with a fallback in the return
// type: an empty string, 0, RD_JUST_NONE or a reference to object 0.
TEST_F(RdText, FreeTextAccessorsRefuseOtherForms) {
    const ObjectRef sym = symText("T1", 0);
    EXPECT_STREQ(RdText_GetString(d.r, &sym, &status), "");
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdText_GetHeight(d.r, &sym, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdText_GetJustification(d.r, &sym, &status), RD_JUST_NONE);
    EXPECT_EQ(RdText_GetLayer(d.r, &sym, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    // A reference without an object gets its own status, so a caller can tell "nothing there" from
    // "the wrong kind of thing".
    const ObjectRef none{};
    EXPECT_EQ(RdText_GetRotation(d.r, &none, &status), 0);
    EXPECT_EQ(status, PI_NO_OBJECT);
}

// A symbol text, the instance that places it and the placed values expected. Font, string and
// justification aren't here because the placement leaves them alone.
struct TextSymRow {
    const char* text;
    const char* instance;  // null: placed by nothing
    RdPoint position;
    uint16_t mirrored;
    int32_t rotation, height;
};

// A point is scaled, turned, mirrored and then moved. T1 is stored at (10, 0): under S1 it scales
// to (20, 0), turns by 90 to (0, 20) and moves by (100, 200) to (100, 220). Its height 120 becomes
// 240. For T2 the angle 30 - 90 = -60 is brought back into one turn as 300.
TEST_F(RdText, SymbolTextsArePlacedByTheirInstance) {
    const TextSymRow rows[] = {
        {"T1", "S1", {100, 220}, 0, 120, 240},   // turned 90 and scaled 2: style 30 + 90
        {"T2", "S1", {80, 200}, 1, 300, 100},    // a mirrored style subtracts the turn: 30 - 90
        {"T1", "S2", {1000, 15}, 1, 120, 180},   // a mirrored instance flips the flag; scale 1.5
        {"T2", "S2", {1015, 0}, 0, 300, 75},
        {"T1", nullptr, {10, 0}, 0, 30, 120},    // the stored values
    };
    for (const TextSymRow& row : rows) {
        SCOPED_TRACE(std::string(row.text) + " in " + (row.instance ? row.instance : "none"));
        // Placing value 0 is a case of its own: the accessor then has to drop the current
        // transform instead of using what the previous call left behind.
        const ObjectRef t = symText(row.text, row.instance ? named("ANNOSYMBOL", row.instance) : 0);
        // Each accessor makes its own placement current: another one is current before each.
        const FdsValue other = named("CONSTRPOINT", "CP1");
        // The current transform is shared state in d.r. If an accessor relied on it, T1 would come
        // out at (0, -20), its place under CP1, and not at its instance. Repeating the call before
        // each accessor keeps one accessor from setting up the next.
        RdXfm_SetForObject(d.r, other);
        RdTest_ExpectPoint(RdSymText_GetPosition(d.r, &t, &status), row.position.x, row.position.y);
        RdXfm_SetForObject(d.r, other);
        EXPECT_EQ(RdSymText_IsMirrored(d.r, &t, &status), row.mirrored);
        RdXfm_SetForObject(d.r, other);
        EXPECT_EQ(RdSymText_GetRotation(d.r, &t, &status), row.rotation);
        RdXfm_SetForObject(d.r, other);
        EXPECT_EQ(RdSymText_GetHeight(d.r, &t, &status), row.height);
        EXPECT_EQ(status, PI_OK);
    }
    // A constraint point can place a symbol text too. It shifts the stored (10, 0) by (-10, -20).
    const ObjectRef cp = symText("T1", named("CONSTRPOINT", "CP1"));
    RdTest_ExpectPoint(RdSymText_GetPosition(d.r, &cp, &status), 0, -20);
    const ObjectRef t1 = symText("T1", named("ANNOSYMBOL", "S1"));
    // String, justification and font come from the symbol's own text, whichever instance places
    // it.
    EXPECT_STREQ(RdSymText_GetString(d.r, &t1, &status), "ONE");
    EXPECT_EQ(RdSymText_GetJustification(d.r, &t1, &status), RD_JUST_CENTER);
    EXPECT_EQ(RdSymText_GetFont(d.r, &t1, &status)->object, font("F0"));
    // The type check works in the other direction as well: a free text isn't accepted as a symbol
    // text.
    const ObjectRef text = ref(nth(d.design(), "TEXT", 0));
    EXPECT_EQ(RdSymText_GetHeight(d.r, &text, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_STREQ(RdSymText_GetString(d.r, &text, &status), "");
}

// Covers an attribute with a display, a missing reference, a mirrored component and an attribute
// without a display. The reference names the component as placing object, and position, rotation
// and mirror flag depend on it.
TEST_F(RdText, AComponentAttributeDisplayIsPlacedByTheComponent) {
    const ObjectRef value = compAttr("U1", "value");
    RdTest_ExpectPoint(RdAttr_GetPosition(d.r, &value, &status), 1000, 2010);
    EXPECT_EQ(RdAttr_GetRotation(d.r, &value, &status), 120);
    EXPECT_EQ(RdAttr_GetHeight(d.r, &value, &status), 120);
    EXPECT_EQ(RdAttr_IsMirrored(d.r, &value, &status), 0);
    EXPECT_EQ(RdAttr_GetJustification(d.r, &value, &status), RD_JUST_CENTER);
    EXPECT_EQ(RdAttr_HasDisplay(d.r, &value, &status), 1);
    EXPECT_EQ(RdAttr_HasBox(d.r, &value, &status), 1);
    // The box reads (1, 2) to (3, 4) while the position reads (1000, 2010), so the two aren't in
    // the same coordinates: the box isn't carried along with the component.
    RdTest_ExpectBox(RdAttr_GetBox(d.r, &value, &status), 1, 2, 3, 4);
    EXPECT_EQ(RdAttr_GetLayer(d.r, &value, &status)->object, layer("SILKTOP"));
    EXPECT_EQ(RdAttr_GetFont(d.r, &value, &status)->object, font("F0"));
    EXPECT_EQ(RdAttr_IsFixed(d.r, &value, &status), 1);
    EXPECT_EQ(RdAttr_IsVisible(d.r, &value, &status), 1);
    EXPECT_STREQ(RdAttr_GetValue(d.r, &value, &status), "10k");
    // The owner is the component whose list holds the attribute.
    EXPECT_EQ(RdAttr_GetOwner(d.r, &value, &status)->object, named("COMPONENT", "U1"));
    EXPECT_EQ(status, PI_OK);
    // A null pointer is accepted and treated like an empty reference. The string result is then an
    // empty string and not null, so it can be compared or printed without a check.
    EXPECT_STREQ(RdAttr_GetValue(d.r, nullptr, &status), "");
    EXPECT_EQ(status, PI_NO_OBJECT);
    RdTest_ExpectPoint(RdAttr_GetPosition(d.r, nullptr, &status), 0, 0);
    EXPECT_EQ(RdAttr_HasDisplay(d.r, nullptr, &status), 0);
    EXPECT_EQ(RdAttr_IsFixed(d.r, nullptr, &status), 0);
    EXPECT_EQ(status, PI_NO_OBJECT);
    // The mirror flags of style and component cancel out: two mirrorings read as 0.
    const ObjectRef mirrored = compAttr("U2", "value");
    RdTest_ExpectPoint(RdAttr_GetPosition(d.r, &mirrored, &status), 0, 10);
    EXPECT_EQ(RdAttr_IsMirrored(d.r, &mirrored, &status), 0);  // a mirrored style on a mirrored component
    EXPECT_EQ(RdAttr_GetRotation(d.r, &mirrored, &status), 300);
    // An attribute on a component may lack a display. That is no failure: the position is (0, 0)
    // with PI_OK, and RdAttr_HasDisplay has to be asked to tell it from a display at the origin.
    const ObjectRef plain = compAttr("U1", "plain");
    EXPECT_EQ(RdAttr_HasDisplay(d.r, &plain, &status), 0);
    RdTest_ExpectPoint(RdAttr_GetPosition(d.r, &plain, &status), 0, 0);
    EXPECT_EQ(status, PI_OK);
    EXPECT_EQ(RdAttr_IsFixed(d.r, &plain, &status), 0);
}

// Attributes of a part differ from those of a component: asking for their position or layer is
// PI_NOT_IN_DATASET, while asking whether there is a display is a valid question answered with 0
// and PI_OK.
TEST_F(RdText, APartAttributeHasNoDisplayButItsFlags) {
    const ObjectRef part = designRef("PART", "RES");
    const std::vector<ObjectRef> attrs = RdTest_Walk(d.r, RdLabel_GetAttrs(d.r, &part, &status), 1012);
    // Stops the test here on a wrong count, since the entries are indexed below.
    ASSERT_EQ(attrs.size(), 3u);
    // Nothing places an attribute reached through its part, so the placing value is 0.
    EXPECT_EQ(attrs[0].qualifier, 0u);
    RdTest_ExpectPoint(RdAttr_GetPosition(d.r, &attrs[0], &status), 0, 0);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdAttr_GetLayer(d.r, &attrs[0], &status)->object, 0u);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdAttr_HasDisplay(d.r, &attrs[0], &status), 0);
    EXPECT_EQ(status, PI_OK);
    EXPECT_EQ(RdAttr_IsFixed(d.r, &attrs[0], &status), 1);
    EXPECT_EQ(status, PI_OK);
    EXPECT_STREQ(RdAttr_GetValue(d.r, &attrs[1], &status), "abcdefghijklmnopqrstuv");  // 30 cut to 22
    const ObjectRef signal = ref(in(d.r.query.state.signalList, "SIGNAL", "GND"));
    const std::vector<ObjectRef> onSignal = RdTest_Walk(d.r, RdLabel_GetAttrs(d.r, &signal, &status), 1012);
    ASSERT_EQ(onSignal.size(), 1u);
    // For an attribute on a signal the visible flag itself is not in the dataset, so the 0 here
    // means "unknown" and the status must be read with it.
    EXPECT_EQ(RdAttr_IsVisible(d.r, &onSignal[0], &status), 0);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
}

// An object that can carry attributes and the number expected, which both the count and the walk
// have to give.
struct TextLabelRow {
    const char* what;
    ObjectRef object;
    uint16_t count;
};

// The attributes may sit on another form than the object asked: a net's are on its signal, a
// layer's on its description. A pin is accepted but has none, which is a count of 0 with PI_OK.
TEST_F(RdText, LabelledObjectsCountTheirHoldersAttributes) {
    const TextLabelRow rows[] = {
        {"component", designRef("COMPONENT", "U1"), 2},
        {"part", designRef("PART", "RES"), 3},
        {"net through its signal", designRef("NET", "GND"), 1},
        {"layer through its description", ref(layer("TOP")), 1},
        {"layer without attributes", ref(layer("IN1")), 0},
        {"pin", ref(in(named("COMPONENT", "U1"), "COMPPIN", "P1")), 0},
    };
    for (const TextLabelRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(RdLabel_CountAttrs(d.r, &row.object, &status), row.count);
        EXPECT_EQ(RdTest_Walk(d.r, RdLabel_GetAttrs(d.r, &row.object, &status), 1012).size(), row.count);
        EXPECT_EQ(status, PI_OK);
    }
    // A text isn't an object that carries attributes. Here the list is a null pointer, unlike the
    // lookups that return a reference to object 0.
    const ObjectRef text = designRef("TEXT");
    EXPECT_EQ(RdLabel_CountAttrs(d.r, &text, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdLabel_GetAttrs(d.r, &text, &status), nullptr);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

TEST_F(RdText, FindingAnAttributeFallsBackToTheComponentsPart) {
    const ObjectRef u1 = designRef("COMPONENT", "U1");
    const FdsValue comp = u1.object, part = named("PART", "RES");
    // The result is copied out of the returned pointer, so later lookups can't change what is
    // checked.
    const ObjectRef own = *RdLabel_FindAttr(d.r, &u1, "value", &status);
    EXPECT_EQ(own.object, nth(comp, "ATTRIBUTE", 0));
    EXPECT_EQ(own.qualifier, comp);
    // The component's own list has no "tolerance", so the search goes on in its part. The
    // container then names the part, where the attribute is stored.
    const ObjectRef fromPart = *RdLabel_FindAttr(d.r, &u1, "tolerance", &status);
    EXPECT_EQ(fromPart.object, nth(part, "ATTRIBUTE", 0));
    EXPECT_EQ(fromPart.qualifier, comp);  // placed by the component all the same
    EXPECT_EQ(fromPart.container, part);
    // Finding nothing is a normal answer: object 0 with PI_OK, not an error status.
    EXPECT_EQ(RdLabel_FindAttr(d.r, &u1, "nothing", &status)->object, 0u);
    EXPECT_EQ(status, PI_OK);
    const ObjectRef net = designRef("NET", "GND"), top = ref(layer("TOP"));
    // The inner lookup runs first and the outer call writes the same status last, so the status
    // left over is that of RdAttr_GetValue.
    EXPECT_STREQ(RdAttr_GetValue(d.r, RdLabel_FindAttr(d.r, &net, "current", &status), &status), "2A");
    EXPECT_STREQ(RdAttr_GetValue(d.r, RdLabel_FindAttr(d.r, &top, "copper", &status), &status), "35um");
    const ObjectRef partRef = ref(part);
    // Asked from the part itself, the same attribute has no placing object, because no component
    // is involved.
    EXPECT_EQ(RdLabel_FindAttr(d.r, &partRef, "tolerance", &status)->qualifier, 0u);
}

// An object, its expected display name and the status that goes with it. An empty name alone
// doesn't say why there is none.
struct TextNameRow {
    const char* what;
    ObjectRef object;
    const char* name;
    int32_t status;
};

// The name may come from a related object: net GND answers with its signal's "ground", and pin P1
// with its package terminal's "pin one". P3 has no such terminal, so it is PI_NOT_IN_DATASET and
// not a fallback to the pin's identifier.
TEST_F(RdText, DisplayNamesByForm) {
    const FdsValue u1 = named("COMPONENT", "U1");
    const FdsValue altDesc = in(named("PACKALT", "R0805"), "PACKALTDESC");
    const TextNameRow rows[] = {
        {"component", ref(u1), "U1", PI_OK},
        {"layer with blanks", ref(layer("ASSY")), "assembly drawing top", PI_OK},
        {"font", ref(in(textInfo(), "FONT", "F0")), "Corrin0", PI_OK},
        {"area", designRef("AREA", "BOARD"), "board outline", PI_OK},
        {"net: its signal's", designRef("NET", "GND"), "ground", PI_OK},
        {"attribute", ref(nth(u1, "ATTRIBUTE", 0)), "value", PI_OK},
        {"pin: its package terminal's", ref(in(u1, "COMPPIN", "P1")), "pin one", PI_OK},
        {"pin without package terminal", ref(in(u1, "COMPPIN", "P3")), "", PI_NOT_IN_DATASET},
        {"package alternative terminal", ref(in(altDesc, "PACKALTTERM", "P1")), "pin one", PI_OK},
        {"text", designRef("TEXT"), "", PI_WRONG_TYPE},
        {"no object", ObjectRef{}, "", PI_NO_OBJECT},
    };
    for (const TextNameRow& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_STREQ(RdNamed_GetName(d.r, &row.object, &status), row.name);
        EXPECT_EQ(status, row.status);
    }
}

// The four strings are fetched first and compared afterwards. With one shared buffer the first
// three pointers would read "U1", the result of the last call.
TEST_F(RdText, EachStringAccessorKeepsItsOwnBuffer) {
    const ObjectRef text = ref(nth(d.design(), "TEXT", 1)), sym = symText("T1", 0), attr = compAttr("U1", "value");
    const ObjectRef comp = designRef("COMPONENT", "U1");
    const char* free = RdText_GetString(d.r, &text, &status);
    const char* symbol = RdSymText_GetString(d.r, &sym, &status);
    const char* value = RdAttr_GetValue(d.r, &attr, &status);
    const char* name = RdNamed_GetName(d.r, &comp, &status);
    EXPECT_STREQ(free, "plain");
    EXPECT_STREQ(symbol, "ONE");
    EXPECT_STREQ(value, "10k");
    EXPECT_STREQ(name, "U1");
}

// Lengthens a component name and a text to one character over what their buffers hold: 121 and
// 1025.
class RdTextLongName : public RdText {
protected:
    RdTextLongName() : RdText(longTexts()) {}
    // Static because it runs to build the argument of the base constructor, before there is an
    // object to call it on. The component's identifier U1 stays, so lookups by it still work.
    static std::string longTexts() {
        const std::string t = Tessel_Replaced(RdTest_BoardA(), "(NAME \"U1\")", "(NAME \"" + std::string(121, 'n') + "\")");
        return Tessel_Replaced(t, "(STRING \"plain\")", "(STRING \"" + std::string(1025, 's') + "\")");
    }
};

// The cut leaves exactly 120 and 1024 characters. Comparing whole strings also catches a missing
// terminator or a lost last character.
TEST_F(RdTextLongName, NamesAndStringsAreCutToTheirBuffers) {
    const ObjectRef u1 = designRef("COMPONENT", "U1");
    EXPECT_EQ(std::string(RdNamed_GetName(d.r, &u1, &status)), std::string(120, 'n'));
    const ObjectRef plain = ref(nth(d.design(), "TEXT", 1));
    EXPECT_EQ(std::string(RdText_GetString(d.r, &plain, &status)), std::string(1024, 's'));
}

class RdTextTruncated : public RdText {
protected:
    // A text cut short of its required POSITION, opened without the structure check.
    RdTextTruncated()
        : RdText(Tessel_Replaced(RdTest_BoardA(), "(STRING \"plain\") (LAYERREF SILKTOP) (POSITION (PT -100 250))",
                                 "(STRING \"plain\") (LAYERREF SILKTOP)")) {}
};

// The board opens with status 0 although the text lacks its position. The failure appears when
// that member is read, and it doesn't stick: the next call on the same text succeeds and sets
// PI_OK again.
TEST_F(RdTextTruncated, AFailedReadIsStatus3AndTheFallback) {
    ASSERT_EQ(d.status, 0);
    const ObjectRef plain = ref(nth(d.design(), "TEXT", 1));
    RdTest_ExpectPoint(RdText_GetPosition(d.r, &plain, &status), 0, 0);
    EXPECT_EQ(status, PI_FAILED);
    EXPECT_STREQ(RdText_GetString(d.r, &plain, &status), "plain");  // what is there still reads
    EXPECT_EQ(status, PI_OK);
}

// Pi_Sprintf returns the number of characters it wrote, not the number the full result would need
// as snprintf does.
TEST(RdTextStrings, LengthAndBoundedFormatting) {
    EXPECT_EQ(Pi_StrLength(nullptr), 0);
    EXPECT_EQ(Pi_StrLength("abc"), 3);
    // Filled with letters and no terminator, so the comparison below holds only if the call writes
    // the NUL. Four bytes take "123" and the NUL out of 12345, and the return value is 3.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(Pi_Sprintf(small, sizeof small, "%d", 12345), 3);
    EXPECT_STREQ(small, "123");
    char room[16];
    EXPECT_EQ(Pi_Sprintf(room, sizeof room, "%s-%d", "ab", 7), 4);
    EXPECT_STREQ(room, "ab-7");
    EXPECT_EQ(Pi_Sprintf(nullptr, 0, "%d", 1), 0);
    // With size 0 not a single byte may be written, so the first character has to survive.
    char untouched[2] = {'u', 'u'};
    EXPECT_EQ(Pi_Sprintf(untouched, 0, "%d", 1), 0);  // no room, not even for the NUL
    EXPECT_EQ(untouched[0], 'u');
    constexpr const char* noFormat = nullptr; // a null format, known as such to the format checks
    EXPECT_EQ(Pi_Sprintf(untouched, sizeof untouched, noFormat), 0);
    // With room but no format the buffer is still made a valid, empty string.
    EXPECT_EQ(untouched[0], '\0');
}

} // namespace
