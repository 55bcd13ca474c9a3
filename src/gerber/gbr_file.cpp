// Buffered byte input for the photoplot readers.
#include "gerber/gbr_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/os/os_path.h"

namespace {

// A reader of a file, with its buffer; null when there is no room.
GbrFile* newFileReader()
{
    auto* f = new (std::nothrow) GbrFile;
    if (!f)
        return nullptr;
    f->chunk = new (std::nothrow) unsigned char[kGbrFileChunk];
    if (!f->chunk) {
        delete f;
        return nullptr;
    }
    f->data = f->chunk;
    return f;
}

} // namespace

GbrFile* GbrFile_Open(const char* path)
{
    if (!path)
        return nullptr;
    FILE* file = Os_OpenRegularFile(path); // no FIFO, device or folder
    if (!file)
        return nullptr;
    GbrFile* f = newFileReader();
    if (!f) {
        std::fclose(file);
        return nullptr;
    }
    f->file = file;
    return f;
}

GbrFile* GbrFile_FromMemory(const void* data, size_t length)
{
    auto* f = new (std::nothrow) GbrFile;
    if (!f)
        return nullptr;
    f->data = static_cast<const unsigned char*>(data);
    // A null block becomes an empty source: the first Get or Peek finds position at length, and
    // Refill refuses for want of a file.
    f->length = data ? length : 0;
    return f;
}

GbrFile* GbrFile_OpenAlongside(const GbrFile* f)
{
    // With neither a file nor a descriptor the source is memory, so the second reader shares the
    // bytes and needs no chunk.
    if (!f->file && f->descriptor < 0)
        return GbrFile_FromMemory(f->data, f->length);
    GbrFile* g = newFileReader();
    if (!g)
        return nullptr;
    g->descriptor = f->file ? fileno(f->file) : f->descriptor;
    return g;
}

void GbrFile_Close(GbrFile* f)
{
    if (!f)
        return;
    // A descriptor is only borrowed from the reader that holds the FILE, so it is left open here.
    if (f->file)
        std::fclose(f->file);
    delete[] f->chunk;
    delete f;
}

bool GbrFile_Refill(GbrFile* f)
{
    // After a read error this branch is passed over and the null file below gives false, until a
    // seek clears the error.
    if (f->descriptor >= 0 && !f->error) {
        // The old chunk is used up, so its length moves the offset on: 65536 bytes from offset 0
        // make the next read start at 65536.
        f->dataOffset += static_cast<int64_t>(f->length);
        f->position = 0;
        ssize_t n;
        // pread leaves the file position shared with the FILE alone; a call broken off by a signal
        // is repeated.
        do
            n = pread(f->descriptor, f->chunk, kGbrFileChunk, static_cast<off_t>(f->dataOffset));
        while (n < 0 && errno == EINTR);
        f->error = n < 0;
        f->length = n > 0 ? static_cast<size_t>(n) : 0;
        return f->length > 0;
    }
    if (!f->file || f->error)
        return false;
    f->dataOffset += static_cast<int64_t>(f->length);
    f->position = 0;
    f->length = std::fread(f->chunk, 1, kGbrFileChunk, f->file);
    // Bytes that arrived before a failure are still handed out; the error is set when a read
    // brings none.
    if (f->length == 0 && std::ferror(f->file))
        f->error = true;
    return f->length > 0;
}

bool GbrFile_AtEnd(GbrFile* f) { return GbrFile_Peek(f) == kGbrEof; }

int64_t GbrFile_Size(const GbrFile* f)
{
    const int descriptor = f->file ? fileno(f->file) : f->descriptor;
    if (descriptor < 0)
        return static_cast<int64_t>(f->length);
    struct stat st {};
    return fstat(descriptor, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
}

int64_t GbrFile_Tell(const GbrFile* f) { return f->dataOffset + static_cast<int64_t>(f->position); }

bool GbrFile_Seek(GbrFile* f, int64_t offset)
{
    if (offset < 0)
        return false;
    // No check against the size: past the end the seek succeeds and the next refill ends the
    // source.
    if (f->descriptor >= 0) {
        f->error = false;
        f->dataOffset = offset;
        f->position = 0;
        f->length = 0;
        return true;
    }
    if (!f->file) {
        // An offset equal to the length is allowed and stands at the end.
        if (static_cast<uint64_t>(offset) > f->length)
            return false;
        f->position = static_cast<size_t>(offset);
        return true;
    }
    if (std::fseek(f->file, static_cast<long>(offset), SEEK_SET) != 0)
        return false;
    f->error = false;
    std::clearerr(f->file);
    f->dataOffset = offset;
    f->position = 0;
    // Zero length forces a refill at the next byte and keeps Refill from adding the old chunk to
    // the new offset.
    f->length = 0;
    return true;
}
