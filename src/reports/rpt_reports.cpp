#include "reports/rpt_reports.h"

#include "reports/rpt_analysis.h"
#include "reports/rpt_dcode.h"
#include "reports/rpt_drc.h"
#include "reports/rpt_drillmap.h"
#include "reports/rpt_nctool.h"
#include "reports/rpt_panel.h"
#include "reports/rpt_testpt.h"

void Rpt_RegisterReports()
{
    Rpt_RegisterAnalysis();
    Rpt_RegisterDcodes();
    Rpt_RegisterDrc();
    Rpt_RegisterDrillMap();
    Rpt_RegisterNcTools();
    Rpt_RegisterPanelReports();
    Rpt_RegisterTestPoints();
}
