// The schema-driven reader: the first form of a Vorlax text, keeping only the values and sub-forms
// a read schema names and skipping the rest unread. A failed read leaves no form of it behind.
#include <string>
#include <vector>

#include "tessel/dml_message.h"
#include "tessel/fds_search.h"
#include "tessel/fds_text.h"

namespace {

struct SchemaRead {
    FdsReader& reader;
    std::vector<FdsValue> made;  // every form the read made, to undo a failed read
    int depth = 0;
};

int storeFailed(const FdsReader& r, int rc) {
    if (rc) Fds_ReportLine(r, 9770070, 0, FDSerrorText(rc));
    return rc ? 1 : 0;
}

int addValue(SchemaRead& s, FdsValue form, FdsValue v) { return storeFailed(s.reader, FDSformAddEntities(form, FDS_LAST, 1, &v)); }

// A new form of the keyword just read, listed last in its owner.
int newForm(SchemaRead& s, FdsValue owner, const std::string& keyword, FdsValue* out) {
    if (s.depth >= FDS_DEPTH_LIMIT) {
        Fds_ReportLine(s.reader, DML_MSG_TOO_DEEP, 0, std::to_string(FDS_DEPTH_LIMIT).c_str());
        return 1;
    }
    if (storeFailed(s.reader, FDSformCreate(owner, FDS_NOKEY, keyword.c_str(), out))) return 1;
    s.made.push_back(*out);
    return owner ? addValue(s, owner, *out) : 0;
}

int unclosed(SchemaRead& s, int32_t line) {
    Fds_ReportLine(s.reader, 9770076, 0, std::to_string(line).c_str());
    return 1;
}

// What a token that ends a form's reading means: 0 its ')', 1 a failure (the end of input inside
// the form opened on the line, or a bad token); -1 for any other token.
int formEnd(SchemaRead& s, int kind, int32_t line) {
    if (kind == FDS_TOK_FORM_END) return 0;
    if (kind == FDS_TOK_EOF) return unclosed(s, line);
    if (kind != FDS_TOK_BAD) return -1;
    Fds_ReportLine(s.reader, 9770075, 0, Fds_TokenName(kind));
    return 1;
}

// The rest of a form as plain values, nested forms and all, up to its ')'.
int readBody(SchemaRead& s, FdsValue form, int32_t line) {
    for (;;) {
        const int kind = Fds_NextToken(s.reader);
        if (const int end = formEnd(s, kind, line); end >= 0) return end;
        if (kind == FDS_TOK_FORM_START) {
            FdsValue sub;
            const int32_t at = s.reader.tokenLine;
            if (newForm(s, form, s.reader.keyword, &sub)) return 1;
            ++s.depth;
            const int rc = readBody(s, sub, at);
            --s.depth;
            if (rc) return 1;
            continue;
        }
        FdsValue v;
        if (Fds_ReadValue(s.reader, kind, &v) || addValue(s, form, v)) return 1;
    }
}

// The first value of a sub-form whose start was just read: a value, or a form read whole (kept
// out of every owner's list until it is placed). 0 for an empty sub-form, whose ')' is consumed.
int firstValue(SchemaRead& s, FdsValue* out, bool* closed) {
    *out = 0;
    *closed = false;
    const int kind = Fds_NextToken(s.reader);
    if (kind == FDS_TOK_FORM_END) {
        *closed = true;
        return 0;
    }
    if (kind == FDS_TOK_EOF) return unclosed(s, s.reader.tokenLine);
    if (kind == FDS_TOK_BAD) {
        Fds_ReportLine(s.reader, 9770075, 0, Fds_TokenName(kind));
        return 1;
    }
    if (kind != FDS_TOK_FORM_START) return Fds_ReadValue(s.reader, kind, out);
    const int32_t at = s.reader.tokenLine;
    if (newForm(s, 0, s.reader.keyword, out)) return 1;
    ++s.depth;
    const int rc = readBody(s, *out, at);
    --s.depth;
    return rc;
}

int readNode(SchemaRead& s, FdsReadSchema& node, FdsValue owner, int32_t line, FdsValue* out);

// A sub-form met inside a node: read by the child node its keyword (and first value) names, as
// plain values while the node keeps leading items, or skipped.
int subForm(SchemaRead& s, FdsReadSchema& node, FdsValue form, int32_t items) {
    const std::string keyword = s.reader.keyword;
    const int32_t line = s.reader.tokenLine;
    FdsReadSchema* plain = nullptr;
    bool keyed = false;
    for (FdsReadSchema& child : node.children) {
        if (child.keyword != keyword) continue;
        if (child.keys.empty()) {
            plain = &child;
            break;
        }
        keyed = true;
    }
    if (plain) return readNode(s, *plain, form, line, nullptr);
    FdsValue first = 0;
    bool closed = false;
    const size_t mark = s.made.size();
    if (keyed) {
        if (firstValue(s, &first, &closed)) return 1;
        for (FdsReadSchema& child : node.children) {
            if (child.keyword != keyword || child.keys.empty()) continue;
            for (FdsValue key : child.keys)
                if (first && FDSvalueCompare(first, key, 0) == 0) {
                    child.matched = first;
                    return readNode(s, child, form, line, nullptr);
                }
        }
    }
    if (items < node.leading) {
        FdsValue sub;
        if (newForm(s, form, keyword, &sub)) return 1;
        if (first) {
            if (FdsKindOf(first) == FDS_FORM) FDSformSetOwner(first, sub);
            if (addValue(s, sub, first)) return 1;
        }
        if (closed) return 0;
        ++s.depth;
        const int rc = readBody(s, sub, line);
        --s.depth;
        return rc;
    }
    // A first value read to be matched and not kept: a form of it goes again.
    for (size_t i = s.made.size(); i-- > mark;) FDSformKill(s.made[i], 0, 0);
    s.made.resize(mark);
    return closed ? 0 : Fds_SkipForm(s.reader);
}

int readNode(SchemaRead& s, FdsReadSchema& node, FdsValue owner, int32_t line, FdsValue* out) {
    FdsValue form;
    if (newForm(s, owner, node.keyword, &form)) return 1;
    if (out) *out = form;
    int32_t items = 0;
    if (node.matched) {
        FdsValue key = node.matched;
        node.matched = 0;
        if (FdsKindOf(key) == FDS_FORM) FDSformSetOwner(key, form);
        if (addValue(s, form, key)) return 1;
        items = 1;
    }
    ++s.depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{s.depth};
    if (node.wholeBody) return readBody(s, form, line);
    for (;;) {
        // Nothing more to keep: the rest goes unread.
        if (node.children.empty() && items >= node.leading) return Fds_SkipForm(s.reader);
        const int kind = Fds_NextToken(s.reader);
        if (const int end = formEnd(s, kind, line); end >= 0) return end;
        if (kind == FDS_TOK_FORM_START) {
            if (subForm(s, node, form, items)) return 1;
        } else if (items < node.leading) {
            FdsValue v;
            if (Fds_ReadValue(s.reader, kind, &v) || addValue(s, form, v)) return 1;
        } else if (kind == FDS_TOK_POINT ? Fds_SkipForm(s.reader) : Fds_SkipValue(s.reader, kind)) {
            return 1;
        }
        ++items;
    }
}

// Up to the first form start, which must be the schema's keyword.
int readToTop(SchemaRead& s, const FdsReadSchema& schema) {
    const int kind = Fds_NextToken(s.reader);
    if (kind == FDS_TOK_EOF) {
        Fds_ReportLine(s.reader, 9770073, 0, Fds_TokenName(FDS_TOK_FORM_START));
        return 1;
    }
    if (kind != FDS_TOK_FORM_START) {
        Fds_ReportLine(s.reader, 9770071, 3, Fds_TokenName(kind));
        return 1;
    }
    if (s.reader.keyword != schema.keyword) {
        Fds_ReportLine(s.reader, 9770077, 0, s.reader.keyword.c_str(), schema.keyword.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int Fds_ReadWithSchema(FdsReadSchema& schema, FdsValue owner, const char* data, size_t size, bool textSource,
                       const FdsReadOptions& options, FdsValue* out) {
    *out = 0;
    FdsReader reader;
    Fds_ReaderStart(reader, data, size, textSource, options);
    SchemaRead s{reader, {}, 0};
    FdsValue form = 0;
    if (readToTop(s, schema) == 0 && readNode(s, schema, owner, reader.tokenLine, &form) == 0) {
        if (owner) {
            // The form read stands alone: out of the owner's list, without owner.
            for (int32_t i = FDSformGetCount(owner); i-- > 0;)
                if (FDSformGetEntity(owner, static_cast<uint16_t>(i)) == form) {
                    FDSformDeleteEntities(owner, static_cast<uint16_t>(i), 1);
                    break;
                }
            FDSformSetOwner(form, 0);
        }
        *out = form;
        return 0;
    }
    schema.matched = 0;
    if (owner && form)
        for (int32_t i = FDSformGetCount(owner); i-- > 0;)
            if (FDSformGetEntity(owner, static_cast<uint16_t>(i)) == form) FDSformDeleteEntities(owner, static_cast<uint16_t>(i), 1);
    for (auto it = s.made.rbegin(); it != s.made.rend(); ++it) FDSformKill(*it, 0, 0);
    return 1;
}
