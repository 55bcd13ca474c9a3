#pragma once
// A file mapped read-only into memory: its pages are read from the page cache as they are first
// touched, with no copy. For files the program keeps beside itself and reads at will (the message
// catalogue); a file whose contents another program changes while it is mapped is not for this.
#include <cstddef>

struct OsFileMap {
    const unsigned char* bytes = nullptr; // null for an empty file
    size_t size = 0;
};

// Maps the regular file at path; false when it cannot be opened, is no regular file or cannot be
// mapped (an empty file maps as no bytes and size 0).
bool Os_MapFileReadOnly(const char* path, OsFileMap* map);
// Unmaps what Os_MapFileReadOnly mapped and empties the record.
void Os_UnmapFile(OsFileMap* map);
