// The progress meter of an open: the share of the file read so far, looked at on every 25th
// record, with Cancel on the meter stopping the read.
#include <string>

#include "core/msg_catalog.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_read.h"

namespace {

DsnMeterFn g_meter = nullptr;

constexpr int32_t kStepsPerLook = 25;

// One meter per open, found by the open's lexer: the section hooks read the same file with load
// states of their own, and their records step it too. The position is looked at on every 25th
// record, starting with the first.
struct OpenMeter {
    const DsnLexer* lex = nullptr;
    int32_t counter = 0;
    int32_t lastPercent = 0;
};
OpenMeter g_open;

} // namespace

void Dsn_SetMeterHook(DsnMeterFn meter) { g_meter = meter; }

void Dsn_ReadProgressStart(DsnLoad* L, const char* path)
{
    if (!L || !L->lex || g_open.lex || !g_meter)
        return;
    std::string title = std::string(Msg_GetText(524, 20)) + " : " + (path ? path : "");
    g_open = OpenMeter{L->lex, kStepsPerLook - 1, 0};
    g_meter(title.c_str(), 0);
}

bool Dsn_ReadProgressStep(DsnLoad* L)
{
    if (!g_open.lex || g_open.lex != L->lex || ++g_open.counter < kStepsPerLook)
        return true;
    g_open.counter = 0;
    size_t size = L->lex->size();
    auto percent = static_cast<int32_t>(size ? static_cast<double>(L->lex->position()) / size * 100.0 : 100.0);
    if (percent == g_open.lastPercent)
        return true;
    g_open.lastPercent = percent;
    if (g_meter(nullptr, percent) != 0)
        return true;
    return L->lex->fail(kDsnLexCancelled);
}

void Dsn_ReadProgressEnd(DsnLoad* L)
{
    if (!L || !g_open.lex || g_open.lex != L->lex)
        return;
    g_open = OpenMeter{};
    if (g_meter)
        g_meter(nullptr, -1);
}
