// Reading the AOI job file: the text is parsed whole first, then the job is rebuilt in a record of
// its own, which replaces the caller's job only when everything read.
#include <strings.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_jobfile.h"
#include "core/msg_catalog.h"

namespace {

// Turns the text of a job file into an AoiJob. Reader::parse splits the text into sections and
// keys with their line numbers; readJob then asks for values by section and key, descending from
// job to layer, shape and zone through section names built from numbers. Each step stops at its
// first fault and returns false up the chain. Records are pushed onto their parent's list before
// they are filled, so deleting the half-built job frees everything read so far.
constexpr int kMsgModule = 668;
// The LearnTypeDefs buffer is one larger for the closing NUL. Text past this length is cut, and a
// pair that loses its ']' to the cut is not taken over.
constexpr size_t kLearnTypesMax = 249;

// One "name = value" line, both sides trimmed. The line number counts from 1 and goes into the
// messages about the value.
struct Key {
    std::string name, value;
    int line;
};
// Keys stay in file order and duplicates are kept; Reader::find settles which one counts.
struct Section {
    std::string name;
    int line;
    std::vector<Key> keys;
};

// Strips blanks and tabs only, since parse takes off the CR itself. For "  a b " the first kept
// index is 2 and the last is 4, so 4 - 2 + 1 = 3 characters, "a b", remain; a blank string gives
// an empty one.
std::string trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// One read of one file: its sections, and the first fault's message.
class Reader {
public:
    Reader(const AoiMachine& m, std::string name) : m_(m), name_(std::move(name)) {}

    bool parse(const std::string& text)
    {
        std::istringstream in(text);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            n++;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (n == 1) {
                // The first line is compared untrimmed: a leading blank makes it fail, while text
                // after the mark is accepted. The line itself is not parsed any further.
                if (line.compare(0, strlen(kAoiJobFileMark), kAoiJobFileMark) != 0)
                    return fail(111, 1);
                continue;
            }
            const std::string t = trim(line);
            if (t.empty() || t[0] == ';')
                continue;
            // A lone "[" cannot pass both tests, so t has at least two characters here and size()
            // - 2 does not wrap around. "[]" gives a section with an empty name.
            if (t[0] == '[' && t.back() == ']') {
                sections_.push_back({trim(t.substr(1, t.size() - 2)), n, {}});
                continue;
            }
            const size_t eq = t.find('=');
            // Besides a line without '=', this refuses a key above the first section heading,
            // where sections_.back() would have nothing to return.
            if (eq == std::string::npos || sections_.empty())
                return fail(112, n);
            // The split is at the first '=', so a value may contain more of them: "a=b=c" gives
            // the name "a" and the value "b=c".
            sections_.back().keys.push_back({trim(t.substr(0, eq)), trim(t.substr(eq + 1)), n});
        }
        return n > 0 || fail(111, 1);
    }

    // Names compare without regard to case. When a heading occurs twice the first section is
    // returned and the keys under the second are not seen. The pointer leads into sections_, so it
    // holds only while no section is added.
    const Section* section(const std::string& name) const
    {
        for (const Section& s : sections_)
            if (strcasecmp(s.name.c_str(), name.c_str()) == 0)
                return &s;
        return nullptr;
    }
    // The key's value (cut as the station's reader cuts it); empty values read as missing.
    const Key* find(const std::string& sec, const char* key) const
    {
        const Section* s = section(sec);
        if (!s)
            return nullptr;
        // The search ends at the first key of that name even when its value is empty; a later
        // duplicate is not consulted.
        for (const Key& k : s->keys)
            if (strcasecmp(k.name.c_str(), key) == 0)
                return k.value.empty() ? nullptr : &k;
        return nullptr;
    }
    bool text(const std::string& sec, const char* key, char* out, size_t size, bool required)
    {
        const Key* k = find(sec, key);
        // An optional key that is missing leaves out untouched, so the field keeps the default its
        // record was made with.
        if (!k)
            return !required || missing(sec, key);
        // Cut to the field (a PCB path keeps its 263 characters) and at a NUL byte, as the station's
        // reader cuts it; blanks the cut leaves at the end go, as a line's own trailing blanks do, so
        // the text written reads back to the same value. A value the cut empties is missing.
        size_t n = strnlen(k->value.c_str(), size - 1);
        while (n > 0 && (k->value[n - 1] == ' ' || k->value[n - 1] == '\t'))
            n--;
        if (n == 0)
            return !required || missing(sec, key);
        memcpy(out, k->value.data(), n);
        out[n] = '\0';
        return true;
    }
    // A whole number in [low, high]; the fallback when optional and missing.
    bool number(const std::string& sec, const char* key, int32_t* out, bool required, int32_t fallback = 0,
                int32_t low = INT32_MIN, int32_t high = INT32_MAX)
    {
        // Unlike text, box and point, this writes the output even for a missing key: the fallback
        // replaces what was there. After a range fault *out already holds the refused number, so
        // callers must give up the record on false.
        const Key* k = find(sec, key);
        if (!k) {
            *out = fallback;
            return !required || missing(sec, key);
        }
        if (!AoiText_ParseInt(k->value, out) || *out < low || *out > high)
            return fail(114, k->line, key, low, high);
        return true;
    }
    bool real(const std::string& sec, const char* key, double* out)
    {
        const Key* k = find(sec, key);
        if (!k)
            return missing(sec, key);
        return AoiText_ParseReal(k->value, out) || fail(115, k->line, key);
    }
    bool box(const std::string& sec, const char* key, Box* out, bool required)
    {
        const Key* k = find(sec, key);
        if (!k)
            return !required || missing(sec, key);
        return AoiText_ParseBox(k->value, out) || fail(116, k->line, key);
    }
    bool point(const std::string& sec, const char* key, GeomPoint* out, bool required)
    {
        const Key* k = find(sec, key);
        if (!k)
            return !required || missing(sec, key);
        return AoiText_ParsePoint(k->value, out) || fail(117, k->line, key);
    }
    bool noMemory() { return fail(119, 0); }
    const std::string& name() const { return name_; }

    // Public because the read functions outside the class pass it on to the machine calls. It is a
    // reference, so the machine must outlive the reader.
    const AoiMachine& m_;

private:
    // Two messages: an absent section has no line to point to, so the first names only section and
    // key; otherwise the section's heading line is given. A key with an empty value ends here too.
    bool missing(const std::string& sec, const char* key)
    {
        const Section* s = section(sec);
        if (!s)
            Msg_ReportMessage(kSevError, kMsgModule, 113, name_.c_str(), sec.c_str(), key);
        else
            Msg_ReportMessage(kSevError, kMsgModule, 118, name_.c_str(), s->line, sec.c_str(), key);
        return false;
    }
    // This and the other overloads return false, so a caller can write "return parsed ||
    // fail(...)" and both report and stop.
    bool fail(int number, int line)
    {
        Msg_ReportMessage(kSevError, kMsgModule, number, name_.c_str(), line);
        return false;
    }
    bool fail(int number, int line, const char* key)
    {
        Msg_ReportMessage(kSevError, kMsgModule, number, name_.c_str(), line, key);
        return false;
    }
    bool fail(int number, int line, const char* key, int32_t low, int32_t high)
    {
        Msg_ReportMessage(kSevError, kMsgModule, number, name_.c_str(), line, key, low, high);
        return false;
    }

    std::string name_;
    std::vector<Section> sections_;
};

// The layer's choices "[name,value],...": kept only for the machine's parameters, in the file's
// order, then every machine parameter the file lacks with its default.
bool readLearnTypes(const Reader& r, const char* defs, AoiLayerSetup* l)
{
    // Working copy of the machine's parameters, owned here. The loops test ok instead of returning
    // early, so the clearing at the end is reached on failure as well.
    AoiList<AoiLearnParam> machine;
    bool ok = AoiIni_ReadRuntimeParams(r.m_, &machine, 0);
    const auto known = [&](const char* name) {
        for (AoiNode<AoiLearnParam>* n = machine.head; n; n = n->next)
            if (strcmp(n->data->name, name) == 0)
                return true;
        return false;
    };
    // A small state machine over the characters. In "[A,5] [B,3,2]" the first comma of a pair ends
    // the name, so A gets "5" and B gets "3,2". Characters between pairs are skipped, and a new
    // '[' discards an unfinished pair.
    std::string name, value;
    bool inPair = false, inValue = false;
    for (const char* p = defs; ok && *p; p++) {
        if (*p == '[') {
            inPair = true, inValue = false;
            name.clear(), value.clear();
        } else if (inPair && *p == ',' && !inValue) {
            inValue = true;
        } else if (inPair && *p == ']') {
            inPair = false;
            // Names the machine does not know are dropped, and of a repeated name the first choice
            // stays.
            if (!known(name.c_str()) || AoiLayer_FindLearn(l, name.c_str()))
                continue;
            AoiLearnParam* a = new (std::nothrow) AoiLearnParam;
            // Only name and value are filled; type and allowed values stay empty. The push comes
            // last in the chain, so whenever ok is false the list does not own the record and it
            // must be deleted here.
            ok = a && AoiStr_Copy(a->name, name.c_str()) && AoiStr_Copy(a->value, value.c_str()) && AoiList_Push(&l->learn, a);
            if (!ok)
                delete a;
        } else if (inPair) {
            (inValue ? value : name) += *p;
        }
    }
    // Runs after the file's choices so that a default cannot displace one of them.
    for (AoiNode<AoiLearnParam>* n = machine.head; ok && n; n = n->next)
        if (!AoiLayer_FindLearn(l, n->data->name)) {
            AoiLearnParam* a = AoiLearnParam_Clone(*n->data);
            ok = a && AoiList_Push(&l->learn, a);
            if (!ok)
                delete a;
        }
    AoiList_Clear(&machine);
    return ok;
}

bool readZones(Reader& r, const std::string& section, AoiShape* s)
{
    int32_t count = 0;
    // A missing count means no zones, as the fallback is 0.
    if (!r.number(section, "Number Of Ezs", &count, false, 0, 0, kAoiMaxJobZones))
        return false;
    for (int32_t k = 1; k <= count; k++) {
        // Numbering starts at 1 and extends the shape's section name: zone 3 of LAYER2SHAPE1 is
        // read from LAYER2SHAPE1EZ3.
        const std::string zs = section + "EZ" + AoiText_FromInt(k);
        AoiExclZone* z = new (std::nothrow) AoiExclZone;
        if (!z || !AoiList_Push(&s->zones, z)) {
            delete z;
            return r.noMemory();
        }
        if (!r.box(zs, "Ez Rect", &z->box, true) || !r.number(zs, "Ez_SRFlag", &z->srFlag, false, 0, 0, 1))
            return false;
    }
    return true;
}

// The layer's rotation, mirror and magnification must already be read, because the tiling depends
// on them. Within the shape the box comes first, then the origin set from its corners, then the
// frames.
bool readShape(Reader& r, const std::string& section, int32_t m, AoiLayerSetup* l)
{
    AoiShape* s = new (std::nothrow) AoiShape;
    if (!s || !AoiList_Push(&l->shapes, s)) {
        delete s;
        return r.noMemory();
    }
    int32_t ax = 0, ay = 0;
    Box b{};
    if (!r.number(section, "Min_space", &s->minSpace, true) || !r.number(section, "Min_line", &s->minLine, true) ||
        !r.box(section, "Shape Rect", &b, true) || !r.number(section, "AlignFrameX", &ax, false) ||
        !r.number(section, "AlignFrameY", &ay, false))
        return false;
    // Both keys must be present: one alone leaves the shape at (0, 0), which means no alignment
    // frame.
    if (r.find(section, "AlignFrameX") && r.find(section, "AlignFrameY"))
        s->alignColumn = ax, s->alignRow = ay;
    s->box = AoiBox_FromCorners(b.xmin, b.ymax, b.xmax, b.ymin);
    s->number = m;
    AoiShape_SetOrigin(l, s, s->box.xmin, s->box.ymax, s->box.xmax, s->box.ymin);
    if (!AoiShape_TileFrames(r.m_, l, s, false))
        return r.noMemory();
    return readZones(r, section, s);
}

bool readShapes(Reader& r, const std::string& section, AoiLayerSetup* l)
{
    int32_t count = 0;
    if (!r.number(section, "NumShapes", &count, true, 0, 0, kAoiMaxJobShapes))
        return false;
    std::string convention;
    // Under file convention 1 a layer may hold one shape at most. The find for the message cannot
    // give null, because the required read of NumShapes above has succeeded.
    if (count > 1 && AoiIni_FileConvention(r.m_, &convention) && AoiText_ToInt(convention.c_str()) == 1) {
        Msg_ReportMessage(kSevError, kMsgModule, 120, r.name().c_str(), r.find(section, "NumShapes")->line, count);
        return false;
    }
    for (int32_t m = 1; m <= count; m++)
        if (!readShape(r, section + "SHAPE" + AoiText_FromInt(m), m, l))
            return false;
    // Works on the whole list, so it waits until the last shape has been added.
    AoiShape_AlignFirst(&l->shapes);
    return true;
}

bool readLayer(Reader& r, int32_t n, int32_t count, AoiLayerSetup* l)
{
    const std::string s = "LAYER" + AoiText_FromInt(n);
    double etch = 0, xs = 0, ys = 0;
    char defs[kLearnTypesMax + 1] = {};
    GeomPoint pin{};
    // The chain short-circuits, so the order of the reads decides which fault is reported when
    // there are several. Optional keys have their own fallbacks: the design layer is n - 1, so
    // LAYER3 without the key gets 2, and the scan area counts as defined.
    const bool ok =
        r.number(s, "Layup", &l->layup, true) && r.number(s, "Machtype", &l->machine, true) &&
        r.number(s, "Mag", &l->mag, true) && r.text(s, "Calib", l->calib, sizeof l->calib, true) &&
        r.text(s, "Layer Name", l->name, sizeof l->name, false) && r.text(s, "Layer_view", l->view, sizeof l->view, true) &&
        r.number(s, "setup confirmed", &l->confirmed, false) && r.number(s, "Thick", &l->thick, true) &&
        r.number(s, "Rotation", &l->rotation, true, 0, 0, 2) && r.number(s, "Mirror", &l->mirror, true, 0, 0, 2) &&
        r.text(s, "Drill", l->drill, sizeof l->drill, true) && r.real(s, "Etch", &etch) && r.real(s, "Xstretch", &xs) &&
        r.real(s, "Ystretch", &ys) && r.number(s, "Tolerance", &l->tolerance, true) &&
        r.number(s, "Polarity", &l->polarity, true) && r.number(s, "Layer In Design", &l->designLayer, false, n - 1) &&
        r.number(s, "IsCompo", &l->isComposite, false) && r.number(s, "CompoId", &l->compositeId, false) &&
        r.number(s, "scan area defined", &l->scanAreaDefined, false, 1) &&
        r.text(s, "LearnTypeDefs", defs, sizeof defs, false) && r.point(s, "Registration Pin", &pin, true) &&
        r.number(s, "Registration Pin Format", &l->pin.method, false, 0, 0, 10);
    if (!ok)
        return false;
    // Reals are parsed as double, while the layer's fields are float.
    l->etch = static_cast<float>(etch);
    l->xStretch = static_cast<float>(xs);
    l->yStretch = static_cast<float>(ys);
    l->pin.x = pin.x;
    l->pin.y = pin.y;
    l->number = n;
    l->totalLayers = count;
    // Needs the layer number, the total and the lay-up, so it must follow their assignment.
    AoiLayer_Pair(l);
    if (!readLearnTypes(r, defs, l))
        return r.noMemory();
    return readShapes(r, s, l);
}

// Every key optional; images while both keys of the next image section are there.
bool readStepRepeat(Reader& r, AoiSrSetup* sr)
{
    if (!r.box("CMKSR_SETUP", "Master_rect", &sr->master, false) ||
        !r.point("CMKSR_SETUP", "Master_ref_pt", &sr->masterRef, false))
        return false;
    const std::string mx = "CMKSR_SETUP_MATRIX";
    if (!r.number(mx, "XOffset", &sr->matrix.xOffset, false) || !r.number(mx, "YOffset", &sr->matrix.yOffset, false) ||
        !r.number(mx, "XCopy", &sr->matrix.xCopies, false) || !r.number(mx, "YCopy", &sr->matrix.yCopies, false))
        return false;
    // The first gap ends the list: with images 1, 2 and 4 in the file, only 1 and 2 are read. An
    // empty value counts as a gap, but one that is present and malformed is a fault.
    for (int32_t n = 1;; n++) {
        const std::string is = "CMKSR_SETUP_IMAGE" + AoiText_FromInt(n);
        if (!r.find(is, "Slave_ref_pt") || !r.find(is, "Slave_rot_angle"))
            return true;
        GeomPoint p{};
        double angle = 0;
        if (!r.point(is, "Slave_ref_pt", &p, true) || !r.real(is, "Slave_rot_angle", &angle))
            return false;
        AoiSrImage* image = new (std::nothrow) AoiSrImage{p.x, p.y, angle};
        if (!image || !AoiList_Push(&sr->images, image)) {
            delete image;
            return r.noMemory();
        }
    }
}

// All layers of one machine type and lay-up: the first layer's.
void harmonise(const AoiMachine& m, AoiJob* job)
{
    // Any layer that differs from the first makes both settings run over the job: machine types 1,
    // 1, 0 all become 1. A job that already agrees is left alone.
    bool same = true;
    for (AoiNode<AoiLayerSetup>* n = job->layers.head; n; n = n->next)
        same = same && n->data->machine == job->layers.head->data->machine &&
               n->data->layup == job->layers.head->data->layup;
    if (same)
        return;
    AoiJob_SetMachineType(m, job, job->layers.head->data->machine);
    AoiJob_SetLayup(job, job->layers.head->data->layup);
}

// Layers are read from LAYER1 up to the declared total; sections beyond it are ignored, and one
// missing within it is a fault. A total of 0 gives a job without layers.
bool readJob(Reader& r, AoiJob* job)
{
    int32_t count = 0;
    if (!r.text("PCB", "PCB_NAME", job->pcbName, sizeof job->pcbName, true) ||
        !r.text("PCB", "PCB_PATH", job->pcbPath, sizeof job->pcbPath, true) ||
        !r.text("JOB_DESCRIPTION", "Job_description", job->description, sizeof job->description, false) ||
        !r.number("TOTALLAYER", "TOTAL_LAYER_INCLUDED", &count, true, 0, 0, kAoiMaxJobLayers))
        return false;
    for (int32_t n = 1; n <= count; n++) {
        AoiLayerSetup* l = AoiLayer_New();
        if (!l || !AoiList_Push(&job->layers, l)) {
            delete l;
            return r.noMemory();
        }
        if (!readLayer(r, n, count, l))
            return false;
    }
    if (job->layers.head)
        harmonise(r.m_, job);
    job->layerCount = count;
    if (job->sr && !readStepRepeat(r, job->sr))
        return false;
    // The job's own parameter definitions come from the machine, not from the file; the file holds
    // just each layer's choices.
    return AoiIni_ReadRuntimeParams(r.m_, &job->learn, 1) || r.noMemory();
}

} // namespace

// Everything is read into a fresh job, and the caller's is touched only after the last step that
// can fail. That order is what keeps the old job whole when a file turns out faulty halfway.
bool AoiJobFile_ReadText(const AoiMachine& m, const std::string& text, const std::string& name, AoiJob* job)
{
    if (!job)
        return false;
    Reader r(m, name);
    if (!r.parse(text))
        return false;
    AoiJob* fresh = AoiJob_New();
    if (!fresh || !readJob(r, fresh)) {
        // Faults inside readJob have been reported there; only the failed allocation of the job
        // itself still needs its message.
        if (!fresh)
            r.noMemory();
        delete fresh;
        return false;
    }
    const size_t slash = name.find_last_of('/');
    AoiStr_Copy(fresh->name, name.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    // The caller's job takes the new contents; its step-and-repeat record stays the one it had.
    std::swap(job->layers, fresh->layers);
    // After the swaps the caller's old lists belong to fresh, and deleting it below frees them.
    std::swap(job->learn, fresh->learn);
    // Contents move but the record does not, so pointers to job->sr stay valid. A caller's job
    // without a set-up gets none, and the one just read goes with fresh.
    if (job->sr && fresh->sr)
        std::swap(job->sr->images, fresh->sr->images), job->sr->master = fresh->sr->master,
            job->sr->masterRef = fresh->sr->masterRef, job->sr->matrix = fresh->sr->matrix;
    memcpy(job->description, fresh->description, sizeof job->description);
    memcpy(job->name, fresh->name, sizeof job->name);
    memcpy(job->pcbName, fresh->pcbName, sizeof job->pcbName);
    memcpy(job->pcbPath, fresh->pcbPath, sizeof job->pcbPath);
    job->layerCount = fresh->layerCount;
    delete fresh;
    return true;
}

// Makes the same test as the parser's first line. A line shorter than the mark compares unequal,
// and an empty file fails at getline.
bool AoiJobFile_IsJobFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    return in && std::getline(in, line) && line.compare(0, strlen(kAoiJobFileMark), kAoiJobFileMark) == 0;
}

// Binary mode leaves the CR characters in for parse to remove. The path doubles as the name shown
// in messages, and its last component becomes the job's name.
bool AoiJobFile_Read(const AoiMachine& m, const std::string& path, AoiJob* job)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Msg_ReportMessage(kSevError, kMsgModule, 110, path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return AoiJobFile_ReadText(m, text.str(), path, job);
}
