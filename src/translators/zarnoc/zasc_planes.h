#pragma once
// The Zarnoc ASCII import's plane clearances, made once the board has been read.
struct ZascImport;

void Zasc_PlaneSwell(ZascImport* z);
