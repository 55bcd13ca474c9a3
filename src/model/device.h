#pragma once
// The design's device table: the electrical devices that components are (part name, type, value,
// tolerances, pin functions, attributes), keyed by device name.
//
// A device list is a {first, last} head; devices are appended at the end and a name may stand
// more than once. Lookups by device name and by pin name compare exactly and give the first
// match. Every text is a heap copy owned by its record, or none (null); setting a text frees the
// old copy. Freeing a device frees its texts, its pins and its attribute list.
#include <cstdint>

struct AttrEntry;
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

// The list with the records its numbered operations act on between calls (the current device,
// its current pin and attribute); emptying the list forgets them.
struct DeviceList {
    Device* first;
    Device* last;
    Device* current;
    DevicePin* currentPin;
    AttrEntry* currentAttr;
};

// The longest text the table stores in each field (names included); a longer text is refused.
constexpr int kDevNameMax = 80;
constexpr int kDevShortMax = 24;
constexpr int kDevDescMax = 132;
constexpr int kDevPinTextMax = 24;
int Dev_FieldLimit(int field);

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

// The numbered operations of the device table ("Add_Device@" 10826 to
// "Change_Device_Attr_Value@" 10847), each taking the statement's text. They act on the design's
// list through its current records; one without the current record it needs does nothing. A text
// longer than its field holds is refused with catalogue message 780/1 and changes nothing. The
// answer is 1 when the table changed, else 0.
constexpr int32_t kOpAddDevice = 10826;
constexpr int32_t kOpChangeDeviceAttrValue = 10847;
int Dev_RunOp(Workspace* w, int32_t op, const char* text);
// The operation that sets a field of the current device (kDevPartName .. kDevDesc).
int32_t Dev_FieldOp(int field);

// Turns the differences between the design's list and an edited copy into the numbered operations
// above (run through the command road, so they are recorded and replay); the copy is emptied. When
// no temporary copy of the design's list can be made, the design's list takes the edited devices
// without operations.
void Dev_ApplyEdits(Workspace* w, DeviceList* edited);
// Removes and frees one device of a list (nothing when it is not there).
void Dev_Remove(DeviceList* list, Device* device);
void Dev_RemovePin(Device* device, DevicePin* pin);
