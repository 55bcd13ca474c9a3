// The reader's aperture macros: one store for each top-level read, taken by the AM statements and
// used by the AD statements that name a macro; freed when the read ends.
#include "gerber/gbr_macro.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/plot_interp.h"

namespace {

GbrMacroStore* g_store = nullptr;

int readMacro(Workspace*, GbrFile* file, const char* firstBlock, GbrParseContext* ctx)
{
    if (!g_store)
        g_store = Gbr_NewMacroStore();
    if (g_store)
        Gbr_ReadMacroStatement(g_store, firstBlock, ctx ? ctx->endOfBlock : '*', file);
    return 0;
}

int defineFromMacro(Workspace* w, int32_t dcode, const char* name, const char* modifiers, GbrParseContext* ctx)
{
    GbrMacroOptions options = Gbr_MacroOptionsFor(w);
    if (ctx && ctx->run) {
        options.transform = [](void* plot, GeomPoint* p) {
            return Plot_TransformPoint(static_cast<const PlotState*>(plot), p);
        };
        options.transformContext = &ctx->run->plot;
    }
    return Gbr_DefineFromMacro(w, g_store, dcode, name, modifiers, ctx ? ctx->endOfBlock : '*', &options, nullptr, 0);
}

void freeStore(Workspace*)
{
    Gbr_FreeMacroStore(g_store);
    g_store = nullptr;
}

} // namespace

const GbrMacroHooks& Gbr_BuiltInMacroHooks()
{
    static const GbrMacroHooks hooks {readMacro, defineFromMacro, freeStore};
    return hooks;
}

bool Gbr_MacroStoreOpen() { return g_store != nullptr; }
