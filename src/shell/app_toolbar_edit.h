#pragma once
// The tool bar as the edit commands use it: their layouts applied, their option fields shown,
// their kind check boxes set (the editing module's tool-bar services).
#include <cstdint>

struct EditToolBarEntry;
struct Workspace;

// Clears the bar, adds the entries, shows the ortho field's mode when it is among them, and lays
// the bar out.
void Tb_ApplyEditLayout(Workspace* w, const EditToolBarEntry* entries, int count);
// Fields 1110 (mirror axis), 1111 (rotation angle), 1112 (copies), 1136 (turn angle), and the
// line corner commands' 1209 (set-back), 1211 (radius), 1213 and 1215 (minimum and maximum
// angle); other ids show nothing.
void Tb_RefreshEditField(Workspace* w, int32_t id);
void Tb_CheckEditBox(Workspace* w, int32_t id, int checked);
// Fills the editing module's tool-bar services and the copy count the copies field shows.
void Tb_RegisterEditServices();
// Fills the polygon commands' tool bar, filter text and rubber-band services.
void Tb_RegisterPolygonServices();
