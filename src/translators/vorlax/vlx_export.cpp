// The Vorlax 4.0 export's frame: the start of a run, the order of the file's forms and the entry,
// which puts the file in place only once it is written whole.
#include <ctime>
#include <new>

#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/geom_types.h"
#include "model/net.h"
#include "model/net_node.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_export_file.h"
#include "translators/vorlax/vlx_export.h"
#include "walk/ext_design.h"

namespace {

constexpr int kStdSymbolsIndent = 4;

// Resets the run, starts the export model and numbers the layers: 0, or 1 after a message.
int beginExport(VlxExport* e, Box* extents)
{
    Cadx_BeginExportModel(e->w, &e->model, kCadxVorlax, 21);
    if (Vlx_NumberLayers(e) != 0)
        return 1;
    if (!e->top || !e->bottom) {
        Msg_ReportMessage(kSevError, kVlxModule, kVlxNoTopBottom);
        return 1;
    }
    if (!Ext_OfDesign(e->w, extents)) {
        Msg_ReportMessage(kSevError, kVlxModule, kVlxEmptyDesign);
        return 1;
    }
    Cadx_ClearNodeMarks(e->w);
    return 0;
}

struct Sections {
    std::string library, components, nets, figures;
};

// What the fixed sections need to know first: the pad codes of vias, the part numbers.
void writeContent(VlxExport* e, Sections& s)
{
    VlxForms library(&s.library), components(&s.components), nets(&s.nets), figures(&s.figures);
    Vlx_WriteRoutes(e, nets, figures, components);
    const DesignData* d = Dsn_Of(e->w);
    Vlx_WriteViaComponents(e, components, d ? d->freeVias : nullptr, kVlxNetIndent);
    // Free flashes, the editor's and the nets' (no net writer takes those), so that none is lost.
    Vlx_WritePadComponents(e, components, Node_EditorList(e->w, nullptr), nullptr, kVlxNetIndent);
    for (const Net* n = Net_DesignList(e->w)->head; n; n = n->next)
        Vlx_WritePadComponents(e, components, n->nodes, n, kVlxNetIndent);
    Vlx_WriteLibrary(e, library, 4);
    if (!e->model.vias.empty())
        Vlx_WriteHoleDefs(e, library, 4);
    Vlx_WriteComponents(e, components, 4);
    Vlx_WriteItemFigures(e, figures, Dsn_Items(e->w), "NCU", 0, 4);
}

int put(std::string* text, FILE* f)
{
    const bool failed = !text->empty() && std::fwrite(text->data(), 1, text->size(), f) != text->size();
    text->clear();
    if (failed || std::fflush(f) != 0 || std::ferror(f)) {
        Msg_ReportMessage(kSevError, kVlxModule, kVlxWriteFailed);
        return 1;
    }
    return 0;
}

int writeRun(VlxExport* e, FILE* f, long long now)
{
    Box extents {};
    if (beginExport(e, &extents))
        return 1;
    std::string text;
    VlxForms out(&text);
    out.Open("VORLAX", 0).Open("FORMAT", 2).Word("VORLAX 4 0").Close();
    Vlx_WriteDesignHeader(e, out, extents);
    Vlx_WriteSignalList(e, out, 4);
    if (Cadx_BuildPartDecals(&e->model) != 0) {
        Msg_ReportMessage(kSevNoMemory, kVlxModule, kVlxWriteFailed);
        return 1;
    }
    Vlx_CleanNames(e);
    Sections s;
    writeContent(e, s);
    Vlx_WriteTextInfo(e, out, 4);
    Vlx_WriteFixedSettings(e, out, 4);
    if (Vlx_WriteTechnology(e, &text, f, Vlx_ViaPadCode(e), 4))
        return 1;
    Vlx_WriteDisplayAndUnit(e, out, 4);
    Vlx_WriteStandardSymbols(out, Vlx_LayerNumber(e, e->top), Vlx_LayerNumber(e, e->bottom), kVlxUnassignedLayer,
                             kStdSymbolsIndent);
    Vlx_WriteCategories(out, 4);
    text += s.library;
    text += s.components;
    Vlx_WriteBoardArea(e, out, 4);
    text += s.nets;
    text += s.figures;
    out.Open("ERRORLIST", 4).LineNumber("HEIGHT", 127000, 6).Close();
    out.Close(); // DESIGN
    Vlx_WriteFileInfo(e->w, out, 2, now);
    out.Close(); // VORLAX
    return put(&text, f);
}

} // namespace

int Vlx_WriteFile(Workspace* w, FILE* f, long long now)
{
    VlxExport e;
    e.w = w;
    int result = 1;
    try {
        result = writeRun(&e, f, now);
    } catch (const std::bad_alloc&) {
        Msg_ReportMessage(kSevNoMemory, kVlxModule, kVlxWriteFailed);
        result = 1;
    }
    Cadx_FreeExportModel(&e.model);
    Cadx_ClearNodeMarks(w);
    if (e.unfilledHatch)
        Msg_ReportMessage(kSevComment, kVlxModule, kVlxUnfilledHatch);
    if (e.textsLeftOut)
        Msg_ReportMessage(kSevComment, kVlxModule, kVlxTextsLeftOut);
    return result;
}

int Vorlax_ExportFile(Workspace* w, const char* path)
{
    return Cadx_ExportWhole(w, path, Msg_GetText(kVlxModule, kVlxNotice), kVlxModule, kVlxWriteFailed,
                            [&](FILE* f) { return Vlx_WriteFile(w, f, static_cast<long long>(std::time(nullptr))); });
}
