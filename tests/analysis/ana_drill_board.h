#pragma once
// The extraction tests' board with NC drill layers: each helper adds an NC layer of its own with
// one element of a 30 mil tool.
#include <initializer_list>

#include "analysis/ana_board.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"

class AnaDrillBoardTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        NcData_AddModelServices(); // the design frees its NC data through them
        AnaBoardTest::SetUp();
    }
    void TearDown() override
    {
        Nc_FreeToolTables(w); // the design's tables go with the NC data, not with the design
        AnaBoardTest::TearDown();
        Model_Services().resetAll();
    }
    // An NC layer with one plated drill element and the given hits.
    Layer* drills(std::initializer_list<GeomPoint> hits) { return element(kNcPlatedDrill, kNcHit, hits, 0); }
    // An NC layer with one element of the type, its points of the kind.
    Layer* element(int32_t type, uint8_t kind, std::initializer_list<GeomPoint> points, uint8_t panel)
    {
        Layer* nc = Layer_GetOrCreate(w->layers, 10 + ncLayers_++);
        Layer_SetType(nc, kLayerTypeNc);
        NcToolTable* table = Nc_NewToolTable(w, ncLayers_);
        Nc_AddTool(table, 1, 30 * M);
        Layer_SetNcTableQuiet(nc, table);
        NcElement* e = Nc_NewElement(type, 1, panel);
        for (GeomPoint p : points)
            Nc_AddPoint(e, kind, p.x, p.y);
        Nc_AppendElement(nc, e);
        return nc;
    }
    int ncLayers_ = 0;
};
