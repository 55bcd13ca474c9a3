/*
 * Each aperture writer leaves its parameters unnamed and returns what Trx_StandIn gives for the
 * writer's own name, so neither the workspace nor the FILE is touched in these bodies and the
 * answer does not depend on the shape's sizes.
 */
#include "translators/ipc350_features.h"

#include "translators/trx_out.h"

int Ipc350_WriteItems(Workspace*, FILE*, int32_t, const SList*) { return Trx_StandIn("Ipc350_WriteItems"); }
int Ipc350_WriteRect(Workspace*, FILE*, int32_t, int32_t, int32_t) { return Trx_StandIn("Ipc350_WriteRect"); }
int Ipc350_WriteOblong(Workspace*, FILE*, int32_t, int32_t, int32_t) { return Trx_StandIn("Ipc350_WriteOblong"); }
int Ipc350_WriteDonut(Workspace*, FILE*, int32_t, int32_t, int32_t) { return Trx_StandIn("Ipc350_WriteDonut"); }
int Ipc350_WriteOctagon(Workspace*, FILE*, int32_t, int32_t) { return Trx_StandIn("Ipc350_WriteOctagon"); }
int Ipc350_WriteTarget(Workspace*, FILE*, int32_t, int32_t) { return Trx_StandIn("Ipc350_WriteTarget"); }
int Ipc350_WriteThermal(Workspace*, FILE*, int32_t, int32_t, int32_t) { return Trx_StandIn("Ipc350_WriteThermal"); }
