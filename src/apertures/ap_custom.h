#pragma once
// The custom aperture (type 6, base shape 6, modifier 0): flashes the items of a custom aperture
// definition (model/capdef.h), turned by its own rotation. The definition is borrowed: it belongs
// to the design's definition list and outlives the aperture; several apertures may share one.
//
// Sizes: width and height are measured from the shape without its rotation whenever the
// definition or the rotation changes (SetCustomDef, SetRotation, ApplyParameters,
// ParseDefinition): unturned, the extents of the definition's items (line ends and arcs grown by
// half their widths), as a macro's import measures them; turned, the turned area's box. The
// extents include the rotation. SetSizeX/SetSizeY store numbers only.
//
// Geometry: the area of the definition's items (solid items united, clear ones taken away in
// list order), turned by the rotation and cut into chords within the aperture deviation. Without
// a definition or items there is no geometry, the draw lists are empty and the extents empty.
//
// Mirror, ScaleSizes and NewGrown add definitions to the design's list 0 (or use an existing one
// with the same items); those stay when the aperture is destroyed.
//
// Catalogue texts: module 827.
#include <cstdint>
#include <functional>

#include "model/aperture_base.h"

constexpr int kApBaseCustom = 6;

class ApCustom : public Aperture {
public:
    ApCustom() = default;
    explicit ApCustom(CapDef* def);
    // Takes width, height, the extents, definition and the template state; no template id. The
    // extents and sizes are measured from the definition and the rotation, which the copy shares.
    ApCustom(const ApCustom& other);

    int GetType() const override { return kApTypeCustom; }
    int GetBaseShape() const override { return kApBaseCustom; }
    int32_t GetSizeX() const override { return width; }
    int32_t GetSizeY() const override { return height; }
    int32_t GetMinSize() const override { return width < height ? width : height; }
    int32_t GetMaxSize() const override { return width < height ? height : width; }
    int32_t GetMinSize2() const override { return GetMinSize(); }
    CapDef* GetCustomDef() const override { return definition; }
    void SetCustomDef(CapDef* def) override;
    // SetCustomDef where the maker of the definition's items already knows the box of their area
    // (the united, chorded area the custom geometry would make of them): the measure after the
    // change takes that box instead of uniting the items again. Known for this change only: a
    // rebuild held past this call takes it at the release, unless a later change came during the
    // hold; an aperture turned finds the box as SetCustomDef does.
    void SetCustomDefOfArea(CapDef* def, const Box& areaBox);
    bool IsRoundShape() const override { return true; }
    bool IsCompositeShape() const override { return true; }
    int OutputClass() const override { return 6; }
    bool IsRotationInvariant(int degrees) const override { return degrees % 360 == 0; }

    void SetRotation(double angle) override;
    bool SetSizeX(int32_t value) override;
    bool SetSizeY(int32_t value) override;
    void Mirror(Workspace* w, int kind) override;
    void ScaleSizes(Workspace* w, double percent) override;

    // The extents: unturned, from the definition's items where they settle the merged outline's
    // box (Ap_CustomAreaBox), else from the geometry.
    Box GetExtents() const override;
    PEGeom GetGeometry() const override;
    // The united items turned by the rotation, their arcs and circles kept as curves (the
    // geometry's chords lie inside them: a gap measured to the chords is over-stated).
    PEGeom GetTrueGeometry() const override;
    PEGeom CopyGeometry() const override;
    PEGeom NewGeometryAt(int32_t x, int32_t y) const override;
    SList* GetDrawList() const override;
    SList* GetOutlineDrawList() const override;
    // The thermal template of the starved-thermal check when the shape is a ring thermal of 2 to 4
    // ties (a macro thermal, say), made once for the layer being filled; -1 when it is none or no
    // analysis database is open. Either answer is kept for the layer until the release.
    int32_t GetLayerCache(Layer* layer, int32_t index) override;
    // The template is released; its id and the verdict are forgotten.
    void ReleaseLayerCache() override;

    void DescribeParameters(ApParamDesc* table) const override;
    bool ApplyParameters(const ApParamDesc* table) override;
    void StoreCommonSizes(ApParamDesc* table) const override;
    bool Validate(char* error, int size) const override;
    // Same definition object and rotations within 0.001.
    bool IsEqualTo(const Aperture* other) const override;
    Aperture* Clone() const override;
    Aperture* NewGrown(int32_t delta) const override;

    void DefinitionText(char* out, int size, int unit, int precision) const override;
    bool ParseDefinition(Workspace* w, const ApParamSet* definition, char* error, int size) override;
    int ShortName(char* out, int size, int unit, int precision) const override;
    int LongName(char* out, int size, int unit, int precision) const override;
    GeomPoint GetContactPoint(int32_t x, int32_t y) const override;
    int WriteGerberMacro(Workspace* w, FILE* f, GbrMacroNames* names, int* error) override;
    int WriteVoltrace(VtrPadOut* out, double angleOffset, int mode, const VtrPadArgs* args) const override;
    int WriteZarnoc(ZrnPadOut* out, int kind, double angle) const override;
    int ObjectSize() const override { return static_cast<int>(sizeof(ApCustom)); }

    // The definition's name, or "Custom" when it is blank or there is none.
    const char* TypeText2() const;
    // Width and height from the shape without its rotation (see Sizes above).
    void Measure();
    // After a change of the definition or the rotation: the rebuild, which measures. While the
    // rebuild is held the measure waits for it too: the caches are the old shape's until then.
    // areaBox, when given, is the new shape's extents (a held rebuild takes them at its release).
    void RebuildAndMeasure(const Box* areaBox = nullptr);

    int32_t width = 0;
    int32_t height = 0;
    CapDef* definition = nullptr;
    int32_t templateId = -1;
    int32_t templatePercent = 0;
    int32_t templateState = 0; // 0 not tried, 1 a thermal with a template, 2 no thermal
    const void* templateContext = nullptr; // the layer the verdict was made for; never copied
    // A rebuild with a measure is due (noted while the rebuild is held); never copied.
    bool measureDue = false;
    // The sizes (1 width, 2 height) set while the measure was due, which it keeps as step by step
    // setting them after the measure kept them; never copied.
    uint8_t sizesSet = 0;

private:
    // Items of the definition drawn over again through the engine (clear items applied).
    SList* GeometryItems(int fill) const;
    // A rebuild, or the caches let go, forgets that the items' union came out empty (the items
    // may have changed in place since). A rebuild after a change of the shape measures it, with
    // the caches of the new shape; one after SetSizeX or SetSizeY keeps the numbers.
    void UpdateShape() override;
    void ReleaseCachedObject() override
    {
        emptyUnionOf = nullptr;
        trueGeometryFailed = false;
        Aperture::ReleaseCachedObject();
    }
    // Whether the items' union was made and came out empty since the last rebuild.
    bool UnionFoundEmpty(const SList* items) const;
    // The item list (and its length) whose union came out empty: no geometry and no extents to
    // keep, so without this note every use of the extents or the geometry (each flash's extents,
    // each save's) united the items again.
    mutable const SList* emptyUnionOf = nullptr;
    mutable int32_t emptyUnionCount = 0;
    // The true geometry could not be made (the items' union or its turn failed): the geometry
    // stands in until the caches are let go, without uniting the items again at every measure.
    mutable bool trueGeometryFailed = false;
    // A copy of the definition under the name, changed, then added to the design's list (or an
    // equivalent one taken); the aperture refers to it. Nothing changes without a design.
    void TakeDerived(Workspace* w, const char* name, const std::function<void(CapDef*)>& change);
};

// Runs `change` (several changes of one aperture: a mirror, a turn and a scale, say) with the
// rebuild held, so a custom aperture is rebuilt and measured once at its end: its rebuild unites
// its items, so a copy changed in steps united them again at each step for a shape the next step
// threw away. The same aperture as after the steps one by one. Under an outer hold the rebuild
// waits for its end. Other types change step by step, as they did.
void Ap_ChangeOnce(Aperture* ap, const std::function<void(Aperture*)>& change);

// Answers the definition-release service of the design model: every D-code entry of the
// workspace's table that flashes the definition is deleted. Registered by Ap_RegisterModule.
void ApCustom_ReleaseDefinition(Workspace* w, const CapDef* def);
// The item list of a definition for the design model's extents.
const SList* ApCustom_DefinitionItems(const CapDef* def);

// Definition items as polygons. They belong with the definitions but need the engine's merge,
// which the design model cannot reach, so they live here beside the custom aperture.
//
// A new item list with the area of the items as polygon items (curves as chords within the
// aperture deviation, voids as void items); null for an empty list or no area.
SList* Ap_ItemsToPolygons(Workspace* w, const SList* items);
// The same with every void taken out of its polygon and appended as a clear polygon (fill 3).
SList* Ap_ItemsToPolygonsWithVoids(Workspace* w, const SList* items);
// Replaces the definition's items (with undo) by its polygons and clear voids; 0 for a null
// definition, one without items or without area, else 1.
int Ap_FlattenCapDef(Workspace* w, CapDef* def);

// The box of the area of the items (as the custom aperture's geometry unturned makes it: united,
// cut into chords) from the items alone: true and the box when the straight outlines settle every
// side, false when only the merged outline can tell (clear items over every vertex reaching a side,
// arcs, round-ended lines, self-crossing outlines, a disc reaching further than the straight parts).
bool Ap_CustomAreaBox(const SList* items, Box* out);
