// The photoplotter data format chosen last: kept in the workspace's Gerber record, given to each
// new design, and carried from run to run by one settings key read at start-up and written at
// shut-down.
#include <cstdio>

#include "core/app_workspace.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "gerber/gbr_format_dialog.h"
#include "gerber/internal/gbr_workspace.h"
#include "model/machine_format.h"

namespace {

// Moves six format numbers between the photoplotter slot of the settings, a kept copy in the
// Gerber record and one comma-separated string. Both ways into the kept copy pass the same range
// check, so a copy flagged as kept lies within the offered choices. The ways out do nothing until
// that flag is set, and loading ends by applying the copy to the settings.
constexpr const char* kSection = "Photoplotter";
constexpr const char* kKey = "DataFormat";

bool within(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// The choices the Data Format dialog offers; anything else in the settings is not taken.
bool offered(const GbrDataFormat& f)
{
    return within(f.type, 0, 3) && within(f.unit, 0, 1) && within(f.zeros, 0, 2) && within(f.mode, 0, 1) &&
           within(f.intDigits, 1, 6) && within(f.decDigits, 0, 6);
}

// The values are positional, so their order here must follow the field order of GbrDataFormat.
GbrDataFormat formatOf(const WsSettings& s)
{
    const int slot = kMachinePhotoplotter;
    return GbrDataFormat {s.machineType[slot],      s.machineUnit[slot],      s.machineZeros[slot],
                          s.machineMode[slot],      s.machineIntDigits[slot], s.machineDecDigits[slot]};
}

} // namespace

// A null out only asks whether a format is kept; on 0, out is left untouched.
int Gbr_KeptDataFormat(Workspace* w, GbrDataFormat* out)
{
    GbrWorkspace* g = w ? Gbr_WorkspaceOf(w) : nullptr;
    if (!g || !g->dataFormatKept)
        return 0;
    if (out)
        *out = g->dataFormat;
    return 1;
}

void Gbr_KeepDataFormat(Workspace* w)
{
    GbrWorkspace* g = w && w->settings ? Gbr_WorkspaceOf(w) : nullptr;
    if (!g)
        return;
    const GbrDataFormat f = formatOf(*w->settings);
    // A format out of range leaves the earlier kept copy in force.
    if (!offered(f))
        return;
    g->dataFormat = f;
    g->dataFormatKept = true;
}

void Gbr_ApplyKeptDataFormat(Workspace* w)
{
    GbrDataFormat f {};
    if (!w || !w->settings || !Gbr_KeptDataFormat(w, &f))
        return;
    WsSettings* s = w->settings;
    const int slot = kMachinePhotoplotter;
    s->machineType[slot] = f.type;
    s->machineUnit[slot] = f.unit;
    s->machineZeros[slot] = f.zeros;
    s->machineMode[slot] = f.mode;
    s->machineIntDigits[slot] = f.intDigits;
    s->machineDecDigits[slot] = f.decDigits;
}

void Gbr_LoadKeptDataFormat(Workspace* w)
{
    GbrWorkspace* g = w ? Gbr_WorkspaceOf(w) : nullptr;
    if (!g)
        return;
    char text[96] = "";
    GbrDataFormat f {};
    // Fewer than six numbers, or one out of range, leaves the kept copy unchanged; a space in the
    // pattern matches any run of white space or none.
    if (Pref_ReadString(kSection, kKey, "", text, sizeof text) > 0 &&
        std::sscanf(text, "%d , %d , %d , %d , %d , %d", &f.type, &f.unit, &f.zeros, &f.mode, &f.intDigits,
                    &f.decDigits) == 6 &&
        offered(f)) {
        g->dataFormat = f;
        g->dataFormatKept = true;
    }
    Gbr_ApplyKeptDataFormat(w);
}

void Gbr_SaveKeptDataFormat(Workspace* w)
{
    GbrDataFormat f {};
    if (!Gbr_KeptDataFormat(w, &f))
        return;
    char text[96];
    // The order must match the reading in Gbr_LoadKeptDataFormat. Each checked value is one digit,
    // so the string has 16 characters.
    Str_Format(text, sizeof text, "%d, %d, %d, %d, %d, %d", f.type, f.unit, f.zeros, f.mode, f.intDigits,
               f.decDigits);
    Pref_WriteString(kSection, kKey, text);
}
