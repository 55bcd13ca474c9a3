// The catalogue name tables.
#include "shell/app_names.h"

#include "core/msg_catalog.h"
#include "shell/internal/app_state.h"

namespace {

constexpr int kNamesModule = 645;

// Slots 0 .. count - 1 take the texts of 645/first onwards; the slot after them is the end.
template <int N>
void fill(const char* (&table)[N], int first)
{
    for (int i = 0; i < N - 1; ++i)
        table[i] = Msg_GetText(kNamesModule, first + i);
    table[N - 1] = nullptr;
}

} // namespace

int App_InitNameTables(AppNameTables* tables)
{
    if (!tables)
        return 0;
    fill(tables->zeroSuppression, 50);
    fill(tables->coordinateModes, 60);
    fill(tables->layerStates, 70);
    fill(tables->units, 80);
    fill(tables->photoplotFormats, 90);
    fill(tables->plotFormats, 100);
    fill(tables->ncFormats, 110);
    fill(tables->millFormats, 120);
    fill(tables->integerDigits, 221);
    fill(tables->decimalDigits, 320);
    fill(tables->fileTypes, 170);
    return 0;
}

const AppNameTables* App_NameTables()
{
    const AppRun* run = app_state::Running();
    return run ? &run->names : nullptr;
}
