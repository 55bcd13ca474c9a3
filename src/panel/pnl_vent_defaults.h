#pragma once
// A vent pattern's settings kept in the settings file's "Vent_Defaults" section under the design
// file's keywords: the offsets, flags and kind, the two dot rows ("VENTDOTPATLINE_1", "_2": enabled,
// aperture type name, size, step, offset) and the three hatch lines ("VENTHATCHPATLINE_1" to "_3":
// enabled, width, step, angle). Reading repairs what cannot be used: a dot size or step not above
// 0, a negative row offset, a hatch width or step below 1, a hatch angle outside 0-90 degrees and a
// negative pattern offset get their defaults.
struct VentPattern;

void PnlVent_SaveDefaults(const VentPattern* pattern);
void PnlVent_LoadDefaults(VentPattern* pattern);
