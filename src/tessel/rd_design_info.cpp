// The design header and file information, read from the root form and the DESIGN form.
#include "tessel/rd_design_info.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "tessel/addr_design.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"

namespace {

enum TextBuffer : int { T_PROG_NAME, T_PROG_ISSUE, T_PROG_OWNER, T_JOB_FILE, T_JOB_NAME, T_JOB_DESC, T_TIMESTAMP, T_PAPER };
constexpr int32_t kSlotTechnology = 202, kSlotDimParams = 203, kSlotPPHatch = 204;
constexpr int32_t kNoProgType = 69000, kNoZoneDirection = 66000, kZoneDown = 66001, kZoneUp = 66002;
constexpr int32_t kNoZoneLabel = 37000;

FdsValue sub(FdsValue form, const char* keyword) { return RdForm_Sub(form, keyword); }

FdsValue path(FdsValue form, std::initializer_list<const char*> keywords) {
    for (const char* k : keywords) form = sub(form, k);
    return form;
}

FdsValue entity(FdsValue form, uint16_t at) { return RdForm_Entity(form, at); }
int32_t intAt(FdsValue form, uint16_t at) { return RdForm_IntAt(form, at); }

RdPoint pointAt(FdsValue form, uint16_t at) {
    RdPoint p;
    const FdsValue v = entity(form, at);
    if (v && FdsKindOf(v) == FDS_POINT) FDSpointGetValue(v, &p.x, &p.y);
    return p;
}

RdBox boxOf(FdsValue box) {
    const RdPoint ll = pointAt(box, 0), ur = pointAt(box, 1);
    return {ll.x, ll.y, ur.x, ur.y};
}

const char* identAt(FdsValue form, uint16_t at) { return RdForm_IdentAt(form, at); }

const char* copyText(PiReader& r, int buffer, size_t capacity, const char* text) {
    return RdForm_CopyText(r, buffer, capacity, text);
}

const char* stringAt(FdsValue form) {
    const FdsValue v = entity(form, 0);
    return v && FdsKindOf(v) == FDS_STRING ? FDSstringGetPtrValue(v) : "";
}

bool loaded(PiReader& r, int32_t* status) {
    *status = r.root ? PI_OK : PI_NO_DESIGN;
    return r.root != 0;
}

FdsValue fileInfo(PiReader& r) { return sub(r.root, "FILEINFO"); }
FdsValue design(PiReader& r) { return r.query.state.design; }

const char* fileText(PiReader& r, int buffer, size_t capacity, const char* keyword, int32_t* status) {
    if (!loaded(r, status)) return copyText(r, buffer, capacity, "");
    return copyText(r, buffer, capacity, stringAt(sub(fileInfo(r), keyword)));
}

// A text of PROGNAME or of one of its sub-forms; "unknown" when a form on the way is absent.
const char* progText(PiReader& r, int buffer, const char* keyword, int32_t* status) {
    if (!loaded(r, status)) return copyText(r, buffer, 256, "");
    FdsValue form = sub(fileInfo(r), "PROGNAME");
    if (form && keyword) form = sub(form, keyword);
    return copyText(r, buffer, 256, form ? stringAt(form) : "unknown");
}

int32_t fileInt(PiReader& r, const char* keyword, int32_t* status) {
    return loaded(r, status) ? intAt(sub(fileInfo(r), keyword), 0) : 0;
}

const char* designType(PiReader& r) { return identAt(path(design(r), {"DESIGNINFO", "DESIGNTYPE"}), 0); }

uint16_t designTypeIs(PiReader& r, const char* type, uint16_t whenAbsent, int32_t* status) {
    if (!loaded(r, status)) return 0;
    if (!sub(design(r), "DESIGNINFO")) return whenAbsent;
    const char* t = designType(r);
    return t && strcmp(t, type) == 0 ? 1 : 0;
}

int32_t issue(PiReader& r, const char* keyword, int32_t* status) {
    if (!loaded(r, status)) return 0;
    const FdsValue info = sub(design(r), "DESIGNINFO");
    return info ? intAt(sub(info, keyword), 0) : 1;
}

FdsValue zone(PiReader& r, int horizontal) { return path(design(r), {"ZONEINFO", horizontal ? "HZONE" : "VZONE"}); }

// A slot holding an optional form of DESIGN, or object 0 and index -1.
ObjectRef* designFormRef(PiReader& r, int32_t slot, const char* keyword, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, slot);
    if (!loaded(r, status)) return ref;
    const FdsValue form = sub(design(r), keyword);
    ref->container = design(r);
    ref->object = form;
    ref->index = form ? FDSformFindEntity(design(r), form) : ADDR_NO_INDEX;
    return ref;
}

} // namespace

const char* RdDesign_GetProgName(PiReader& r, int32_t* s) { return progText(r, T_PROG_NAME, nullptr, s); }
const char* RdDesign_GetProgIssue(PiReader& r, int32_t* s) { return progText(r, T_PROG_ISSUE, "PROGISSUE", s); }
const char* RdDesign_GetProgOwner(PiReader& r, int32_t* s) { return progText(r, T_PROG_OWNER, "PROGOWNER", s); }

int32_t RdDesign_GetProgType(PiReader& r, int32_t* status) {
    if (!loaded(r, status)) return kNoProgType;
    const FdsValue type = path(fileInfo(r), {"PROGNAME", "PROGTYPE"});
    return type ? Util_DesignStatusCode(entity(type, 0)) : kNoProgType;
}

const char* RdDesign_GetJobFile(PiReader& r, int32_t* s) { return fileText(r, T_JOB_FILE, 513, "JOBFILE", s); }
const char* RdDesign_GetJobName(PiReader& r, int32_t* s) { return fileText(r, T_JOB_NAME, 80, "JOBNAME", s); }
const char* RdDesign_GetJobDesc(PiReader& r, int32_t* s) { return fileText(r, T_JOB_DESC, 80, "JOBDESC", s); }

const char* RdDesign_GetTimestampText(PiReader& r, int32_t* status) {
    if (!loaded(r, status)) return copyText(r, T_TIMESTAMP, 64, "");
    const FdsValue t = sub(fileInfo(r), "TIMESTAMP");
    const std::string text = Util_FormatDate(intAt(t, 0), intAt(t, 1), intAt(t, 2), intAt(t, 3), intAt(t, 4));
    return copyText(r, T_TIMESTAMP, 64, text.c_str());
}

int32_t RdDesign_GetTimestampField(PiReader& r, int field, int32_t* status) {
    if (!loaded(r, status) || field < 0 || field > 5) return 0;
    return intAt(sub(fileInfo(r), "TIMESTAMP"), static_cast<uint16_t>(field));
}

int32_t RdDesign_GetVorlaxTime(PiReader& r, int32_t* s) { return fileInt(r, "VORLAXTIME", s); }
int32_t RdDesign_GetCreateTime(PiReader& r, int32_t* s) { return fileInt(r, "CREATETIME", s); }
int32_t RdDesign_GetLastEditTime(PiReader& r, int32_t* s) { return fileInt(r, "LASTEDITTIME", s); }
int32_t RdDesign_GetElapsedTime(PiReader& r, int32_t* s) { return fileInt(r, "ELAPSEDTIME", s); }
int32_t RdDesign_GetChangeCount(PiReader& r, int32_t* s) { return fileInt(r, "DESIGNCHANGES", s); }

uint16_t RdDesign_IsStandalone(PiReader& r, int32_t* s) { return designTypeIs(r, "STANDALONE", 1, s); }
uint16_t RdDesign_IsSubcircuit(PiReader& r, int32_t* s) { return designTypeIs(r, "SUBCIRCUIT", 0, s); }
uint16_t RdDesign_IsSubassembly(PiReader& r, int32_t* s) { return designTypeIs(r, "SUBASSEMBLY", 0, s); }
int32_t RdDesign_GetDesignIssue(PiReader& r, int32_t* s) { return issue(r, "DESIGNISSUE", s); }
int32_t RdDesign_GetInterfaceIssue(PiReader& r, int32_t* s) { return issue(r, "INTERFACEISSUE", s); }

uint16_t RdDesign_IsInterfaceFixed(PiReader& r, int32_t* status) {
    return loaded(r, status) && path(design(r), {"DESIGNINFO", "INTERFACEFIXED"}) ? 1 : 0;
}

int32_t RdDesign_GetEquipLevel(PiReader& r, int32_t* status) {
    return loaded(r, status) ? intAt(sub(design(r), "EQUIPLEVEL"), 0) : 0;
}

int32_t RdDesign_GetErrorHeight(PiReader& r, int32_t* status) {
    if (!loaded(r, status)) return 0;
    if (!r.dataset[PI_DS_ARCHIVE - PI_DS_ARCHIVE] && !r.dataset[PI_DS_PARTIAL - PI_DS_ARCHIVE])
        return *status = PI_NOT_IN_DATASET, 0;
    return intAt(path(design(r), {"ERRORLIST", "HEIGHT"}), 0);
}

int32_t RdDesign_GetStyleSize(PiReader& r, int32_t* status) {
    return loaded(r, status) ? intAt(path(design(r), {"STYLEINFO", "STYLESIZE"}), 0) : 0;
}

RdPoint RdDesign_GetDefCompPosition(PiReader& r, int32_t* status) {
    return loaded(r, status) ? pointAt(sub(design(r), "DEFCOMPPOSN"), 0) : RdPoint{};
}

const char* RdDesign_GetPaperName(PiReader& r, int32_t* status) {
    if (!loaded(r, status)) return copyText(r, T_PAPER, 15, "");
    return copyText(r, T_PAPER, 15, stringAt(path(design(r), {"PAPER", "NAME"})));
}

RdBox RdDesign_GetPaperBox(PiReader& r, int32_t* status) {
    return loaded(r, status) ? boxOf(path(design(r), {"PAPER", "BOX"})) : RdBox{};
}

RdPoint RdDesign_GetDesignOrigin(PiReader& r, int32_t* status) {
    return loaded(r, status) ? pointAt(path(design(r), {"PAPER", "DESIGNORIGIN"}), 0) : RdPoint{};
}

float RdDesign_GetPaperScale(PiReader& r, int32_t* status) {
    if (!loaded(r, status)) return 0.0f;
    const FdsValue e = path(design(r), {"PAPER", "PAPERSCALE", "E"});
    return e ? Util_ScaledNumber(r.session, e) : 0.0f;
}

RdBox RdDesign_GetZoneBox(PiReader& r, int32_t* status) {
    return loaded(r, status) ? boxOf(path(design(r), {"ZONEINFO", "BOX"})) : RdBox{};
}

int32_t RdDesign_GetZoneCount(PiReader& r, int horizontal, int32_t* status) {
    return loaded(r, status) ? std::abs(intAt(zone(r, horizontal), 0)) : 0;
}

// The count's sign carries the direction.
int32_t RdDesign_GetZoneDirection(PiReader& r, int horizontal, int32_t* status) {
    if (!loaded(r, status)) return kNoZoneDirection;
    return intAt(zone(r, horizontal), 0) < 0 ? kZoneDown : kZoneUp;
}

int32_t RdDesign_GetZoneLabel(PiReader& r, int horizontal, int32_t* status) {
    return loaded(r, status) ? Util_ZoneLabelCode(entity(zone(r, horizontal), 1)) : kNoZoneLabel;
}

// The technology's index is 0 whatever its position: callers use the reference only to read it.
ObjectRef* RdDesign_GetTechnology(PiReader& r, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, kSlotTechnology);
    if (!loaded(r, status)) return ref;
    *ref = ObjectRef{0, design(r), r.query.state.technology, 0};
    return ref;
}

ObjectRef* RdDesign_GetDimParams(PiReader& r, int32_t* s) { return designFormRef(r, kSlotDimParams, "DIMPARAMS", s); }
ObjectRef* RdDesign_GetPPHatch(PiReader& r, int32_t* s) { return designFormRef(r, kSlotPPHatch, "PPHATCH", s); }

uint16_t RdDesign_HasDataset(PiReader& r, int32_t code, int32_t* status) {
    if (!loaded(r, status)) return 0;
    return code >= PI_DS_ARCHIVE && code <= PI_DS_XFER_FILE ? r.dataset[code - PI_DS_ARCHIVE] : 0;
}
