// The fixture configuration's defaults and accessors.
#include "model/tf_config.h"

#include <utility>

#include "core/mem_alloc.h"
#include "core/pref_settings.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"

// Makes, resets, copies, moves and frees the fixture configuration: plain settings plus three
// owned lists, the probe definitions, the tool definitions and the filter entries. Whatever
// replaces the contents first frees these lists through one helper, so a record must be
// initialised before it gets here. The defaults are set without a look at the preferences, which a
// second call reads over them.
const char* const kTfPrefSection = "Flying Probe";

namespace {

void freeContents(FixtureConfig* config)
{
    Tf_PinDefListClear(&config->probeDefs);
    Tf_PinDefListClear(&config->toolDefs);
    Tpf_FreeList(&config->filters);
}

// Appends to whatever `to` already holds, in the order of the source; Tf_ConfigCopy therefore
// empties both heads before it calls this.
void copyDefs(TfPinDef** to, const TfPinDef* from)
{
    for (; from; from = from->next) {
        TfPinDef* d = Tf_PinDefNew();
        Tf_PinDefCopy(d, from);
        d->circles = from->circles;
        d->circleCount = from->circleCount;
        Tf_PinDefAppend(to, d);
    }
}

} // namespace

FixtureConfig* Tf_ConfigNew()
{
    // The new memory is value-initialised before the defaults go in: Tf_ConfigSetDefaults starts
    // by freeing the lists and would otherwise follow garbage pointers.
    auto* config = static_cast<FixtureConfig*>(Mem_Alloc(sizeof(FixtureConfig)));
    *config = FixtureConfig{};
    Tf_ConfigSetDefaults(config);
    return config;
}

void Tf_ConfigDestroy(FixtureConfig* config)
{
    if (!config)
        return;
    freeContents(config);
    Mem_Free(config, sizeof(FixtureConfig));
}

int Tf_ConfigSetDefaults(FixtureConfig* config)
{
    if (!config)
        return 0;
    freeContents(config);
    config->filterChanged = 0;
    config->testPointSize = kTfDefaultTpSize;
    config->sideColor[0] = 2;
    config->sideColor[1] = 4;
    config->sideColor[2] = 6;
    config->minOversize = kTfDefaultMinOversize;
    config->maxOversize = kTfDefaultMaxOversize;
    config->useDefAngle = 1;
    Tpf_GenDefaults(&config->genFilter);
    config->stagger = TfStagger{1, kTfDefaultStagger};
    config->lastWidth = config->lastHeight = kTfDefaultSize;
    return Tpf_SetDefaultEntries(&config->filters);
}

void Tf_ConfigReadPreferences(FixtureConfig* config)
{
    if (!config)
        return;
    // The keys stand in the order of sideColor. The value already held is passed along as the
    // fallback, so the defaults have to be set before this call.
    static constexpr const char* kColorKeys[] = {"Top TP Color", "Bot TP Color", "Thru TP Color"};
    for (int i = 0; i < 3; ++i)
        config->sideColor[i] = Pref_ReadInt(kTfPrefSection, kColorKeys[i], config->sideColor[i]);
    config->testPointSize = Pref_ReadInt(kTfPrefSection, "TP Size", config->testPointSize);
}

int32_t Tf_ConfigTpColor(const FixtureConfig* config, int32_t side)
{
    // Sides count from 1, the array from 0: with the defaults side 3 reads sideColor[2], which is
    // 6, while side 0 or 4 gives 1.
    return config && side >= 1 && side <= 3 ? config->sideColor[side - 1] : 1;
}

int32_t Tf_ConfigTpSize(const FixtureConfig* config) { return config ? config->testPointSize : kTfDefaultTpSize; }
TpGenFilter* Tf_ConfigGenFilter(FixtureConfig* config) { return config ? &config->genFilter : nullptr; }
int32_t Tf_ConfigUseDefAngle(const FixtureConfig* config) { return config ? config->useDefAngle : 1; }
int32_t Tf_ConfigMinOversize(const FixtureConfig* config) { return config ? config->minOversize : kTfDefaultMinOversize; }
int32_t Tf_ConfigMaxOversize(const FixtureConfig* config) { return config ? config->maxOversize : kTfDefaultMaxOversize; }
int32_t Tf_StaggerThreshold(const TfStagger* stagger) { return stagger ? stagger->threshold : kTfDefaultStagger; }

int Tf_ConfigHas(const FixtureConfig* config, int what)
{
    if (!config)
        return 0;
    switch (what) {
    case kTfHasAllFilterKinds:
        for (int32_t kind : {kTpfKindThroughPin, kTpfKindSmtPin, kTpfKindVia, kTpfKindFlash})
            if (!Tpf_FindEntry(&config->filters, kind))
                return 0;
        return 1;
    case kTfHasAnyDef:
        return config->probeDefs || config->toolDefs ? 1 : 0;
    case kTfHasToolDef:
        return config->toolDefs ? 1 : 0;
    case kTfHasProbeDef:
        return config->probeDefs ? 1 : 0;
    default:
        return 0;
    }
}

int Tf_ConfigCopy(FixtureConfig* to, const FixtureConfig* from)
{
    // A copy onto itself is refused, since freeing the target's lists would free the source's too.
    if (!to || !from || to == from)
        return 0;
    freeContents(to);
    *to = *from;
    // The struct assignment also copied the list pointers. They are dropped before anything is
    // appended, or both configurations would own the same nodes.
    to->probeDefs = to->toolDefs = nullptr;
    to->filters = TpFilterList{};
    copyDefs(&to->probeDefs, from->probeDefs);
    copyDefs(&to->toolDefs, from->toolDefs);
    for (const TpFilter* e = from->filters.first; e; e = e->next) {
        TpFilter* copy = Tpf_EntryNew(e->kind, e->top, e->bottom, e->minSize, e->both, e->topOnly, e->bottomOnly);
        if (!copy) {
            // Only the filter entries are given up here; the settings and definitions already
            // copied stay in `to`.
            Tpf_FreeList(&to->filters);
            return 0;
        }
        Tpf_Append(&to->filters, copy);
    }
    return 1;
}

void Tf_ConfigClear(FixtureConfig* config)
{
    if (config)
        freeContents(config);
}

void Tf_ConfigMove(FixtureConfig* to, FixtureConfig* from)
{
    if (!to || !from || to == from)
        return;
    freeContents(to);
    *to = *from;
    // `to` owns the lists now, so a later Tf_ConfigClear of `from` must find nothing to free.
    from->probeDefs = from->toolDefs = nullptr;
    from->filters = TpFilterList{};
}
