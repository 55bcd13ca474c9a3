#pragma once
// What placing a probe or a stiffener asks of a fixture: whether it is ready for them, which
// probe definition suits a test point, whether a probe reaches from its test point to a grid
// point, and the grid point near a pick.
#include <cstdint>

#include "model/fixture_rec.h"

// The plate stack is complete with more than three plates and an even number of them.
int Tf_PlateStackComplete(const TestFixture* fixture);
// The first grid plate of the stack; without one, the last plate when it is a board plate; else
// null.
const TfPlate* Tf_GridPlate(const TestFixture* fixture);
// The first grid has points, or gets them now over the grid plate; 0 without grids, without a
// grid plate, or when no point results.
int Tf_GridPointsReady(TestFixture* fixture);
// Ready for probes: a complete stack, grid points, a probe definition. For stiffeners: a
// complete stack and a stiffener definition.
int Tf_CanAddProbes(TestFixture* fixture, const FixtureConfig* config);
int Tf_CanAddStiffeners(const TestFixture* fixture, const FixtureConfig* config);
// The sum of the plates' thicknesses: how far a probe's head stands from its tip.
int64_t Tf_PlateDepth(const TestFixture* fixture);

// The probe definition for a test point of the object code on a pad of the size (the smaller
// side of its aperture's box; 0 or less when unknown): among the definitions that accept the
// code and whose pad range holds the size, the one whose largest pad is nearest the size (the
// first on ties). An unknown size takes the first definition that accepts the code. Null: none.
const TfPinDef* Tf_ChooseProbeDef(const TfPinDef* defs, int32_t objectCode, int32_t padSize);
// Whether a probe of the definition reaches from its tip to the head point across the depth:
// the offset between them at most the definition's deflection distance (useDefAngle 2) or what
// its deflection angle gives over the depth (otherwise).
int Tf_ProbeReaches(const TfPinDef* def, int32_t useDefAngle, GeomPoint tip, GeomPoint head, int64_t depth);
// The fixture's grid point nearest the point within the range (edges included), not used by a
// probe; null when none.
TfGridPoint* Tf_GridPointNear(const TestFixture* fixture, int32_t x, int32_t y, int32_t range);
// Whether a probe of the fixture stands with its head on the point.
int Tf_GridPointTaken(const TestFixture* fixture, int32_t x, int32_t y);
