#pragma once
// The design's device table: the electrical devices that components are (part name, type, value,
// tolerances, pin functions, attributes), keyed by device name.
//
// A device list is a {first, last} head; devices are appended at the end and a name may stand
// more than once. Lookups by device name and by pin name compare exactly and give the first
// match. Every text is a heap copy owned by its record, or none (null); setting a text frees the
// old copy. Freeing a device frees its texts, its pins and its attribute list.
#include <cstdint>

struct AttrList;
struct Workspace;

// The eleven texts of a device, in the order the design file writes them.
enum DeviceField : int {
    kDevName = 0,
    kDevPartName,
    kDevType,
    kDevStyle,
    kDevPackage,
    kDevValue,
    kDevTol,
    kDevNTol,
    kDevPTol,
    kDevVolts,
    kDevDesc,
    kDevFieldCount
};

// Pin texts: name, description, function.
enum DevicePinField : int { kDevPinName = 0, kDevPinDesc, kDevPinFunc, kDevPinFieldCount };

struct DevicePin {
    char* texts[kDevPinFieldCount];
    DevicePin* next;
};

struct Device {
    char* texts[kDevFieldCount];
    DevicePin* pinFirst;
    DevicePin* pinLast;
    AttrList* attrs; // made with the device
    Device* next;
};

struct DeviceList {
    Device* first;
    Device* last;
};

DeviceList* Dev_NewList(); // null when memory is short
void Dev_FreeAll(DeviceList* list); // empties the list
void Dev_FreeList(DeviceList* list); // empties and frees the head; nothing for null
// Appends a new device with the name; null (nothing added) when memory is short.
Device* Dev_Add(DeviceList* list, const char* name);
Device* Dev_Find(const DeviceList* list, const char* name);
int Dev_Count(const DeviceList* list);
// Sets one text (none for null); 0 done, 1 out of memory (the field is then none).
int Dev_SetField(Device* device, int field, const char* text);
const char* Dev_Field(const Device* device, int field); // null for none or a field out of range
// Appends a pin with the name; null when memory is short.
DevicePin* Dev_AddPin(Device* device, const char* name);
DevicePin* Dev_FindPin(const Device* device, const char* name);
int Dev_SetPinField(DevicePin* pin, int field, const char* text);
// Appends deep copies of every device of source to target; 0 done, 1 out of memory.
int Dev_CopyList(DeviceList* target, const DeviceList* source);

// The design's device list; null without a design.
DeviceList* Dev_DesignList(const Workspace* w);
