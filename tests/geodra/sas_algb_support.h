#pragma once
// A layered map on the test database, with the geometry the tests make kept until the end.
#include <vector>

#include "geodra/sas/sas_algb_layers.h"
#include "sas_area_db_support.h"

class AlgbMapTest : public AreaDbTest {
protected:
    void TearDown() override
    {
        for (DBD_GeomHdr* g : made) g->Delete();
        AreaDbTest::TearDown();
    }
    DBD_GeomHdr* Keep(DBD_GeomHdr* g)
    {
        made.push_back(g);
        return g;
    }
    std::vector<AreaVertex*> Vertices(int layer)
    {
        std::vector<AreaVertex*> v;
        for (AreaVertex* a = map.GetFirstVertex(layer); a; a = map.GetNextVertex()) v.push_back(a);
        return v;
    }
    AlgbMap map;
    std::vector<DBD_GeomHdr*> made;
};
