#pragma once
// The abstract aperture: the shape of a flash or of the pen of a draw. Every aperture is an
// object of one of the shape classes of the aperture module, all derived from Aperture; this
// header holds what the design model needs of them (and what every shape shares): the fields,
// the virtual operations with their shared bodies, the null aperture and the D-code numbering.
//
// Lengths are internal units; a valid size lies in 0 to 715,000,000. Angles are degrees. Shape
// outlines run clockwise with y growing upwards.
//
// Caches: an aperture owns its draw list, outline list, geometry, display object, extents and
// analysis object. They start empty (the extents as the empty box), are built on first use and
// are emptied by ApBase_Rebuild, which every change of a parameter or of the rotation ends with.
//
// Ownership: the D-code table owns the apertures in it; everybody else borrows them. An aperture
// made by the factory or a copy belongs to its maker until the table takes it or Ap_Delete (the
// aperture module) destroys it. Shape objects come from the trying allocator (Mem_TryAlloc) and
// are freed with the size ObjectSize reports; an aperture whose ObjectSize is 0 (the shared null
// aperture, objects on the stack) is never freed.
#include <cstdint>
#include <cstdio>

#include "model/geom_types.h"

struct ApParamDesc;
struct ApParamSet;
struct CapDef;
struct ContourBlock;
struct DxfWriter;
struct GbrMacroNames;
struct VtrPadArgs;
struct VtrPadOut;    // one Voltrace export's pad output (translators)
struct ZrnPadOut;    // one Zarnoc export's pad output (translators)
struct GencadPadOut; // one GenCAD export's pad output (translators)
struct DrawAttr;
struct Layer;
struct PEGeomRec;
struct SList;
struct Workspace;
typedef PEGeomRec* PEGeom;

constexpr int kApTypeNone = 0;
constexpr int kApTypeRound = 1;
constexpr int kApTypeSquare = 2;
constexpr int kApTypeRectangle = 3;
constexpr int kApTypeCustom = 6;
constexpr int kApTypeOblong = 9;
constexpr int kApTypeNullName = 22; // a type code with a name but no class
constexpr int kApTypeNull = 29;
constexpr int kApTypeCount = 30; // codes 0 to 29
constexpr int kApBaseUndefined = 17;
constexpr int kApMacroNameSize = 33;
constexpr double kApAngleTolerance = 0.001;

class Aperture {
public:
    virtual ~Aperture(); // releases every cache (ApBase_ReleaseCaches)

    // Identity and sizes. GetSizeX and GetSizeY are the parameters themselves; the extents and
    // the widths derived from them include the rotation.
    virtual int GetType() const = 0;
    virtual int GetBaseShape() const = 0;
    virtual int GetModifier() const { return 0; }
    virtual int32_t GetSizeX() const = 0;
    virtual int32_t GetSizeY() const = 0;
    virtual double GetRotation() const { return rotation; }
    // The extents at the origin: computed once from the bounds of GetGeometry.
    virtual Box GetExtents() const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Half the width and height, truncated toward zero; shapes whose extents are not symmetric
    // about the flash point answer the farther extents edge.
    virtual int32_t GetHalfWidth() const;
    virtual int32_t GetHalfHeight() const;
    virtual int32_t GetMinSize() const;  // the smaller size: the width of a draw with the aperture
    virtual int32_t GetMaxSize() const;
    virtual int32_t GetMinSize2() const { return GetMinSize(); }
    // The class's closed corner array (last point equal to the first) and the index of its last
    // point; null and 0 for classes without one.
    virtual const GeomPoint* GetCornerPoints() const { return nullptr; }
    virtual int GetCornerCount() const { return 0; }
    virtual CapDef* GetCustomDef() const { return nullptr; }
    virtual void SetCustomDef(CapDef*) {}

    // Geometry. GetGeometry and the draw lists are caches the aperture keeps; NewGeometryAt,
    // CopyGeometry and GetOutline make new objects for the caller (null when there is none).
    virtual PEGeom GetGeometry() const { return nullptr; }
    // The area with its arcs and circles as true curves, for the exact clearance measures: a cache
    // like GetGeometry, and GetGeometry itself for shapes whose geometry holds no chords.
    virtual PEGeom GetTrueGeometry() const { return GetGeometry(); }
    virtual PEGeom NewGeometryAt(int32_t, int32_t) const { return nullptr; }
    virtual PEGeom CopyGeometry() const;
    // Filled items at the origin {no layer, aperture -1, fill 1, width 0}; never null.
    virtual SList* GetDrawList() const;
    // The same items unfilled (fill 0), cached apart.
    virtual SList* GetOutlineDrawList() const;
    // The closed outer outline as a new vertex list: the corner array, else the segments of
    // NewGeometryAt(0, 0) with arcs cut into chords within the aperture deviation.
    virtual SList* GetOutline() const;
    // GetOutline turned about the origin by an extra angle (no turn within 0.001 of 0 or 360).
    SList* GetOutlineRotated(double angle) const;
    // Recomputes derived data (corner arrays) from the parameters and the rotation.
    virtual void UpdateShape() {}
    virtual void ReleaseDisplayObject();
    // The shape as a counted list of analysis geometries at the origin, built once and kept in
    // cachedObject until ApBase_Rebuild; null when it cannot be made (tried again on the next call).
    // The default is the area of GetDrawList, through the analysis hook.
    virtual SList* GetCachedObject() const;
    virtual void ReleaseCachedObject();
    // Per-layer cached flash data of thermal and custom apertures: a handle or -1.
    virtual int32_t GetLayerCache(Layer*, int32_t) { return -1; }
    virtual void ReleaseLayerCache() {}

    // Changes. Each that changes a parameter or the rotation ends with ApBase_Rebuild.
    virtual void SetRotation(double angle);
    virtual bool SetSizeX(int32_t) { return false; }
    virtual bool SetSizeY(int32_t) { return false; }
    // Kind 1: rotation = -rotation; any other kind: 180 - rotation; then ApBase_Rebuild (corner array
    // and every cache follow the new rotation).
    virtual void Mirror(Workspace* w, int kind);
    // Scales every size by percent / 100 (truncated) and rebuilds; percent <= 0 does nothing.
    virtual void ScaleSizes(Workspace*, double) {}
    virtual void DescribeParameters(ApParamDesc*) const {}
    virtual bool ApplyParameters(const ApParamDesc*) { return false; }
    virtual void StoreCommonSizes(ApParamDesc*) const {}
    virtual void LoadCommonSizes(const ApParamDesc*) {}

    // Classification (see the flag table of the shape module).
    virtual bool IsRectLike() const { return false; }
    virtual bool IsOfType(int type) const { return type == GetType(); }
    virtual bool IsDrawable() const { return false; }
    virtual bool IsRoundShape() const { return false; }
    virtual int IsRectangularPen() const { return 0; }
    virtual bool IsCompositeShape() const { return false; }
    virtual int OutputClass() const { return 1; }
    // True when turning the shape by whole degrees leaves it unchanged.
    virtual bool IsRotationInvariant(int) const { return false; }
    // Checks the parameters; on failure a catalogue text goes into the buffer (emptied first)
    // when one is given.
    virtual bool Validate(char* error, int size) const;
    // Same class family and parameters; rotations within 0.001 count as equal.
    virtual bool IsEqualTo(const Aperture* other) const;

    // Copies: new objects for the caller, null when memory is short.
    virtual Aperture* Clone() const { return nullptr; }
    virtual Aperture* NewGrown(int32_t) const { return nullptr; }
    // Kind 0 answers the aperture itself; classes with variants answer a new one.
    virtual Aperture* ConvertToVariant(int) { return this; }

    // Texts. The unit is a user unit code, the precision a power of ten.
    virtual void DefinitionText(char* out, int size, int unit, int precision) const;
    virtual bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size);
    virtual int ShortName(char* out, int size, int unit, int precision) const;
    virtual int LongName(char* out, int size, int unit, int precision) const;
    // Appends "_" and the rotation reduced into 0..360 unless the rotation is a quarter turn
    // (within 0.001); true when nothing was appended.
    bool AppendRotationSuffix(char* name, int size) const;

    // Writers (model/aperture_writers.h names the services they call). Each answers 0 when
    // written, nonzero when a write failed or the writer is missing. The defaults write the draw
    // list or the outline; a shape with a simpler form in the format overrides them.
    // The Fire 9XXX description of the aperture for the D-code at the table index.
    virtual int WriteGerberX(Workspace* w, FILE* f, int32_t index) const;
    // The RS-274-X macro of the aperture, named and kept in macroName until TakeMacroName; shapes
    // that a standard aperture template describes write none.
    virtual int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error);
    // The text of the aperture's %AD definition: the kept macro name (copied out and freed) or
    // the standard template; the default is the kept name, empty without one.
    virtual char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size);
    // The Voltrace pad shape for a pad turned by the angle offset: mode 0 its size, any other mode
    // its outline as pieces (args).
    virtual int WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const;
    virtual int WriteVoltrace2(VtrPadOut* out, int angle) const; // a via pad
    virtual int WriteVorlax(FILE* f, int number, int indent, int angle) const;
    // Zarnoc pad shape; kind is the shape-type keyword, angle the pad's rotation.
    virtual int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const;
    // GenCAD pad of the name; *approximated is set to 1 when the shape is not exact.
    virtual int WriteGencad(GencadPadOut* out, const char* name, int* approximated, double angle) const;
    virtual int WriteIpc350(Workspace* w, FILE* f, int32_t dcode, int extra) const;
    virtual int WriteDxf(DxfWriter* writer) const;
    // The contour block of the shape, also stored in *out (when given); null on failure.
    virtual ContourBlock* WriteContour(ContourBlock** out) const;

    // Measures. Distances are signed internal units: negative inside; 715,000,000 when a side
    // has no geometry. Out points may be null. The shared bodies measure the true geometry.
    virtual bool HitTest(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) const { return false; }
    // From (px, py) to the aperture flashed at (ax, ay); the nearest point of the aperture goes out.
    virtual int32_t DistanceTo(int32_t px, int32_t py, int32_t ax, int32_t ay, GeomPoint* nearest) const;
    // Between the other aperture flashed at (ox, oy) and this one at (x, y).
    virtual int32_t ClearanceTo(const Aperture* other, int32_t ox, int32_t oy, int32_t x, int32_t y,
                                GeomPoint* onOther, GeomPoint* onThis) const;
    // True when the types differ and the other's clearance precedence is lower.
    virtual bool DefersTo(const Aperture* other) const;
    virtual GeomPoint GetContactPoint(int32_t x, int32_t y) const { return GeomPoint{x, y}; }

    // The size of the concrete object for Mem_Free; 0 for objects the allocator did not make.
    virtual int ObjectSize() const { return 0; }

    double rotation = 0.0;
    mutable SList* drawList = nullptr;
    mutable SList* outlineList = nullptr;
    mutable PEGeom geometry = nullptr;
    mutable PEGeom trueGeometry = nullptr; // made only by shapes whose geometry is cut into chords
    mutable void* displayObject = nullptr;
    mutable Box extents = kGeomEmptyBox; // the empty box: not computed yet
    char* macroName = nullptr;
    mutable SList* cachedObject = nullptr;
    // While a maker sets several parameters of a new aperture, its rebuild waits (ApBase_HoldRebuild).
    int32_t rebuildHeld = 0;
    bool rebuildDue = false;
    // The extents the last held rebuild was given (empty when it was given none): the release
    // takes them, as the rebuild would have at once, instead of making the box again.
    Box dueExtents = kGeomEmptyBox;

protected:
    Aperture() = default;
    // A copy takes the rotation and starts with empty caches.
    Aperture(const Aperture& other) : rotation(other.rotation) {}
    Aperture& operator=(const Aperture&) = delete;
};

// The aperture of type 29 that stands in every empty D-code entry: no size, extents {0, 0, 0, 0},
// rotation 0, a circle of radius 5 units wherever a shape is needed, equal only to another null
// aperture, "null" as its short name.
class ApNull : public Aperture {
public:
    ApNull() = default;
    int GetType() const override { return kApTypeNull; }
    int GetBaseShape() const override { return kApBaseUndefined; }
    int32_t GetSizeX() const override { return 0; }
    int32_t GetSizeY() const override { return 0; }
    double GetRotation() const override { return 0.0; }
    Box GetExtents() const override { return Box{0, 0, 0, 0}; }
    int32_t GetMinSize() const override { return 0; }
    int32_t GetMaxSize() const override { return 0; }
    int32_t GetMinSize2() const override;
    PEGeom GetGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    SList* GetDrawList() const override;
    void SetRotation(double) override {}
    bool SetSizeX(int32_t) override { return true; }
    bool SetSizeY(int32_t) override { return true; }
    bool ApplyParameters(const ApParamDesc*) override { return true; }
    void DescribeParameters(ApParamDesc* table) const override;
    bool IsRotationInvariant(int) const override { return true; }
    bool Validate(char*, int) const override { return true; }
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t) const override { return Clone(); }
    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace*, const ApParamSet*, char*, int) override { return false; }
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;
    int ObjectSize() const override;
    // The null aperture writes nothing in the Gerber and DXF outputs (answer 0) and has no
    // definition text.
    int WriteGerberX(Workspace*, FILE*, int32_t) const override { return 0; }
    int WriteGerberMacro(Workspace*, FILE*, GbrMacroNames*, int*) override { return 0; }
    char* TakeMacroName(Workspace* w, GbrMacroNames* names, char* out, int size) override;
    int WriteDxf(DxfWriter*) const override { return 0; }

protected:
    ApNull(const ApNull& other) : Aperture(other) {}
};
constexpr int32_t kApNullRadius = 5;
constexpr int32_t kApNullMinSize2 = 1270000; // 100 mil

// The shared null aperture, made on first use and kept for the run; never freed.
Aperture* ApBase_NullAperture();
bool ApBase_IsSharedNull(const Aperture* ap);

// Null-safe readers: 0 (or the zero box) for a null aperture.
int ApBase_GetType(const Aperture* ap);
int32_t ApBase_GetSizeX(const Aperture* ap);
int32_t ApBase_GetSizeY(const Aperture* ap);
Box ApBase_GetExtents(const Aperture* ap);

// Empties every cache (draw list, geometry, display object, outline list, analysis object, layer
// cache), runs UpdateShape and computes the extents again at once, or takes `extents` for them when
// the caller knows them (a box that is not empty). Null is ignored; a held rebuild keeps `extents`
// for its release, which takes them when no later rebuild came during the hold.
void ApBase_Rebuild(Aperture* ap, const Box* extents = nullptr);
// The rebuild of parsed or set parameters that must first pass the aperture's own Validate: the
// caches are emptied and UpdateShape runs, then the validation; only a valid aperture computes
// its extents at once (a refused one computes them when asked, as from the same fields). A
// thermal's geometry is several subtractions of the polygon engine, most of the time of reading
// a definition, and was built for sizes the validation then refused. Answers what Validate
// answers, with its text; a held rebuild is noted as due and validated as it stands.
bool ApBase_RebuildValid(Aperture* ap, char* error, int size);
// A maker setting several parameters of a new aperture holds its rebuild: the setters only note
// that one is due, and the release runs it once with the final parameters (a thermal's geometry
// takes four subtractions). The same extents as rebuilding after every setter.
void ApBase_HoldRebuild(Aperture* ap);
void ApBase_ReleaseRebuild(Aperture* ap);
// Releases every cache and the macro name without rebuilding (destruction).
void ApBase_ReleaseCaches(Aperture* ap);
// The clearance precedence of a type code: the lower one measures a mixed pair; -1 for type 0,
// 15 for codes without an entry.
int ApBase_ClearancePrecedence(int type);

// D-code numbering: indexes 0-9 are D10-D19, 10 and 11 D70 and D71, 12-21 D20-D29, 22 and 23 D72
// and D73, 24-63 D30-D69, from 64 on index + 10. NumberToIndex is the inverse, -1 below D10 or
// above D9999.
int32_t ApBase_DcodeIndexToNumber(int32_t index);
int32_t ApBase_DcodeNumberToIndex(int32_t number);
constexpr int32_t kDcodeCapacity = 9990;
