// IF, ELSE, ELSEIF, SELECT CASE and END: branches are taken by skipping the tokens of the branches
// that do not run, counting nested blocks of the same kind.
//
// A one-line IF (statements after its THEN) keeps kind kBlockLineIf only while an ELSE of its own
// follows on the line; a block IF (THEN ends its line) keeps kBlockIf until its END IF; a SELECT
// keeps kBlockSelect while one of its CASE branches runs.
#include <cstring>
#include <new>

#include "script/internal/bas_state.h"

namespace {

struct Mark {
    int32_t pos;
    int32_t tokStart;
    int prevClass;
    int prevCode;
    BasToken tok;
};

Mark markOf(const BasInterp* s) { return Mark {s->pos, s->tokStart, s->prevClass, s->prevCode, s->tok}; }

void restore(BasInterp* s, const Mark& m)
{
    s->pos = m.pos;
    s->tokStart = m.tokStart;
    s->prevClass = m.prevClass;
    s->prevCode = m.prevCode;
    s->tok = m.tok;
}

void pushKind(BasInterp* s, int kind)
{
    try {
        s->blocks.push_back(kind);
    } catch (const std::bad_alloc&) {
        Bas_RaiseError(s, 38);
    }
}

int popKind(BasInterp* s)
{
    if (s->blocks.empty())
        return 0;
    int kind = s->blocks.back();
    s->blocks.pop_back();
    return kind;
}

// Reads on to the ELSE that belongs to the current one-line IF (IFs on the line count up, ELSEs
// down): true with the token after it next; false at the end of the line, whatever the count.
bool findLineElse(BasInterp* s)
{
    int count = 1;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEol(s))
            return false;
        if (Bas_IsEnd(s) || Bas_IsKeyword(s, kKwElseIf))
            Bas_RaiseError(s, 0);
        if (Bas_IsKeyword(s, kKwIf))
            ++count;
        else if (Bas_IsKeyword(s, kKwElse) && --count == 0)
            return true;
    }
}

// After an IF met while skipping: true when its THEN ends the line (a nested block IF); a one-line
// IF has the rest of its line skipped, so that its ELSE is never taken for another IF's.
bool thenEndsLine(BasInterp* s)
{
    do {
        Bas_NextToken(s);
        if (Bas_IsLineEnd(s)) {
            Bas_PutBack(s);
            return false;
        }
    } while (!Bas_IsKeyword(s, kKwThen));
    Bas_NextToken(s);
    if (Bas_IsEol(s))
        return true;
    if (Bas_IsEnd(s))
        Bas_PutBack(s);
    Bas_SkipLine(s);
    return false;
}

// The token after END while skipping: 1 END IF, 2 END SELECT, 3 a plain END, 0 anything else.
int endKind(BasInterp* s)
{
    Bas_NextToken(s);
    if (Bas_IsKeyword(s, kKwIf))
        return 1;
    if (Bas_IsKeyword(s, kKwSelect))
        return 2;
    if (Bas_IsLineEnd(s)) {
        Bas_PutBack(s);
        return 3;
    }
    return 0;
}

bool conditionThen(BasInterp* s)
{
    bool cond = Bas_EvalCondition(s);
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwThen))
        Bas_RaiseError(s, 8);
    return cond;
}

// Skips a false branch of a block IF: stops after an ELSE of this IF (its branch runs), after an
// ELSEIF whose condition holds, or past the matching END IF, which ends the IF. CASE lines are
// passed over whole, so that the ELSE of a CASE ELSE inside the skipped lines never counts.
void skipIfBranch(BasInterp* s)
{
    int level = 0;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 76);
        if (s->tok.cls != kTokKeyword)
            continue;
        if (Bas_IsKeyword(s, kKwIf)) {
            level += thenEndsLine(s) ? 1 : 0;
        } else if (Bas_IsKeyword(s, kKwCase)) {
            Bas_SkipLine(s);
        } else if (Bas_IsKeyword(s, kKwEnd)) {
            if (endKind(s) == 1 && level-- == 0) {
                popKind(s);
                return;
            }
        } else if (level == 0 && Bas_IsKeyword(s, kKwElse)) {
            return;
        } else if (level == 0 && Bas_IsKeyword(s, kKwElseIf)) {
            if (conditionThen(s))
                return;
        }
    }
}

// Skips past the END IF of the current block IF after its running branch ended.
void skipToEndIf(BasInterp* s)
{
    int level = 0;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 0);
        if (Bas_IsKeyword(s, kKwIf)) {
            level += thenEndsLine(s) ? 1 : 0;
        } else if (Bas_IsKeyword(s, kKwCase)) {
            Bas_SkipLine(s);
        } else if (Bas_IsKeyword(s, kKwEnd)) {
            int kind = endKind(s);
            if (kind == 3)
                Bas_RaiseError(s, 0);
            if (kind == 1 && level-- == 0)
                return;
        }
    }
}

// Reads on to the next CASE of this SELECT (nested SELECTs counted): true there; false when its
// END SELECT came first.
bool findNextCase(BasInterp* s)
{
    int level = 0;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 34);
        if (Bas_IsKeyword(s, kKwSelect)) {
            ++level;
        } else if (Bas_IsKeyword(s, kKwEnd)) {
            int kind = endKind(s);
            if (kind == 3)
                Bas_RaiseError(s, 34);
            if (kind == 2 && level-- == 0)
                return false;
        } else if (level == 0 && Bas_IsKeyword(s, kKwCase)) {
            return true;
        }
    }
}

// Exact order of a CASE value against the selector; a text against a number raises error 15.
int orderOf(BasInterp* s, const BasValue* selector, const BasValue* value)
{
    if ((selector->type == kBasString) != (value->type == kBasString))
        Bas_RaiseError(s, 15);
    if (selector->type == kBasString)
        return std::strcmp(selector->s, value->s);
    double a = Bas_NumberOf(selector);
    double b = Bas_NumberOf(value);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool relationHolds(unsigned char op, int order)
{
    switch (op) {
    case '=':
        return order == 0;
    case kRelNe:
        return order != 0;
    case '<':
        return order < 0;
    case '>':
        return order > 0;
    case kRelLe:
        return order <= 0;
    default:
        return order >= 0;
    }
}

bool isItemMatch(BasInterp* s, const BasValue* selector)
{
    if (Bas_IsKeyword(s, kKwElse))
        return true;
    BasValue value {};
    if (Bas_IsKeyword(s, kKwIs)) {
        Bas_NextToken(s);
        if (!Bas_IsRelation(s))
            Bas_RaiseError(s, 29);
        unsigned char op = static_cast<unsigned char>(s->tok.text[0]);
        Bas_EvalExpr(s, &value);
        return relationHolds(op, orderOf(s, selector, &value));
    }
    Bas_PutBack(s);
    Bas_EvalExpr(s, &value);
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwTo)) {
        Bas_PutBack(s);
        return orderOf(s, selector, &value) == 0;
    }
    BasValue upper {};
    Bas_EvalExpr(s, &upper);
    return orderOf(s, selector, &value) >= 0 && orderOf(s, selector, &upper) <= 0;
}

// Tests the items of the CASE just read; false when the list ends without a match.
bool caseMatches(BasInterp* s, const BasValue* selector)
{
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEol(s) || s->tok.cls == kTokComment)
            return false;
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 26);
        if (Bas_IsDelim(s, ','))
            continue;
        if (s->tok.cls == kTokDelimiter)
            Bas_RaiseError(s, 0);
        if (isItemMatch(s, selector))
            return true;
    }
}

// Skips to past the END SELECT of the current SELECT (nested SELECTs counted).
void skipToEndSelect(BasInterp* s)
{
    int level = 0;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 34);
        if (Bas_IsKeyword(s, kKwSelect)) {
            ++level;
        } else if (Bas_IsKeyword(s, kKwEnd)) {
            int kind = endKind(s);
            if (kind == 3)
                Bas_RaiseError(s, 34);
            if (kind == 2 && level-- == 0)
                return;
        }
    }
}

} // namespace

void Bas_ExecIf(BasInterp* s)
{
    bool cond = conditionThen(s);
    Bas_NextToken(s);
    bool block = Bas_IsEol(s);
    if (!block)
        Bas_PutBack(s);
    pushKind(s, block ? kBlockIf : kBlockLineIf);
    if (cond) {
        if (block)
            return;
        Mark mark = markOf(s);
        bool hasElse = findLineElse(s);
        restore(s, mark);
        if (!hasElse)
            popKind(s);
        return;
    }
    int kind = s->blocks.back();
    if (kind == kBlockLineIf) {
        popKind(s);
        findLineElse(s);
    } else if (kind == kBlockIf) {
        skipIfBranch(s);
    } else {
        Bas_RaiseError(s, 19);
    }
}

void Bas_ExecElse(BasInterp* s, bool elseIf)
{
    int kind = popKind(s);
    if (elseIf) {
        if (kind != kBlockIf)
            Bas_RaiseError(s, 40);
        skipToEndIf(s);
    } else if (kind == kBlockLineIf) {
        Bas_SkipLine(s);
    } else if (kind == kBlockIf) {
        skipToEndIf(s);
    } else {
        Bas_RaiseError(s, 39);
    }
}

void Bas_ExecSelect(BasInterp* s)
{
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwCase))
        Bas_RaiseError(s, 26);
    BasValue selector {};
    Bas_EvalExpr(s, &selector);
    while (findNextCase(s)) {
        if (caseMatches(s, &selector)) {
            pushKind(s, kBlockSelect);
            Bas_SkipLine(s);
            return;
        }
    }
}

void Bas_ExecCase(BasInterp* s)
{
    if (popKind(s) != kBlockSelect)
        Bas_RaiseError(s, 35);
    skipToEndSelect(s);
}

void Bas_ExecEnd(BasInterp* s)
{
    Bas_NextToken(s);
    if (Bas_IsLineEnd(s)) {
        s->blocks.clear();
        s->loops.clear();
        s->forCount = 0;
        Bas_EndRun(s);
    } else if (Bas_IsKeyword(s, kKwIf)) {
        if (popKind(s) != kBlockIf)
            Bas_RaiseError(s, 50);
    } else if (Bas_IsKeyword(s, kKwSelect)) {
        if (popKind(s) != kBlockSelect)
            Bas_RaiseError(s, 51);
    }
}
