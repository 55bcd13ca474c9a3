#pragma once
// An NC layer with a tool table (tool 3: 200,000 units) and helpers that build mill paths and
// read point lists back as short kind strings: ". " POINT, "h" HIT, "A" ARC, "T" TAB, "X" EXTRACT,
// "P" PLUNGE, "Q" PLUNGE-then-ARC, "p" pilot link, "c" tab copy, "b" perforation link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/layer.h"
#include "model/list.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_design_fixture.h"
#include "ncdata/nc_tool_table.h"

inline bool operator==(GeomPoint a, GeomPoint b) { return a.x == b.x && a.y == b.y; }
inline std::ostream& operator<<(std::ostream& o, GeomPoint p) { return o << "(" << p.x << ", " << p.y << ")"; }

class NcRegenFixture : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        layer_ = Layer_GetOrCreate(w_->layers, 5);
        Layer_SetType(layer_, kLayerTypeNc);
        table_ = Nc_NewToolTable(w_, 1);
        Nc_AddTool(table_, 3, 200000);
        layer_->ncTable = table_;
    }
    NcElement* millPath(const std::vector<GeomPoint>& points, int32_t tool = 3)
    {
        NcElement* e = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, tool, 0));
        for (GeomPoint p : points)
            Nc_AddPoint(e, kNcPoint, p.x, p.y);
        return e;
    }
    static std::string kinds(const SList* list)
    {
        static const char letters[] = ".hATXPQpcbsl";
        std::string s;
        for (const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr; p; p = p->next) {
            if (!s.empty())
                s += ' ';
            s += p->kind < sizeof(letters) - 1 ? letters[p->kind] : '?';
        }
        return s;
    }
    static const NcPoint* pointAt(const SList* list, int i)
    {
        const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr;
        while (p && i-- > 0)
            p = p->next;
        return p;
    }
    static GeomPoint firstPos(const SList* list)
    {
        const NcPoint* p = list ? static_cast<const NcPoint*>(list->head) : nullptr;
        return p ? GeomPoint{p->x, p->y} : GeomPoint{-1, -1};
    }
    static GeomPoint lastPos(const SList* list)
    {
        const NcPoint* p = list ? static_cast<const NcPoint*>(list->tail) : nullptr;
        return p ? GeomPoint{p->x, p->y} : GeomPoint{-1, -1};
    }
    Layer* layer_ = nullptr;
    NcToolTable* table_ = nullptr;
};
