#pragma once
// File utilities of the job tree and the transforms of the import and export: the job folder
// test, tree removal that never follows a link, the orientation transform (rotation by quarter
// turns, mirror, origin) and the aperture cache entries.
#include <cstdint>
#include <string>

// Internal units per inch (2 nm units).
constexpr int64_t kOdbUnitsPerInch = 12'700'000;
// Coordinates stay within this after every transform.
constexpr int32_t kOdbCoordLimit = 715'000'000;

int32_t Odb_InchToUnits(double inch);
double Odb_UnitsToInch(int64_t units);

// True when <path>/matrix is a folder and <path>/matrix/matrix a file that is not one; links are
// not followed.
bool Odb_IsJobDirectory(const std::string& path);
// A trailing "/." is dropped; when the path then is a job folder it is split into the folder
// that holds it (path) and the job's name (true).
bool Odb_SplitJobDirectory(std::string& path, std::string* jobName);

// Removes the folder and everything below it, through the folders' descriptors: a link is
// removed, never followed, and nothing outside the folder is touched. Refused (false, nothing
// removed): an empty or relative path, "/", the home folder ($HOME) and the temporary root
// ($TMPDIR or /tmp) themselves.
bool Odb_RemoveTree(const std::string& path);
// True for the folders Odb_RemoveTree refuses: "/", the home folder, the temporary root (by their
// real paths), and a path that cannot be resolved.
bool Odb_IsProtectedFolder(const std::string& path);

struct OdbPointUnits {
    int32_t x = 0, y = 0;
};

class OdbTransform {
public:
    virtual ~OdbTransform() = default;
    void Reset() { a = 1, b = 0, c = 0, d = 1; }
    // origin = minus the point in internal units.
    void SetOrigin(double xInch, double yInch);
    void Rotate(int degrees);
    void Mirror(bool on);
    void Apply(double x, double y, double* outX, double* outY) const;
    // In 64-bit arithmetic, clamped to +-kOdbCoordLimit.
    OdbPointUnits ApplyUnits(OdbPointUnits p) const;
    OdbPointUnits ApplyUnitsOffset(OdbPointUnits p, OdbPointUnits offset) const;
    // This matrix times the other's; origin (0, 0).
    OdbTransform Compose(const OdbTransform& other) const;

    int a = 1, b = 0, c = 0, d = 1;
    int32_t originX = 0, originY = 0;
};

// A 3 by 3 matrix applied to row vectors (contour elements).
struct OdbMatrixTransform {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    void Apply(double x, double y, double* outX, double* outY) const;
};

// One symbol use of the import and the D-code it became (-1 until resolved).
struct OdbApertureCacheEntry {
    std::string symbol;
    int rotation = 0;
    bool mirrored = false;
    int dcodeIndex = -1;
    bool Matches(const OdbApertureCacheEntry& other) const;
};
