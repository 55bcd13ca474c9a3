// The progress meter of an open: the share of the file read so far, looked at on every 25th
// record, with Cancel on the meter stopping the read.
#include <string>

#include "app/core/msg_catalog.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"

namespace {

DsnMeterFn g_meter = nullptr;

constexpr int32_t kStepsPerLook = 25;

// The meter of the open in progress, with its lexer: the section hooks read the same file with load
// states of their own, and their records step this meter too.
struct OpenMeter {
    const DsnLexer* lex = nullptr;
    DsnProgress* progress = nullptr;
};
OpenMeter g_open;

DsnProgress* progressOf(DsnLoad* L)
{
    if (L->progress.active)
        return &L->progress;
    return g_open.lex && g_open.lex == L->lex ? g_open.progress : nullptr;
}

} // namespace

void Dsn_SetMeterHook(DsnMeterFn meter) { g_meter = meter; }

void Dsn_ReadProgressStart(DsnLoad* L, const char* path)
{
    if (!L || !L->lex || L->progress.active || !g_meter)
        return;
    std::string title = std::string(Msg_GetText(524, 20)) + " : " + (path ? path : "");
    L->progress.active = true;
    L->progress.counter = kStepsPerLook - 1;
    L->progress.lastPercent = 0;
    g_open = OpenMeter{L->lex, &L->progress};
    g_meter(title.c_str(), 0);
}

bool Dsn_ReadProgressStep(DsnLoad* L)
{
    DsnProgress* p = progressOf(L);
    if (!p || ++p->counter < kStepsPerLook)
        return true;
    p->counter = 0;
    size_t size = L->lex->size();
    auto percent = static_cast<int32_t>(size ? static_cast<double>(L->lex->position()) / size * 100.0 : 100.0);
    if (percent == p->lastPercent)
        return true;
    p->lastPercent = percent;
    if (g_meter(nullptr, percent) != 0)
        return true;
    return L->lex->fail(kDsnLexCancelled);
}

void Dsn_ReadProgressEnd(DsnLoad* L)
{
    if (!L || !L->progress.active)
        return;
    L->progress.active = false;
    if (g_open.progress == &L->progress)
        g_open = OpenMeter{};
    if (g_meter)
        g_meter(nullptr, -1);
}
