#pragma once
// The test points of the IPC-D-356 exports: which via, pin or flash of a net carries one, and the
// IPC-D-356A test-point records (099) that follow its feature record.
#include <cstdint>
#include <string>

#include "model/geom_types.h"

struct Net;
struct TestPoint;
struct Workspace;

enum Ipc356Feature : int {
    kIpc356FeatureVia,
    kIpc356FeaturePin,
    kIpc356FeatureFlash,
};

// The net's test point made from a feature of the kind at `at` (its object location); null when
// none.
const TestPoint* Ipc356_TestPointAt(const Net* net, int feature, GeomPoint at);

// The 099 records of the test point after its feature's record `feature` (80 columns): the probe
// location and side, and when a fixture probe serves it, a second record with that probe's place.
// `bottomLayer` is the bottom layer's number text. false when a position does not fit its digits.
bool Ipc356_AppendTestPointRecords(Workspace* w, std::string* out, const std::string& feature, const TestPoint* t,
                                   bool metric, const std::string& bottomLayer);
