// The form parser: tokens of the Vorlax text into forms of the current pool. A failed read leaves
// no form of it behind.
#include <string>
#include <vector>

#include "tessel/dml_message.h"
#include "tessel/fds_text.h"

namespace {

constexpr int kBufferSize = 50;

struct Level {
    FdsValue form = 0;
    uint16_t position = FDS_LAST;
    int32_t line = 0;
    std::vector<FdsValue> values;  // buffered, handed over 50 at a time and when the form closes
    int32_t inserted = 0;          // values handed over so far
};

struct Parse {
    FdsReader& reader;
    // levels[0] is the base: the owner of the read, or none; levels[1 .. depth - 1] the forms
    // open now. A closed level stays for the next form of its depth, its buffer's room kept: a
    // form costs no allocation of its own.
    std::vector<Level> levels;
    size_t depth = 0;
    std::vector<FdsValue> made;    // every form the read made, to undo a failed read
    FdsValue first = 0;

    Level& top() { return levels[depth - 1]; }
    void push(FdsValue form, uint16_t position, int32_t line) {
        if (depth == levels.size()) levels.emplace_back();
        Level& l = levels[depth++];
        l.form = form;
        l.position = position;
        l.line = line;
        l.values.clear();
        l.inserted = 0;
    }
};

int flush(const FdsReader& r, Level& level) {
    if (level.values.empty()) return 0;
    int rc = FDSformAddEntities(level.form, level.position, static_cast<int32_t>(level.values.size()), level.values.data());
    if (rc) Fds_ReportLine(r, 9770070, 0, FDSerrorText(rc));
    if (rc == 0) level.inserted += static_cast<int32_t>(level.values.size());
    if (rc == 0 && level.position != FDS_LAST) level.position = static_cast<uint16_t>(level.position + level.values.size());
    level.values.clear();
    return rc;
}

int bufferValue(Parse& p, FdsValue v) {
    Level& top = p.top();
    int rc = static_cast<int>(top.values.size()) >= kBufferSize ? flush(p.reader, top) : 0;
    top.values.push_back(v);
    if (!p.first) p.first = v;
    return rc ? 1 : 0;
}

int openForm(Parse& p) {
    if (static_cast<int>(p.depth) > FDS_DEPTH_LIMIT) {
        Fds_ReportLine(p.reader, DML_MSG_TOO_DEEP, 0, std::to_string(FDS_DEPTH_LIMIT).c_str());
        return 1;
    }
    FdsValue form;
    if (int rc = FDSformCreate(p.top().form, FDS_NOKEY, p.reader.keyword.c_str(), &form)) {
        Fds_ReportLine(p.reader, 9770070, 0, FDSerrorText(rc));
        return 1;
    }
    p.made.push_back(form);
    if (p.top().form && bufferValue(p, form)) return 1;
    if (!p.first) p.first = form;
    p.push(form, FDS_LAST, p.reader.tokenLine);
    return 0;
}

// Tokens before the top form are faults: each is read, dropped and reported.
int readToTopForm(Parse& p) {
    int faults = 0;
    for (;;) {
        int kind = Fds_NextToken(p.reader);
        if (kind == FDS_TOK_FORM_START) break;
        if (kind == FDS_TOK_EOF) {
            if (faults) break;
            Fds_ReportLine(p.reader, 9770073, 0, Fds_TokenName(FDS_TOK_FORM_START));
            return 1;
        }
        ++faults;
        Fds_ReportLine(p.reader, 9770071, 3, Fds_TokenName(kind));
        FdsValue dropped;
        if (kind == FDS_TOK_FORM_END) continue;
        if (kind == FDS_TOK_BAD || Fds_ReadValue(p.reader, kind, &dropped)) break;
    }
    if (faults) {
        Fds_ReportLine(p.reader, 9770072, 0, "");
        return 1;
    }
    return openForm(p);
}

int step(Parse& p, int kind) {
    if (p.depth == 1 && !p.levels[0].form) {
        Fds_ReportLine(p.reader, 9770074, 0, Fds_TokenName(FDS_TOK_FORM_START));
        return 1;
    }
    if (kind == FDS_TOK_FORM_START) return openForm(p);
    if (kind == FDS_TOK_FORM_END) {
        if (flush(p.reader, p.top())) return 1;
        --p.depth;
        return 0;
    }
    if (kind == FDS_TOK_BAD) {
        Fds_ReportLine(p.reader, 9770075, 0, Fds_TokenName(kind));
        return 1;
    }
    FdsValue v;
    return Fds_ReadValue(p.reader, kind, &v) || bufferValue(p, v);
}

int parse(Parse& p, FdsValue owner) {
    if (!owner && readToTopForm(p)) return 1;
    for (int kind = Fds_NextToken(p.reader); kind != FDS_TOK_EOF; kind = Fds_NextToken(p.reader)) {
        if (owner && p.depth == 1 && kind == FDS_TOK_FORM_END) return flush(p.reader, p.levels[0]) ? 1 : 0;
        if (step(p, kind)) return 1;
    }
    bool unclosed = false;
    for (size_t i = p.depth; i-- > 1;) {
        Fds_ReportLine(p.reader, 9770076, 0, std::to_string(p.levels[i].line).c_str());
        unclosed = true;
    }
    if (unclosed) return 1;
    return owner && flush(p.reader, p.levels[0]) ? 1 : 0;
}

} // namespace

int Fds_ReadText(FdsValue owner, uint16_t position, const char* data, size_t size, bool textSource,
                 const FdsReadOptions& options, FdsValue* out) {
    *out = 0;
    FdsReader reader;
    Fds_ReaderStart(reader, data, size, textSource, options);
    Parse p{reader, {}, 0, {}, 0};
    int32_t before = owner ? FDSformGetCount(owner) : 0;
    p.push(owner, position, 1);
    if (parse(p, owner) == 0) {
        *out = p.first;
        return 0;
    }
    // Undo: the values handed to the owner leave it again, and every form made goes.
    if (owner && p.levels[0].inserted) {
        uint16_t at = position == FDS_LAST ? static_cast<uint16_t>(before) : position;
        FDSformDeleteEntities(owner, at, p.levels[0].inserted);
    }
    for (auto it = p.made.rbegin(); it != p.made.rend(); ++it) FDSformKill(*it, 0, 0);
    return 1;
}
