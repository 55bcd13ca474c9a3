#pragma once
// The reports of D-codes, NC tools and the drill map, DRC violations, analysis results, copper
// areas, the panel and its symbols, and test points: their commands and operations registered.
void Rpt_RegisterReports();
