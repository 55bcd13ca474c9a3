#pragma once
// What the netlist fuzz targets share: one workspace with a small design (made on the first
// input and kept), message boxes answered at once, and the report closed so findings go nowhere.
#include <cstddef>
#include <cstdint>
#include <string>

struct Workspace;

Workspace* NetlistFuzz_Workspace();
std::string NetlistFuzz_Text(const uint8_t* data, size_t size);
