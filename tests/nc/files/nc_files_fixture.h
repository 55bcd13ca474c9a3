#pragma once
// A workspace with a design, an NC layer and a tool table for the NC file readers and writers;
// every byte of design memory must come back when it goes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/layer.h"
#include "ncdata/nc_design_fixture.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "ncdata/nc_data.h"
#include "nc/files/exc_read.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"

inline int32_t Inch(double v) { return static_cast<int32_t>(std::llround(v * 12700000.0)); }
inline int32_t Mm(double v) { return static_cast<int32_t>(std::llround(v * 500000.0)); }

class NcFilesTest : public NcDesignTest {
protected:
    void SetUp() override
    {
        NcDesignTest::SetUp();
        UiResponder_Clear();
        layer_ = Layer_GetOrCreate(w_->layers, 3);
        layer_->type = 21;
        if (!layer_->ncElements)
            layer_->ncElements = Node_NewList();
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), 1, kNcTypeEither, "Tools");
        layer_->ncTable = table_;
    }
    void TearDown() override
    {
        UiResponder_Clear();
        Gdi_Shutdown(); // the questions and reports load the fonts
        Mark_FreeList(&w_->markers[kEditorCam]); // tooling offsets (G93) read from files
        NcDesignTest::TearDown();
    }

    // Reads the text as an Excellon file of the kind (3 drill, 2 mill).
    int readExcellon(const std::string& text, int kind = 3, NcImportReport* report = nullptr)
    {
        NcTextSource source(text.data(), text.size());
        int32_t code = kExcFormat2;
        return Exc_ImportSource(w_, layer_, kind, table_, layer_->ncElements, 1, source, &code, report);
    }

    // Reads a file of tests/data/nc as readExcellon does.
    int readExcellonFixture(const char* name, int kind = 3, NcImportReport* report = nullptr)
    {
        std::ifstream in(Test_DataPath("/nc/") + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return in ? readExcellon(text.str(), kind, report) : -1;
    }

    std::vector<NcElement*> elements(int32_t type) const
    {
        std::vector<NcElement*> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next)
            if (e->type == type)
                out.push_back(e);
        return out;
    }

    // "T<id> x,y" per hit of the drill paths, in element order.
    std::vector<std::string> hits() const
    {
        std::vector<std::string> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next) {
            if (e->type != kNcPlatedDrill && e->type != kNcUnplatedDrill)
                continue;
            const NcTool* t = NcTool_FindTool(table_, e->tool);
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next)
                out.push_back("T" + std::to_string(t ? t->id : -1) + " " + std::to_string(p->x) + "," +
                              std::to_string(p->y));
        }
        return out;
    }

    // "P x,y" and "A x,y c cx,cy cw" per point of a mill path.
    static std::vector<std::string> pathPoints(const NcElement* e)
    {
        std::vector<std::string> out;
        for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
            std::string s = p->kind == kNcArc ? "A " : "P ";
            s += std::to_string(p->x) + "," + std::to_string(p->y);
            if (p->kind == kNcArc)
                s += " c" + std::to_string(p->cx) + "," + std::to_string(p->cy) + (p->clockwise ? " cw" : " ccw");
            out.push_back(s);
        }
        return out;
    }

    // "id:size" of the table's tools in table order.
    std::vector<std::string> tools() const
    {
        std::vector<std::string> out;
        for (NcTool* t = table_->first; t; t = t->next)
            out.push_back(std::to_string(t->id) + ":" + std::to_string(t->size));
        return out;
    }

    static std::string hit(int id, int32_t x, int32_t y)
    {
        return "T" + std::to_string(id) + " " + std::to_string(x) + "," + std::to_string(y);
    }

    Layer* layer_ = nullptr;
    NcToolTable* table_ = nullptr;
};
