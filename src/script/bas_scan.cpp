// The block pre-scan: reads every token of the program once, keeping the block kinds, DO loops and
// the FOR count as a run would, so that an unclosed or unmatched block is reported before any
// statement runs. The END line that expansion appends closes the program, so every block still
// open at the end meets a plain END.
#include <vector>

#include "script/internal/bas_state.h"

namespace {

// Three separate records, so nesting is checked within each but not between them: FOR, IF, NEXT,
// END IF passes here. In kinds and loops the innermost open block is last.
struct ScanState {
    std::vector<int> kinds;
    std::vector<int> loops; // 1: condition at DO, 2: condition at LOOP
    int forCount = 0;
};

bool isWhileOrUntil(const BasInterp* s) { return Bas_IsKeyword(s, kKwWhile) || Bas_IsKeyword(s, kKwUntil); }

// Looks only at the innermost open block. ELSE and CASE pop through here and push the same kind
// back, which proves the block is theirs and leaves the depth unchanged.
void popKind(BasInterp* s, ScanState* st, int wanted, int error)
{
    if (st->kinds.empty() || st->kinds.back() != wanted)
        Bas_RaiseError(s, error);
    st->kinds.pop_back();
}

// Only a THEN with nothing after it on the line opens a block. For a one-line IF the rest of the
// line is skipped, so its own ELSE never reaches popKind.
void scanIf(BasInterp* s, ScanState* st)
{
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsKeyword(s, kKwThen))
            break;
        if (Bas_IsLineEnd(s) || Bas_IsKeyword(s, kKwElse) || Bas_IsKeyword(s, kKwElseIf))
            Bas_RaiseError(s, 8);
    }
    Bas_NextToken(s);
    if (Bas_IsEol(s)) {
        st->kinds.push_back(kBlockIf);
        return;
    }
    // The end of the program goes back so that the loop in Bas_ScanBlocks meets it and stops.
    if (Bas_IsEnd(s))
        Bas_PutBack(s);
    Bas_SkipLine(s);
}

// A plain END demands that nothing is open, wherever it stands, so an END inside a block IF raises
// 76. IF and SELECT blocks are checked first, then FOR, then DO. END before any other word closes
// nothing.
void scanEnd(BasInterp* s, ScanState* st)
{
    Bas_NextToken(s);
    if (Bas_IsLineEnd(s)) {
        if (!st->kinds.empty())
            Bas_RaiseError(s, st->kinds.back() == kBlockIf ? 76 : 34);
        if (st->forCount > 0)
            Bas_RaiseError(s, 30);
        if (!st->loops.empty())
            Bas_RaiseError(s, 42);
        if (Bas_IsEnd(s))
            Bas_PutBack(s);
    } else if (Bas_IsKeyword(s, kKwIf)) {
        popKind(s, st, kBlockIf, 50);
    } else if (Bas_IsKeyword(s, kKwSelect)) {
        popKind(s, st, kBlockSelect, 51);
    }
}

void scanDo(BasInterp* s, ScanState* st)
{
    Bas_NextToken(s);
    if (Bas_IsEol(s))
        st->loops.push_back(2);
    else if (isWhileOrUntil(s))
        st->loops.push_back(1);
    else
        Bas_RaiseError(s, 41);
}

void scanLoop(BasInterp* s, ScanState* st)
{
    if (st->loops.empty())
        Bas_RaiseError(s, 43);
    int kind = st->loops.back();
    st->loops.pop_back();
    Bas_NextToken(s);
    // After a bare DO (2) the LOOP needs WHILE or UNTIL; after DO WHILE (1) the line must end
    // right behind LOOP.
    bool fits = kind == 2 ? isWhileOrUntil(s) : Bas_IsLineEnd(s);
    if (!fits)
        Bas_RaiseError(s, 41);
    if (Bas_IsEnd(s))
        Bas_PutBack(s);
}

void scanKeyword(BasInterp* s, ScanState* st)
{
    switch (s->tok.code) {
    case kKwSelect:
        st->kinds.push_back(kBlockSelect);
        break;
    case kKwCase:
        popKind(s, st, kBlockSelect, 35);
        st->kinds.push_back(kBlockSelect);
        Bas_SkipLine(s);
        break;
    case kKwIf:
        scanIf(s, st);
        break;
    case kKwElse:
    case kKwElseIf:
        popKind(s, st, kBlockIf, s->tok.code == kKwElse ? 39 : 40);
        st->kinds.push_back(kBlockIf);
        break;
    case kKwEnd:
        scanEnd(s, st);
        break;
    case kKwDo:
        scanDo(s, st);
        break;
    case kKwLoop:
        scanLoop(s, st);
        break;
    case kKwFor:
        // Tested before counting, so exactly kBasMaxFor loops may be open at once.
        if (st->forCount == kBasMaxFor)
            Bas_RaiseError(s, 10);
        ++st->forCount;
        break;
    case kKwNext:
        if (st->forCount == 0)
            Bas_RaiseError(s, 11);
        --st->forCount;
        break;
    // The rest of these lines is passed over because a FOR or DO in it, as in EXIT FOR, would be
    // counted as opening a loop.
    case kKwOpen:
    case kKwExit:
        Bas_SkipLine(s);
        break;
    default:
        break;
    }
}

} // namespace

void Bas_ScanBlocks(BasInterp* s)
{
    ScanState st;
    s->pos = 0;
    s->tok = BasToken {};
    s->prevClass = kTokNone;
    s->prevCode = 0;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s) || s->atEnd)
            break;
        if (s->tok.cls == kTokKeyword)
            scanKeyword(s, &st);
    }
    // The scan moves the same reader that the run uses, so the position and the remembered tokens
    // go back to the start.
    s->pos = 0;
    s->tok = BasToken {};
    s->prevClass = kTokNone;
    s->prevCode = 0;
}
