#pragma once
// The base library's text file: reports and dumps are written through it with printf formats.
#include <cstdarg>
#include <cstdio>

class SFM_MessageDB; // message collector of the integrity test; passed through only

class SFM_File {
public:
    SFM_File() = default;
    SFM_File(const SFM_File&) = delete;
    SFM_File& operator=(const SFM_File&) = delete;
    ~SFM_File() { Close(); }

    // Opens a file with a standard open mode ("w", "a", "r", "wb", ...); 1 on success. An open file
    // is closed first.
    int Open(const char* path, const char* mode);
    // Writes to a stream the caller keeps open (standard error, a test buffer); Close leaves it open.
    void Attach(std::FILE* stream);
    void Close();
    int IsOpen() const { return file_ != nullptr; }
    std::FILE* GetStream() const { return file_; }

    // Formatted text; answers the number of bytes written, -1 when no file is open or on failure.
    int Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int PrintfV(const char* format, va_list args);
    int Write(const void* bytes, size_t size); // 1 when all bytes were written
    void Flush();

private:
    std::FILE* file_ = nullptr;
    bool owned_ = false;
};
