// The AOI job's records and the rules that keep a layer set-up consistent.
#include "aoi/aoi_job.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_machine.h"
#include "aoi/aoi_pref.h"
#include "core/msg_catalog.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Creates, copies, resets and searches the records of an inspection job, and carries a change of
// rotation, mirror or magnification through to the frames. The setters store the new code and then
// call retile, which lays the frames of each shape in the layer again. Copies go down through the
// lists, from layer to shapes to frames and zones, so a clone has records of its own. Allocation
// does not throw: a failed copy gives null or false, which callers must check. Resolution is not
// stored in dots per inch but looked up from the layer's magnification code at each call of
// AoiLayer_Dpi.
constexpr int kGeomModule = 667;

// Both arguments are message numbers of the same catalogue module. The box waits for OK, so a
// caller that reports in a loop stops at each message.
void report(int text, int caption)
{
    const std::string caption_ = Msg_GetText(kGeomModule, caption);
    Ui_SystemMessageBox(nullptr, Msg_GetText(kGeomModule, text), caption_.c_str(), kMbOk | kMbTaskModal);
}

// Re-tiles every shape; corners too after a change of orientation.
void retile(const AoiMachine& m, AoiLayerSetup* layer, bool corners, int text)
{
    // An align frame is named by column and row, and those numbers may mean another place or no
    // frame once the tiling changes.
    AoiShape_ClearAlign(&layer->shapes);
    for (AoiNode<AoiShape>* n = layer->shapes.head; n; n = n->next) {
        // The origin must be set before the tiling, which places frames from it, and is taken from
        // the box before the tiling fits that box to the frames.
        AoiShape* s = n->data;
        if (corners)
            AoiShape_SetOrigin(layer, s, s->box.xmin, s->box.ymax, s->box.xmax, s->box.ymin);
        // Message numbers come in pairs, text then caption: 1 and 2 for rotation, 3 and 4 for
        // mirror, 5 and 6 for magnification. A failed shape is left without frames and the loop
        // goes on to the next.
        if (!AoiShape_TileFrames(m, layer, s))
            report(text, text + 1);
    }
    // The first shape gets frame (1, 1) whichever shape had the align frame before.
    if (layer->shapes.head)
        layer->shapes.head->data->alignColumn = layer->shapes.head->data->alignRow = 1;
}

} // namespace

// A job comes with its sr record or not at all: if the second allocation fails, the first is given
// back and the result is null.
AoiJob* AoiJob_New()
{
    AoiJob* job = new (std::nothrow) AoiJob;
    if (job && !(job->sr = new (std::nothrow) AoiSrSetup)) {
        delete job;
        return nullptr;
    }
    return job;
}

// Empties the job in place: the job and its sr record stay allocated, so pointers to either still
// hold, while pointers to its layers, images or learn parameters do not.
void AoiJob_Reset(AoiJob* job)
{
    if (!job)
        return;
    if (AoiSrSetup* sr = job->sr) {
        AoiList_Clear(&sr->images);
        sr->master = Box{};
        sr->masterRef = GeomPoint{};
        sr->matrix = AoiSrMatrix{};
    }
    AoiList_Clear(&job->layers);
    AoiList_Clear(&job->learn);
    job->description[0] = job->name[0] = job->pcbName[0] = job->pcbPath[0] = '\0';
    job->layerCount = 0;
}

AoiLayerSetup* AoiLayer_New() { return new (std::nothrow) AoiLayerSetup; }

// Ends the old object and builds a new one in the same memory, so a list node or caller that
// points to the layer still points to a live one.
void AoiLayer_Reset(AoiLayerSetup* layer)
{
    if (!layer)
        return;
    layer->~AoiLayerSetup();
    new (layer) AoiLayerSetup;
}

AoiText* AoiText_New(const char* text)
{
    AoiText* t = new (std::nothrow) AoiText;
    if (t)
        AoiStr_Copy(t->text, text);
    return t;
}

// Gives null when memory runs out, and then nothing of the half-made copy remains.
AoiLearnParam* AoiLearnParam_Clone(const AoiLearnParam& src)
{
    AoiLearnParam* p = new (std::nothrow) AoiLearnParam;
    if (!p)
        return nullptr;
    memcpy(p->type, src.type, sizeof p->type);
    memcpy(p->name, src.name, sizeof p->name);
    memcpy(p->value, src.value, sizeof p->value);
    if (!AoiList_CopyInto(&p->values, &src.values, [](const AoiText& t) { return AoiText_New(t.text); })) {
        delete p;
        return nullptr;
    }
    return p;
}

// The samples are not copied and keep a new shape's defaults; they are chosen from the coverage,
// which the copied frames lose as well.
AoiShape* AoiShape_Clone(const AoiShape& src)
{
    AoiShape* s = new (std::nothrow) AoiShape;
    if (!s)
        return nullptr;
    s->origin = src.origin;
    s->farCorner = src.farCorner;
    s->originAxes = src.originAxes;
    s->xOverlap = src.xOverlap;
    s->yOverlap = src.yOverlap;
    s->minLine = src.minLine;
    s->minSpace = src.minSpace;
    s->box = src.box;
    s->number = src.number;
    s->xFrames = src.xFrames;
    s->yFrames = src.yFrames;
    s->alignColumn = src.alignColumn;
    s->alignRow = src.alignRow;
    // Zones are copied only after the frames succeeded; a failure in either list drops the whole
    // clone.
    const bool ok = AoiList_CopyInto(&s->frames, &src.frames, [](const AoiFrame& f) {
        AoiFrame* c = new (std::nothrow) AoiFrame(f);
        if (c)
            c->coverage = 0.0f; // the image writer measures it again
        return c;
    }) && AoiList_CopyInto(&s->zones, &src.zones, [](const AoiExclZone& z) { return new (std::nothrow) AoiExclZone(z); });
    if (!ok) {
        delete s;
        return nullptr;
    }
    return s;
}

// Copies what the user sets up, but not the layer's identity: name, number, design layer,
// composite, pair and shapes stay those of dst.
bool AoiLayer_CopyParams(AoiLayerSetup* dst, const AoiLayerSetup& src)
{
    if (!dst)
        return false;
    dst->confirmed = src.confirmed;
    dst->mag = src.mag;
    dst->etch = src.etch;
    dst->xStretch = src.xStretch;
    dst->yStretch = src.yStretch;
    memcpy(dst->calib, src.calib, sizeof dst->calib);
    dst->tolerance = src.tolerance;
    dst->thick = src.thick;
    memcpy(dst->view, src.view, sizeof dst->view);
    dst->totalLayers = src.totalLayers;
    dst->layup = src.layup;
    dst->machine = src.machine;
    dst->polarity = src.polarity;
    dst->pin = src.pin;
    dst->rotation = src.rotation;
    dst->mirror = src.mirror;
    memcpy(dst->drill, src.drill, sizeof dst->drill);
    dst->scanAreaDefined = src.scanAreaDefined;
    dst->pinVisited = src.pinVisited;
    dst->zonesVisited = src.zonesVisited;
    // The old parameters go first so that the copies do not join them. This would empty the source
    // too if both were the same layer, so dst and src must differ.
    AoiList_Clear(&dst->learn);
    return AoiList_CopyInto(&dst->learn, &src.learn, AoiLearnParam_Clone);
}

// Adds the numbers, the pair and the shapes to what AoiLayer_CopyParams copies, but not the name.
// On false dst is already partly overwritten, so it should be dropped or reset.
bool AoiLayer_Copy(AoiLayerSetup* dst, const AoiLayerSetup& src)
{
    if (!dst)
        return false;
    dst->number = src.number;
    dst->designLayer = src.designLayer;
    dst->compositeId = src.compositeId;
    dst->isComposite = src.isComposite;
    dst->pair = src.pair;
    if (!AoiLayer_CopyParams(dst, src))
        return false;
    AoiList_Clear(&dst->shapes);
    return AoiList_CopyInto(&dst->shapes, &src.shapes, AoiShape_Clone);
}

AoiLayerSetup* AoiLayer_Clone(const AoiLayerSetup& src)
{
    AoiLayerSetup* l = AoiLayer_New();
    if (l && !AoiLayer_Copy(l, src)) {
        delete l;
        return nullptr;
    }
    // The name is copied here because AoiLayer_Copy leaves it alone.
    if (l)
        memcpy(l->name, src.name, sizeof l->name);
    return l;
}

AoiLayerSetup* AoiJob_LayerByIndex(const AoiJob* job, int32_t n) { return job ? AoiList_At(&job->layers, n) : nullptr; }

// Searches by the layer's own number, not its place in the list as AoiJob_LayerByIndex does; the
// first match wins and null means none.
AoiLayerSetup* AoiJob_LayerByNumber(const AoiJob* job, int32_t number)
{
    for (AoiNode<AoiLayerSetup>* n = job ? job->layers.head : nullptr; n; n = n->next)
        if (n->data->number == number)
            return n->data;
    return nullptr;
}

// Without a job, out keeps what it held, so the caller should set it beforehand.
void AoiJob_BaseName(const AoiJob* job, char (&out)[kAoiTextSize])
{
    if (!job)
        return;
    AoiStr_Copy(out, job->name);
    AoiStr_CutAtDot(out);
}

// Gives the list node rather than the layer, so a caller can go on from that place. The match is
// exact, including case.
AoiNode<AoiLayerSetup>* AoiLayer_FindByName(const AoiList<AoiLayerSetup>* list, const char* name)
{
    for (AoiNode<AoiLayerSetup>* n = list ? list->head : nullptr; n; n = n->next)
        if (name && strcmp(n->data->name, name) == 0)
            return n;
    return nullptr;
}

// Works out the number of the layer paired with this one, 0 for none, from its number, the layer
// total and the layup; these must be set first.
void AoiLayer_Pair(AoiLayerSetup* layer)
{
    if (!layer)
        return;
    // The outer layers pair with each other under any layup. With 6 layers, layup 0 pairs 2 with 3
    // and 4 with 5; layup 1 pairs 3 with 4 and gives 2 and 5 a pair of 0, since their partners
    // would be the outer layers 1 and 6.
    const int32_t n = layer->number, total = layer->totalLayers;
    if (n == 1)
        layer->pair = total;
    else if (n == total)
        layer->pair = 1;
    else if (layer->layup == 0)
        layer->pair = n % 2 == 0 ? (n + 1 == total ? 0 : n + 1) : n - 1;
    else if (layer->layup == 1)
        layer->pair = n % 2 != 0 ? (n + 1 == total ? 0 : n + 1) : (n - 1 == 1 ? 0 : n - 1);
    else
        layer->pair = 0;
}

// The pair depends on the layup, so each layer's is worked out again as soon as the layup is
// stored.
void AoiJob_SetLayup(AoiJob* job, int32_t layup)
{
    for (AoiNode<AoiLayerSetup>* n = job ? job->layers.head : nullptr; n; n = n->next) {
        n->data->layup = layup;
        AoiLayer_Pair(n->data);
    }
}

// Each layer also gets the default magnification for the new type, replacing its own, and is tiled
// again; every shape that cannot be tiled brings up a message.
void AoiJob_SetMachineType(const AoiMachine& m, AoiJob* job, int32_t type)
{
    const int32_t mag = AoiPref_DefResolution(type);
    for (AoiNode<AoiLayerSetup>* n = job ? job->layers.head : nullptr; n; n = n->next) {
        n->data->machine = type;
        AoiLayer_SetMag(m, n->data, mag);
    }
}

namespace {
// The position in the table is the stored code, and the setters look texts up here too, so the
// order and the spelling both matter.
const char* const kRotationTexts[] = {"0 Rot", "-90 Rot", "90 Rot"};
const char* const kMirrorTexts[] = {"Normal", "X Mirror", "Y Mirror"};

// Needs the whole text exactly: "-90 Rot" gives 1, while "-90" or a null gives -1.
int32_t codeOf(const char* const (&texts)[3], const char* text)
{
    for (int32_t i = 0; i < 3; i++)
        if (text && strcmp(texts[i], text) == 0)
            return i;
    return -1;
}
} // namespace

// A code outside 0 to 2 is shown as the first text, which keeps the table index in range.
const char* AoiLayer_RotationText(const AoiLayerSetup* l)
{
    return !l ? "" : l->rotation >= 0 && l->rotation <= 2 ? kRotationTexts[l->rotation] : kRotationTexts[0];
}
const char* AoiLayer_MirrorText(const AoiLayerSetup* l)
{
    return !l ? "" : l->mirror >= 0 && l->mirror <= 2 ? kMirrorTexts[l->mirror] : kMirrorTexts[0];
}
const char* AoiLayer_LayupText(const AoiLayerSetup* l) { return !l ? "" : l->layup ? "CORE" : "FOIL"; }
const char* AoiLayer_MachineText(const AoiLayerSetup* l) { return !l ? "" : l->machine ? "PANEL" : "ART"; }
const char* AoiLayer_PolarityText(const AoiLayerSetup* l) { return !l ? "" : l->polarity ? "Negative" : "Positive"; }

// An unknown text changes nothing and starts no tiling. A turn can move the origin to another
// corner, so the corners are set again too.
void AoiLayer_SetRotationText(const AoiMachine& m, AoiLayerSetup* layer, const char* text)
{
    const int32_t code = codeOf(kRotationTexts, text);
    if (!layer || code < 0)
        return;
    layer->rotation = code;
    retile(m, layer, true, 1);
}

// As for rotation, the mirror can move the origin corner, so corners and frames are both renewed.
void AoiLayer_SetMirrorText(const AoiMachine& m, AoiLayerSetup* layer, const char* text)
{
    const int32_t code = codeOf(kMirrorTexts, text);
    if (!layer || code < 0)
        return;
    layer->mirror = code;
    retile(m, layer, true, 3);
}

// Only the size of a pixel changes, not the orientation, so the corners stay and the frames alone
// are laid again.
void AoiLayer_SetMag(const AoiMachine& m, AoiLayerSetup* layer, int32_t mag)
{
    if (!layer)
        return;
    layer->mag = mag;
    retile(m, layer, false, 5);
}

// Falls back to 400 for no layer, an unreadable table, or an entry that is missing or not
// positive. The result is therefore above 0 and callers may divide by it.
int32_t AoiLayer_Dpi(const AoiMachine& m, const AoiLayerSetup* layer, std::string* milsPerDot)
{
    int32_t dpi = 400;
    if (layer) {
        AoiList<AoiIniEntry> table;
        std::string value;
        if (AoiIni_ReadMagnifications(m, &table) && AoiIni_Lookup(table, AoiText_FromInt(layer->mag).c_str(), &value) &&
            AoiText_ToInt(value.c_str()) > 0)
            dpi = AoiText_ToInt(value.c_str());
        AoiList_Clear(&table);
    }
    // At the fallback of 400 dpi this is 1000 / 400, or 2.5 mils.
    if (milsPerDot)
        *milsPerDot = AoiText_FromDouble(1000.0 / dpi);
    return dpi;
}

std::string AoiLayer_MagText(const AoiMachine& m, const AoiLayerSetup* layer)
{
    if (!layer)
        return "";
    std::string mpd, label;
    const int32_t dpi = AoiLayer_Dpi(m, layer, &mpd);
    AoiList<AoiIniEntry> lut;
    // A table that cannot be read, or a code missing from it, leaves the label empty and the rest
    // of the text still appears.
    if (AoiIni_ReadResolutionLut(m, layer->machine, &lut))
        AoiIni_Lookup(lut, AoiText_FromInt(layer->mag).c_str(), &label);
    AoiList_Clear(&lut);
    // Cuts after two decimals without rounding: at 2540 dpi the 0.3937 becomes 0.39.
    const size_t dot = mpd.find('.');
    if (dot != std::string::npos && mpd.size() > dot + 3)
        mpd.resize(dot + 3);
    return "MAG_" + AoiText_FromInt(layer->mag) + "," + label + "," + AoiText_FromInt(dpi) + "(dpi)," + mpd + "(mpd)";
}

AoiLearnParam* AoiLayer_FindLearn(const AoiLayerSetup* layer, const char* name)
{
    for (AoiNode<AoiLearnParam>* n = layer && name ? layer->learn.head : nullptr; n; n = n->next)
        if (strcmp(n->data->name, name) == 0)
            return n->data;
    return nullptr;
}

// Splits a line into name, optional type in brackets, and values. A line without '=' leaves the
// parameter as it was.
void AoiLearnParam_Parse(AoiLearnParam* param, const char* line, int keepValues)
{
    if (!param || !line)
        return;
    const std::string text(line);
    const size_t eq = text.find('=');
    if (eq == std::string::npos)
        return;
    // Steps back over blanks and punctuation before the '=': from "Min Line : =[F]4" the name is
    // "Min Line", the type "F" and the rest "4".
    size_t end = eq;
    while (end > 0 && !isalnum(static_cast<unsigned char>(text[end - 1])))
        end--;
    AoiStr_Copy(param->name, text.substr(0, end).c_str());
    std::string rest = text.substr(eq + 1);
    // The closing bracket is sought only after an opening one. Without a complete pair the type
    // keeps its old text and the whole rest is read as values.
    const size_t open = rest.find('['), close = open == std::string::npos ? open : rest.find(']', open + 1);
    if (close != std::string::npos) {
        AoiStr_Copy(param->type, rest.substr(open + 1, close - open - 1).c_str());
        rest = rest.substr(close + 1);
    }
    AoiList_Clear(&param->values);
    AoiIni_SplitList(rest.c_str(), &param->values);
    // The first value is copied out before the list may be emptied, so it is there whether or not
    // the values are kept.
    AoiStr_Copy(param->value, param->values.head ? param->values.head->data->text : "");
    if (!keepValues)
        AoiList_Clear(&param->values);
}

void AoiJob_ApplyDefaults(const AoiMachine& m, AoiJob* job)
{
    if (!job)
        return;
    // Preferences that are the same for all layers are read once; the resolution depends on the
    // layer's machine and is read inside the loop.
    const int32_t polarity = AoiPref_DefPolarity(), rotation = AoiPref_DefRotation(), thick = AoiPref_DefThick();
    const float etch = static_cast<float>(AoiPref_DefEtch()), xs = static_cast<float>(AoiPref_DefXStretch()),
                ys = static_cast<float>(AoiPref_DefYStretch());
    const std::string calib = AoiPref_DefCalib(), view = AoiPref_DefLayerView();
    const int32_t method = AoiPref_DefAlignMethod();
    for (AoiNode<AoiLayerSetup>* n = job->layers.head; n; n = n->next) {
        AoiLayerSetup* l = n->data;
        const int32_t mag = AoiPref_DefResolution(l->machine);
        // A confirmed layer keeps its settings; the defaults reach only those not yet confirmed.
        if (l->confirmed)
            continue;
        AoiLayer_SetMag(m, l, mag);
        AoiStr_Copy(l->calib, calib.c_str());
        l->thick = thick;
        l->etch = etch;
        l->xStretch = xs;
        l->yStretch = ys;
        l->rotation = rotation;
        l->polarity = polarity;
        AoiStr_Copy(l->view, view.c_str());
        l->pin.method = method;
    }
}

// Goes through the whole list, since a later selected node replaces an earlier one. With nothing
// selected the answer is true only for a null node.
bool AoiLayer_IsLastSelected(const AoiList<AoiLayerSetup>* list, const AoiNode<AoiLayerSetup>* node)
{
    const AoiNode<AoiLayerSetup>* last = nullptr;
    for (const AoiNode<AoiLayerSetup>* n = list ? list->head : nullptr; n; n = n->next)
        if (n->data->selected)
            last = n;
    return last == node;
}

void AoiLayer_ClearSelection(AoiList<AoiLayerSetup>* list)
{
    for (AoiNode<AoiLayerSetup>* n = list ? list->head : nullptr; n; n = n->next)
        n->data->selected = 0;
}

// Gives the table's text for the layer's calibration name; without a layer or a readable table it
// is empty.
std::string AoiLayer_CalibText(const AoiMachine& m, const AoiLayerSetup* layer)
{
    std::string value;
    AoiList<AoiIniEntry> table;
    if (layer && AoiIni_ReadCalibrations(m, &table))
        AoiIni_Lookup(table, layer->calib, &value);
    AoiList_Clear(&table);
    return value;
}

// Reads the values list, so a parameter parsed without keepValues gives an empty string even when
// its value field is set.
std::string AoiLearnParam_LastValue(const AoiLearnParam* param)
{
    return param && param->values.tail ? param->values.tail->data->text : "";
}

// Cuts text at its first colon, in place, so it must be a writable buffer: "12:fine" leaves "12"
// and gives "fine", and "a:b:c" gives "b:c". Without a colon neither string changes.
void AoiLearnParam_SplitChoice(char* text, std::string* value)
{
    char* colon = text ? strchr(text, ':') : nullptr;
    if (!colon)
        return;
    *value = colon + 1;
    *colon = '\0';
}

// The last parameter of that name wins, unlike AoiLayer_FindLearn, which returns the first.
AoiLearnParam* AoiLearnParam_FindInJob(const AoiJob* job, const char* name)
{
    AoiLearnParam* found = nullptr;
    for (AoiNode<AoiLearnParam>* n = job && name ? job->learn.head : nullptr; n; n = n->next)
        if (strcmp(n->data->name, name) == 0)
            found = n->data;
    return found;
}

// True only for the exact types "D" and "F"; an unknown name gives false.
bool AoiLearnParam_IsTyped(const AoiJob* job, const char* selection)
{
    const AoiLearnParam* p = AoiLearnParam_FindInJob(job, selection);
    return p && (strcmp(p->type, "D") == 0 || strcmp(p->type, "F") == 0);
}
