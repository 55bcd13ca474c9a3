#pragma once
// The fixture configuration of a design (FixtureConfig): its making, defaults and release, and
// its null-safe accessors. The design container makes one with both fixtures.
#include <cstdint>

#include "model/fixture_rec.h"

struct Workspace;

constexpr int32_t kTfDefaultTpSize = 381000;      // 30 mil
constexpr int32_t kTfDefaultMinOversize = 25400;  // 2 mil
constexpr int32_t kTfDefaultMaxOversize = 63500;  // 5 mil
constexpr int32_t kTfDefaultStagger = 1270000;    // 100 mil

// The preferences a new configuration takes its test point colours and size from: section
// "Flying Probe", keys "Top TP Color", "Bot TP Color", "Thru TP Color" and "TP Size".
extern const char* const kTfPrefSection;

// A configuration with the defaults (Tf_ConfigSetDefaults); Tf_ConfigDestroy frees it with its
// definitions and filter entries.
FixtureConfig* Tf_ConfigNew();
void Tf_ConfigDestroy(FixtureConfig* config);
// Colours 2, 4, 6 and size 381,000 unless the preferences say otherwise, oversizes 25,400 and
// 63,500, deflection by angle, the default selection filter and its four entries, staggering on
// at 100 mil, no definitions, the last used fixture size 20 in square. 0 when memory ran short
// for the filter entries (the list is then empty), else 1.
int Tf_ConfigSetDefaults(FixtureConfig* config);
// The settings the preferences give; kept apart so a test sees the built-in defaults.
void Tf_ConfigReadPreferences(FixtureConfig* config);

// Values for a null configuration in brackets.
int32_t Tf_ConfigTpColor(const FixtureConfig* config, int32_t side); // side 1, 2, 3 (1; 1 for any other side)
int32_t Tf_ConfigTpSize(const FixtureConfig* config);                // (381,000)
TpGenFilter* Tf_ConfigGenFilter(FixtureConfig* config);              // (null)
int32_t Tf_ConfigUseDefAngle(const FixtureConfig* config);           // (1)
int32_t Tf_ConfigMinOversize(const FixtureConfig* config);           // (25,400)
int32_t Tf_ConfigMaxOversize(const FixtureConfig* config);           // (63,500)
int32_t Tf_StaggerThreshold(const TfStagger* stagger);               // (1,270,000)

enum TfConfigHas : int {
    kTfHasAllFilterKinds = 1,
    kTfHasAnyDef = 2,
    kTfHasToolDef = 3,
    kTfHasProbeDef = 4,
};
// 1 when the configuration has what is asked (TfConfigHas), else 0 (also for null or another ask).
int Tf_ConfigHas(const FixtureConfig* config, int what);

// A deep copy of `from` into `to` (whose old contents are freed). 0 when memory ran short for
// the filter entries (`to` then has none), else 1.
int Tf_ConfigCopy(FixtureConfig* to, const FixtureConfig* from);
// Frees the definitions and filter entries; the other fields stay.
void Tf_ConfigClear(FixtureConfig* config);
// The configuration's contents moved from `from` into `to` (whose old contents are freed);
// `from` is left with defaults' worth of nothing (no definitions, no filter entries).
void Tf_ConfigMove(FixtureConfig* to, FixtureConfig* from);
