// The reader's aperture macros: one store for each top-level read, taken by the AM statements and
// used by the AD statements that name a macro; freed when the read ends.
#include "gerber/gbr_macro.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/internal/gbr_param_scan.h"
#include "gerber/plot_interp.h"

int Gbr_ReadMacroStatementOfRead(Workspace*, GbrFile* file, const char* firstBlock, GbrParseContext* ctx)
{
    GbrRun* run = ctx ? ctx->run : nullptr;
    // Outside a run the statement is read and its macro let go: no AD of a run can name it.
    GbrMacroStore* store = run ? run->macros : nullptr;
    if (!store)
        store = Gbr_NewMacroStore();
    if (store)
        Gbr_ReadMacroStatement(store, firstBlock, ctx ? ctx->endOfBlock : '*', file);
    if (run)
        run->macros = store;
    else
        Gbr_FreeMacroStore(store);
    return 0;
}

int Gbr_DefineFromReadMacro(Workspace* w, int32_t dcode, const char* name, const char* modifiers, GbrParseContext* ctx)
{
    GbrMacroOptions options = Gbr_MacroOptionsFor(w);
    if (ctx && ctx->run) {
        options.transform = [](void* plot, GeomPoint* p) {
            return Plot_TransformPoint(static_cast<const PlotState*>(plot), p);
        };
        options.transformContext = &ctx->run->plot;
    }
    GbrMacroStore* store = ctx && ctx->run ? ctx->run->macros : nullptr;
    return Gbr_DefineFromMacro(w, store, dcode, name, modifiers, ctx ? ctx->endOfBlock : '*', &options, nullptr, 0);
}

void Gbr_FreeReadMacros(GbrRun* run)
{
    if (!run)
        return;
    Gbr_FreeMacroStore(run->macros);
    run->macros = nullptr;
}

bool Gbr_MacroStoreOpen(const GbrRun* run) { return run && run->macros; }
