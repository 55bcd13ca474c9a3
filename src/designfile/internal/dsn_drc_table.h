#pragma once
// The records of one rule pass in the order "*DRC_RULES1" writes them; the reader looks its
// records up in the same table. "DRC_MINPAD" stands twice (the file carries it twice, with the
// same values).
#include "designfile/dsn_keywords.h"
#include "model/drc_data.h"

enum DsnDrcStepKind : int {
    kDsnDrcCheck = 0,  // "%s %d %ld": the switch of a check bit and its distance
    kDsnDrcSwitch = 1, // "%s %d": the switch of a check bit
    kDsnDrcFilter = 2, // "%s %s": a filter text to the end of the line
    kDsnDrcEntry = 3,  // "%s %d %d %d": a fixed layer entry
};

struct DsnDrcStep {
    int kind;
    int keyword;
    int arg; // check bit, filter index or entry index
};

inline constexpr DsnDrcStep kDsnDrcPassSteps[] = {
    {kDsnDrcCheck, kKwDrcTrk2trk, 2},
    {kDsnDrcFilter, kKwDrcT2tfilter, kDrcFilterT2T},
    {kDsnDrcCheck, kKwDrcTrk2pad, 1},
    {kDsnDrcFilter, kKwDrcT2pfilter, kDrcFilterT2P},
    {kDsnDrcCheck, kKwDrcPad2pad, 0},
    {kDsnDrcFilter, kKwDrcP2pfilter, kDrcFilterP2P},
    {kDsnDrcCheck, kKwDrcOutline, 3},
    {kDsnDrcCheck, kKwDrcMintrk, 4},
    {kDsnDrcFilter, kKwDrcMintrkfilter, kDrcFilterMinTrk},
    {kDsnDrcCheck, kKwDrcMinpad, 5},
    {kDsnDrcFilter, kKwDrcMinpadfilter, kDrcFilterMinPad},
    {kDsnDrcSwitch, kKwDrcRedundantpad, 6},
    {kDsnDrcCheck, kKwDrcPad2maskTop, 7},
    {kDsnDrcCheck, kKwDrcPad2maskBot, 8},
    {kDsnDrcCheck, kKwDrcDrill2mask, 9},
    {kDsnDrcEntry, kKwDrcDrill2maskDrillLyr, kDrcDrill2MaskDrill},
    {kDsnDrcEntry, kKwDrcDrill2maskMaskLyr, kDrcDrill2MaskMask},
    {kDsnDrcCheck, kKwDrcDrill2pad, 10},
    {kDsnDrcEntry, kKwDrcDrill2padDrillLyr, kDrcDrill2PadDrill},
    {kDsnDrcEntry, kKwDrcDrill2padPadLyr, kDrcDrill2PadPad},
    {kDsnDrcFilter, kKwDrcArDcodefilter, kDrcFilterArDcode},
    {kDsnDrcCheck, kKwDrcMinpad, 5},
    {kDsnDrcFilter, kKwDrcArDrillfilter, kDrcFilterArDrill},
    {kDsnDrcSwitch, kKwDrcDrillsWoPads, 11},
    {kDsnDrcSwitch, kKwDrcPadsWoDrills, 12},
    {kDsnDrcCheck, kKwDrcDrills2copper, 14},
    {kDsnDrcCheck, kKwDrcUpldrills2copper, 15},
    {kDsnDrcEntry, kKwDrcSpchkDrillLyr, kDrcSpacingDrill},
    {kDsnDrcEntry, kKwDrcSpchkCopperLyr, kDrcSpacingCopper},
};
