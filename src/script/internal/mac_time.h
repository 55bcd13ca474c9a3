#pragma once
// The fixed 24-character local date and time text of the time query and the macro file header:
// day name, month name, day of the month in two positions, hh:mm:ss and the year
// ("Tue Dec  5 21:19:41 2026"), read from the program clock.
#include <cstddef>

void Mac_LocalTimeText(char* out, size_t size);
