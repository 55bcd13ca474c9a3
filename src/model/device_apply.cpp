// Applying an edited copy of the device table: every difference becomes one of the table's
// numbered operations, run on the command road so that it is recorded and replays without the
// dialog. Devices are matched by name (the first of a name), pins by name, attributes by category
// and key.
#include <cstring>
#include <initializer_list>

#include "dispatch/cmd_command.h"
#include "model/attr.h"
#include "model/device.h"

namespace {

// These codes must agree with the table's operation numbers; the first and the last equal
// kOpAddDevice and kOpChangeDeviceAttrValue of device.h.
constexpr int32_t kAddDevice = 10826;
constexpr int32_t kDeleteDevice = 10827;
constexpr int32_t kEditDevice = 10828;
constexpr int32_t kAddPin = 10839;
constexpr int32_t kDeletePin = 10840;
constexpr int32_t kEditPin = 10841;
constexpr int32_t kPinDesc = 10842;
constexpr int32_t kPinFunc = 10843;
constexpr int32_t kAddAttr = 10844;
constexpr int32_t kDeleteAttr = 10845;
constexpr int32_t kEditAttr = 10846;
constexpr int32_t kAttrValue = 10847;

// An operation always carries a text, so a missing one is sent as an empty string.
void run(Workspace* w, int32_t op, const char* text) { Cmd_RunOp(w, op, 0, 0, 0, 0, 0, text ? text : ""); }

// No text equals only no text: null against an empty string counts as a difference.
bool same(const char* a, const char* b)
{
    if (!a || !b)
        return !a && !b;
    return std::strcmp(a, b) == 0;
}

// The ten texts after the name; "Edit_Device@" goes first when `named` is not set yet.
void applyFields(Workspace* w, const Device* old, const Device* now, bool* named)
{
    // Without an old device no field is skipped, so a new device gets all ten operations, empty
    // texts included.
    for (int f = kDevPartName; f < kDevFieldCount; ++f) {
        if (old && same(old->texts[f], now->texts[f]))
            continue;
        if (!*named) {
            run(w, kEditDevice, now->texts[kDevName]);
            *named = true;
        }
        run(w, Dev_FieldOp(f), now->texts[f]);
    }
}

// The operations on pins and attributes act on the current device, so it must be selected before
// the first of them. The flag is shared by all steps for one device: it is selected once, and not
// at all when nothing differs.
void ensureNamed(Workspace* w, const Device* now, bool* named)
{
    if (!*named) {
        run(w, kEditDevice, now->texts[kDevName]);
        *named = true;
    }
}

// Compares pin by pin and uses up the edited device on the way: matched pins are removed from it,
// and what remains is new. With two old pins named 1 and a single one in the edit, the first old
// pin takes the match and the second is issued as a deletion.
void applyPins(Workspace* w, const Device* old, Device* now, bool* named)
{
    for (const DevicePin* p = old ? old->pinFirst : nullptr; p; p = p->next) {
        DevicePin* match = Dev_FindPin(now, p->texts[kDevPinName]);
        if (!match) {
            ensureNamed(w, now, named);
            run(w, kDeletePin, p->texts[kDevPinName]);
            continue;
        }
        // The pin is selected once, before its first changed text, and is then current for the
        // second text as well.
        bool edited = false;
        for (int f : {kDevPinDesc, kDevPinFunc}) {
            if (same(p->texts[f], match->texts[f]))
                continue;
            ensureNamed(w, now, named);
            if (!edited)
                run(w, kEditPin, p->texts[kDevPinName]);
            edited = true;
            run(w, f == kDevPinDesc ? kPinDesc : kPinFunc, match->texts[f]);
        }
        // Only after both texts were sent, because match owns them.
        Dev_RemovePin(now, match);
    }
    // The description and function follow the add without selecting the pin, so they count on the
    // added pin being the current one.
    for (const DevicePin* p = now->pinFirst; p; p = p->next) {
        ensureNamed(w, now, named);
        run(w, kAddPin, p->texts[kDevPinName]);
        run(w, kPinDesc, p->texts[kDevPinDesc]);
        run(w, kPinFunc, p->texts[kDevPinFunc]);
    }
}

// Same scheme as for the pins: matched entries leave the edited list and the rest are added.
void applyAttrs(Workspace* w, const Device* old, Device* now, bool* named)
{
    char keyText[2 * 2 * kAttrPartSize + 2];
    for (const AttrEntry* a = old ? old->attrs->first : nullptr; a; a = a->next) {
        Attr_JoinKey(keyText, a->category, a->key);
        AttrEntry* match = Attr_FindByKeys(now->attrs, a->category, a->key);
        // Selects the device for every old entry, changed or not, which is why the caller asks
        // attrsDiffer first.
        ensureNamed(w, now, named);
        if (!match) {
            run(w, kDeleteAttr, keyText);
            continue;
        }
        if (!same(a->value, match->value)) {
            run(w, kEditAttr, keyText);
            run(w, kAttrValue, match->value);
        }
        Attr_Remove(now->attrs, match);
    }
    for (const AttrEntry* a = now->attrs->first; a; a = a->next) {
        ensureNamed(w, now, named);
        Attr_JoinKey(keyText, a->category, a->key);
        run(w, kAddAttr, keyText);
        run(w, kAttrValue, a->value);
    }
}

// A design device's attribute list is only walked when it differs from the edited one; an
// unchanged device issues nothing at all.
bool attrsDiffer(const Device* old, const Device* now)
{
    // With equal counts it is enough to find every old entry with its value in the edited list. A
    // different order alone is no change.
    if (Attr_Count(old->attrs) != Attr_Count(now->attrs))
        return true;
    for (const AttrEntry* a = old->attrs->first; a; a = a->next) {
        const AttrEntry* m = Attr_FindByKeys(now->attrs, a->category, a->key);
        if (!m || !same(a->value, m->value))
            return true;
    }
    return false;
}

} // namespace

// Devices have no identity beyond their name, so a rename is a deletion and an addition: R10
// changed to R11 finds no R10 in the edit and deletes it, then R11 is left over and is added with
// all its texts, pins and attributes.
void Dev_ApplyEdits(Workspace* w, DeviceList* edited)
{
    DeviceList* design = Dev_DesignList(w);
    if (!design || !edited)
        return;
    // The operations change the design's list while they run, so the comparison walks a copy that
    // they cannot touch.
    DeviceList* before = Dev_NewList();
    if (!before || Dev_CopyList(before, design)) {
        Dev_FreeList(before);
        Dev_FreeAll(design);
        Dev_CopyList(design, edited);
        Dev_FreeAll(edited);
        return;
    }
    for (const Device* old = before->first; old; old = old->next) {
        Device* now = Dev_Find(edited, old->texts[kDevName]);
        if (!now) {
            run(w, kDeleteDevice, old->texts[kDevName]);
            continue;
        }
        bool named = false;
        applyFields(w, old, now, &named);
        applyPins(w, old, now, &named);
        if (attrsDiffer(old, now))
            applyAttrs(w, old, now, &named);
        // Taking the handled device out lets a second old device of the same name meet the next
        // namesake, and leaves only new devices for the loop below.
        Dev_Remove(edited, now);
    }
    for (Device* now = edited->first; now; now = now->next) {
        run(w, kAddDevice, now->texts[kDevName]);
        // The device just added is taken as the current one, so no select operation is issued for
        // it.
        bool named = true;
        applyFields(w, nullptr, now, &named);
        applyPins(w, nullptr, now, &named);
        applyAttrs(w, nullptr, now, &named);
    }
    Dev_FreeAll(edited);
    Dev_FreeList(before);
}
