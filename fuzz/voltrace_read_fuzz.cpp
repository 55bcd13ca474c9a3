// The Voltrace line reader: any bytes classified line by line (headers setting the version and
// unit), every token read with every getter in every unit, a group of lines read twice through a
// saved position, the layer data, lock-value and CAM document passes over the same file, and the
// same bytes taken as a ROMANSIM stroke font, whose offsets must never lead outside the bytes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "designfile_fuzz_workspace.h"
#include "fuzz_boxes.h"
#include "model/font_rec.h"
#include "translators/voltrace/vtr_import.h"

namespace {

void readEveryToken(VtrReader* r)
{
    for (int i = -1; i <= r->count; ++i) {
        int32_t v = 0, x = 0, y = 0;
        double d = 0.0;
        const char* s = nullptr;
        Vtr_TokInt(r, i, &v);
        Vtr_TokWord(r, i, &s);
        Vtr_TokName(r, i, &s);
        Vtr_TokReal(r, i, &d);
        Vtr_TokLayer(r, i, &v);
        Vtr_TokPointAt(r, i, &x, &y, 715000000, -715000000);
        for (int unit : {kVtrMil, kVtrInch, kVtrMm, kVtrBasic}) {
            r->imp->unit = unit;
            if (Vtr_TokCoord(r, i, &v) == 0 && (v > 715000000 || v < -715000000))
                std::abort(); // outside the coordinate range
        }
    }
}

void readLines(VtrImport* imp)
{
    VtrReader* r = imp->r;
    int lines = 0;
    while (Vtr_NextLine(r)) {
        if (r->count < 1 || r->count > kVtrMaxTokens)
            std::abort();
        const int code = Vtr_ClassifyCurrent(r);
        if (code < 0 || code >= kVtrSectionCount || imp->version < 0 || imp->version > kVtrV50)
            std::abort();
        readEveryToken(r);
        if (++lines % 7 == 0) {
            VtrSavedPosition saved;
            Vtr_SavePosition(r, &saved);
            for (int k = 0; k < 3 && Vtr_NextToken(r); ++k) {
            }
            Vtr_RestorePosition(r, saved);
            if (r->line != saved.copy.line)
                std::abort();
        }
    }
    if (Vtr_NextLine(r) || !r->eof)
        std::abort(); // the end stays the end
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FILE* f = std::tmpfile();
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::rewind(f);
    Workspace* w = Fuzz_DesignWorkspace();
    {
        VtrImport imp;
        imp.w = w;
        imp.path = "fuzz.asc";
        imp.r = Vtr_ReaderCreate(&imp, f);
        if (!imp.r)
            std::abort();
        readLines(&imp);
        Vtr_Rewind(imp.r);
        if (Vtr_ReadLayerData(imp.r) == 0 && imp.r->line != 0)
            std::abort(); // a good pass rewinds
        std::string a, b;
        Vtr_ReadLockValues(imp.r, &a, &b);
        imp.fileKind = 1; // the CAM documents make new layers of their own
        if (Vtr_ReadCamDocs(imp.r) != 0 || imp.cam.docs.size() > size)
            std::abort(); // no document without its name line
        Vtr_FreeDocList(&imp);
        FontRec* font = Font_Add(w, "ROMANSIM.FNT", "FUZZFONT", 32, 126);
        VtrFontRecord rec;
        Vtr_FontFromBytes(&imp, data, size, font, &rec);
        Font_Free(Font_Unregister(w, font));
        Vtr_ReaderClose(imp.r);
        Cadx_NameMapsFree(&imp.names);
    }
    std::fclose(f);
    Fuzz_DoneDesignWorkspace(w);
    return 0;
}
