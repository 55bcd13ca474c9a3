// Writing the AOI job file.
#include <cstring>

#include "aoi/aoi_jobfile.h"
#include "platform/os/os_replace.h"

namespace {

// Collects the file text in memory as CRLF-ended lines. A key line doesn't name its section, so it
// belongs to the section line written last; the functions below depend on that order.
struct Writer {
    std::string out;
    void section(const std::string& name) { out += "[" + name + "]\r\n"; }
    void key(const char* k, const std::string& v) { out += std::string(k) + "=" + v + "\r\n"; }
    // Takes whole numbers only. A float passed straight to key() would convert to int32_t here and
    // lose its decimals (1.5 would become 1), so callers turn real values into text first.
    void key(const char* k, int32_t v) { key(k, AoiText_FromInt(v)); }
};

std::string learnTypes(const AoiList<AoiLearnParam>& list)
{
    std::string text;
    // The text is empty only before the first entry, since an entry adds at least "[,]". Two
    // entries give "[a,1],[b,2]".
    for (const AoiNode<AoiLearnParam>* n = list.head; n; n = n->next)
        text += std::string(text.empty() ? "" : ",") + "[" + n->data->name + "," + n->data->value + "]";
    return text;
}

// Section names nest by prefix: the third zone of shape 1 in layer 2 is headed LAYER2SHAPE1EZ3.
void writeShape(Writer* w, const std::string& layerSection, int32_t m, const AoiShape& s)
{
    const std::string section = layerSection + "SHAPE" + AoiText_FromInt(m);
    w->section(section);
    w->key("Min_space", s.minSpace);
    w->key("Min_line", s.minLine);
    w->key("Shape Rect", AoiText_FromBox(s.box));
    w->key("AlignFrameX", s.alignColumn);
    w->key("AlignFrameY", s.alignRow);
    std::string zones;
    int32_t k = 0;
    for (const AoiNode<AoiExclZone>* z = s.zones.head; z; z = z->next) {
        // Zones go to a separate buffer because their number is known only after the walk, yet its
        // key must come before their section lines. A shape without zones writes 0 and no zone
        // sections.
        Writer zw;
        zw.section(section + "EZ" + AoiText_FromInt(++k));
        zw.key("Ez Rect", AoiText_FromBox(z->data->box));
        zw.key("Ez_SRFlag", z->data->srFlag);
        zones += zw.out;
    }
    w->key("Number Of Ezs", k); // the shape's last key: its zone sections follow it
    w->out += zones;
}

// n is the layer's position in the job's list, counted from 1, and not l.number.
void writeLayer(Writer* w, int32_t n, const AoiLayerSetup& l)
{
    const std::string section = "LAYER" + AoiText_FromInt(n);
    w->section(section);
    w->key("Layer In Design", l.designLayer);
    w->key("IsCompo", l.isComposite);
    w->key("CompoId", l.compositeId);
    w->key("scan area defined", l.scanAreaDefined);
    w->key("Layup", l.layup);
    w->key("Machtype", l.machine);
    w->key("Polarity", l.polarity);
    w->key("Mag", l.mag);
    w->key("Calib", l.calib);
    w->key("Layer Name", l.name);
    w->key("Layer_view", l.view);
    w->key("setup confirmed", l.confirmed);
    w->key("Thick", l.thick);
    w->key("Rotation", l.rotation);
    w->key("Mirror", l.mirror);
    w->key("Drill", l.drill);
    w->key("Etch", AoiText_FromFloat(l.etch));
    w->key("Xstretch", AoiText_FromFloat(l.xStretch));
    w->key("Ystretch", AoiText_FromFloat(l.yStretch));
    w->key("Tolerance", l.tolerance);
    w->key("Registration Pin Format", l.pin.method);
    w->key("Registration Pin", AoiText_FromPoint(l.pin.x, l.pin.y));
    w->key("LearnTypeDefs", learnTypes(l.learn));
    // Buffered for the same reason as the zones in writeShape: NumShapes would otherwise land in
    // the last shape's or zone's section.
    Writer shapes;
    int32_t m = 0;
    for (const AoiNode<AoiShape>* s = l.shapes.head; s; s = s->next)
        writeShape(&shapes, section, ++m, *s->data);
    w->key("NumShapes", m); // the layer's last key: its shape sections follow it
    w->out += shapes.out;
}

void writeStepRepeat(Writer* w, const AoiSrSetup& sr)
{
    w->section("CMKSR_SETUP");
    w->key("Master_rect", AoiText_FromBox(sr.master));
    w->key("Master_ref_pt", AoiText_FromPoint(sr.masterRef.x, sr.masterRef.y));
    w->section("CMKSR_SETUP_MATRIX");
    w->key("XOffset", sr.matrix.xOffset);
    w->key("YOffset", sr.matrix.yOffset);
    w->key("XCopy", sr.matrix.xCopies);
    w->key("YCopy", sr.matrix.yCopies);
    // Images are numbered from 1 in list order; no count key is written for them.
    int32_t n = 0;
    for (const AoiNode<AoiSrImage>* i = sr.images.head; i; i = i->next) {
        w->section("CMKSR_SETUP_IMAGE" + AoiText_FromInt(++n));
        w->key("Slave_ref_pt", AoiText_FromPoint(i->data->x, i->data->y));
        w->key("Slave_rot_angle", AoiText_FromDouble(i->data->angle));
    }
}

} // namespace

std::string AoiJobFile_Path(const std::string& folder, const std::string& name)
{
    // An empty folder gets no separator, which would turn a relative name into one at the root: ""
    // and "a" give "a", "jobs" and "a" give "jobs/a".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string AoiJobFile_Text(const AoiJob& job)
{
    Writer w;
    w.out = std::string(kAoiJobFileMark) + "\r\n";
    w.section("JOB_DESCRIPTION");
    w.key("Job_description", job.description);
    w.section("PCB");
    w.key("PCB_NAME", job.pcbName);
    w.key("PCB_PATH", job.pcbPath);
    int32_t n = 0;
    for (const AoiNode<AoiLayerSetup>* l = job.layers.head; l; l = l->next)
        writeLayer(&w, ++n, *l->data);
    // n now holds the number of layers written, 0 for none. The total has its own section, so it
    // can follow the layers without buffering.
    w.section("TOTALLAYER");
    w.key("TOTAL_LAYER_INCLUDED", n);
    int32_t p = 0;
    for (const AoiNode<AoiLearnParam>* a = job.learn.head; a; a = a->next) {
        std::string values;
        for (const AoiNode<AoiText>* v = a->data->values.head; v; v = v->next)
            values += std::string(values.empty() ? "" : ",") + v->data->text;
        w.section("PARA" + AoiText_FromInt(++p));
        // The type goes in brackets before the values, as in "name=[type]v1,v2".
        w.out += std::string(a->data->name) + "=[" + a->data->type + "]" + values + "\r\n";
    }
    w.section("TOTALPARATYPE");
    w.key("TOTAL_PARATYPE", p);
    // A job without step-and-repeat data gets none of the CMKSR sections.
    if (job.sr)
        writeStepRepeat(&w, *job.sr);
    return w.out;
}

bool AoiJobFile_Write(const AoiJob& job, const std::string& path)
{
    // The whole text exists before the file is touched, and the size is passed along, so the CRLF
    // bytes are handed over as built.
    const std::string text = AoiJobFile_Text(job);
    return Os_ReplaceFile(path.c_str(), text.data(), text.size(), nullptr, nullptr);
}
