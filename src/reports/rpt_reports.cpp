#include "reports/rpt_reports.h"

#include "reports/rpt_testpt.h"

void Rpt_RegisterReports()
{
    Rpt_RegisterTestPoints();
}
