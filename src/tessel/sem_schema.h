#pragma once
// The schema of the Vorlax design database and the reader session that ties it to the form store.
// A schema item is named by a code: bits 24-28 say which table, the low 24 bits are the row.
// The tables are constant; the session's run-time part (keys and value handles of the schema's
// words) belongs to one pool and is rebuilt whenever another pool is current.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tessel/fds_store.h"

constexpr int32_t SEM_FORM_TYPE = 0x1000000;
constexpr int32_t SEM_VALUE_TYPE = 0x2000000;
constexpr int32_t SEM_IDENT = 0x4000000;
constexpr int32_t SEM_STRING = 0x8000000;
constexpr int32_t SEM_BOUND = 0x10000000;
constexpr uint32_t SEM_ROW_MASK = 0xE0FFFFFFu;
constexpr uint32_t SEM_TABLE_MASK = 0x1F000000u;

// Value kinds of descriptors and value types.
enum SemValueKind : int32_t {
    SEM_K_IDENT = -21, SEM_K_STRING = -22, SEM_K_INT = -23, SEM_K_REAL = -24, SEM_K_ANYFORM = -25,
    SEM_K_POINT = -26, SEM_K_FORM = -31, SEM_K_CHOICE = -40,
};
constexpr int32_t SEM_NO_DOMAIN = -52;
constexpr int32_t SEM_NO_VALUE_TYPE = -54;
constexpr int32_t SEM_NAMED = -38;
constexpr int32_t SEM_NOT_NAMED = -39;

// Domain kinds.
enum SemDomainKind : int32_t {
    SEM_D_IDENTS = -1, SEM_D_STRINGS = -2, SEM_D_EQ = -11, SEM_D_GT = -12, SEM_D_LT = -13, SEM_D_GE = -14,
    SEM_D_LE = -15, SEM_D_OPEN = -16, SEM_D_LEFT_OPEN = -17, SEM_D_RIGHT_OPEN = -18, SEM_D_CLOSED = -19,
};

// Access kinds 1 to 4, held at index kind - 1.
enum SemAccess : int { SEM_REQUIRED = 1, SEM_OPTIONAL = 2, SEM_ONCE = 3, SEM_ZERO_OR_MORE = 4 };

struct SemAttrDesc {
    int32_t kind;       // SemValueKind
    int32_t reference;  // form-type code (-31), first alternative row (-40), domain offset or -52
    int32_t reserved;
    int32_t valueType;  // value-type code or -54
    int32_t alternatives;
};

struct SemValueTypeDesc {
    const char* name;
    int32_t kind;
    int32_t domain;
    int32_t reserved;
    int32_t firstAlternative;  // for a choice, else -41
};

struct SemFormTypeDesc {
    const char* name;
    int32_t nameClass;   // SEM_NAMED or SEM_NOT_NAMED
    int32_t valueClass;
    int32_t first[4];    // first descriptor row per access kind, or a negative mark
    int32_t count[4];
};

struct SemSchemaTables {
    const char* const* identifiers;
    int32_t identifierCount;
    const double* bounds;
    int32_t boundCount;
    const int32_t* domains;
    int32_t domainWords;
    int32_t domainCount;
    const SemAttrDesc* choiceRows;
    int32_t choiceRowCount;
    int32_t choiceCount;
    const SemValueTypeDesc* valueTypes;
    int32_t valueTypeCount;
    const SemAttrDesc* attributes[4];
    int32_t formTypesUsing[4];
    int32_t attributeCount[4];
    const SemFormTypeDesc* formTypes;
    int32_t formTypeCount;
};
const SemSchemaTables& Sem_SchemaTables();

struct SemPair {
    uint32_t handle;  // a key or a value handle
    int32_t row;
};

struct SemReaderOptions {
    int32_t percentEscapes = 0;
    int32_t ampNames = 1;
    int32_t caseFolding = 1;
};

// Where an error of a collected error list points: a form and an entity index (0xFFFF: the form).
struct SemErrorLocation {
    FdsValue form;
    uint16_t index;
};

// The rows of the schema's form types, value types and identifiers by name, for the lookups by
// name: made at a session's first such lookup, for the tables it was made from.
// The rows last found by a name's text, by the text's address: the readers ask for the same few
// names, passed as the same literals, millions of times in a large design. A place answers only
// while the name of its row is the text at that address still.
struct SemNameCache {
    static constexpr size_t kPlaces = 256;
    const char* text[kPlaces] = {};
    int32_t row[kPlaces] = {};
};

struct SemNameIndex {
    uint64_t tables = 0;  // the session's generation of tables indexed (0: none), and their sizes then
    int32_t formTypeCount = -1, valueTypeCount = -1, identifierCount = -1;
    std::unordered_map<std::string_view, int32_t> formTypes, valueTypes, identifiers;
    SemNameCache formTypeRows, valueTypeRows, identifierRows;
};

// The attributes of form types found by a member's name, {kind, id} by the form type's code and
// the name (the schema's own text), for the tables they were found in: what a name resolves to
// depends on the schema alone, so every query of the session takes what an earlier one found.
struct SemMemberIndex {
    uint64_t tables = 0;  // the session's generation of tables they were found in
    int32_t formTypeCount = -1;
    int32_t valueTypeCount = -1; // a member's name may be its value type's
    int32_t attributeCount[4] = {-1, -1, -1, -1};
    std::unordered_map<int32_t, std::unordered_map<std::string_view, std::pair<int, int32_t>>> byType;
};

// The session's indexes of one pool's keys and handles of the schema's words, kept for a pool the
// session has left (a pool's keys and handles stay as they are for its life; serials are not
// reused, so the indexes of a pool since killed are never taken for another), and of the schema
// tables they were made for (a session given other tables makes its indexes anew).
struct SemPoolTables {
    uint32_t serial = 0;
    uint64_t tables = 0;  // the session's generation of tables
    std::vector<uint16_t> keys;
    std::vector<FdsValue> identHandles;
    std::vector<SemPair> keyPairs, identPairs;
};
constexpr size_t SEM_KEPT_POOLS = 4;

// The reader session: the schema, the run-time indexes of the pool it is bound to, the reader's
// switches and the records its error lists refer to.
struct ReaderSession {
    const char* schemaName = "VLX";
    int32_t uniqueNames = 1;
    // Set through Sem_SetTables, which counts each change in the generation: the indexes over the
    // tables are known by it, as tables freed and made again may lie at the same address.
    const SemSchemaTables* tables = nullptr;
    uint64_t tablesGeneration = 0;
    SemReaderOptions options;
    // Run-time part, for the pool of the serial below.
    uint32_t poolSerial = 0;
    std::vector<uint16_t> keys;
    std::vector<FdsValue> identHandles;
    std::vector<SemPair> keyPairs, identPairs, stringPairs;
    bool built = false;
    bool bound = false;
    // Check switches: value and attribute checks of access and making, value and list checks of
    // attribute writing, the checked mode that sets them all, the failed-status trace.
    bool checkValues = false;
    bool checkAttributes = false;
    bool checkWriteValues = false;
    bool checkList = false;
    bool checkedMode = false;
    bool debug = false;
    bool storeHookInstalled = false;
    // Validation: domains checked too (4) or kinds only (5); the unique-name check.
    int validationMode = 4;
    bool uniqueNameCheck = true;
    // The locations and texts that the integers of collected error lists refer to.
    std::map<int32_t, SemErrorLocation> errorLocations;
    std::map<int32_t, std::string> errorTexts;
    int32_t nextErrorRef = 1;
    // The last key of Sem_NextMember and its form-type row.
    uint16_t lastKey = 0;
    int32_t lastKeyRow = 0;
    // Made on demand by the lookups by name, which take the session as it is.
    mutable SemNameIndex names;
    SemMemberIndex members;
    // The indexes of the pools left most recently, oldest first (at most SEM_KEPT_POOLS): a
    // program that goes back and forth between a design's pool and another does not build them
    // again each time.
    std::vector<SemPoolTables> keptPools;
};

// --- the session (sem_session.cpp) ----------------------------------------------------------
// The one session, built in the current pool (or "DMLpool" when there is none) on first use and
// rebuilt when another pool has become current since.
ReaderSession& Sem_GetSession();
// Gives the session its schema tables (again): every index made over tables before is made anew.
void Sem_SetTables(ReaderSession& s, const SemSchemaTables* tables);
int Addr_InitSession(ReaderSession& s);
int Addr_RebindSession(ReaderSession& s);
int Addr_BuildSessionTables(ReaderSession& s);
int Addr_FreeSessionTables(ReaderSession& s);
void Addr_StoreErrorHook(const char* function, int code);
void Sem_CheckValuesOn(ReaderSession& s);
void Sem_CheckValuesOff(ReaderSession& s);
void Sem_CheckAttributesOn(ReaderSession& s);
void Sem_CheckAttributesOff(ReaderSession& s);

// Lookups: 0 with the code (or row), 1 when unknown (the out code is -1 then).
int DMLkeyFormType(const ReaderSession& s, uint16_t key, int32_t* code);
int DMLkeyFormTypeChecked(const ReaderSession& s, uint16_t key, int32_t* code);
int DMLidentHandleCode(const ReaderSession& s, FdsValue handle, int32_t* code);
int DMLstringHandleCode(const ReaderSession& s, FdsValue handle, int32_t* code);
int DMLidentName(const ReaderSession& s, int32_t code, const char** text);
int DMLidentCode(const ReaderSession& s, const char* text, int32_t* code);
int DMLstringName(const ReaderSession& s, int32_t code, const char** text);
int DMLstringCode(const ReaderSession& s, const char* text, int32_t* code);
int DMLrangeBounds(const ReaderSession& s, int32_t code, double* bound);
int DMLrangeCode(const ReaderSession& s, double bound, int32_t* code);
int DMLvalueTypeDesc(const ReaderSession& s, int32_t code, int32_t* row);
int DMLvalueTypeCode(const ReaderSession& s, const char* name, int32_t* code);
int DMLformTypeDesc(const ReaderSession& s, int32_t code, int32_t* row);
int DMLformTypeCode(const ReaderSession& s, const char* name, int32_t* code);
// The codes of the named form types in row order.
std::vector<int32_t> DMLnamedFormTypes(const ReaderSession& s);
const char* Util_SchemaName(const ReaderSession& s, int32_t code);
uint32_t Util_SchemaHandle(const ReaderSession& s, int32_t code);
// The form type of a code, or null; its key in the bound pool.
const SemFormTypeDesc* Sem_FormType(const ReaderSession& s, int32_t code);
uint16_t Sem_FormTypeKey(const ReaderSession& s, int32_t code);
// The descriptor of an attribute id of an access kind, or null.
const SemAttrDesc* Sem_Descriptor(const ReaderSession& s, int kind, int32_t id);
const char* Sem_AccessName(int kind);

// Bisection: the index of a record for which compare(key, record) is 0, else -1.
int32_t Fds_Bsearch(const void* array, int32_t count, size_t size, const void* key,
                    int (*compare)(const void*, const void*));
int32_t Fds_BsearchStrings(const char* const* array, int32_t count, const char* key,
                           int (*compare)(const char*, const char*));
