// The job set-up state and new jobs from the design.
#include "aoi/aoi_setup.h"

#include <strings.h>

#include <cstdlib>
#include <string>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_jobfile.h"
#include "aoi/aoi_pref.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace {

constexpr int kSizeModule = 666;

bool okCancel(int text, int caption)
{
    // The caption is copied so that it stays valid whatever the second Msg_GetText call does with
    // its text.
    const std::string c = Msg_GetText(kSizeModule, caption);
    return Ui_SystemMessageBox(nullptr, Msg_GetText(kSizeModule, text), c.c_str(), kMbOkCancel | kMbTaskModal) == kIdOk;
}

const CompositeList* compositesOf(Workspace* w)
{
    const DesignData* d = Dsn_Of(w);
    return d ? d->composites : nullptr;
}

bool inAnyComposite(Workspace* w, const Layer* layer)
{
    const CompositeList* list = compositesOf(w);
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        for (const CompositeEntry* e = c->first; e; e = e->next)
            if (e->layer == layer)
                return true;
    return false;
}

bool hasNcLayer(Workspace* w)
{
    for (const Layer* l = w->layers ? w->layers->head : nullptr; l; l = l->next)
        if (l->type == kLayerTypeNc)
            return true;
    return false;
}

} // namespace

AoiCtx::~AoiCtx() { AoiCtx_End(this); }

bool AoiCtx_Begin(AoiCtx* ctx, const AoiMachine& machine)
{
    // A context may be begun again: the old job and lists go first. If an allocation fails, what
    // was made stays in ctx for AoiCtx_End to free.
    AoiCtx_End(ctx);
    ctx->machine = machine;
    ctx->visits = AoiVisits {};
    ctx->job = AoiJob_New();
    ctx->work = ctx->job ? AoiLayer_New() : nullptr;
    // One factor is widened before the multiplication, so the product is formed in 64 bits.
    ctx->framePixels = static_cast<int64_t>(machine.frameWidth) * machine.frameHeight;
    return ctx->job && ctx->work;
}

void AoiCtx_End(AoiCtx* ctx)
{
    // The pointers are nulled after the deletes, so a second call, from AoiCtx_Begin or the
    // destructor, does no harm; edited is dropped without a delete.
    delete ctx->job;
    delete ctx->work;
    ctx->job = nullptr;
    ctx->work = nullptr;
    ctx->edited = nullptr;
    ctx->visits = AoiVisits {};
    AoiList_Clear(&ctx->shapes);
    AoiList_Clear(&ctx->scratch);
    AoiList_Clear(&ctx->resolutions);
    AoiList_Clear(&ctx->calibrations);
}

bool AoiCmpst_FirstLayerOf(Workspace* w, const Layer* layer, int32_t* number)
{
    const CompositeList* list = compositesOf(w);
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        if (c->first && c->first->layer == layer) {
            *number = c->number;
            return true;
        }
    return false;
}

bool AoiJob_TakesLayer(Workspace* w, const Layer* layer)
{
    int32_t number = 0;
    // A composite becomes one set-up, held by its first layer; its other layers are dropped. An NC
    // layer is taken only as such a first layer.
    if (!inAnyComposite(w, layer))
        return layer->type != kLayerTypeNc;
    return AoiCmpst_FirstLayerOf(w, layer, &number);
}

int32_t AoiJob_CountLayers(Workspace* w)
{
    int32_t count = 0;
    for (const Layer* l = w && w->layers ? w->layers->head : nullptr; l; l = l->next)
        count += l->type == kLayerTypeNc && !inAnyComposite(w, l) ? 0 : 1;
    const CompositeList* list = compositesOf(w);
    // A composite's entries shrink to one: with layers A, B, C, D and a composite of A and B the
    // count is 4 + 1 - 2 = 3, the same A, C and D that AoiJob_TakesLayer accepts.
    for (const Composite* c = list ? list->first : nullptr; c; c = c->next)
        count += 1 - Cmpst_CountEntries(c);
    return count;
}

bool AoiJob_CheckTableSize(AoiCtx* ctx, Workspace* w, int32_t* rotation)
{
    const int64_t tw = static_cast<int64_t>(ctx->machine.tableWidthMax) * kAoiUnitsPerMil;
    const int64_t th = static_cast<int64_t>(ctx->machine.tableHeightMax) * kAoiUnitsPerMil;
    Box e{};
    Ext_OfDesign(w, &e);
    const int64_t dw = std::llabs(static_cast<int64_t>(e.xmax) - e.xmin), dh = std::llabs(static_cast<int64_t>(e.ymax) - e.ymin);
    *rotation = AoiPref_DefRotation();
    // turned swaps the design's sides. A design of 28000 by 20000 on a table 24000 wide and 30000
    // high, in one unit, fails straight (28000 > 24000) but fits turned (28000 <= 30000, 20000 <=
    // 24000).
    const bool straight = dh <= th && dw <= tw, turned = dw <= th && dh <= tw;
    // With no rotation as the default, a design that fits only turned is offered +90; with a
    // default of either 90, one that fits only straight is offered no rotation. False means that
    // neither position fits or that the user declined.
    if (*rotation == kAoiRotNone) {
        if (straight)
            return true;
        if (!turned || !okCancel(3, 4))
            return false;
        *rotation = kAoiRotPlus90;
        return true;
    }
    if (turned)
        return true;
    if (!straight || !okCancel(5, 6))
        return false;
    *rotation = kAoiRotNone;
    return true;
}

bool AoiLayer_AddDefaultShape(AoiCtx* ctx, Workspace* w, AoiLayerSetup* l)
{
    Box e{};
    if (!Ext_OfDesign(w, &e))
        return false;
    AoiShape* s = new (std::nothrow) AoiShape;
    if (!s)
        return false;
    s->number = 1;
    s->box = e;
    AoiShape_SetOrigin(l, s, e.xmin, e.ymax, e.xmax, e.ymin);
    s->minLine = s->minSpace = 10;
    // s belongs to this method until the push succeeds, so both failures delete it.
    if (!AoiShape_TileFrames(ctx->machine, l, s) || !AoiList_Push(&l->shapes, s)) {
        delete s;
        return false;
    }
    return true;
}

bool AoiLayer_InitDefaults(AoiCtx* ctx, Workspace* w, AoiLayerSetup* l, int32_t count, int32_t number,
                           int32_t designLayer, int32_t isComposite, int32_t composite)
{
    const int32_t machine = AoiPref_DefMachineType();
    const int32_t layup = AoiPref_DefLayup(), polarity = AoiPref_DefPolarity(), thick = AoiPref_DefThick();
    const double etch = AoiPref_DefEtch(), xs = AoiPref_DefXStretch(), ys = AoiPref_DefYStretch();
    const int32_t mag = AoiPref_DefResolution(machine);
    const std::string calib = AoiPref_DefCalib(), view = AoiPref_DefLayerView();
    // The settings are read before this test, so a call with a null l still repairs bad words in
    // the settings file and then succeeds.
    if (!l)
        return true;
    l->layup = layup;
    l->machine = machine;
    AoiStr_Copy(l->view, view.c_str());
    l->mag = mag;
    AoiStr_Copy(l->calib, calib.c_str());
    l->thick = thick;
    l->etch = static_cast<float>(etch);
    l->xStretch = static_cast<float>(xs);
    l->yStretch = static_cast<float>(ys);
    l->tolerance = 0;
    l->number = number;
    l->designLayer = designLayer;
    l->isComposite = isComposite;
    if (isComposite == 1)
        l->compositeId = composite;
    l->totalLayers = count;
    // AoiLayer_Pair receives the set-up alone, so number and totalLayers are filled in before it.
    AoiLayer_Pair(l);
    // Not read from the settings again: AoiJob_CheckTableSize may have replaced the default to fit
    // the table.
    l->rotation = ctx->defaultRotation;
    l->mirror = kAoiMirNone;
    AoiStr_Copy(l->drill, hasNcLayer(w) ? "Not selected" : "None");
    l->polarity = polarity;
    l->pin = AoiRegPin{0, 0, AoiPref_DefAlignMethod()};
    if (!AoiIni_ReadRuntimeParams(ctx->machine, &l->learn, 0) || !AoiLayer_AddDefaultShape(ctx, w, l)) {
        AoiList_Clear(&l->shapes);
        AoiList_Clear(&l->learn);
        return false;
    }
    l->shapes.head->data->alignColumn = l->shapes.head->data->alignRow = 1;
    return true;
}

namespace {

// A set-up from the defaults for a taken design layer.
AoiLayerSetup* newSetup(AoiCtx* ctx, Workspace* w, const Layer* layer, int32_t count, int32_t number)
{
    int32_t composite = 0;
    const bool isComposite = AoiCmpst_FirstLayerOf(w, layer, &composite);
    AoiLayerSetup* l = AoiLayer_New();
    if (!l || !AoiLayer_InitDefaults(ctx, w, l, count, number, layer->number, isComposite ? 1 : 0, composite)) {
        delete l;
        return nullptr;
    }
    // AoiJob_SyncLayers later finds the set-up by this name.
    AoiStr_Copy(l->name, layer->name);
    return l;
}

} // namespace

bool AoiJob_BuildLayers(AoiCtx* ctx, Workspace* w, AoiList<AoiLayerSetup>* list)
{
    const int32_t count = AoiJob_CountLayers(w);
    if (!list || !w->layers || !w->layers->head || count <= 0)
        return false;
    int32_t number = 1;
    for (const Layer* layer = w->layers->head; layer; layer = layer->next) {
        if (!AoiJob_TakesLayer(w, layer))
            continue;
        // number counts taken layers only and so runs from 1 without gaps. On failure the set-ups
        // already pushed stay in the list for the caller to clear.
        AoiLayerSetup* l = newSetup(ctx, w, layer, count, number);
        if (!l || !AoiList_Push(list, l)) {
            delete l;
            return false;
        }
        number++;
    }
    return true;
}

bool AoiJob_NewFromDesign(AoiCtx* ctx, Workspace* w, const char* jobName)
{
    AoiJob* job = ctx->job;
    // Needs a file name for the design in the current editor. The checks come before AoiJob_Reset,
    // so a refused call leaves the old job alone.
    if (!w || !job || !w->fileNames[w->editorMode][0] || !jobName)
        return false;
    AoiJob_Reset(job);
    // Has to run before AoiJob_BuildLayers, because it fills ctx->defaultRotation, which every new
    // set-up copies. A design that does not fit can still go on if the user confirms.
    if (!AoiJob_CheckTableSize(ctx, w, &ctx->defaultRotation) && !okCancel(1, 2))
        return false;
    AoiStr_Copy(job->name, jobName);
    char base[kAoiTextSize] = {};
    AoiJob_BaseName(job, base);
    AoiStr_Copy(job->pcbName, (std::string(base) + ".pcb").c_str());
    AoiStr_Copy(job->pcbPath, AoiJobFile_Path(AoiPref_PcbDir(), job->pcbName).c_str());
    AoiStr_Copy(job->description, "New Job");
    job->layerCount = AoiJob_CountLayers(w);
    if (AoiJob_BuildLayers(ctx, w, &job->layers) && AoiIni_ReadRuntimeParams(ctx->machine, &job->learn, 1))
        return true;
    AoiList_Clear(&job->layers);
    AoiList_Clear(&job->learn);
    return false;
}

bool AoiJob_SyncLayers(AoiCtx* ctx, Workspace* w, AoiJob* job)
{
    const int32_t count = AoiJob_CountLayers(w);
    // Set-ups without a name get the name of their design layer first, since the matching below
    // goes by name.
    for (AoiNode<AoiLayerSetup>* n = job->layers.head; n; n = n->next)
        if (!n->data->name[0])
            if (const Layer* layer = Layer_Find(w->layers, n->data->designLayer))
                AoiStr_Copy(n->data->name, layer->name);
    // A found set-up keeps its own parameters and moves to fresh with new numbering; a design
    // layer without one gets a set-up from the defaults. After a full pass, what remains in
    // job->layers matches no taken layer and is cleared.
    AoiList<AoiLayerSetup> fresh;
    bool ok = true;
    int32_t number = 1;
    for (const Layer* layer = w->layers ? w->layers->head : nullptr; ok && layer; layer = layer->next) {
        if (!AoiJob_TakesLayer(w, layer))
            continue;
        AoiNode<AoiLayerSetup>* found = nullptr;
        for (AoiNode<AoiLayerSetup>* n = job->layers.head; n && !found; n = n->next)
            found = strcasecmp(n->data->name, layer->name) == 0 ? n : nullptr;
        if (found) {
            AoiLayerSetup* l = AoiList_Unlink(&job->layers, found)->data;
            // Only the list node goes; l lives on and is pushed below.
            delete found;
            int32_t composite = 0;
            l->isComposite = AoiCmpst_FirstLayerOf(w, layer, &composite) ? 1 : 0;
            l->compositeId = l->isComposite ? composite : 0;
            l->number = number;
            l->designLayer = layer->number;
            l->totalLayers = count;
            AoiLayer_Pair(l);
            ok = AoiList_Push(&fresh, l);
            if (!ok)
                delete l;
        } else {
            AoiLayerSetup* l = newSetup(ctx, w, layer, count, number);
            ok = l && AoiList_Push(&fresh, l);
            if (!ok)
                delete l;
        }
        number++;
    }
    AoiList_Clear(&job->layers);
    job->layers = fresh;
    job->layerCount = count;
    return ok;
}
