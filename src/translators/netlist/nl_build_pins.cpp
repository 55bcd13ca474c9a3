// The refdes/pin builder: the components check, the signals check and the naming cycles.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/str_text.h"
#include "core/ws_settings.h"
#include "model/comp.h"
#include "model/list.h"
#include "model/net.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_names.h"
#include "model/pin.h"
#include "platform/os/os_signal.h"

// The design as the builder looks it up, made once per import: components by reference
// designator, the device names, and nets by name (each name's nets in list order, kept up to date
// as the naming pass renames them). Keys are folded to lower case, as the model's own lookups
// compare without regard to case; each lookup answers what the model's walk of its list would.
struct NlPinIndex {
    std::unordered_map<std::string, PlacedComp*> comps; // the first of the list per refdes
    std::unordered_set<std::string> devices;
    // A list can become empty when its last net is renamed, so a key that is found does not prove
    // that a net exists.
    std::unordered_map<std::string, std::vector<Net*>> nets;
    // Each net's position in the design list, fixed when the index is built. Renaming does not
    // change it, which lets renameNet put a net back in list order.
    std::unordered_map<const Net*, size_t> order;
};

namespace {

constexpr const char* kNoDevice = "NODEVNAME";

// Folds only the letters A to Z and leaves other bytes alone; null gives the empty key. Every key
// stored or looked up must pass through here, or equal names would miss each other.
std::string folded(const char* text)
{
    std::string key = text ? text : "";
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

void buildIndex(Workspace* w, NlPinIndex* index)
{
    for (PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        const char* refdes = Comp_GetRefdes(w, c);
        // emplace keeps the entry already there, so with duplicate designators the first component
        // of the list is the one found.
        if (refdes && refdes[0])
            index->comps.emplace(folded(refdes), c);
        const char* device = Comp_GetDevname(w, c);
        if (device && device[0])
            index->devices.insert(folded(device));
    }
    NetList* nets = Net_DesignList(w);
    size_t at = 0;
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next) {
        index->order[n] = at++;
        index->nets[folded(n->name)].push_back(n);
    }
}

PlacedComp* compByRefdes(NlImport& im, const char* refdes)
{
    auto found = im.pinIndex->comps.find(folded(refdes));
    return found == im.pinIndex->comps.end() ? nullptr : found->second;
}

// The front of the list is the earliest net of that name in the design, an order renameNet has to
// preserve.
Net* netByName(NlImport& im, const char* name)
{
    auto found = im.pinIndex->nets.find(folded(name));
    return found == im.pinIndex->nets.end() || found->second.empty() ? nullptr : found->second.front();
}

// All renaming during the import has to go through here, or the index would keep answering for the
// old name.
void renameNet(NlImport& im, Net* net, const char* name)
{
    NlPinIndex& index = *im.pinIndex;
    // Taken out under the old name first, because the key can no longer be formed once Net_SetName
    // has run.
    std::vector<Net*>& before = index.nets[folded(net->name)];
    before.erase(std::remove(before.begin(), before.end(), net), before.end());
    Net_SetName(net, name);
    // The key is read back from the net, so the index follows the name the model now holds.
    std::vector<Net*>& after = index.nets[folded(net->name)];
    const size_t place = index.order[net];
    // Inserts by list position: if nets at positions 2 and 7 already have the name, one at
    // position 5 goes between them and the net at 2 stays in front.
    after.insert(std::upper_bound(after.begin(), after.end(), place,
                                  [&](size_t p, const Net* n) { return p < index.order[n]; }),
                 net);
}

// Turns a null answer into an empty string, so callers can test the first character and pass the
// result on without a null check.
const char* legal(NlImport& im, const std::string& text)
{
    const char* name = NlNames_Legal(&im.names, text.c_str());
    return name ? name : "";
}

bool deviceIs(Workspace* w, const PlacedComp* c, const char* device)
{
    const char* own = Comp_GetDevname(w, c);
    return own && own[0] && Str_CompareNoCase(own, device) == 0;
}

// The device is judged before the designators: a missing or unknown one is a single error for the
// line, and the NODEVNAME device a warning, each without looking at the components. Otherwise
// every designator is checked, so one line can report several mismatches.
int componentLine(Workspace* w, NlImport& im, const NlComponentRec& rec)
{
    if (rec.device.empty()) {
        NlReport_Message(&im.report, kNlMsgImport, 12, rec.line);
        return kNlErrors;
    }
    if (Str_CompareNoCase(rec.device.c_str(), kNoDevice) == 0) {
        NlReport_Message(&im.report, kNlMsgImport, 13, rec.line);
        return kNlWarnings;
    }
    if (!im.pinIndex->devices.count(folded(rec.device.c_str()))) {
        NlReport_Message(&im.report, kNlMsgImport, 14, rec.device.c_str());
        return kNlErrors;
    }
    int result = kNlClean;
    for (const std::string& r : rec.refdes) {
        const char* refdes = legal(im, r);
        const PlacedComp* c = compByRefdes(im, refdes);
        if (!c || !deviceIs(w, c, rec.device.c_str())) {
            NlReport_Message(&im.report, kNlMsgImport, 15, refdes, rec.device.c_str());
            result = kNlErrors;
        }
    }
    return result;
}

struct PinFound {
    PlacedComp* comp = nullptr;
    Pin* pin = nullptr;
    int decision = 0; // 0 missing or without net, 1 names a net, 2 waits for the other side
};

Pin* pinByName(const PlacedComp* c, const std::string& name)
{
    const PinList* pins = Comp_GetPins(c);
    for (Pin* p = pins ? pins->first : nullptr; p; p = p->next)
        if (Str_CompareNoCase(p->name, name.c_str()) == 0)
            return p;
    return nullptr;
}

// Decides whether a pin may identify the net for a signal. A pin on a part with any pin count but
// two does so at once; on a two-pin part it must wait until the net on the other pin is marked,
// meaning named in this import.
PinFound evaluate(Workspace* w, NlImport& im, const NlPinRef& ref)
{
    PinFound f;
    (void)w;
    f.comp = compByRefdes(im, legal(im, ref.refdes));
    f.pin = f.comp ? pinByName(f.comp, ref.pin) : nullptr;
    if (!f.pin || !f.pin->net)
        return f;
    const PinList* pins = Comp_GetPins(f.comp);
    if (!pins || pins->count != 2) {
        f.decision = 1;
        return f;
    }
    // With exactly two pins, the other one is whichever end of the list this pin is not.
    const Pin* other = pins->first == f.pin ? pins->last : pins->first;
    f.decision = other && other->net && Net_IsMarked(other->net) ? 1 : 2;
    return f;
}

bool netHoldsPin(Net* net, const PlacedComp* comp, const Pin* pin)
{
    // The component is compared only when both sides give one; otherwise the pin alone settles it.
    for (ListNode* e = List_GetHead(net->pins); e; e = List_GetNext(e))
        if (e->data == pin && (!comp || !e->aux || e->aux == comp))
            return true;
    return false;
}

// Pass 1 on a line that names a net: the other pins must be the net's or lie on two-pin parts.
int compareLine(Workspace* w, NlImport& im, const NlSignalRec& rec, size_t decider, Net* net, const char* name)
{
    int result = kNlClean;
    for (size_t i = 0; i < rec.pins.size(); ++i) {
        if (i == decider)
            continue;
        PinFound f = evaluate(w, im, rec.pins[i]);
        const PinList* pins = Comp_GetPins(f.comp);
        bool twoPin = pins && pins->count == 2;
        // A pin that is missing or on another net is an error, except on a two-pin part, which is
        // tolerated here.
        if (!(f.pin && netHoldsPin(net, f.comp, f.pin)) && !twoPin) {
            NlReport_Message(&im.report, kNlMsgImport, 19, rec.pins[i].refdes.c_str(), rec.pins[i].pin.c_str(),
                             net->name);
            result = kNlErrors;
        }
    }
    // A differing pin count is only a warning: a record of 4 pins against a net of 5 gives message
    // 20 and the import can go on.
    if (static_cast<int>(rec.pins.size()) != List_Count(net->pins)) {
        NlReport_Message(&im.report, kNlMsgImport, 20, name, net->name);
        result = std::max(result, static_cast<int>(kNlWarnings));
    }
    return result;
}

void giveName(Workspace* w, NlImport& im, Net* net, const char* name, bool* changed)
{
    if (Str_CompareNoCase(net->name, name) != 0)
        renameNet(im, net, name);
    // Only a net marked for the first time counts as progress. Each net can therefore set the flag
    // once, which guarantees that the naming cycles end.
    if (!Net_IsMarked(net))
        *changed = true;
    // Marked even if the name was already right, since two-pin parts wait for the mark and not for
    // a change of name.
    Net_Mark(net);
    App_SetModified(w);
}

int signalLine(Workspace* w, NlImport& im, const NlSignalRec& rec, int pass, bool* changed)
{
    const char* name = legal(im, rec.name);
    if (!name[0]) {
        if (pass == 1)
            NlReport_Message(&im.report, kNlMsgImport, 16, rec.line);
        return pass == 1 ? kNlErrors : kNlClean;
    }
    // A marked net with this name means the signal was settled earlier, so later cycles pass over
    // it.
    Net* named = netByName(im, name);
    if (named && Net_IsMarked(named))
        return kNlClean;
    PinFound f;
    size_t at = 0;
    // Skips pins that must wait and stops at the first that is decided or missing. If pin 0 is on
    // a two-pin part (2) and pin 1 on a larger one with a net (1), the loop ends with at equal to
    // 1 and that net is used.
    for (; at < rec.pins.size(); ++at) {
        f = evaluate(w, im, rec.pins[at]);
        if (f.decision != 2)
            break;
    }
    // All pins are waiting, so the line is left without a message; in pass 2 a later cycle may
    // settle it. Pass 1 sets no marks, so there a line with only connected two-pin parts ends
    // here.
    if (!rec.pins.empty() && at == rec.pins.size())
        return kNlClean;
    // A record without pins also arrives here, through the default decision of 0, and must not
    // index rec.pins; hence the NONE texts.
    if (f.decision == 0) {
        bool none = rec.pins.empty();
        if (pass == 1)
            NlReport_Message(&im.report, kNlMsgImport, 17, none ? "NONE" : rec.pins[at].refdes.c_str(),
                             none ? "NONE" : rec.pins[at].pin.c_str(), name);
        return pass == 1 ? kNlErrors : kNlClean;
    }
    if (pass == 2) {
        giveName(w, im, f.pin->net, name, changed);
        return kNlClean;
    }
    return compareLine(w, im, rec, at, f.pin->net, name);
}

int signals(Workspace* w, NlImport& im, const NlPinFile& file, int pass, bool* changed)
{
    int result = kNlClean;
    for (const NlSignalRec& rec : file.signals) {
        if (NlBuild_StopAsked(im))
            break;
        result = std::max(result, signalLine(w, im, rec, pass, changed));
    }
    return result;
}

int checkComponents(Workspace* w, NlImport& im, const NlPinFile& file)
{
    int result = kNlClean;
    for (const NlComponentRec& rec : file.components)
        result = std::max(result, componentLine(w, im, rec));
    return result;
}

int buildPinFile(Workspace* w, NlImport& im, const NlPinFile& file)
{
    int check = checkComponents(w, im, file);
    NlBuild_ClearSeen(w);
    bool changed = false;
    // The signals are checked even after component errors, so one run reports both kinds.
    check = std::max(check, signals(w, im, file, 1, &changed));
    if (im.stopped)
        return NlBuild_Stopped(w, im, 1);
    // Any error ends the import before a single net has been renamed.
    if (check >= kNlErrors) {
        Nl_ShowMessage(w, kNlMsgImport, 37, 4, kSevWarning);
        return check;
    }
    NlBuild_ClearSeen(w);
    // Repeats because naming one net can free a two-pin part to decide the net on its other side.
    // If a line waiting on such a part comes before the line that names the far net, it is settled
    // in the next cycle. The loop ends after a cycle that marks no new net.
    do {
        changed = false;
        signals(w, im, file, 2, &changed);
    } while (changed && !im.stopped);
    // Done before the stop test so that the marks are cleared on both ways out.
    NlBuild_ClearSeen(w);
    if (im.stopped)
        return NlBuild_Stopped(w, im, 2);
    if (check == kNlClean) {
        NlReport_Message(&im.report, kNlMsgImport, 34);
        Nl_ShowMessage(w, kNlMsgImport, 34, 4, kSevComment);
    }
    return check;
}

} // namespace

// Once seen, the stop is remembered in im.stopped, so outer loops and callers learn of it without
// asking for the signal again.
bool NlBuild_StopAsked(NlImport& im)
{
    if (Os_StopSignal())
        im.stopped = true;
    return im.stopped;
}

// A stop in pass 2 keeps the names already given; nothing here takes them back.
int NlBuild_Stopped(Workspace* w, NlImport& im, int pass)
{
    NlReport_Message(&im.report, kNlMsgImport, pass == 1 ? 38 : 39);
    Nl_ShowMessage(w, kNlMsgImport, pass == 1 ? 38 : 39, 4, kSevWarning);
    return kNlUnreadable;
}

void NlBuild_ClearSeen(Workspace* w)
{
    NetList* nets = Net_DesignList(w);
    for (Net* n = nets ? nets->head : nullptr; n; n = n->next)
        Net_Unmark(n);
}

int NlBuild_PinFile(Workspace* w, NlImport& im, const NlPinFile& file)
{
    if (!file.hasComponents || !file.hasSignals || file.endedInside) {
        NlReport_Message(&im.report, kNlMsgImport, 1);
        return kNlUnreadable;
    }
    NlPinIndex index;
    buildIndex(w, &index);
    // The lookups use this pointer without testing it, so it must be set before any of them runs.
    // It points at a local object and is cleared before that goes out of scope.
    im.pinIndex = &index;
    const int result = buildPinFile(w, im, file);
    im.pinIndex = nullptr;
    return result;
}

