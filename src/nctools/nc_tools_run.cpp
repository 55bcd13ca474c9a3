// The NC tool dialogs' choices that the workspace keeps for its run: the drill and mill analyses'
// and the mill path offset's, the Gerber to NC review's, and what the other tool dialogs keep.
#include "core/ws_records.h"
#include "model/workspace.h"
#include "nctools/nc_analysis.h"
#include "nctools/nc_convert.h"
#include "nctools/nc_offset_path.h"
#include "nctools/internal/nc_tools_kept.h"

struct NcToolsRunState {
    NcDrillAnalysisSettings drill;
    NcMillAnalysisSettings mill;
    NcOffsetSettings offset;
    NcToolsKept kept;
    G2NcReviewSettings review;
};
// Its slot in the workspace's records.
constexpr WsSlot kWsSlotNcToolsRun{"NC tool dialogs"};

namespace {

NcToolsRunState& stateOf(Workspace* w)
{
    return *WsRecord<NcToolsRunState>(w, kWsSlotNcToolsRun);
}

} // namespace

NcDrillAnalysisSettings& NcAna_DrillSettings(Workspace* w) { return stateOf(w).drill; }
NcMillAnalysisSettings& NcAna_MillSettings(Workspace* w) { return stateOf(w).mill; }
NcOffsetSettings& NcTools_OffsetSettings(Workspace* w) { return stateOf(w).offset; }
G2NcReviewSettings& G2Nc_ReviewSettings(Workspace* w) { return stateOf(w).review; }
NcToolsKept& NcTools_Kept(Workspace* w) { return stateOf(w).kept; }
