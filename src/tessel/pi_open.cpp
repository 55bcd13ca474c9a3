// Opening and closing the Corrin design: the pools, the design's main forms, the format check
// and the design-wide flags.
#include <cstring>
#include <string>

#include "tessel/addr_design.h"
#include "tessel/addr_ids.h"
#include "tessel/pi_reader.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgNoInput = 19070000;
constexpr int32_t kMsgNoOutput = 19070001;
constexpr int32_t kMsgNoDesign = 19070002;
constexpr int32_t kMsgBadStructure = 19070026;
constexpr int32_t kMsgBadFormat = 19070027;

// The DATASET identifiers in the order the flags are read, with their codes.
struct DatasetName {
    const char* ident;
    // Serves as an offset from PI_DS_ARCHIVE into the reader's flags, so no code in the table may
    // lie below that one.
    int32_t code;
};
const DatasetName kDatasets[PI_DATASETS] = {
    {"PP_EVAL", PI_DS_PP_EVAL},         {"ARCHIVE", PI_DS_ARCHIVE},         {"PARTIAL", PI_DS_PARTIAL},
    {"ROUTE_RULES", PI_DS_ROUTE_RULES}, {"PLACE_RULES", PI_DS_PLACE_RULES}, {"XFER_FILE", PI_DS_XFER_FILE},
    {"PIN_SIGNALS", PI_DS_PIN_SIGNALS}, {"PAD_EVAL", PI_DS_PAD_EVAL},       {"ROUTE_ISO", PI_DS_ROUTE_ISO},
};

// The whole stream; false when it could not be read to its end.
bool readStream(FILE* in, std::string* text) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) text->append(buffer, n);
    // fread gives 0 both at the end and on an error, and ferror tells them apart. An empty stream
    // counts as read.
    return !ferror(in);
}

void readFormat(PiReader& r) {
    AddrQuery& q = r.query;
    const FdsValue format = Addr_Member(q, ADDR_T_VORLAX, r.root, "FORMAT");
    const FdsValue v = Addr_Member(q, ADDR_T_FORMAT, format, "FMTVERS");
    const FdsValue rev = Addr_Member(q, ADDR_T_FORMAT, format, "FMTREV");
    // A missing number reads as 0. Without FMTVERS the format is then refused, while a missing
    // FMTREV passes as the supported revision 0.
    r.version = v ? FDSintGetValue(v) : 0;
    r.revision = rev ? FDSintGetValue(rev) : 0;
}

void setFormatFlags(PiReader& r) {
    // Version 5 revision 0 sets fmtIs to 0, 0, 1, 0 for versions 3 to 6, and fmtAtLeast to 1, 1,
    // 1, 0.
    for (int k = 0; k < 4; ++k) r.fmtIs[k] = r.version == 3 + k && r.revision == 0;
    for (int k = 0; k < 4; ++k) {
        r.fmtAtLeast[k] = 0;
        for (int j = k; j < 4; ++j) r.fmtAtLeast[k] |= r.fmtIs[j];
    }
}

void readDatasetFlags(PiReader& r) {
    AddrQuery& q = r.query;
    const FdsValue list = Addr_Member(q, ADDR_T_DESIGN, q.state.design, "DATASET");
    for (const DatasetName& d : kDatasets) r.dataset[d.code - PI_DS_ARCHIVE] = Addr_ListHoldsIdent(q, list, d.ident);
}

void readDesignFlags(PiReader& r) {
    r.pcb = r.query.state.pcbTechnology ? 1 : 0;
    r.subcircuit = r.query.state.subcircuitDesign ? 1 : 0;
}

// The new pool of this design, and the permanent one on the first open.
void makePool(PiReader& r) {
    // Pi_Close kills only the pool named in poolName, so this one outlives each design and is made
    // once per reader.
    if (!r.dummyPoolMade) {
        FDSnew("VLXdummyPool");
        r.dummyPoolMade = true;
    }
    char name[16];
    // The counter is raised first and Pi_Close does not reset it, so a reader's pools start at
    // VLX_00001 and a reopened design gets a new name.
    snprintf(name, sizeof name, "VLX_%05d", ++r.poolCounter);
    FDSnew(name);
    FDSset(nullptr, name);
    // A name kept here tells Pi_Close that there is a pool to kill.
    r.poolName = name;
}

// The design failed: its pool and anchors go again, so nothing reads half a design.
void dropDesign(PiReader& r, int32_t* status) {
    int32_t ignored = 0;
    // Pi_Close sets its status to PI_OK, so that goes into a throwaway and the caller's status is
    // set to failed afterwards.
    Pi_Close(r, &ignored);
    *status = PI_FAILED;
}

bool structureValid(PiReader& r) {
    int32_t vorlax = -1;
    DMLformTypeCode(r.session, "VORLAX", &vorlax);
    return Addr_ValidateForm(r.session, vorlax, r.root, nullptr) == 0;
}

} // namespace

PiReader::PiReader() : session(Sem_GetSession()), query(session) {}

// The body runs before the members are destroyed, so Pi_Close can still use the query.
PiReader::~PiReader() {
    int32_t status = 0;
    Pi_Close(*this, &status);
}

// Both streams are cleared, so Pi_SetInput and Pi_SetOutput must be called after this.
void Pi_Init(PiReader& r, int32_t* status) {
    Pi_Close(r, status);
    *status = PI_OK;
    Pi_StampStartTime(r);
    r.originX = r.originY = 0;
    r.scale = 100000.0;
    r.debug = 0;
    r.input = r.output = nullptr;
    Sem_SetDebug(r.session, false);
}

// The stream is only borrowed: Pi_Close neither closes nor forgets it.
void Pi_SetInput(PiReader& r, FILE* stream) { r.input = stream; }
void Pi_SetOutput(PiReader& r, FILE* stream) { r.output = stream; }

void Pi_SetDebug(PiReader& r, uint16_t on) {
    r.debug = on ? 1 : 0;
    Sem_SetDebug(r.session, on != 0);
}

uint16_t Pi_IsDebugOn(const PiReader& r) { return r.debug; }

// Returns 0 for a supported format and 1 otherwise: 4 with revision 0 gives 0, 4 with revision 1
// gives 1.
uint16_t Pi_IsSupportedFormat(int32_t version, int32_t revision) {
    return version >= 3 && version <= 6 && revision == 0 ? 0 : 1;
}

// A load that fails ends the open with status 3: half a file is no design to convert.
void Pi_OpenDesign(PiReader& r, int structureCheck, int semanticCheck, int32_t* status) {
    *status = PI_OK;
    if (!r.input) {
        Sem_ReportMessage(kMsgNoInput, 2);
        *status = PI_FAILED;
        return;
    }
    if (r.root) Pi_Close(r, status);
    // The pool comes before the load, so a failed load is undone by killing it.
    makePool(r);
    ReaderSession& s = Sem_GetSession();
    std::string text;
    FdsValue root = 0;
    if (!readStream(r.input, &text) || Addr_LoadDesign(s, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &root) ||
        !root)
        return dropDesign(r, status);
    r.root = root;
    // Debug mode forces this check and the semantic one below, whatever the caller asked for.
    if ((structureCheck || r.debug) && !structureValid(r)) {
        Sem_ReportMessage(kMsgBadStructure, 2);
        return dropDesign(r, status);
    }
    // A file without its required main forms is no design the accessors could start from.
    if (Addr_FillDesignState(r.query, root)) return dropDesign(r, status);
    Addr_BuildNameCaches(r.query);
    readFormat(r);
    if (Pi_IsSupportedFormat(r.version, r.revision)) {
        const std::string v = std::to_string(r.version), rev = std::to_string(r.revision);
        Sem_ReportMessage(kMsgBadFormat, 2, v.c_str(), rev.c_str());
        return dropDesign(r, status);
    }
    setFormatFlags(r);
    // The DATASET list hangs off the design in the query state, so the state must be filled before
    // this.
    readDatasetFlags(r);
    readDesignFlags(r);
    if ((semanticCheck || r.debug) && Sem_CheckDesign(r.query)) dropDesign(r, status);
}

// Both checks run even if the first fails, and the design stays open either way, unlike in
// Pi_OpenDesign.
void Pi_CheckDesign(PiReader& r, int structureCheck, int semanticCheck, int32_t* status) {
    *status = PI_OK;
    if (!r.root) {
        Sem_ReportMessage(kMsgNoDesign, 2);
        *status = PI_FAILED;
        return;
    }
    if (structureCheck && !structureValid(r)) {
        Sem_ReportMessage(kMsgBadStructure, 2);
        *status = PI_FAILED;
    }
    if (semanticCheck && Sem_CheckDesign(r.query)) *status = PI_FAILED;
}

void Pi_WriteDesign(PiReader& r, int32_t* status) {
    *status = PI_FAILED;
    if (!r.root) return (void)Sem_ReportMessage(kMsgNoDesign, 2);
    if (!r.output) return (void)Sem_ReportMessage(kMsgNoOutput, 2);
    std::string text;
    // The text is built in memory first, so a form that cannot be written leaves the output
    // untouched.
    if (Addr_WriteForm(r.session, r.root, &text, 0)) return;
    // Success means the stream took every byte; nothing is flushed here.
    if (fwrite(text.data(), 1, text.size(), r.output) != text.size()) return;
    *status = PI_OK;
}

// Can be called repeatedly or with no design open. Streams, debug flag, origin and scale are kept
// for the next open.
void Pi_Close(PiReader& r, int32_t* status) {
    *status = PI_OK;
    AddrQuery& q = r.query;
    // References, iterators, name caches and state go before the pool, so the query holds nothing
    // of the design when its pool is killed.
    Iter_ReleaseRefs(q);
    Iter_ReleaseAll(q);
    Addr_FreeNameCaches(q);
    Sem_ResetQueryState(q);
    Addr_FillDesignState(q, 0);
    if (!r.poolName.empty()) FDSkill(nullptr, r.poolName.c_str());
    r.poolName.clear();
    r.root = 0;
    r.version = r.revision = 0;
    for (uint16_t& f : r.fmtIs) f = 0;
    for (uint16_t& f : r.fmtAtLeast) f = 0;
    for (uint16_t& f : r.dataset) f = 0;
    r.pcb = r.subcircuit = 0;
    r.xfm = RdXfmState{};
}
