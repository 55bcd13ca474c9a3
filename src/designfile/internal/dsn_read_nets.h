#pragma once
// The readers of the connection sections: the design's flashes ("*PADS1", "*PADTDROPS1" and
// their older forms), vias ("*VIAS1", "*VIAS") and nets ("*NETS"), and the test point
// sub-sections of a net.
#include <string_view>

#include "designfile/internal/dsn_state.h"

struct Net;
struct SList;

// 1 read, 0 not one of these sections, -1 the read failed.
int Dsn_ReadNetSection(DsnLoad* L, std::string_view keyword);
bool Dsn_IsNetSection(std::string_view keyword);
// One of the four flash sections (after its keyword) into the list, the flashes naming the owner.
bool Dsn_ReadPadSection(DsnLoad* L, SList* list, Net* owner, std::string_view keyword);
bool Dsn_IsPadSection(std::string_view keyword);

// "TFTESTPTS" (after the word) and the older "*TEST_POINTS" sub-section of a net, each through its
// end word; test points are added unless the net has one with the same object location and side.
bool Dsn_TpReadSection(DsnLoad* L, Net* net);
bool Dsn_TpReadLegacySection(DsnLoad* L, Net* net);
