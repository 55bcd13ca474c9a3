#pragma once
// Range texts of number switches, as the selection filter and the pad removal read them:
// "0 or BLANK = All", "#, #,...  Include", "#:#,...  Range", "-#, -#:#,...  Exclude". The first
// item decides where the switches start: a number from all off, a '-' from all on.
#include <cstdint>

// Sets switches[0..count) from the text. With dcodeNumbering the numbers are D-code numbers
// mapped to table indices (an open range "10:," runs to D9999); otherwise a number is its index.
// 0 for an accepted text (a blank or null text turns every switch on), 1 for a bad one (every
// switch is then on).
int Model_ParseRangeText(uint8_t* switches, int32_t count, bool dcodeNumbering, const char* text);
