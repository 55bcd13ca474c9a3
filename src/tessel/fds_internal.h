#pragma once
// What the store's own source files share: the checking switch and the form resolver.
#include "tessel/fds_store.h"

int Fds_Checking();
// Resolves a form handle of the current pool; reports "Bad form" under the given name.
int Fds_FormPtr(FdsValue form, const char* function, FdsKeyEntry** entry, FdsForm** record);
inline int32_t Fds_CountOf(const FdsForm& f) { return static_cast<int32_t>(f.flags >> 16); }
// A key filter: any key when the count is 0, else one of the keys.
bool Fds_KeyFilter(uint16_t key, int32_t count, const uint16_t* keys);
