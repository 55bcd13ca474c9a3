#pragma once
// Fonts for the library's tests: a font record in no list, its canonical dump, and a workspace
// with a design whose fonts the tests register (the program folder the build's, the catalogue
// open, the responder empty).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/ws_blocks.h"
#include "library/font_load.h"
#include "model/font_rec.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/ui/headless/ui_responder.h"
#include "support/test_paths.h"

constexpr int32_t kTestMil = 12700; // internal units of a mil

// A zeroed font record in no list, its glyphs freed with it.
struct LooseFont {
    FontRec rec;
    LooseFont() { std::memset(&rec, 0, sizeof rec); }
    ~LooseFont() { Font_Unload(&rec); }
    LooseFont(const LooseFont&) = delete;
    LooseFont& operator=(const LooseFont&) = delete;
};

// "ascent A descent D capgap C maxadvance M" and one line per glyph with an advance or strokes:
// "code wADVANCE: x,y x,y | x,y ..." (strokes separated by '|', a kind other than line named).
inline std::string Font_TestDump(FontRec* f)
{
    std::string out = "ascent " + std::to_string(f->metrics[1]) + " descent " + std::to_string(f->metrics[2]) +
                      " capgap " + std::to_string(f->capGap) + " maxadvance " + std::to_string(f->maxAdvance) + "\n";
    for (int32_t code = f->firstChar; f->pages && code <= f->lastChar; ++code) {
        const Glyph* g = Font_GlyphOf(f, code);
        if (!g || (!g->advance && !g->strokes))
            continue;
        out += std::to_string(code) + " w" + std::to_string(g->advance) + ":";
        for (const FontStroke* s = g->strokes; s; s = s->next) {
            out += s == g->strokes ? " " : " | ";
            if (s->flags != kStrokeLine)
                out += "kind" + std::to_string(s->flags) + " ";
            for (const Vertex* v = Vtx_First(s->vertices); v; v = Vtx_Next(v))
                out += std::to_string(v->x) + "," + std::to_string(v->y) + (Vtx_Next(v) ? " " : "");
        }
        out += "\n";
    }
    return out;
}

// A system file name for a TrueType font registered by its font name, made before the font takes
// it (the search skips the names registered fonts have).
inline void Font_TestGiveSystemName(Workspace* w, FontRec* font)
{
    char file[kFontFileNameSize];
    Font_NewSystemFileName(w, kFontKindTrueType, file, kFontFileNameSize);
    std::snprintf(font->fileName, sizeof font->fileName, "%s", file);
}

class FontWorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ws_RegisterService(kWsServiceFonts, Efn_SlotService());
        w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xFFFFFF);
        Ws_CreateDesignData(w);
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Pref_InitStartup(Test_BinPath("/test_library").c_str());
        UiResponder_Clear();
    }
    void TearDown() override
    {
        Ws_Destroy(w);
        Pref_ResetStartup();
        Msg_CloseCatalog();
        UiResponder_Clear();
    }
    Workspace* w = nullptr;
};
