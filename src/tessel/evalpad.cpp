// Pad evaluation at the start and end of a conversion.
#include "tessel/evalpad.h"

#include "platform/os/svc_table.h"
#include "tessel/cvt_convert.h"
#include "tessel/rd_design_info.h"

void EvalPad_Init(CvtState& c) {
    c.padEval = EvalPadState{};
    int32_t status = 0;
    if (!RdDesign_HasDataset(c.frame.reader, PI_DS_PAD_EVAL, &status)) return;
    Svc_StandIn("pad evaluation is not built: the off-centre pads of an evaluated design keep their origin");
}

void EvalPad_Free(CvtState& c) { c.padEval = EvalPadState{}; }
