// The file source of the design file's lexer: reads at an offset through the file's descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "designfile/dsn_lex.h"
#include "platform/os/os_path.h"
#include "platform/os/os_process.h"

DsnFileSource::~DsnFileSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool DsnFileSource::open(const char* path)
{
    if (!path || fd_ >= 0)
        return false;
    // Regular files only: a FIFO would block the open and a device would never end.
    int fd = Os_OpenRegular(path);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    size_ = static_cast<size_t>(st.st_size);
    return true;
}

bool DsnFileSource::readAt(size_t offset, char* to, size_t n) const
{
    if (offset > size_ || n > size_ - offset)
        return false;
    if (fd_ < 0)
        return false;
    while (n > 0) {
        ssize_t got = ::pread(fd_, to, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        // Nothing where the size at the open promised bytes: the file was cut short meanwhile.
        if (got <= 0)
            return false;
        to += got;
        offset += static_cast<size_t>(got);
        n -= static_cast<size_t>(got);
    }
    return true;
}

size_t Dsn_AheadStretchOfMachine()
{
    // A process that may run on one processor only finds no tokens ahead: the thread would take
    // turns with the reader.
    return Os_ProcessorsAvailable() < 2 ? 0 : kDsnAheadStretch;
}
