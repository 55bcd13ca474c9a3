#pragma once
// What the analysis module asks of the modules above it: the net check's short test, which the
// design rule checks provide.
#include "platform/os/svc_table.h"

struct Net;
struct NetCheckRun;

struct AnaServices : SvcTable {
    AnaServices();

    // The short test of the net check: the net against every later net and the objects outside
    // nets (every net when none is given), its findings reported through the run; 1 when the
    // walk had to stop (no NetCheck layer, a cancelled meter).
    Service<int(NetCheckRun* run, Net* only, int centreLine)> checkNetShorts;
};

AnaServices& Ana_Services();
