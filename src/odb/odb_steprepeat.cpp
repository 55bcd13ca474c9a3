/*
 * Reads the STEP-REPEAT blocks of a header, works out where the copies of a step land, and adds
 * new blocks for the export. Odb_StepRepeats turns the kept key and value texts into plain
 * records, and Odb_StepImages expands such a list for one step name; Odb_AddStepRepeat goes the
 * other way, from record to block. Keywords and step names compare without regard to case. Nothing
 * is shared between calls but the header and log passed in.
 */
#include "odb/odb_steprepeat.h"

#include <cmath>
#include <cstdlib>

#include "core/str_text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool is(const std::string& a, const char* b)
{
    return Str_CompareNoCase(a.c_str(), b) == 0;
}

// The canonical block the export adds.
class OdbStepRepeatBlock : public OdbKeyRecord {
public:
    OdbStepRepeatBlock* Clone() const override { return new OdbStepRepeatBlock(*this); }
    // Accepts and ignores any key, as the block is filled through Keep.
    bool ReadKey(OdbStructuredFile&, const std::string&, const std::string&) override { return true; }
};

// The shortest form that reads back as the value: "%g" when its six digits hold it (a panel
// beyond 100 inches needs more for its fourth decimal).
std::string number(double value)
{
    char text[64];
    Str_Format(text, sizeof text, "%g", value);
    // 123.4567 prints as 123.457 with "%g", which reads back as another number, so it is printed
    // again with 15 digits as 123.4567.
    if (std::strtod(text, nullptr) != value)
        Str_Format(text, sizeof text, "%.15g", value);
    return text;
}

// Takes one pair into the record; false means that the value could not be read, and the caller
// logs it. When a key occurs twice, the later pair wins.
bool readPair(OdbStepRepeat& r, const OdbKeyValue& pair)
{
    const std::string& k = pair.key;
    const std::string& v = pair.value;
    long n = 0;
    if (is(k, "NAME"))
        return r.name = v, !v.empty();
    if (is(k, "X") || is(k, "Y") || is(k, "DX") || is(k, "DY") || is(k, "ANGLE")) {
        double* field = is(k, "X") ? &r.x : is(k, "Y") ? &r.y : is(k, "DX") ? &r.dx : is(k, "DY") ? &r.dy : &r.angle;
        // The field is set back to 0 on failure, because a text that parses to an infinity or NaN
        // has already been stored in it.
        return Odb_ParseDouble(v, field) && std::isfinite(*field) ? true : (*field = 0, false);
    }
    if (is(k, "NX") || is(k, "NY")) {
        // A record whose count was never read keeps 0 there and so places no images.
        if (!Odb_ParseLong(v, &n))
            return false;
        (is(k, "NX") ? r.nx : r.ny) = static_cast<int32_t>(n);
        return true;
    }
    if (is(k, "MIRROR")) {
        // Any word but YES clears the mirror; the result then tells whether it was a proper NO.
        r.mirror = is(v, "YES");
        return r.mirror || is(v, "NO");
    }
    return true; // other keys stay in the block, written back as read
}

} // namespace

OdbUnits Odb_StepHeaderUnits(const OdbKeyFile& header)
{
    const std::string* units = header.Find("UNITS");
    return units && is(*units, "MM") ? OdbUnits::Mm : OdbUnits::Inch;
}

std::vector<OdbStepRepeat> Odb_StepRepeats(const OdbKeyFile& header, OdbErrorLog* log, const std::string& shown)
{
    std::vector<OdbStepRepeat> records;
    for (OdbListNode* node = header.Children().First(); node; node = node->next()) {
        // Children of another class give null here and are passed over, as are blocks with another
        // keyword.
        auto* block = dynamic_cast<const OdbKeyRecord*>(node);
        if (!block || !is(block->Keyword(), "STEP-REPEAT"))
            continue;
        OdbStepRepeat record;
        for (const OdbKeyValue& pair : block->Pairs()) {
            // A bad value does not drop the record: the other pairs are still read, and it is
            // added to the list.
            if (!readPair(record, pair) && log)
                log->AddMessage(shown + ": STEP-REPEAT " + pair.key + "=" + pair.value + ": " +
                                Odb_Message(kOdbMsgRead, 7));
        }
        records.push_back(std::move(record));
    }
    return records;
}

void Odb_AddStepRepeat(OdbKeyFile& header, const OdbStepRepeat& r)
{
    auto* block = new OdbStepRepeatBlock();
    block->SetKeyword("STEP-REPEAT");
    // The angle is rounded to whole degrees first, so 359.6 becomes 360 and then 0. The remainder
    // of a negative number is negative in C++, hence the added turn: -90 gives -90 + 360 = 270.
    long angle = std::lround(r.angle);
    angle = ((angle % 360) + 360) % 360;
    const std::pair<const char*, std::string> pairs[] = {
        {"NAME", r.name},          {"X", number(r.x)},         {"Y", number(r.y)},
        {"DX", number(r.dx)},      {"DY", number(r.dy)},       {"NX", std::to_string(r.nx)},
        {"NY", std::to_string(r.ny)}, {"ANGLE", std::to_string(angle)}, {"MIRROR", r.mirror ? "YES" : "NO"}};
    for (const auto& [key, value] : pairs)
        block->Keep(key, value);
    header.AppendChild(block);
    header.ForgetLayout();
}

std::vector<OdbStepImage> Odb_StepImages(const std::vector<OdbStepRepeat>& records, const std::string& step,
                                         double originX, double originY, OdbErrorLog* log)
{
    std::vector<OdbStepImage> images;
    for (const OdbStepRepeat& r : records) {
        if (!is(r.name, step.c_str()) || r.nx <= 0 || r.ny <= 0)
            continue;
        // The origin's shift is the same for all copies of a record, so it is worked out once.
        // With the origin at (1, 0) and ANGLE 90 the shift is (0, -1); mirrored, x becomes -1
        // first and the shift is (0, 1).
        double turn = -r.angle * kPi / 180.0;
        double ox = r.mirror ? -originX : originX;
        double rx = ox * std::cos(turn) - originY * std::sin(turn);
        double ry = ox * std::sin(turn) + originY * std::cos(turn);
        // The product is taken in 64 bits: 100000 by 100000 copies would overflow 32.
        int64_t wanted = int64_t{r.nx} * r.ny;
        // The entry is written before the cut takes place. With 99,990 images present and 4 by 5
        // more wanted, it is logged, 10 are added, and the return below also ends the records that
        // follow.
        if (int64_t{static_cast<int64_t>(images.size())} + wanted > kOdbMaxStepImages && log)
            log->AddMessage(Odb_Message(kOdbMsgJob, 21, r.name.c_str(), static_cast<long>(r.nx), static_cast<long>(r.ny),
                                        static_cast<long>(kOdbMaxStepImages)));
        for (int32_t i = 0; i < r.nx; ++i) {
            for (int32_t j = 0; j < r.ny; ++j) {
                if (static_cast<int64_t>(images.size()) >= kOdbMaxStepImages)
                    return images;
                // fmod keeps the sign, so ANGLE 450 gives -90 and not 270.
                images.push_back({r.x + i * r.dx + rx, r.y + j * r.dy + ry, std::fmod(-r.angle, 360.0), r.mirror});
            }
        }
    }
    return images;
}
