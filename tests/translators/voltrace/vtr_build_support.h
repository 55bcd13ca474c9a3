// What the tests of the Voltrace drawing items, pours, decals, parts and plane nets share: the
// fixture's path, points in mils, a file's text, and a test case that frees the import's decals,
// part types and pours and finds items, texts, components and pins.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/comp.h"
#include "model/item.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/vertex.h"
#include "translators/cadcore/cadx_names.h"
#include "translators/voltrace/vtr_test_support.h"

inline constexpr const char* kBoardV30 = "/voltrace/board_v30.asc";

using Pt = std::pair<int32_t, int32_t>;

inline std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline Pt milPoint(int32_t x, int32_t y) { return Pt {x * kMilUnits, y * kMilUnits}; }

class VtrBuildTest : public VtrTest {
protected:
    void TearDown() override
    {
        Vtr_BuildFree(f_.w, &imp_.build);
        VtrTest::TearDown();
    }
    const Aperture* aperture(int32_t index) { return Dcode_GetAperture(Dcode_TableOf(f_.w), index); }
    std::vector<Item*> kinds(const SList* list, int kind, const Layer* on = nullptr)
    {
        std::vector<Item*> out;
        for (Item* i = Item_First(list); i; i = i->next)
            if (Item_GetKind(i) == kind && (!on || i->layer == on))
                out.push_back(i);
        return out;
    }
    std::vector<Pt> points(const SList* v)
    {
        std::vector<Pt> out;
        for (const Vertex* p = Vtx_First(v); p; p = Vtx_Next(p))
            out.push_back({p->x, p->y});
        return out;
    }
    Item* textNamed(const SList* list, const char* string)
    {
        for (Item* i = Item_First(list); i; i = i->next)
            if (Item_GetKind(i) == kItemText && std::string(Item_TextGetRaw(i)) == string)
                return i;
        return nullptr;
    }
    PlacedComp* comp(const char* ref) { return Comp_FindByRefdes(f_.w, Comp_DesignList(f_.w), ref); }
    Pin* pin(PlacedComp* c, const char* name) { return c ? Cadx_FindPinByName(Comp_GetPins(c)->first, name) : nullptr; }
    // The decal and part type sections of a V3.0 text read with their messages in *log; the part
    // type section's result.
    int decalsAndTypes(const std::string& text, std::string* log)
    {
        VtrReader* r = section(kVtrV30, text);
        testing::internal::CaptureStderr();
        const int decals = Vtr_ReadDecalSection(r);
        const int types = Vtr_ReadPartTypeSection(r);
        *log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(decals, 0) << *log;
        return types;
    }
    // A reader over the text, for a file of that version with four layers and a decal library.
    VtrReader* section(int version, const std::string& text)
    {
        setUpLayers(version, 4);
        if (!imp_.build.decals)
            imp_.build.decals = Part_NewLibrary();
        VtrReader* r = reader(text + "*END*\n");
        Vtr_NextLine(r);
        return r;
    }
};

