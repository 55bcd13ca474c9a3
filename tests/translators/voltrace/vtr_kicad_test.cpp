// A whole KiCad demo board (pic_programmer) written as a Voltrace V4.0 file by
// tools/kicad-voltrace.py, against what pcbnew reported of it (the .txt beside it): its layers
// with KiCad's names and their types, one padstack per via size with pcbnew's diameter and drill,
// every board text on its layer near pcbnew's position with its height, and the sections the
// import does not read yet reported.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/padstack.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/voltrace/vtr_test_support.h"

namespace {

struct Fact {
    std::string kind;
    std::vector<std::string> words;
    std::string rest; // a text's string: the words after the fifth
};

std::vector<Fact> facts(const std::string& path)
{
    std::vector<Fact> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Fact f;
        s >> f.kind;
        const int fixed = f.kind == "text" ? 4 : f.kind == "via" ? 4 : 2;
        for (int i = 0; i < fixed; ++i) {
            std::string w;
            s >> w;
            f.words.push_back(w);
        }
        std::getline(s >> std::ws, f.rest);
        out.push_back(f);
    }
    return out;
}

int32_t units(const std::string& nm) { return static_cast<int32_t>(std::stoll(nm) / 2); }

class VtrKicad : public VtrTest {
protected:
    std::vector<Item*> textsNamed(const std::string& string)
    {
        std::vector<Item*> found;
        for (Item* i = Item_First(Dsn_Items(f_.w)); i; i = i->next) {
            const char* s = nullptr;
            if (Item_GetKind(i) != kItemText)
                continue;
            Item_GetText(f_.w, i, &s, nullptr, nullptr, nullptr);
            if (s && string == s)
                found.push_back(i);
        }
        return found;
    }
    Padstack* padstack(const std::string& name)
    {
        for (Padstack* p = Pstk_Table(f_.w)->first; p; p = p->next)
            if (p->used && name == p->name)
                return p;
        return nullptr;
    }
};

TEST_F(VtrKicad, DemoBoardComesInAsPcbnewReportedIt)
{
    std::string log;
    ASSERT_EQ(importFile(Test_DataPath("/voltrace/pic_programmer.asc"), &log), 1) << log;
    const std::vector<Fact> all = facts(Test_DataPath("/voltrace/pic_programmer.txt"));
    ASSERT_GT(all.size(), 20u);
    const std::map<int, int32_t> types = {{1, 0}, {2, 3}, {26, 7}, {29, 8}, {21, 11}, {28, 12}, {23, 19}, {22, 20}};
    int texts = 0, vias = 0;
    for (const Fact& f : all) {
        if (f.kind == "layer") {
            const int n = std::stoi(f.words[0]);
            Layer* l = layer(n - 1);
            ASSERT_NE(l, nullptr) << n;
            EXPECT_EQ(std::string(Layer_GetName(l)), f.words[1].substr(0, 15)) << n;
            EXPECT_EQ(Layer_GetType(l), types.at(n)) << n;
        } else if (f.kind == "via") {
            ++vias;
            Padstack* p = padstack(f.words[0]);
            ASSERT_NE(p, nullptr) << f.words[0];
            for (int32_t n : {0, 1}) {
                const Aperture* a = Dcode_GetAperture(Dcode_TableOf(f_.w), Pstk_PadAperture(p, layer(n)));
                ASSERT_NE(a, nullptr) << n;
                EXPECT_EQ(Ap_GetWidth(a), units(f.words[2])) << f.words[0];
            }
            EXPECT_EQ(Cadx_PadstackDrillSize(f_.w, p), units(f.words[3])) << f.words[0];
        } else if (f.kind == "text") {
            ++texts;
            const std::vector<Item*> items = textsNamed(f.rest);
            ASSERT_FALSE(items.empty()) << f.rest;
            // Of the texts of that string, one is on the layer and near pcbnew's point: within
            // its height and length, as the centred text is moved to its corner.
            const int32_t x = units(f.words[1]), y = units(f.words[2]), h = units(f.words[3]);
            const double reach = static_cast<double>(h) * (static_cast<double>(f.rest.size()) + 1.0);
            bool near = false;
            for (Item* i : items) {
                const GeomPoint p = Item_TextGetStart(i);
                near = near || (i->layer == layer(std::stoi(f.words[0]) - 1) && Item_TextGetStyle(i)->height == h &&
                                std::hypot(p.x - x, p.y - y) <= reach);
            }
            EXPECT_TRUE(near) << f.rest;
        }
    }
    EXPECT_EQ(texts, 19);
    EXPECT_GE(vias, 1);
    for (const char* part : {"LINES ", "PART ", "ROUTE "})
        EXPECT_NE(log.find(part), std::string::npos) << part << "\n" << log;
    EXPECT_EQ(f_.w->view->centre[kEditorCam].x, 153670000 / 2) << "the board's centre";
}

} // namespace
