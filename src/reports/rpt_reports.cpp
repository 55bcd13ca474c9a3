#include "reports/rpt_reports.h"

#include "reports/rpt_panel.h"
#include "reports/rpt_testpt.h"

void Rpt_RegisterReports()
{
    Rpt_RegisterPanelReports();
    Rpt_RegisterTestPoints();
}
