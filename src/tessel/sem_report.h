#pragma once
// The reader core's one reporting call, the semantic check's error and warning counts, the name
// look-ups that prove a reference names an existing object, and the accessors of the design's
// own ERROR forms with their error-code table.
#include <cstdint>

#include "tessel/addr_query.h"

// 0 when the message has a text and a severity the output takes (0-6, 8), else 1; reported either way.
int Sem_ReportMessage(int32_t id, int severity, const char* arg1 = nullptr, const char* arg2 = nullptr,
                      const char* arg3 = nullptr);
void Sem_ResetCounts(AddrQuery& q);
void Sem_CountError(AddrQuery& q);
void Sem_CountWarning(AddrQuery& q);
int32_t Sem_ErrorCount(const AddrQuery& q);
int32_t Sem_WarningCount(const AddrQuery& q);
// 19070442 with the error count, then 19070441 with the warning count, each only when above 0.
void Sem_ReportCounts(const AddrQuery& q);

// 1 when the anchor holds a sub-form of the type with that name, else 0.
int Sem_HasLayer(AddrQuery& q, FdsValue name);
int Sem_HasFont(AddrQuery& q, FdsValue name);
int Sem_HasFont2(AddrQuery& q, FdsValue name);
int Sem_HasGroup(AddrQuery& q, FdsValue name);
int Sem_HasPadCode(AddrQuery& q, FdsValue name);
int Sem_HasPadCode2(AddrQuery& q, FdsValue name);
int Sem_HasPadDefn(AddrQuery& q, FdsValue name);
int Sem_HasPadList(AddrQuery& q, FdsValue name);
int Sem_HasPlane(AddrQuery& q, FdsValue name);
int Sem_HasSubcircuitGroup(AddrQuery& q, FdsValue name);
int Sem_HasXoverDiel(AddrQuery& q, FdsValue name);
int Sem_HasSignal(AddrQuery& q, FdsValue name);
// 1 when every name of the form's list is found (also for none), else 0 at the first that is not.
int Sem_CheckAvoidLayers(AddrQuery& q, FdsValue form);
int Sem_CheckLayerList(AddrQuery& q, FdsValue form);
int Sem_CheckPlaneList(AddrQuery& q, FdsValue form);

// Accessors of an ERROR form; a reference that holds none leaves its status and the empty result.
// The code text is the query record's, overwritten by the next call.
const char* Sem_ErrorCode(AddrQuery& q, const ObjectRef* ref, int32_t* status);
void Sem_ErrorPosition(AddrQuery& q, const ObjectRef* ref, int32_t* x, int32_t* y, int32_t* status);
ObjectRef* Sem_ErrorLayer(AddrQuery& q, const ObjectRef* ref, int32_t* status);
int Sem_ErrorSuppressed(AddrQuery& q, const ObjectRef* ref, int32_t* status);
// A one-letter code becomes its two-letter code in place; any other text stays. The text must have
// room for 3 characters.
void Sem_TranslateErrorCode(char* text);
// 1 when valid (code 0), else 0 with 19070176 (empty, "-", unknown), 19070177 or 19070178 (length).
int Sem_CheckErrorCode(const AddrQuery& q, const char* text, int32_t* code);
