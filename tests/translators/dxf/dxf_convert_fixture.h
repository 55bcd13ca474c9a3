/*
 * Turns DXF text into design items in memory, so that a test can state a few entities and check
 * what they became. The text from drawing() goes through read(), which leaves the reader in r_,
 * and convert() then adds its objects to the design of f_, where itemsOn() and nodesOn() find
 * them. Options are set on r_ between the two calls. Both convert() and target() need a successful
 * read() first. Nothing empties the design between reads, so a test that reads more than once has
 * to compare with the counts from before.
 */
#pragma once
// The conversion tests' fixture: a drawing read from text in millimetres (500,000 units a
// millimetre), every DXF layer on design layer 40 + its ordinal, converted unrecorded as the
// import converts, and the items and flashes it made per layer.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "dxf_design_test.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net_node.h"
#include "model/vertex.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_read.h"

namespace dxftest {

constexpr int32_t kMm = 500000;

// Both arguments are group lines, a code and then its value, and must end with a newline or the
// next group would run into them.
inline std::string drawing(const std::string& entities, const std::string& tables = "")
{
    std::string s;
    if (!tables.empty())
        s += "0\nSECTION\n2\nTABLES\n" + tables + "0\nENDSEC\n";
    return s + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

struct Pt {
    int32_t x, y;
    bool operator==(const Pt&) const = default;
};

inline std::vector<Pt> points(const SList* list)
{
    std::vector<Pt> out;
    for (const Vertex* v = Vtx_First(list); v; v = Vtx_Next(v))
        out.push_back({v->x, v->y});
    return out;
}

class DxfConvert : public DxfDesignTest {
protected:
    // The reader refers to the workspace and its layers, so it is released before the base class
    // tears down.
    void TearDown() override
    {
        r_.reset();
        DxfDesignTest::TearDown();
    }
    // Reads the drawing; every DXF layer goes to design layer 40 + its ordinal.
    DxfReader* read(const std::string& text)
    {
        // The stream is opened for reading only, so the text is not written to despite the cast.
        FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        DxfWarnings warnings;
        r_ = Dxf_ReadStream(f_.w, f, "t.dxf", &warnings);
        std::fclose(f);
        if (!r_)
            return nullptr;
        r_->importUnit = 1;
        // Layer 0 is added before the loop, so it gets a target even when the drawing does not
        // mention it.
        r_->layer0 = Dxf_FindOrAddLayer(r_.get(), "0");
        for (const auto& l : r_->layers)
            l->targets.assign(1, Layer_GetOrCreate(f_.w->layers, 40 + l->ordinal));
        return r_.get();
    }
    // Unrecorded, as the import converts.
    void convert()
    {
        Undo_PushTag(f_.w, 0);
        for (const auto& o : r_->objects)
            Dxf_ConvertObject({r_.get(), o.get(), nullptr, Dxf_IdentityMatrix(), Dxf_DefaultPlacement(), Dsn_Items(f_.w)});
        // The finishing pass runs once, after the last object and still under the unrecorded tag.
        Dxf_FinishItems(r_.get());
        Undo_PopTag(f_.w);
    }
    // The name must be a layer of the drawing that still has a target.
    Layer* target(const char* name) { return Dxf_FindLayer(r_.get(), name)->targets.front(); }
    std::vector<Item*> itemsOn(const Layer* l)
    {
        std::vector<Item*> out;
        for (Item* it = Item_First(Dsn_Items(f_.w)); it; it = it->next)
            if (it->layer == l)
                out.push_back(it);
        return out;
    }
    std::vector<NetNode*> nodesOn(const Layer* l)
    {
        std::vector<NetNode*> out;
        for (auto* n = static_cast<NetNode*>(Dsn_Of(f_.w)->freeNodes->head); n; n = n->next)
            if (n->layer == l)
                out.push_back(n);
        return out;
    }
    int32_t apertureSize(int32_t index)
    {
        const Aperture* ap = Dcode_GetAperture(Dcode_TableOf(f_.w), index);
        // -1 means that the index has no aperture.
        return ap ? ap->GetSizeX() : -1;
    }
    std::unique_ptr<DxfReader> r_;
};

} // namespace dxftest
