#pragma once
// Helpers of the shape-class tests: owning a factory aperture, names, parsing a definition text
// into a shape, reading a cached geometry's bounds.
#include <string>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_test_env.h"
#include "apertures/ap_text.h"
#include "platform/kyvexpe/poly_wrap.h"

namespace aptest {

constexpr int kMil = 0;
constexpr int kInternal = 3;
constexpr int32_t kMilUnits = 12700;

struct Owned {
    explicit Owned(Aperture* a) : ap(a) {}
    ~Owned() { Ap_Delete(ap); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Aperture* ap;
};

inline std::string shortName(const Aperture* ap)
{
    char text[96];
    Ap_ShortName(ap, text, sizeof text, kMil, 10);
    return text;
}

inline std::string longName(const Aperture* ap)
{
    char text[96];
    Ap_LongName(ap, text, sizeof text, kMil, 10);
    return text;
}

inline std::string definitionText(const Aperture* ap)
{
    char text[160];
    Ap_DefinitionText(ap, text, sizeof text, kMil, 10);
    return text;
}

// Parses the text in the unit and hands it to the aperture's ParseDefinition; the error text
// goes out.
inline bool parseInto(Aperture* ap, const char* text, int unit, std::string* error)
{
    ApParamSet set;
    ApText_ParseInUnit(&set, text, unit);
    char buffer[256] = "";
    bool ok = ap->ParseDefinition(nullptr, &set, buffer, sizeof buffer);
    if (error)
        *error = buffer;
    return ok;
}

// The aperture written as its definition text and made again from that text by the factory.
inline Aperture* roundTrip(const Aperture* source, std::string* text)
{
    *text = definitionText(source);
    ApParamSet set;
    if (!ApText_ParseInUnit(&set, text->c_str(), kMil))
        return nullptr;
    Aperture* parsed = nullptr;
    char error[256];
    Ap_FromDefinition(nullptr, &set, &parsed, error, sizeof error);
    return parsed;
}

struct NameRow {
    int type;
    double angle;
    const char* shortName;
    const char* longName;
    const char* definition;
};

// A factory aperture of the row's type at its rotation has the row's names and definition text,
// and the factory makes that text into an equal aperture (with equal corners, when it has them).
inline void expectNamesAndRoundTrip(const NameRow& r)
{
    Owned a(Ap_NewOfType(r.type));
    ASSERT_NE(a.ap, nullptr) << r.type;
    Ap_SetRotation(a.ap, r.angle);
    EXPECT_EQ(shortName(a.ap), r.shortName);
    EXPECT_EQ(longName(a.ap), r.longName);
    EXPECT_EQ(definitionText(a.ap), r.definition);
    std::string text;
    Owned parsed(roundTrip(a.ap, &text));
    ASSERT_NE(parsed.ap, nullptr) << text;
    EXPECT_EQ(parsed.ap->GetType(), r.type) << text;
    EXPECT_TRUE(Ap_Equals(parsed.ap, a.ap)) << text;
    for (int i = 0; i < a.ap->GetCornerCount(); ++i)
        EXPECT_EQ(parsed.ap->GetCornerPoints()[i].x, a.ap->GetCornerPoints()[i].x) << text << " corner " << i;
}

// The outline of an engine polygon as text: "L x,y>x,y" for a straight segment, "A x,y>x,y@cx,cy"
// for an arc, each followed by "; ".
inline std::string segmentsOf(PEGeom g)
{
    std::string text;
    PESegScan scan = g ? Poly_StartSegScan(g) : nullptr;
    cs_POINTREC s, e, c;
    int32_t r = 0;
    int32_t cw = 0;
    while (scan) {
        int32_t kind = Poly_NextSegment(scan, &s, &e, &c, &r, &cw);
        if (kind == 0)
            break;
        text += kind == 2 ? "A " : "L ";
        text += std::to_string(s.x) + "," + std::to_string(s.y) + ">" + std::to_string(e.x) + "," + std::to_string(e.y);
        if (kind == 2)
            text += "@" + std::to_string(c.x) + "," + std::to_string(c.y);
        text += "; ";
    }
    if (scan)
        Poly_CloseSegScan(scan);
    return text;
}

inline std::string catalogue(int module, int number) { return Msg_GetText(module, number); }

// The engine's bounds of the aperture's geometry, built whatever its extents took.
inline Box engineBox(const Aperture* ap)
{
    cs_POINTREC least = {0, 0};
    cs_POINTREC greatest = {0, 0};
    if (!KyvexPE_GetBounds(Ap_GetGeometry(ap), &least, &greatest))
        return Box{0, 0, 0, 0};
    return Box{least.x, greatest.y, greatest.x, least.y};
}

} // namespace aptest
