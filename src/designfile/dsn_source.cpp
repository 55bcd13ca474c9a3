// The file source of the design file's lexer: reads at an offset through the file's descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "designfile/dsn_lex.h"

namespace {

// The whole of what the descriptor gives, for a file that cannot be read at an offset.
bool readAll(int fd, std::string* out)
{
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
        if (n > 0)
            out->append(chunk, static_cast<size_t>(n));
    }
}

} // namespace

DsnFileSource::~DsnFileSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool DsnFileSource::open(const char* path)
{
    if (!path || fd_ >= 0 || whole_)
        return false;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    if (S_ISREG(st.st_mode)) {
        fd_ = fd;
        size_ = static_cast<size_t>(st.st_size);
        return true;
    }
    auto whole = std::make_unique<std::string>();
    bool read = readAll(fd, whole.get());
    ::close(fd);
    if (!read)
        return false;
    size_ = whole->size();
    whole_ = std::move(whole);
    return true;
}

bool DsnFileSource::readAt(size_t offset, char* to, size_t n) const
{
    if (offset > size_ || n > size_ - offset)
        return false;
    if (whole_) {
        whole_->copy(to, n, offset);
        return true;
    }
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
