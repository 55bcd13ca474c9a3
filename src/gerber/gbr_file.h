#pragma once
// Buffered byte input for the photoplot readers: a file read in 64 KB chunks, or a block of memory
// (tests, fuzzing, macro bodies). Reading one character is an inline buffer access; the readers
// scan tens of megabytes, so nothing here allocates per character or per block.
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct GbrFile {
    FILE* file = nullptr;          // null for a memory source
    int descriptor = -1;           // a reader alongside a file: its descriptor, read by offset
    const unsigned char* data = nullptr;
    size_t length = 0;             // bytes in data
    size_t position = 0;           // next byte of data
    int64_t dataOffset = 0;        // file offset of data[0]
    bool error = false;            // a read error happened (the source then ends)
    // A file's buffer of kGbrFileChunk bytes; none for a memory source (a scan in parts opens one
    // for each part: 64 KB made and freed each time for a few bytes).
    unsigned char* chunk = nullptr;
};

constexpr size_t kGbrFileChunk = 65536;

constexpr int kGbrEof = -1;

// Opens a regular file for reading; null when it cannot be opened or is a folder, a device or a
// pipe (none of them can be read as a plot file, and a pipe would wait for a writer). Close with
// GbrFile_Close.
GbrFile* GbrFile_Open(const char* path);
// Reads from memory the caller keeps alive until GbrFile_Close.
GbrFile* GbrFile_FromMemory(const void* data, size_t length);
void GbrFile_Close(GbrFile* f);
// A second reader of the source f reads, with a position of its own: it reads a file by offset
// and leaves f's position and buffer alone, so that readers on several threads can read parts of
// one source at once (f is not read meanwhile by anyone but its own thread). Starts at offset 0;
// f must outlive it. Null when there is no room for it.
GbrFile* GbrFile_OpenAlongside(const GbrFile* f);

// Refills the buffer; false at the end of the source.
bool GbrFile_Refill(GbrFile* f);

// The next byte, or kGbrEof.
inline int GbrFile_Get(GbrFile* f)
{
    if (f->position >= f->length && !GbrFile_Refill(f))
        return kGbrEof;
    return f->data[f->position++];
}

// The next byte without taking it, or kGbrEof.
inline int GbrFile_Peek(GbrFile* f)
{
    if (f->position >= f->length && !GbrFile_Refill(f))
        return kGbrEof;
    return f->data[f->position];
}

bool GbrFile_AtEnd(GbrFile* f);
// The size of the source: a file's as the system gives it (0 when it cannot say), a memory
// source's length.
int64_t GbrFile_Size(const GbrFile* f);
// The offset of the next byte from the start of the source.
int64_t GbrFile_Tell(const GbrFile* f);
// Positions the source at an offset from its start; false when it cannot be reached.
bool GbrFile_Seek(GbrFile* f, int64_t offset);
