/*
 * Wraps one stdio stream at a time, with owned_ deciding whether Close ends the stream or merely
 * forgets it.
 */
#include "platform/kerlib/ker_file.h"

int SFM_File::Open(const char* path, const char* mode)
{
    // Runs before the arguments are checked, so even a call with a null path gives up the previous
    // file.
    Close();
    if (!path || !mode)
        return 0;
    file_ = std::fopen(path, mode);
    owned_ = file_ != nullptr;
    return file_ ? 1 : 0;
}

void SFM_File::Attach(std::FILE* stream)
{
    Close();
    file_ = stream;
    owned_ = false;
}

void SFM_File::Close()
{
    if (file_ && owned_)
        std::fclose(file_);
    file_ = nullptr;
    owned_ = false;
}

int SFM_File::PrintfV(const char* format, va_list args)
{
    if (!file_ || !format)
        return -1;
    return std::vfprintf(file_, format, args);
}

int SFM_File::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = PrintfV(format, args);
    va_end(args);
    return written;
}

int SFM_File::Write(const void* bytes, size_t size)
{
    // Null bytes with size 0 pass and count as success.
    if (!file_ || (!bytes && size))
        return 0;
    return std::fwrite(bytes, 1, size, file_) == size ? 1 : 0;
}

void SFM_File::Flush()
{
    if (file_)
        std::fflush(file_);
}
