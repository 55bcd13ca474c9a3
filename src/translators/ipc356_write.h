#pragma once
// The IPC-D-356 and IPC-D-356A netlist export: every net's vias, pins and flashes as fixed
// 80-column tester records (flavour 2 IPC-D-356, 9 IPC-D-356A), or only the features that carry a
// test point (flavour 8 IPC-D-356, 10 IPC-D-356A with the test points' own records).
#include <cstdint>
#include <string>

struct Workspace;

// The records of the design's nets into *out. 0 when written; 1 when a position does not fit its
// six digit columns (100 inches or 1 metre and more from the origin): the export is refused and
// *out holds what was built so far.
int Ipc356_ExportNetlist(Workspace* w, std::string* out, int endsOnly, int assignUnused, int side,
                         const char* filter, int flavour);
// The features of the nets with test points that carry one; 0 or 1 as for the netlist.
int Ipc356_ExportTestPoints(Workspace* w, std::string* out, int flavour);
int Ipc356_NetCount(Workspace* w);

// One coordinate as the six digit columns and the sign column of a position field (7 characters:
// sign, then the digits right-aligned, blank-filled for IPC-D-356, zero-filled for IPC-D-356A);
// false when the value needs more than six digits.
bool Ipc356_PositionField(int32_t value, bool metric, bool zeroFill, char* out7);

// The netlist export's writer service (flavours 2, 8, 9, 10): the file replaced whole; 1 when
// written.
int Ipc356_WriteNetlistFile(Workspace* w, const char* path, int format, int endsOnly, int assignUnused, int side,
                            const char* filterText);
