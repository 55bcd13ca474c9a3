#pragma once
// IPC-D-350 feature records of the apertures.
//
// STAND-IN: the records belong to the IPC-D-350 export (its file, parameter and feature record
// writers), which is not built yet. Until then every writer writes nothing and answers 1.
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
