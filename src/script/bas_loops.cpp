// FOR and NEXT, DO and LOOP, EXIT, GOTO, GOSUB and RETURN.
//
// A FOR frame holds the loop variable's name, the end and step values (converted to the
// variable's type, held as doubles) and the position after the FOR statement; DO records hold the
// position after DO. Loop bodies that do not run are skipped by counting FOR/NEXT or DO/LOOP; the
// lines of OPEN (OPEN ... FOR ...) and EXIT (EXIT FOR, EXIT DO) never count as openers.
#include <cstring>
#include <new>

#include "core/str_text.h"
#include "script/internal/bas_state.h"

namespace {

bool isWhileOrUntil(const BasInterp* s) { return Bas_IsKeyword(s, kKwWhile) || Bas_IsKeyword(s, kKwUntil); }

// Skips to just after the NEXT that closes the FOR loop the position is in.
void skipPastNext(BasInterp* s)
{
    int count = 1;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 30);
        if (Bas_IsKeyword(s, kKwOpen) || Bas_IsKeyword(s, kKwExit))
            Bas_SkipLine(s);
        else if (Bas_IsKeyword(s, kKwFor))
            ++count;
        else if (Bas_IsKeyword(s, kKwNext) && --count == 0)
            return;
    }
}

// Skips past the line of the LOOP that closes the DO loop the position is in.
void skipPastLoop(BasInterp* s)
{
    int count = 1;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            Bas_RaiseError(s, 42);
        if (Bas_IsKeyword(s, kKwOpen) || Bas_IsKeyword(s, kKwExit)) {
            Bas_SkipLine(s);
        } else if (Bas_IsKeyword(s, kKwEnd)) {
            Bas_NextToken(s);
            if (Bas_IsLineEnd(s))
                Bas_RaiseError(s, 42);
        } else if (Bas_IsKeyword(s, kKwDo)) {
            ++count;
        } else if (Bas_IsKeyword(s, kKwLoop) && --count == 0) {
            Bas_SkipLine(s);
            return;
        }
    }
}

// The DO or LOOP condition after WHILE or UNTIL: true while the loop goes on.
bool loopGoesOn(BasInterp* s)
{
    bool isWhile = Bas_IsKeyword(s, kKwWhile);
    bool cond = Bas_EvalCondition(s);
    return isWhile ? cond : !cond;
}

void pushLoop(BasInterp* s, int32_t pos, int kind)
{
    try {
        s->loops.push_back(BasLoopRec {pos, kind});
    } catch (const std::bad_alloc&) {
        Bas_RaiseError(s, 38);
    }
}

double convertedNumber(BasInterp* s, int type)
{
    BasValue v {};
    Bas_EvalExpr(s, &v);
    if (v.type == kBasString)
        Bas_RaiseError(s, 15);
    Bas_ConvertValue(type, &v);
    return Bas_NumberOf(&v);
}

bool loopEntered(double value, double end, double step) { return step > 0 ? value <= end : value >= end; }

void scalarRef(const BasInterp* s, const char* name, BasVarRef* ref)
{
    Str_CopyN(ref->name, name, sizeof ref->name);
    ref->type = Bas_VarType(s, name);
    ref->count = 0;
}

} // namespace

void Bas_ExecFor(BasInterp* s)
{
    Bas_NextToken(s);
    if (s->tok.cls != kTokName)
        Bas_RaiseError(s, 4);
    BasVarRef ref {};
    Bas_MakeRef(s, s->tok.text, &ref);
    if (ref.type == kBasString)
        Bas_RaiseError(s, 15);
    Bas_NextToken(s);
    if (!Bas_IsDelim(s, '='))
        Bas_RaiseError(s, 3);
    BasValue start {};
    Bas_EvalExpr(s, &start);
    if (start.type == kBasString)
        Bas_RaiseError(s, 15);
    Bas_WriteVar(s, &ref, &start);
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwTo))
        Bas_RaiseError(s, 9);
    double end = convertedNumber(s, ref.type);
    double step = 1.0;
    Bas_NextToken(s);
    if (Bas_IsKeyword(s, kKwStep))
        step = convertedNumber(s, ref.type);
    else
        Bas_PutBack(s);
    if (step == 0.0)
        Bas_RaiseError(s, 16);
    BasValue value {};
    Bas_ReadVar(s, &ref, &value);
    if (!loopEntered(Bas_NumberOf(&value), end, step)) {
        skipPastNext(s);
        return;
    }
    if (s->forCount == kBasMaxFor)
        Bas_RaiseError(s, 10);
    BasForFrame& frame = s->fors[s->forCount++];
    Str_CopyN(frame.name, ref.name, sizeof frame.name);
    frame.end = end;
    frame.step = step;
    frame.pos = s->pos;
}

void Bas_ExecNext(BasInterp* s)
{
    if (s->forCount == 0)
        Bas_RaiseError(s, 11);
    BasForFrame frame = s->fors[--s->forCount];
    BasVarRef ref {};
    scalarRef(s, frame.name, &ref);
    BasValue value {};
    Bas_ReadVar(s, &ref, &value);
    if (value.type == kBasLong) {
        int32_t step = static_cast<int32_t>(frame.step);
        Bas_SetLong(&value, static_cast<int32_t>(static_cast<uint32_t>(value.l) + static_cast<uint32_t>(step)));
    } else {
        Bas_SetDouble(&value, value.d + frame.step);
    }
    Bas_WriteVar(s, &ref, &value);
    if (loopEntered(Bas_NumberOf(&value), frame.end, frame.step)) {
        s->fors[s->forCount++] = frame;
        s->pos = frame.pos;
    }
}

void Bas_ExecDo(BasInterp* s)
{
    int32_t afterDo = s->pos;
    Bas_NextToken(s);
    if (Bas_IsEol(s)) {
        pushLoop(s, afterDo, 2);
        return;
    }
    if (!isWhileOrUntil(s))
        Bas_RaiseError(s, 41);
    if (!loopGoesOn(s)) {
        skipPastLoop(s);
        return;
    }
    pushLoop(s, afterDo, 1);
}

void Bas_ExecLoop(BasInterp* s)
{
    if (s->loops.empty())
        Bas_RaiseError(s, 43);
    BasLoopRec rec = s->loops.back();
    Bas_NextToken(s);
    if (rec.kind == 2) {
        if (!isWhileOrUntil(s))
            Bas_RaiseError(s, 41);
        if (loopGoesOn(s))
            s->pos = rec.pos;
        else
            s->loops.pop_back();
        return;
    }
    if (!Bas_IsLineEnd(s))
        Bas_RaiseError(s, 41);
    Bas_PutBack(s);
    int32_t afterLoop = s->pos;
    s->pos = rec.pos;
    Bas_NextToken(s);
    if (!loopGoesOn(s)) {
        s->pos = afterLoop;
        s->loops.pop_back();
    }
}

void Bas_ExecExit(BasInterp* s)
{
    Bas_NextToken(s);
    if (Bas_IsLineEnd(s) || Bas_IsKeyword(s, kKwMacro)) {
        s->abort = 1;
        Bas_EndRun(s);
    } else if (Bas_IsKeyword(s, kKwDo)) {
        if (s->loops.empty())
            Bas_RaiseError(s, 48);
        s->loops.pop_back();
        skipPastLoop(s);
    } else if (Bas_IsKeyword(s, kKwFor)) {
        if (s->forCount == 0)
            Bas_RaiseError(s, 11);
        --s->forCount;
        skipPastNext(s);
    } else {
        Bas_RaiseError(s, 49);
    }
}

void Bas_ExecGoto(BasInterp* s, bool gosub)
{
    Bas_NextToken(s);
    int32_t target = Bas_FindLabel(s, s->tok.text);
    if (target < 0)
        Bas_RaiseError(s, 7);
    if (gosub) {
        if (s->gosubCount == kBasMaxGosub)
            Bas_RaiseError(s, 12);
        s->gosubs[s->gosubCount++] = s->pos;
    }
    s->pos = target;
    // The label's line starts afresh: a ';' there opens a comment.
    s->tok.cls = kTokDelimiter;
    s->tok.code = kCodeEol;
    Str_CopyN(s->tok.text, "\n", sizeof s->tok.text);
}

void Bas_ExecReturn(BasInterp* s)
{
    if (s->gosubCount == 0)
        Bas_RaiseError(s, 13);
    s->pos = s->gosubs[--s->gosubCount];
}
