// The shell settings the settings block carries: the hooks the program registers, the values kept
// with the design when a hook is missing, the film box entries, and what a successful read applies.
#include "designfile/dsn_shell.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "designfile/dsn_services.h"
#include "designfile/internal/dsn_messages.h"
#include "designfile/internal/dsn_settings.h"
#include "designfile/internal/dsn_state.h"
#include "platform/ui/ui_msgbox.h"
#include "walk/ext_design.h"

namespace {

// The File Extensions entry of each FEXT kind, in keyword order (SYMB is the 13th).
constexpr int kKindTypes[kDsnFileKinds] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                           1008, 1009, 1010, 1011, 1045, 1012, 1013, 1014,
                                           1015, 1016, 1017, 1018, 1019, 1042, 1043, 1044};

void applyView(DsnLoad* L)
{
    Workspace* w = L->w;
    DsnShellPending& p = L->shell;
    int e = w->editorMode >= 0 && w->editorMode < kWsEditors ? w->editorMode : 0;
    if (p.centreRead && p.sizeRead)
        Dsn_FitViewToDesign(w, p.centre, p.size);
    if (p.centreRead)
        Dsn_Services().setViewCentre(w, p.centre[0], p.centre[1]);
    if (p.sizeRead)
        Dsn_Services().setWorldSize(w, p.size[0], p.size[1], e);
}

void applyBarsAndExtensions(DsnLoad* L)
{
    Workspace* w = L->w;
    const DsnKept* kept = Dsn_KeptOf(w);
    DsnServices& shell = Dsn_Services();
    for (int bar = 0; bar < kDsnBarCount; ++bar)
        if ((L->shell.bars >> bar & 1u) && (kept->bars[bar] != 0) != (shell.barShown(w, bar) != 0))
            shell.toggleBar(w, bar);
    for (int k = 0; k < kDsnFileKinds; ++k)
        if (L->shell.extensions >> k & 1u)
            shell.setExtension(kKindTypes[k], kept->extensions[k].c_str());
}

} // namespace

void Dsn_FitViewToDesign(Workspace* w, int32_t centre[2], int32_t size[2])
{
    // Only a view that misses the design needs its box: a view on it is answered by the first
    // object seen to meet it, not by a walk of a million.
    const int64_t halfW = size[0] / 2, halfH = size[1] / 2;
    const ExtWindow view{int64_t{centre[0]} - halfW, int64_t{centre[1]} + halfH, int64_t{centre[0]} + halfW,
                         int64_t{centre[1]} - halfH};
    Box box{};
    bool meets = false;
    if (!Ext_OfDesignUnlessMeets(w, &view, &box, &meets) || meets || box.xmin > box.xmax || box.ymin > box.ymax)
        return;
    centre[0] = static_cast<int32_t>((int64_t{box.xmin} + box.xmax) / 2);
    centre[1] = static_cast<int32_t>((int64_t{box.ymin} + box.ymax) / 2);
    const int64_t width = int64_t{box.xmax} - box.xmin, height = int64_t{box.ymax} - box.ymin;
    size[0] = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(size[0], width + width / 10), INT32_MAX));
    size[1] = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(size[1], height + height / 10), INT32_MAX));
}

int Dsn_FileKindType(int kind) { return kind >= 0 && kind < kDsnFileKinds ? kKindTypes[kind] : 0; }

int32_t Dsn_BarShown(Workspace* w, int bar)
{
    if (bar < 0 || bar >= kDsnBarCount)
        return 0;
    return Dsn_Services().barShown(w, bar);
}

std::string Dsn_FileKindExtension(Workspace* w, int kind)
{
    if (kind < 0 || kind >= kDsnFileKinds)
        return {};
    const char* ext = Dsn_Services().extension(w, kKindTypes[kind]);
    return ext ? ext : "";
}

void Dsn_ApplyShellSettings(DsnLoad* L, bool report)
{
    Workspace* w = L->w;
    DsnShellPending& p = L->shell;
    // The bars first: showing or hiding one reshapes the view area, and the view read then fits it.
    applyBarsAndExtensions(L);
    applyView(L);
    // Old files carry default folders; the preferences' own folders win over them.
    if (!p.paths.empty() && !Dsn_Services().prefsDefinePaths())
        for (const auto& [kind, folder] : p.paths)
            Dsn_Services().setDefaultPath(kind, folder.c_str());
    // The grid indicators live on the tool bar: nothing to bring up to date while it is hidden.
    if (p.syncIndicators && Dsn_BarShown(w, kDsnBarTool))
        Dsn_Services().syncIndicators(w);
    if (report)
        for (const auto& [number, caption] : p.warnings)
            Ui_SystemMessageBox(w->window ? w->window->mainWindow : nullptr, Msg_GetText(kMsgDesignReader, number),
                                caption.c_str(), kMbOk | kMbIconExclamation);
    p = DsnShellPending{};
}

void Film_StoreSetting(Workspace* w, int32_t key1, int32_t key2, int32_t value)
{
    if (!w)
        return;
    DsnKept* kept = Dsn_KeptOf(w);
    for (DsnFilmEntry& e : kept->filmBox)
        if (e.key1 == key1 && e.key2 == key2) {
            e.value = value;
            return;
        }
    if (static_cast<int>(kept->filmBox.size()) < kDsnFilmEntries) {
        kept->filmBox.push_back(DsnFilmEntry{key1, key2, value});
        return;
    }
    kept->filmBox[kept->filmBoxNext] = DsnFilmEntry{key1, key2, value};
    kept->filmBoxNext = (kept->filmBoxNext + 1) % kDsnFilmEntries;
}

int Film_SettingCount(Workspace* w) { return w ? static_cast<int>(Dsn_KeptOf(w)->filmBox.size()) : 0; }

const DsnFilmEntry* Film_Setting(Workspace* w, int index)
{
    if (index < 0 || index >= Film_SettingCount(w))
        return nullptr;
    return &Dsn_KeptOf(w)->filmBox[index];
}

