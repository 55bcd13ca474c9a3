#pragma once
// Collects the reader's numbered messages for a test, with the line each names.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tessel/addr_design.h"
#include "tessel/dml_message.h"
#include "tessel/fds_print.h"
#include "tessel/fds_store.h"
#include "tessel/fds_text.h"

struct TesselMessage {
    int32_t id;
    int severity;
    int32_t line;
    std::string argument;
    std::string first;  // the first argument whole
};

inline std::vector<TesselMessage>& Tessel_Messages() {
    static std::vector<TesselMessage> messages;
    return messages;
}

inline void Tessel_Collect(void*, uint16_t, int32_t id, int severity, const char* const* args, int count) {
    int32_t line = 0;
    if (count > 0 && args[0] && strncmp(args[0], "Line No ", 8) == 0) line = atoi(args[0] + 8);
    Tessel_Messages().push_back({id, severity, line, count > 1 && args[1] ? args[1] : "", count > 0 && args[0] ? args[0] : ""});
}

// The ids of the messages collected so far, in order.
inline std::vector<int32_t> Tessel_MessageIds() {
    std::vector<int32_t> out;
    for (const TesselMessage& m : Tessel_Messages()) out.push_back(m.id);
    return out;
}

// The plain printer's text of a form that it can write; "" (and nothing printed) when it refused.
inline std::string Tessel_Printed(FdsValue form, bool ampNames = true) {
    std::string out;
    return Fds_PrintForm(form, &out, ampNames) ? std::string() : out;
}

// A fresh pool "test" with messages collected; the pool goes at the end of the test.
class TesselPool {
public:
    TesselPool() {
        if (Fds_FindPool("test")) FDSkill(nullptr, "test");
        pool_ = FDSnew("test");
        old_ = DMLsetMessageHook(Tessel_Collect);
        oldStore_ = FDSsetErrorHandler(nullptr);
        Tessel_Messages().clear();
    }
    ~TesselPool() {
        DMLsetMessageHook(old_);
        FDSsetErrorHandler(oldStore_);
        FDSkill(pool_, nullptr);
    }
    FdsPool* pool() const { return pool_; }

private:
    FdsPool* pool_;
    DmlMessageHook old_;
    FdsErrorHandler oldStore_;
};

// Live forms of every key of the current pool.
inline int Tessel_LiveForms() {
    int n = 0;
    FdsPool* pool = Fds_CurrentPool();
    for (uint16_t k = 0; k < pool->keys.size(); ++k)
        for (FdsValue f = Fds_KeyLiveForms(k, 0); f; f = Fds_KeyLiveForms(k, FdsFormIndex(f) + 1)) ++n;
    return n;
}

// The one ERROR entry of a collected error list: the address of its location, its number of
// texts and where they start. entry is 0 when the list has not exactly one entry.
struct TesselErrorEntry {
    FdsValue entry = 0;
    std::string address;
    int32_t texts = -1;
    uint16_t first = 0;
};

inline TesselErrorEntry Tessel_OnlyErrorEntry(const ReaderSession& s, FdsValue errors) {
    TesselErrorEntry out;
    const std::vector<FdsValue> entries = Addr_ErrorListEntries(errors);
    FdsValue form = 0;
    uint16_t index = 0;
    if (entries.size() != 1 || Addr_ReadErrorEntry(s, entries[0], &form, &index, &out.texts, &out.first)) return out;
    out.entry = entries[0];
    DMLformAddress(s, form, index, &out.address);
    return out;
}
