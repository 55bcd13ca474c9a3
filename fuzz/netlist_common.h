#pragma once
// What the netlist fuzz targets share: one workspace with a small design (made on the first
// input and kept, or made again after an input that built into it), message boxes answered at
// once, and the report closed so findings go nowhere.
#include <cstddef>
#include <cstdint>
#include <string>

struct Workspace;

Workspace* NetlistFuzz_Workspace();
// The small design made again at the next NetlistFuzz_Workspace, after an input that built into
// it: kept, what every input added stayed, and libFuzzer scanned the whole heap for leaks after
// nearly every input (the IPC-D-356 reader ran at 140 inputs a second, 1,500 after).
void NetlistFuzz_RenewWorkspace();
std::string NetlistFuzz_Text(const uint8_t* data, size_t size);
