// The progress meter of an open: the share of the file read so far, looked at on every 25th
// record, with Cancel on the meter stopping the read.
#include <string>

#include "core/msg_catalog.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_services.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_read.h"

namespace {

// The meter's state is the open's (DsnOpenState, found by the open's lexer): the section hooks
// read the same file with load states of their own, and their records step it too. The position
// is looked at on every 25th record, starting with the first.
constexpr int32_t kStepsPerLook = 25;

} // namespace

void Dsn_ReadProgressStart(DsnLoad* L, const char* path)
{
    if (!L || !L->lex || L->lex->openState().meterShown)
        return;
    std::string title = std::string(Msg_GetText(kMsgDesignReader, 20)) + " : " + (path ? path : "");
    DsnOpenState& open = L->lex->openState();
    open.meterShown = true;
    open.meterCounter = kStepsPerLook - 1;
    open.meterPercent = 0;
    Dsn_Services().meter(title.c_str(), 0);
}

bool Dsn_ReadProgressStep(DsnLoad* L)
{
    DsnOpenState& open = L->lex->openState();
    if (!open.meterShown || ++open.meterCounter < kStepsPerLook)
        return true;
    open.meterCounter = 0;
    size_t size = L->lex->size();
    auto percent = static_cast<int32_t>(size ? static_cast<double>(L->lex->position()) / size * 100.0 : 100.0);
    if (percent == open.meterPercent)
        return true;
    open.meterPercent = percent;
    Dsn_SettleLineBoxes(L);
    if (Dsn_Services().meter(nullptr, percent) != 0)
        return true;
    return L->lex->fail(kDsnLexCancelled);
}

void Dsn_ReadProgressEnd(DsnLoad* L)
{
    if (!L || !L->lex || !L->lex->openState().meterShown)
        return;
    DsnOpenState& open = L->lex->openState();
    open.meterShown = false;
    open.meterCounter = open.meterPercent = 0;
    Dsn_Services().meter(nullptr, -1);
}
