#pragma once
// What the Add Part files share: the matching, the names on a component and the question of an
// inexact match.
struct PlacedComp;
struct Workspace;

// Stores the names on the component and gives each of its designator (device-name) texts a copy.
void AddPart_SetTexts(PlacedComp* c, const char* refdes, const char* devname);
// Takes over the flashes and vias under the pins (AddPart_MatchPins), deletes them, names the
// component and moves its silkscreen onto the reference layers; 0 when interactive matching
// refused (nothing changed).
int AddPart_ConnectPins(Workspace* w, PlacedComp* c, const char* refdes, const char* devname, int interactive);
int AddPart_MatchPins(Workspace* w, PlacedComp* c, int interactive);
// "DEV_OKIGNORECANCEL_DLG": kMatchYes, kMatchAlways or kMatchNo (closing the box).
int AddPart_AskInexactMatch(Workspace* w);
