// The device table: records, texts, pins and attributes.
#include "model/device.h"

#include <cstring>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "model/attr.h"
#include "model/design_data.h"

namespace {

// Gives a record with every field null or zero, or null when memory is short. The zeroing matters:
// append does not write next, and a half-built record can be freed because its unset texts are
// null.
template <typename T> T* allocRecord()
{
    auto* r = static_cast<T*>(Mem_TryAlloc(static_cast<int>(sizeof(T))));
    if (r)
        *r = T{};
    return r;
}

// Appends a record to a {first, last} chain linked by next.
template <typename T> void append(T*& first, T*& last, T* r)
{
    if (last)
        last->next = r;
    else
        first = r;
    last = r;
}

// Frees the pin and its texts but does not unlink it; the caller takes it off its chain first, or
// drops the whole chain.
void freePin(DevicePin* pin)
{
    for (char* text : pin->texts)
        Attr_FreeText(text);
    Mem_Free(pin, static_cast<int>(sizeof(DevicePin)));
}

void freeDevice(Device* d)
{
    for (char* text : d->texts)
        Attr_FreeText(text);
    for (DevicePin* p = d->pinFirst; p;) {
        // The successor is read before the pin is freed, as the record is gone afterwards.
        DevicePin* next = p->next;
        freePin(p);
        p = next;
    }
    Attr_FreeList(d->attrs);
    Mem_Free(d, static_cast<int>(sizeof(Device)));
}

// Builds the copy through the public calls, so that it owns all its texts. When memory runs out
// midway the partly filled device stays linked in target; Dev_ApplyEdits then throws that whole
// list away.
bool copyDevice(DeviceList* target, const Device* s)
{
    Device* d = Dev_Add(target, s->texts[kDevName]);
    if (!d)
        return false;
    // Starts after the name, which Dev_Add has already set.
    for (int f = kDevPartName; f < kDevFieldCount; ++f)
        if (Dev_SetField(d, f, s->texts[f]))
            return false;
    for (const DevicePin* p = s->pinFirst; p; p = p->next) {
        DevicePin* copy = Dev_AddPin(d, p->texts[kDevPinName]);
        if (!copy || Dev_SetPinField(copy, kDevPinDesc, p->texts[kDevPinDesc]) ||
            Dev_SetPinField(copy, kDevPinFunc, p->texts[kDevPinFunc]))
            return false;
    }
    Attr_CopyList(d->attrs, s->attrs);
    return true;
}

} // namespace

DeviceList* Dev_NewList() { return allocRecord<DeviceList>(); }

void Dev_FreeAll(DeviceList* list)
{
    if (!list)
        return;
    for (Device* d = list->first; d;) {
        Device* next = d->next;
        freeDevice(d);
        d = next;
    }
    // The head itself lives on and can be filled again. The current records pointed into the
    // devices just freed, so they are cleared with the chain.
    list->first = list->last = nullptr;
    list->current = nullptr;
    list->currentPin = nullptr;
    list->currentAttr = nullptr;
}

void Dev_FreeList(DeviceList* list)
{
    if (!list)
        return;
    Dev_FreeAll(list);
    Mem_Free(list, static_cast<int>(sizeof(DeviceList)));
}

// The device is linked only after its attribute list and name are in place, so a failure frees a
// record no one else can see and the list stays as it was. Names are not checked for duplicates.
Device* Dev_Add(DeviceList* list, const char* name)
{
    if (!list)
        return nullptr;
    Device* d = allocRecord<Device>();
    if (!d)
        return nullptr;
    d->attrs = Attr_NewList();
    if (!d->attrs || Attr_SetText(&d->texts[kDevName], name)) {
        freeDevice(d);
        return nullptr;
    }
    append(list->first, list->last, d);
    return d;
}

Device* Dev_Find(const DeviceList* list, const char* name)
{
    if (!list || !name)
        return nullptr;
    // A device without a name is never matched. Of several with the same name the first is given,
    // which is the one added earliest.
    for (Device* d = list->first; d; d = d->next)
        if (d->texts[kDevName] && std::strcmp(d->texts[kDevName], name) == 0)
            return d;
    return nullptr;
}

int Dev_Count(const DeviceList* list)
{
    int n = 0;
    for (const Device* d = list ? list->first : nullptr; d; d = d->next)
        ++n;
    return n;
}

int Dev_SetField(Device* device, int field, const char* text)
{
    // Answers 1 for a null device or a field out of range too, not just for lack of memory.
    if (!device || field < 0 || field >= kDevFieldCount)
        return 1;
    return Attr_SetText(&device->texts[field], text);
}

const char* Dev_Field(const Device* device, int field)
{
    return device && field >= 0 && field < kDevFieldCount ? device->texts[field] : nullptr;
}

DevicePin* Dev_AddPin(Device* device, const char* name)
{
    if (!device)
        return nullptr;
    DevicePin* p = allocRecord<DevicePin>();
    if (!p)
        return nullptr;
    // As with devices, the pin joins the chain only once its name is stored.
    if (Attr_SetText(&p->texts[kDevPinName], name)) {
        freePin(p);
        return nullptr;
    }
    append(device->pinFirst, device->pinLast, p);
    return p;
}

DevicePin* Dev_FindPin(const Device* device, const char* name)
{
    if (!device || !name)
        return nullptr;
    for (DevicePin* p = device->pinFirst; p; p = p->next)
        if (p->texts[kDevPinName] && std::strcmp(p->texts[kDevPinName], name) == 0)
            return p;
    return nullptr;
}

int Dev_SetPinField(DevicePin* pin, int field, const char* text)
{
    if (!pin || field < 0 || field >= kDevPinFieldCount)
        return 1;
    return Attr_SetText(&pin->texts[field], text);
}

// Appends behind what target already holds and stops at the first failure, keeping the copies made
// so far. The lists must be two different ones: copying a list onto itself would keep meeting its
// own new records. A null list counts as done.
int Dev_CopyList(DeviceList* target, const DeviceList* source)
{
    if (!target || !source)
        return 0;
    for (const Device* d = source->first; d; d = d->next)
        if (!copyDevice(target, d))
            return 1;
    return 0;
}

DeviceList* Dev_DesignList(const Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->devices : nullptr;
}

// Looks for the record by address, not by name, so the right one of several namesakes goes.
void Dev_Remove(DeviceList* list, Device* device)
{
    if (!list || !device)
        return;
    Device* before = nullptr;
    for (Device* d = list->first; d; before = d, d = d->next) {
        if (d != device)
            continue;
        (before ? before->next : list->first) = d->next;
        // When the tail goes, its predecessor becomes the tail. For the only record that is null,
        // which leaves first and last both null as append expects.
        if (list->last == d)
            list->last = before;
        if (list->current == d) {
            list->current = nullptr;
            list->currentPin = nullptr;
        }
        freeDevice(d);
        // Leaves at once, since the loop step would read next from the freed record.
        return;
    }
}

// Works as Dev_Remove does, on the pin chain of one device; a pin that belongs to another device
// is left alone.
void Dev_RemovePin(Device* device, DevicePin* pin)
{
    if (!device || !pin)
        return;
    DevicePin* before = nullptr;
    for (DevicePin* p = device->pinFirst; p; before = p, p = p->next) {
        if (p != pin)
            continue;
        (before ? before->next : device->pinFirst) = p->next;
        if (device->pinLast == p)
            device->pinLast = before;
        freePin(p);
        return;
    }
}

// The two names take up to 80 characters and the description 132; every other number, even one
// that is no field, gets the short limit of 24.
int Dev_FieldLimit(int field)
{
    if (field == kDevName || field == kDevPartName)
        return kDevNameMax;
    return field == kDevDesc ? kDevDescMax : kDevShortMax;
}
