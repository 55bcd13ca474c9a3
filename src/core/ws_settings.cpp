/*
 * Reads and writes single fields of the workspace's settings block, so that callers need not test
 * for a missing workspace or block themselves. Plain integer fields go through two templates that
 * take the field as a compile-time parameter; modified flags and NC origins add a range check on
 * their index. The NC origin functions share one lookup, which picks the CAM or the panel set, and
 * the unqualified forms decide between the sets anew at each call. Storing a setting here does not
 * mark an editor as modified; that takes a separate call.
 */
#include "core/ws_settings.h"

#include <cstdio>

#include "core/core_services.h"

namespace {

// Null covers both a missing workspace and one without settings, so one test in the callers
// handles both.
WsSettings* settingsOf(Workspace* w) { return w ? w->settings : nullptr; }
const WsSettings* settingsOf(const Workspace* w) { return w ? w->settings : nullptr; }

bool validEditor(int editor) { return editor >= 0 && editor < kEditorCount; }
bool validKind(int kind) { return kind >= 0 && kind < kWsNcOriginKinds; }

bool usesPanelSet(const Workspace* w)
{
    if (!w)
        return false;
    // The panel editor decides by itself; the service is asked only when another editor is
    // current.
    return w->editorMode == kEditorPanel || Core_Services().panelNcMode(w);
}

// The result points into the settings block, so writes through it change the workspace directly.
// Null means no settings or a kind out of range.
WsNcOrigin* originOf(Workspace* w, int kind, bool panel)
{
    WsSettings* s = settingsOf(w);
    if (!s || !validKind(kind))
        return nullptr;
    return panel ? &s->ncOriginPanel[kind] : &s->ncOriginCam[kind];
}

const WsNcOrigin* originOf(const Workspace* w, int kind, bool panel)
{
    // Casting const away only reuses the lookup above, which writes nothing; the caller gets a
    // const pointer again.
    return originOf(const_cast<Workspace*>(w), kind, panel);
}

void storePoint(Workspace* w, int kind, bool panel, int32_t x, int32_t y)
{
    if (WsNcOrigin* o = originOf(w, kind, panel)) {
        o->x = x;
        o->y = y;
    }
}

WsPoint readPoint(const Workspace* w, int kind, bool panel)
{
    const WsNcOrigin* o = originOf(w, kind, panel);
    // An origin stored as (0, 0) and a missing one look alike here; the separate flag tells them
    // apart. storePoint does not set that flag.
    return o ? WsPoint{o->x, o->y} : WsPoint{0, 0};
}

void storeFlag(Workspace* w, int kind, bool panel, int flag)
{
    if (WsNcOrigin* o = originOf(w, kind, panel))
        o->set = flag;
}

int readFlag(const Workspace* w, int kind, bool panel)
{
    const WsNcOrigin* o = originOf(w, kind, panel);
    return o ? o->set : 0;
}

// The value is stored as given, without a range check, so a field with limits needs its own
// setter, as spacesPerTab has.
template <int32_t WsSettings::*Field>
void setField(Workspace* w, int value)
{
    if (WsSettings* s = settingsOf(w))
        s->*Field = value;
}

template <int32_t WsSettings::*Field>
int getField(const Workspace* w, int fallback)
{
    const WsSettings* s = settingsOf(w);
    // The fallback stands in for a missing block only; a stored 0 is returned as 0.
    return s ? s->*Field : fallback;
}

} // namespace

void App_SetModifiedOf(Workspace* w, int editor)
{
    if (WsSettings* s = settingsOf(w); s && validEditor(editor))
        s->modified[editor] = 1;
}

void App_SetModified(Workspace* w)
{
    // The test is needed here because editorMode is read before App_SetModifiedOf makes its own
    // checks.
    if (w)
        App_SetModifiedOf(w, w->editorMode);
}

int App_IsModified(const Workspace* w, int editor)
{
    const WsSettings* s = settingsOf(w);
    return s && validEditor(editor) ? s->modified[editor] : 0;
}

void App_ClearModified(Workspace* w, int editor)
{
    if (WsSettings* s = settingsOf(w); s && validEditor(editor))
        s->modified[editor] = 0;
}

void App_ClearAllModified(Workspace* w)
{
    // Without settings the loop runs with no effect, since each call checks for itself.
    for (int editor = 0; editor < kEditorCount; ++editor)
        App_ClearModified(w, editor);
}

void Ws_SetSpacesPerTab(Workspace* w, int n)
{
    // A refused value leaves the old one in place: after 5, a call with 50 still reads 5.
    if (WsSettings* s = settingsOf(w); s && n >= 1 && n <= 49)
        s->spacesPerTab = n;
}

int Ws_SpacesPerTab(const Workspace* w) { return getField<&WsSettings::spacesPerTab>(w, 5); }

void Ws_SetNcCompView(Workspace* w, int flag) { setField<&WsSettings::ncCompView>(w, flag); }
int Ws_NcCompView(const Workspace* w) { return getField<&WsSettings::ncCompView>(w, 0); }
// The NC annotation switches are the block's mill-path-direction and drill-tenting words: the
// display, the view options and the design file all read these.
void Ws_SetNcMillAnnotate(Workspace* w, int flag) { setField<&WsSettings::millPathDirShown>(w, flag); }
int Ws_NcMillAnnotate(const Workspace* w) { return getField<&WsSettings::millPathDirShown>(w, 0); }
void Ws_SetNcDrillAnnotate(Workspace* w, int flag) { setField<&WsSettings::drillTentShown>(w, flag); }
int Ws_NcDrillAnnotate(const Workspace* w) { return getField<&WsSettings::drillTentShown>(w, 0); }
void Ws_SetStepImageId(Workspace* w, int id) { setField<&WsSettings::stepImageId>(w, id); }
int Ws_StepImageId(const Workspace* w) { return getField<&WsSettings::stepImageId>(w, 0); }

// A null name empties the field. Passing the name through "%s" keeps percent signs in it literal,
// and the result is terminated even when cut.
void Ws_SetSymbolInstName(Workspace* w, const char* name)
{
    if (WsSettings* s = settingsOf(w))
        std::snprintf(s->symbolInstName, sizeof s->symbolInstName, "%s", name ? name : "");
}

// The pointer is to the block's own buffer: the caller must not free it, and the next set or
// settings reset changes the text behind it.
const char* Ws_SymbolInstName(const Workspace* w)
{
    const WsSettings* s = settingsOf(w);
    return s ? s->symbolInstName : nullptr;
}

void Ws_SetPrevEditor(Workspace* w, int mode) { setField<&WsSettings::prevEditor>(w, mode); }
int Ws_PrevEditor(const Workspace* w) { return getField<&WsSettings::prevEditor>(w, 0); }
void Ws_SetFireNextEqual(Workspace* w, int flag) { setField<&WsSettings::fireNextEqual>(w, flag); }
// The fallback 1 matches the value a settings reset stores.
int Ws_FireNextEqual(const Workspace* w) { return getField<&WsSettings::fireNextEqual>(w, 1); }
void Core_SetFireSwapAxes(Workspace* w, int flag) { setField<&WsSettings::fireSwapAxes>(w, flag ? 1 : 0); }
int Core_FireSwapAxes(const Workspace* w) { return getField<&WsSettings::fireSwapAxes>(w, 0); }
void Ws_SetReportOption(Workspace* w, int value) { setField<&WsSettings::reportOption>(w, value); }

void Ws_SetNcOriginCam(Workspace* w, int kind, int32_t x, int32_t y) { storePoint(w, kind, false, x, y); }
void Ws_SetNcOriginPanel(Workspace* w, int kind, int32_t x, int32_t y) { storePoint(w, kind, true, x, y); }
// The set follows the editor current at the moment of the call. A point stored in the panel editor
// goes to the panel set, and may not be what Ws_NcOrigin reads once another editor is current.
void Ws_SetNcOrigin(Workspace* w, int kind, int32_t x, int32_t y) { storePoint(w, kind, usesPanelSet(w), x, y); }
WsPoint Ws_NcOriginCam(const Workspace* w, int kind) { return readPoint(w, kind, false); }
WsPoint Ws_NcOriginPanel(const Workspace* w, int kind) { return readPoint(w, kind, true); }
WsPoint Ws_NcOrigin(const Workspace* w, int kind) { return readPoint(w, kind, usesPanelSet(w)); }
void Ws_SetNcOriginFlagCam(Workspace* w, int kind, int flag) { storeFlag(w, kind, false, flag); }
void Ws_SetNcOriginFlagPanel(Workspace* w, int kind, int flag) { storeFlag(w, kind, true, flag); }
void Ws_SetNcOriginFlag(Workspace* w, int kind, int flag) { storeFlag(w, kind, usesPanelSet(w), flag); }
int Ws_NcOriginFlagCam(const Workspace* w, int kind) { return readFlag(w, kind, false); }
int Ws_NcOriginFlagPanel(const Workspace* w, int kind) { return readFlag(w, kind, true); }
int Ws_NcOriginFlag(const Workspace* w, int kind) { return readFlag(w, kind, usesPanelSet(w)); }

