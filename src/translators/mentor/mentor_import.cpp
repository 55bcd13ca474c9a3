// The Board Station import driver: finds the folder's files, runs the readers in their order,
// post-processes the design, reports the first error and frees the import's records.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/os_path.h"
#include "apertures/ap_moire.h"
#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/ap_thermal.h"
#include "apertures/dcode_ops.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dialogs/dlg_msgbox.h"
#include "layers/lyr_remove.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/item_ref.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_finish.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/cadcore/cadx_power.h"
#include "translators/mentor/mentor_import.h"
#include "translators/trx_services.h"

namespace {

bool fileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long modificationTime(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_mtime) : 0;
}

int fail(MentorImport* m, int message, const std::string& path)
{
    m->errorText = Msg_GetText(kMentorModule, message);
    m->errorPath = path;
    m->error = true;
    return 1;
}

void prompt(MentorImport* m, int message) { Trx_Services().showPrompt(m->w, Msg_GetText(kMentorModule, message)); }

// The identifiers whose layers go unless something else keeps them.
bool inDropSet(int id)
{
    static constexpr int kRanges[][2] = {{2, 2},   {5, 5},   {8, 8},     {11, 24},  {27, 40},
                                         {45, 45}, {48, 54}, {57, 57},   {78, 99},  {119, 119},
                                         {122, 122}, {127, 150}};
    for (const auto& r : kRanges)
        if (id >= r[0] && id <= r[1])
            return true;
    return false;
}

void stripPadstacks(MentorImport* m)
{
    PadstackList* table = Pstk_Table(m->w);
    for (Padstack* p = table ? table->first : nullptr; p; p = p->next) {
        for (PadstackPad* pad = p->firstPad; pad;) {
            PadstackPad* next = pad->next;
            const int32_t t = pad->layer ? pad->layer->type : -1;
            if (pad->layer && !(t == 0 || t == 1 || t == 2 || t == 3 || t == 14))
                Pstk_RemovePad(p, pad->layer);
            pad = next;
        }
    }
}

void targetsToRound(MentorImport* m)
{
    DcodeTable* t = Dcode_TableOf(m->w);
    const int32_t count = t ? t->highestDefined + 1 : 0;
    for (int32_t i = 0; i < count; ++i) {
        const Aperture* ap = Dcode_GetAperture(t, i);
        if (!ap || ap->GetType() != kApTypeTarget)
            continue;
        Aperture* round = Ap_NewOfType(kApTypeRound);
        if (!round)
            continue;
        round->SetSizeX(ap->GetSizeX());
        round->SetSizeY(ap->GetSizeX());
        if (Dcode_PutAt(t, i, &round) != 1 && round)
            Ap_Delete(round);
    }
}

void mergeArtworkPlanes(MentorImport* m)
{
    Workspace* w = m->w;
    for (const MentorArtwork& a : m->artworks) {
        if (a.power.size() < 2)
            continue;
        Layer* p = a.power.front();
        for (size_t k = 1; k < a.power.size(); ++k) {
            Layer* l = a.power[k];
            if (l == p)
                continue;
            // The items referenced on L, copied onto P.
            for (ItemRef* ref = l->itemRefs && l->itemRefs->head ? l->itemRefs->head->next : nullptr; ref; ref = ref->next) {
                if (!ref->item)
                    continue;
                const Item* it = ref->item;
                DrawAttr attr {p, it->aperture, it->fill, it->width};
                Item_CopyOffset(w, ref->item, Dsn_Items(w), &attr, 0, 0, 1);
            }
            for (NodeRef* ref = l->nodeRefs ? l->nodeRefs->head : nullptr; ref; ref = ref->next) {
                NetNode* n = ref->node;
                if (!n)
                    continue;
                SList* list = n->net ? Net_GetNodes(n->net) : Node_DesignList(w);
                Node_Create(w, list, n->x, n->y, p, n->aperture, n->net, 1);
            }
            PadstackList* table = Pstk_Table(w);
            DcodeTable* dt = Dcode_TableOf(w);
            const auto isThermal = [&](int32_t index) {
                const Aperture* ap = index >= 0 ? Dcode_GetAperture(dt, index) : nullptr;
                return ap && ap->GetType() == kApTypeThermal;
            };
            for (Padstack* s = table ? table->first : nullptr; s; s = s->next) {
                const int32_t onP = Pstk_PadAperture(s, p);
                if (isThermal(onP))
                    continue;
                const int32_t onL = Pstk_PadAperture(s, l);
                if (onL >= 0 && (onP < 0 || isThermal(onL)))
                    Pstk_SetPad(s, p, onL);
            }
        }
    }
}

void renumberLayers(LayerList* list)
{
    int32_t running = -1;
    for (Layer* l = list->head; l; l = l->next) {
        if (l->number < 100 || running >= 100)
            ++running;
        else
            running = 100;
        Layer_SetNumberQuiet(l, running);
    }
}

} // namespace

const char* Mentor_FormatError(MentorImport* m, const BsReader* r, const char* text)
{
    char buffer[kMsgBufferSize];
    if (r) {
        Str_FormatChecked(buffer, sizeof buffer, Msg_GetText(kMentorModule, 20), static_cast<int>(r->tokenLine), text,
                          r->text);
        m->errorText = buffer;
    } else {
        m->errorText = text;
    }
    m->errorPath = m->currentPath;
    return m->errorText.c_str();
}

void Mentor_SetError(MentorImport* m, const BsReader* r, int message)
{
    if (m->error)
        return; // the first error stands
    Mentor_FormatError(m, r, Msg_GetText(kMentorModule, message));
    m->error = true;
}

void Mentor_OutOfMemory(MentorImport* m) { Mentor_SetError(m, nullptr, 17); }

FILE* Mentor_OpenFile(MentorImport* m, const std::string& path, const char* role)
{
    FILE* f = Os_OpenRegularFile(path.c_str());
    m->currentPath = path;
    if (!f && !m->error) {
        char buffer[kMsgBufferSize];
        Str_FormatChecked(buffer, sizeof buffer, Msg_GetText(kMentorModule, 16), role);
        m->errorText = buffer;
        m->errorPath = path;
        m->error = true;
        m->currentPath.clear();
    }
    return f;
}

void Mentor_MeterBegin(MentorImport* m, const char* title, long count)
{
    m->meterTotal = count > 0 ? count : 1;
    m->meterStep = m->meterTotal / 25 > 0 ? m->meterTotal / 25 : 1;
    m->meterDetail.clear();
    Meter_Close();
    Meter_Update(title, 0);
}

void Mentor_MeterBeginFile(MentorImport* m, FILE* file, const char* title)
{
    long lines = 0;
    // Counted a block at a time: a read and a test for every byte were a tenth of a small
    // folder's import.
    char block[8192];
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;) {
        // The line ends found by the C library's search, not a test of every byte here.
        const char* end = block + n;
        for (const char* at = block; (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at))));
             ++at)
            ++lines;
    }
    std::rewind(file);
    Mentor_MeterBegin(m, title, lines);
    m->traceLines = static_cast<int32_t>(m->meterTotal);
}

int Mentor_MeterStep(MentorImport* m, long n, const char* detail)
{
    const bool newDetail = detail && m->meterDetail != detail;
    if (n % m->meterStep != 0 && !newDetail)
        return 1;
    if (newDetail) {
        m->meterDetail = detail;
        Meter_SetText(detail);
    }
    const long percent = n >= m->meterTotal ? 100 : n * 100 / m->meterTotal;
    return Meter_Update(nullptr, static_cast<int>(percent));
}

void Mentor_MeterEnd(MentorImport* m)
{
    m->meterDetail.clear();
    Meter_Close();
}

namespace {

// The format check of an open file (closed here): the text within its first 1000 bytes. Read
// through the descriptor: a stream's buffer and record were made and freed for each file looked at.
int checkOpenFile(MentorImport* m, int fd, const std::string& path, const char* text)
{
    char buffer[1001];
    size_t n = 0;
    while (n < 1000) {
        const ssize_t got = ::read(fd, buffer + n, 1000 - n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        n += static_cast<size_t>(got);
    }
    ::close(fd);
    buffer[n] = '\0';
    // Found in one search, as a comparison at every start before the last byte found it.
    const size_t len = std::strlen(text);
    if (n > len && std::string_view(buffer, n - 1).find(std::string_view(text, len)) != std::string_view::npos)
        return 0;
    return fail(m, 15, path);
}

// A data file that must be there (the message missing when it is not) and, with a format, be of
// it: the one open that reads its start also shows it is there. A file there that cannot be read
// passes: the reader's own open reports it.
int checkFound(MentorImport* m, const std::string& path, const char* format, int missing)
{
    const int fd = format ? Os_OpenRegular(path.c_str()) : -1;
    if (fd >= 0)
        return checkOpenFile(m, fd, path, format);
    return fileExists(path) ? 0 : fail(m, missing, path);
}

} // namespace

int Mentor_CheckDataFile(MentorImport* m, const std::string& path, const char* text)
{
    const int fd = Os_OpenRegular(path.c_str());
    return fd >= 0 ? checkOpenFile(m, fd, path, text) : 0;
}

int Mentor_FindDataFile(MentorImport* m, const std::string& folder, const char* name, std::string* path,
                        const char* format)
{
    const std::string attr = folder + name + ".Pcb_" + name + ".attr";
    if (FILE* f = Os_OpenRegularFile(attr.c_str())) {
        BsReader r;
        r.file = f;
        std::string version;
        bool found = false;
        std::string t[4];
        int kinds[4] = {0, 0, 0, 0};
        while (Bs_NextToken(m, &r) == 0 && r.kind != kBsEnd) {
            for (int i = 0; i < 3; ++i) {
                t[i] = t[i + 1];
                kinds[i] = kinds[i + 1];
            }
            t[3] = r.text;
            kinds[3] = r.kind;
            if (kinds[0] == kBsWord && t[0] == "F" && kinds[1] == kBsWord && t[1] == "f" && kinds[3] == kBsString) {
                version = t[3];
                found = true;
            }
        }
        std::fclose(f);
        if (!found)
            return fail(m, 12, attr);
        *path = folder + version;
        return checkFound(m, *path, format, 13);
    }
    *path = folder + name;
    return checkFound(m, *path, format, 14);
}

int Mentor_FindFiles(const std::string& folder, MentorImport* m)
{
    struct Wanted {
        const char* name;
        const char* format;
        std::string* path;
    };
    const Wanted wanted[] = {{"layers", "LAYER FILE FORMAT", &m->layersPath},
                             {"tech", "TECHNOLOGY FILE FORMAT", &m->techPath},
                             {"comps", "COMPONENTS FILE FORMAT", &m->compsPath},
                             {"nets", "NETS FILE FORMAT", &m->netsPath},
                             {"traces", "TRACES FILE FORMAT", &m->tracesPath}};
    for (const Wanted& f : wanted)
        if (Mentor_FindDataFile(m, folder, f.name, f.path, f.format))
            return 1;
    std::string geoms;
    const int geomsMissing = Mentor_FindDataFile(m, folder, "geoms", &geoms, nullptr);
    // Only the geometries file itself matters; its versioned source is looked at for its age.
    m->error = false;
    m->errorText.clear();
    m->errorPath.clear();
    m->geomPath = folder + "geoms_ascii";
    if (!fileExists(m->geomPath))
        return fail(m, 10, m->geomPath);
    if (!geomsMissing && modificationTime(m->geomPath) < modificationTime(geoms))
        Ui_WarningBox(m->w, Msg_GetText(kMentorModule, 11), m->geomPath.c_str());
    return Mentor_CheckDataFile(m, m->geomPath, "$$create");
}

void Mentor_Nop(void*) {}

void Mentor_CleanLayers(MentorImport* m)
{
    Workspace* w = m->w;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list->head; l; l = l->next)
        l->selected = Layer_IsUnused(w, l) ? 0 : 1;
    const auto unmark = [](MentorLayer* ml) {
        if (Layer* l = Mentor_LayerOf(ml))
            l->selected = 0;
    };
    for (auto& ml : m->layers)
        if (ml->name == "SIGNAL" || ml->name == "POWER")
            unmark(ml.get());
    for (auto& ml : m->layers) {
        if (inDropSet(ml->symbol))
            unmark(ml.get());
        if (ml->pair1) {
            unmark(ml.get());
            if (inDropSet(ml->pair1->symbol)) {
                unmark(ml->pair1);
                unmark(ml->pair2);
            }
        }
    }
    for (auto& p : m->phys)
        if (Layer* l = Mentor_LayerOf(p->first))
            l->selected = 1;
    for (Layer* l = list->head; l; l = l->next)
        if (l->state == 2)
            l->selected = 0;
    for (Layer* l = list->head; l; l = l->next) {
        Layer* p = l->paired;
        if (p && p != l && !(l->selected && p->selected)) {
            Layer_SetPairedLayer(l, l);
            Layer_SetPairedLayer(p, p);
        }
    }
    for (auto& ml : m->layers) {
        Layer* l = Mentor_LayerOf(ml.get());
        if (l && !l->selected)
            ml->layers.clear();
    }
    std::vector<int32_t> gone;
    for (Layer* l = list->head; l; l = l->next) {
        if (l->selected)
            l->selected = 0;
        else
            gone.push_back(l->number);
    }
    if (m->platedLayer && std::find(gone.begin(), gone.end(), m->platedLayer->number) != gone.end())
        m->platedLayer = nullptr;
    if (m->unplatedLayer && std::find(gone.begin(), gone.end(), m->unplatedLayer->number) != gone.end())
        m->unplatedLayer = nullptr;
    for (int32_t n : gone)
        Lyr_RemoveLayerQuiet(w, n, 0);
    renumberLayers(list);
}

void Mentor_Finish(MentorImport* m)
{
    if (m->error)
        return;
    Workspace* w = m->w;
    static constexpr int kPhases[] = {42, 43, 44, 45};
    for (int phase = 0; phase < 4; ++phase) {
        prompt(m, kPhases[phase]);
        Meter_ShowNotice(w, "%s", Msg_GetText(kMentorModule, kPhases[phase] + 10));
        switch (phase) {
        case 0: Cadx_DeleteUnusedParts(w); break;
        case 1: Pstk_PurgeUnused(w); break;
        case 2: Mentor_CleanLayers(m); break;
        default:
            Dcode_Compress(w); // counts the usage itself
            break;
        }
        Meter_HideNotice(w);
    }
}

void Mentor_FreeImport(MentorImport* m)
{
    Workspace* w = m->w;
    for (auto& kind : m->geometries) {
        for (auto& g : kind) {
            Item_DeleteList(w, g->items, 0);
            Node_FreeList(w, g->nodes, 0);
            g->items = g->nodes = nullptr;
        }
        kind.clear();
    }
    m->pinRules.clear();
    m->viaRules.clear();
    m->netRules.clear();
    m->powerNets.clear();
    m->artworks.clear();
    m->phys.clear();
    m->layers.clear();
    m->points.clear();
    m->fonts.clear();
    Cadx_CustomListFree(&m->custom);
    Cadx_NameMapsFree(&m->names);
    Cadx_PadstackNameFree(&m->padstackNames);
    Cadx_GeomMapFree(&m->geomMap);
    if (m->renameLog) {
        std::fclose(m->renameLog);
        m->renameLog = nullptr;
    }
}

namespace {

// The folder's files into the design, with the finishing passes; false after an error (shown).
bool readFolder(MentorImport* m)
{
    Workspace* w = m->w;
    Mentor_LoadFont(m, "std");
    using Step = void (*)(MentorImport*);
    static constexpr Step kSteps[] = {Mentor_ReadLayers,   Mentor_ReadTechnology, Mentor_ReadGeometries,
                                      Mentor_ReadComponents, Mentor_ReadNets,     Mentor_ReadTraces,
                                      Mentor_CreateThermals, Mentor_BuildBoard,   Mentor_FixTexts,
                                      Mentor_CreateDrillData};
    for (Step step : kSteps)
        if (!m->error)
            step(m);
    if (!m->error)
        mergeArtworkPlanes(m);
    stripPadstacks(m);
    if (!m->error)
        targetsToRound(m);
    Mentor_MeterEnd(m);
    if (!m->error)
        Mentor_Finish(m);
    else if (!m->cancelled)
        Ui_WarningBox(w, m->errorText.c_str(), m->errorPath.c_str());
    prompt(m, 31);
    Meter_ShowNotice(w, "%s", Msg_GetText(kMentorModule, 32));
    const bool good = !m->error;
    Mentor_FreeImport(m);
    Meter_HideNotice(w);
    if (good && m->powerLayers)
        Cadx_PowerLayerPass(w);
    return good;
}

bool runImport(Workspace* w, int flag, const std::string& folder)
{
    MentorImport m;
    m.w = w;
    m.folder = folder;
    m.powerLayers = flag != 0;
    Cadx_CustomListReset(&m.custom);
    // The files are found before the open design goes: a folder that is no design leaves it.
    if (Mentor_FindFiles(folder, &m)) {
        Ui_WarningBox(w, m.errorText.c_str(), m.errorPath.c_str());
        return false;
    }
    // What was read before an error stays: the user sees how far the folder could be read.
    CadxImportOptions options;
    options.keepOnFailure = true;
    const auto kept = [&] {
        if (!m.boardName.empty())
            Trx_Services().nameDesign(w, m.boardName.c_str());
    };
    return Cadx_RunImport(w, options, [&] { return readFolder(&m); }, kept);
}

} // namespace

void Mentor_RunImport(Workspace* w, int flag, const char* folder) { runImport(w, flag, folder ? folder : ""); }

int Mentor_Import(Workspace* w, int flag, const char* folder)
{
    if (!w)
        return 0;
    std::string dir = folder ? folder : "";
    if (dir.empty() || dir.back() != '/')
        dir += '/';
    Trx_Services().showPrompt(w, Msg_GetText(kMentorModule, 30));
    return runImport(w, flag, dir) ? 1 : 0;
}
