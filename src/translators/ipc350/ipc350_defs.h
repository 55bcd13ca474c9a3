#pragma once
// IPC-D-350 feature definitions of the apertures: a block from a 222 record to a "299" record
// that the pads of the aperture name by its D-code index. The apertures pick their writer; each
// answers 0 (write errors are the file writer's to report).
#include <cstdint>
#include <cstdio>

struct SList;
struct Workspace;

int Ipc350_WriteItems(Workspace* w, FILE* f, int32_t dcode, const SList* items);
int Ipc350_WriteRect(Workspace* w, FILE* f, int32_t dcode, int32_t x, int32_t y);
int Ipc350_WriteOblong(Workspace* w, FILE* f, int32_t dcode, int32_t x, int32_t y);
int Ipc350_WriteDonut(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner);
int Ipc350_WriteOctagon(Workspace* w, FILE* f, int32_t dcode, int32_t size);
int Ipc350_WriteTarget(Workspace* w, FILE* f, int32_t dcode, int32_t size);
int Ipc350_WriteThermal(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner);
