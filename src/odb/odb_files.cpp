/*
 * Recognises, splits and removes job folders, and carries out the coordinate arithmetic of the
 * import and export. Removal resolves the path, refuses protected folders, and then works down
 * through open descriptors with emptyFolder before the folder itself goes. The transforms keep a
 * whole-number matrix apart from the origin, so turning or mirroring leaves the origin alone;
 * results in units are computed in 64 bits and clamped.
 */
#include "odb/odb_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "odb/odb_string.h"
#include "platform/os/os_path.h"

namespace {

int32_t clampCoord(int64_t v)
{
    return static_cast<int32_t>(v < -kOdbCoordLimit ? -kOdbCoordLimit : v > kOdbCoordLimit ? kOdbCoordLimit : v);
}

bool isKind(const std::string& path, mode_t kind)
{
    // lstat looks at the link itself, so a link to a folder is not taken for a folder.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

std::string canonical(const std::string& path)
{
    char out[PATH_MAX];
    return ::realpath(path.c_str(), out) ? std::string(out) : std::string();
}

// The folders removal never takes, as canonical paths.
bool isProtected(const std::string& real)
{
    // canonical gives an empty string for a path it cannot resolve; counting that as protected
    // makes removal refuse in doubt.
    if (real.empty() || real == "/")
        return true;
    const char* home = std::getenv("HOME");
    if (home && *home && real == canonical(home))
        return true;
    char temp[kPathMax];
    Path_TempDir(temp, sizeof temp);
    Path_StripSlash(temp);
    return real == canonical(temp) || real == canonical("/tmp");
}

// Empties the folder open at fd; the descriptor is consumed.
bool emptyFolder(int fd)
{
    // On success the descriptor belongs to dir and closedir closes it; only a failure leaves it to
    // be closed by hand.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Following ".." would lead out of the folder being emptied.
        if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // O_NOFOLLOW makes the open fail if the entry has become a link since it was examined.
            int child = ::openat(::dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            // ok stands last so that an earlier failure does not stop the remaining entries from
            // being removed.
            ok = child >= 0 && emptyFolder(child) && ok;
            ok = ::unlinkat(::dirfd(dir), name, AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = ::unlinkat(::dirfd(dir), name, 0) == 0 && ok;
        }
    }
    ::closedir(dir);
    return ok;
}

} // namespace

int32_t Odb_InchToUnits(double inch)
{
    double units = std::nearbyint(inch * static_cast<double>(kOdbUnitsPerInch));
    // The negated test also catches NaN, which gives -kOdbCoordLimit, so the cast sees only values
    // in range. 0.001 inch gives 12,700.
    if (!(units > -static_cast<double>(kOdbCoordLimit)))
        return -kOdbCoordLimit;
    if (!(units < static_cast<double>(kOdbCoordLimit)))
        return kOdbCoordLimit;
    return static_cast<int32_t>(units);
}

double Odb_UnitsToInch(int64_t units)
{
    return static_cast<double>(units) / static_cast<double>(kOdbUnitsPerInch);
}

bool Odb_IsJobDirectory(const std::string& path)
{
    return !path.empty() && isKind(path + "/matrix", S_IFDIR) && isKind(path + "/matrix/matrix", S_IFREG);
}

bool Odb_SplitJobDirectory(std::string& path, std::string* jobName)
{
    // path is shortened even when the answer is false. "/jobs/board/." becomes "/jobs" with the
    // name "board"; "/board" gives "/", and a bare "board" gives ".".
    if (path.size() >= 2 && path.compare(path.size() - 2, 2, "/.") == 0)
        path.resize(path.size() - 2);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!Odb_IsJobDirectory(path))
        return false;
    size_t slash = path.rfind('/');
    *jobName = slash == std::string::npos ? path : path.substr(slash + 1);
    path = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    return true;
}

bool Odb_IsProtectedFolder(const std::string& path)
{
    return isProtected(canonical(path));
}

bool Odb_RemoveTree(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return false;
    // A file or link is unlinked before the protected test, which would resolve a link and judge
    // its target.
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.c_str()) == 0;
    if (isProtected(canonical(path)))
        return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = emptyFolder(fd);
    // rmdir is tried whatever emptyFolder answered; false can therefore mean that part of the tree
    // is gone.
    return ::rmdir(path.c_str()) == 0 && ok;
}

void OdbTransform::SetOrigin(double xInch, double yInch)
{
    originX = clampCoord(-static_cast<int64_t>(Odb_InchToUnits(xInch)));
    originY = clampCoord(-static_cast<int64_t>(Odb_InchToUnits(yInch)));
}

void OdbTransform::Rotate(int degrees)
{
    // -90 becomes 270. An angle that is no quarter turn leaves the matrix as it is.
    int r = (degrees + 360) % 360;
    // The new rows are built from the old ones, so they are collected before any is overwritten.
    // From the identity, 90 takes (1, 0) to (0, 1).
    int na = a, nb = b, nc = c, nd = d;
    if (r == 90)
        na = -c, nb = -d, nc = a, nd = b;
    else if (r == 180)
        na = -a, nb = -b, nc = -c, nd = -d;
    else if (r == 270)
        na = c, nb = d, nc = -a, nd = -b;
    a = na, b = nb, c = nc, d = nd;
}

void OdbTransform::Mirror(bool on)
{
    // Negates the x result of the matrix so far, so the order of Mirror and Rotate matters.
    if (on)
        a = -a, b = -b;
}

void OdbTransform::Apply(double x, double y, double* outX, double* outY) const
{
    *outX = a * x + b * y + Odb_UnitsToInch(originX);
    *outY = c * x + d * y + Odb_UnitsToInch(originY);
}

OdbPointUnits OdbTransform::ApplyUnits(OdbPointUnits p) const
{
    // Widened before multiplying, so the sum of two coordinates and the origin cannot overflow
    // ahead of the clamp.
    int64_t x = int64_t{a} * p.x + int64_t{b} * p.y + originX;
    int64_t y = int64_t{c} * p.x + int64_t{d} * p.y + originY;
    return {clampCoord(x), clampCoord(y)};
}

OdbPointUnits OdbTransform::ApplyUnitsOffset(OdbPointUnits p, OdbPointUnits offset) const
{
    OdbPointUnits q = ApplyUnits(p);
    return {clampCoord(int64_t{q.x} + offset.x), clampCoord(int64_t{q.y} + offset.y)};
}

OdbTransform OdbTransform::Compose(const OdbTransform& o) const
{
    // The other matrix acts on a point first, then this one; neither origin is carried over.
    OdbTransform t;
    t.a = a * o.a + b * o.c;
    t.b = a * o.b + b * o.d;
    t.c = c * o.a + d * o.c;
    t.d = c * o.b + d * o.d;
    return t;
}

void OdbMatrixTransform::Apply(double x, double y, double* outX, double* outY) const
{
    *outX = x * m[0][0] + y * m[1][0] + m[2][0];
    *outY = x * m[0][1] + y * m[1][1] + m[2][1];
}

bool OdbApertureCacheEntry::Matches(const OdbApertureCacheEntry& other) const
{
    // dcodeIndex is the result kept for the entry, not part of its key, so it is not compared.
    return Odb_EqualsNoCase(symbol, other.symbol) && rotation == other.rotation && mirrored == other.mirrored;
}
