// Warnings about the D-code table after a load: used D-codes without an aperture, and apertures
// of size 0.
#include "apertures/dcode_warn.h"

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_meter.h"
#include "apertures/ap_iter.h"
#include "apertures/ap_services.h"
#include "apertures/ap_table_dialog.h"
#include "apertures/dcode_table.h"

namespace {

constexpr int kWarnModule = 826;

int32_t firstUsedUndefined(const DcodeTable* table)
{
    // The filter values -1 and 1 select entries that are undefined and used; Dcode_WarnZeroSize
    // passes 1 and 1 for defined and used.
    ApIter it;
    ApIter_InitFiltered(&it, table, -1, 1);
    return ApIter_First(&it);
}

} // namespace

bool Dcode_HasUsedUndefined(const DcodeTable* table) { return table && firstUsedUndefined(table) >= 0; }

void Dcode_WarnUndefined(Workspace* w, const DcodeTable* table, int ask)
{
    // The notice is shown and hidden even when there is no table or nothing is missing.
    Meter_ShowNotice(w, "%s", Msg_GetText(kWarnModule, 1));
    Meter_HideNotice(w);
    if (!table || firstUsedUndefined(table) < 0 || !ask)
        return;
    // Starts empty because each pass appends at the current length: with 40 characters in place,
    // the next text goes to offset 40 and its limit shrinks by 40.
    char text[kMsgBufferSize] = "";
    for (int number = 2; number <= 4; ++number) {
        int used = Str_Length(text);
        Str_CopyN(text + used, Msg_GetText(kWarnModule, number), static_cast<int>(sizeof text) - used);
    }
    Ap_Services().warningBox(w, text, Msg_GetText(kWarnModule, 5));
    Ap_TableDialog(w);
}

void Dcode_WarnZeroSize(Workspace* w, const DcodeTable* table)
{
    ApIter it;
    ApIter_InitFiltered(&it, table, 1, 1);
    // One size of 0 is enough, so 0 by 50 warns; the return keeps it to a single box however many
    // apertures qualify.
    for (int32_t i = ApIter_First(&it); i >= 0; i = ApIter_Next(&it)) {
        const Aperture* ap = table->GetAperture(i);
        if (ap && (ap->GetSizeX() == 0 || ap->GetSizeY() == 0)) {
            Ap_Services().warningBox(w, Msg_GetText(kWarnModule, 6), Msg_GetText(kWarnModule, 7));
            return;
        }
    }
}
