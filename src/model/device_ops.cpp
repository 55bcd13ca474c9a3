// The device table's numbered operations and the step that turns an edited copy of the table into
// them. Every edit of the table goes through these operations, so a recorded macro replays it.
#include <cstdio>
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_command.h"
#include "model/attr.h"
#include "model/device.h"

namespace {

constexpr int kMsgDevices = 780;

// Dev_RunOp picks the handler by range, so the order is part of the logic: 10826 to 10838 go to
// deviceOp, 10839 to 10843 to pinOp and 10844 to 10847 to attrOp. A new value in the middle shifts
// all that follow.
enum DevOp : int32_t {
    kAdd = 10826,
    kDelete,
    kEdit,
    kPartName, // .. kDesc: the ten fields in DeviceField order
    kDesc = kPartName + 9,
    kAddPin,
    kDeletePin,
    kEditPin,
    kPinDesc,
    kPinFunc,
    kAddAttr,
    kDeleteAttr,
    kEditAttr,
    kAttrValue,
};
// Pins the end of the implicit numbering to the shared constant, so an inserted or removed
// enumerator stops the build.
static_assert(kAttrValue == kOpChangeDeviceAttrValue);

const char* orEmpty(const char* text) { return text ? text : ""; }

// Names and texts are kept whole or not at all: a text longer than its field is refused.
bool fits(Workspace* w, const char* text, int limit)
{
    // Null passes, and a text of exactly the limit still fits.
    if (!text || std::strlen(text) <= static_cast<size_t>(limit))
        return true;
    char message[256];
    std::snprintf(message, sizeof message, Msg_GetText(kMsgDevices, 1), limit);
    Ui_WarningBox(w, message, Msg_GetText(kMsgDevices, 2));
    return false;
}

// Keeps a two-way link: the entry holds the address of the pointer that selects it. The old link
// is cut first, so choosing the same entry again does not let the step below null the new
// selection. An entry selected elsewhere is taken from that holder.
void selectAttr(DeviceList* list, AttrEntry* entry)
{
    if (list->currentAttr)
        list->currentAttr->selectedBy = nullptr;
    list->currentAttr = entry;
    if (entry) {
        if (entry->selectedBy)
            *entry->selectedBy = nullptr;
        entry->selectedBy = &list->currentAttr;
    }
}

// The pin and attribute selections belong to the former device, so they are dropped with it.
void makeCurrent(DeviceList* list, Device* device)
{
    list->current = device;
    list->currentPin = nullptr;
    selectAttr(list, nullptr);
}

int deviceOp(Workspace* w, DeviceList* list, int32_t op, const char* text)
{
    switch (op) {
    case kAdd: {
        if (!fits(w, text, kDevNameMax))
            return 0;
        Device* d = Dev_Add(list, orEmpty(text));
        makeCurrent(list, d);
        return d ? 1 : 0;
    }
    case kDelete: {
        // Look up first, then drop the selections, then remove: selectAttr writes into the old
        // entry, which must still exist. The selections go even when no device matches.
        Device* d = Dev_Find(list, text);
        selectAttr(list, nullptr);
        list->current = nullptr;
        list->currentPin = nullptr;
        Dev_Remove(list, d);
        return d ? 1 : 0;
    }
    case kEdit:
        makeCurrent(list, Dev_Find(list, text));
        // Selecting is not an edit, so 0 keeps Dev_RunOp from marking the design modified.
        return 0;
    default: {
        // Inverse of Dev_FieldOp: kDesc is kPartName + 9 and gives kDevPartName + 9.
        const int field = kDevPartName + (op - kPartName);
        if (!list->current || !fits(w, text, Dev_FieldLimit(field)))
            return 0;
        return Dev_SetField(list->current, field, text && *text ? text : nullptr) == 0 ? 1 : 0;
    }
    }
}

int pinOp(Workspace* w, DeviceList* list, int32_t op, const char* text)
{
    Device* d = list->current;
    if (!d || !fits(w, text, kDevPinTextMax))
        return 0;
    switch (op) {
    case kAddPin:
        list->currentPin = Dev_AddPin(d, orEmpty(text));
        return list->currentPin ? 1 : 0;
    case kDeletePin: {
        // Any delete clears the current pin, even if another pin or none was named.
        DevicePin* pin = Dev_FindPin(d, text);
        list->currentPin = nullptr;
        Dev_RemovePin(d, pin);
        return pin ? 1 : 0;
    }
    case kEditPin:
        list->currentPin = Dev_FindPin(d, text);
        return 0;
    default:
        if (!list->currentPin)
            return 0;
        const int field = op == kPinDesc ? kDevPinDesc : kDevPinFunc;
        return Dev_SetPinField(list->currentPin, field, text && *text ? text : nullptr) == 0 ? 1 : 0;
    }
}

int attrOp(DeviceList* list, int32_t op, const char* text)
{
    Device* d = list->current;
    // Handled before the split because here the text is a value, not a category and key.
    if (op == kAttrValue) {
        return list->currentAttr && Attr_SetValue(list->currentAttr, text) == 0 ? 1 : 0;
    }
    char category[kAttrPartSize];
    char key[kAttrPartSize];
    Attr_SplitKey(text, category, key);
    AttrEntry* found = d ? Attr_FindByKeys(d->attrs, category, key) : nullptr;
    switch (op) {
    case kAddAttr: {
        // Both key parts must be non-empty; otherwise nothing is added and the selection is
        // cleared.
        const bool usable = d && category[0] && key[0];
        selectAttr(list, usable ? Attr_Add(d->attrs, category, key, "") : nullptr);
        return list->currentAttr ? 1 : 0;
    }
    case kDeleteAttr:
        // Deselect before removing, while the entry can still be written to.
        selectAttr(list, nullptr);
        if (found)
            Attr_Remove(d->attrs, found);
        return found ? 1 : 0;
    default:
        selectAttr(list, found);
        return 0;
    }
}

} // namespace

int32_t Dev_FieldOp(int field) { return kPartName + (field - kDevPartName); }

int Dev_RunOp(Workspace* w, int32_t op, const char* text)
{
    DeviceList* list = Dev_DesignList(w);
    if (!list || op < kAdd || op > kAttrValue)
        return 0;
    int changed = 0;
    if (op <= kDesc)
        changed = deviceOp(w, list, op, text);
    else if (op <= kPinFunc)
        changed = pinOp(w, list, op, text);
    else
        changed = attrOp(list, op, text);
    if (changed)
        App_SetModified(w);
    return changed;
}
