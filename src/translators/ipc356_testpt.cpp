// Test points in the IPC-D-356 exports.
#include "translators/ipc356_testpt.h"

#include "model/fixture_rec.h"
#include "model/net.h"
#include "model/test_point.h"
#include "model/tf_fixture.h"
#include "translators/ipc356_write.h"

namespace {

bool madeFrom(const TestPoint* t, int feature)
{
    switch (feature) {
    case kIpc356FeatureVia: return t->objCode == kTpObjVia;
    case kIpc356FeaturePin: return t->objCode == kTpObjThroughPin || t->objCode == kTpObjSmtPin;
    case kIpc356FeatureFlash: return t->objCode == kTpObjFlash;
    default: return false;
    }
}

// "X", sign and six digits, "Y", sign and six digits, zero-filled; empty when it does not fit.
std::string place(int32_t x, int32_t y, bool metric)
{
    // Eight characters hold the sign, six digits and the terminator. The joined text is thus 16
    // characters long, which fixes the columns it covers in the 099 records.
    char fx[8];
    char fy[8];
    if (!Ipc356_PositionField(x, metric, true, fx) || !Ipc356_PositionField(y, metric, true, fy))
        return std::string();
    return std::string("X") + fx + "Y" + fy;
}

// A probe id of 0 or less means no probe. The id is looked up only in the fixture of the probed
// side, which may differ from the test point's own side.
const TfPin* probeOf(Workspace* w, const TestPoint* t)
{
    if (t->probeId <= 0)
        return nullptr;
    const TestFixture* f = Tf_FixtureOfSide(w, t->probedSide);
    for (const TfPin* p = f ? f->probes : nullptr; p; p = p->next)
        if (p->id == t->probeId)
            return p;
    return nullptr;
}

} // namespace

// Compares the object location exactly, without tolerance, and not the test point's own x and y,
// which may lie elsewhere. The first match in the list wins.
const TestPoint* Ipc356_TestPointAt(const Net* net, int feature, GeomPoint at)
{
    for (const TestPoint* t = net ? Tp_First(net->testPoints) : nullptr; t; t = t->next)
        if (madeFrom(t, feature) && t->objX == at.x && t->objY == at.y)
            return t;
    return nullptr;
}

bool Ipc356_AppendTestPointRecords(Workspace* w, std::string* out, const std::string& feature, const TestPoint* t,
                                   bool metric, const std::string& bottomLayer)
{
    // The feature's code and net name stay; the rest is the test point's.
    std::string r = feature.substr(0, 17);
    // The blanks must be there before the fixed columns below are written by index.
    r.resize(80, ' ');
    r.replace(0, 3, "099");
    r[21] = 'P';
    const std::string side = t->side == kTpSideTop ? "01" : t->side == kTpSideBottom ? bottomLayer : "00";
    // The side is cut to two characters so that the field keeps its three columns, 39 to 41, as in
    // "T01" for the top.
    r.replace(38, 3, "T" + side.substr(0, 2));
    const std::string at = place(t->x, t->y, metric);
    if (at.empty())
        return false;
    r.replace(41, at.size(), at);
    *out += r + "\n";
    const TfPin* probe = probeOf(w, t);
    if (!probe)
        return true;
    const std::string pin = place(probe->x, probe->y, metric);
    // By now the first record is already in *out and stays there, whereas a failure of the test
    // point's own position leaves *out unchanged.
    if (pin.empty())
        return false;
    // The second record reuses the first: the probe's place fills columns 22 to 37, and the test
    // point's position stays in 42 to 57.
    r.replace(21, pin.size(), pin);
    *out += r + "\n";
    return true;
}
