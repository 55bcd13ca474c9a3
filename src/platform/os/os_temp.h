#pragma once
// Temporary files and folders with unpredictable names, created atomically (mkstemp, mkdtemp).
#include <cstddef>

// Creates a new file "<folder>/<prefix>XXXXXX" (mode 0600) and returns its open descriptor, or
// -1; the path goes to out. A null folder means the temporary folder.
int Os_MakeTempFile(const char* folder, const char* prefix, char* out, size_t outSize);
// Creates a new private folder "<folder>/<prefix>XXXXXX" (mode 0700); false on failure.
bool Os_MakeTempDir(const char* folder, const char* prefix, char* out, size_t outSize);
// Removes a folder and everything below it (links are removed, never followed).
bool Os_RemoveTree(const char* path);
