#pragma once
// The optional-field loop of the Board Station statements (included by mentor_import.h).

template <class F>
int Bs_ReadFields(MentorImport* m, BsReader* r, bool afterFixed, const int* classes, int count, F take)
{
    int index = 0;
    // After fixed fields the first comma only separates them from the optional ones.
    bool separator = afterFixed;
    m->commaExpected = afterFixed;
    for (;;) {
        if (Bs_NextToken(m, r))
            return 1;
        if (r->kind == kBsClose || r->kind == kBsEnd)
            break;
        const bool comma = Bs_IsText(r, ",");
        if (m->commaExpected && !comma) {
            Mentor_SyntaxError(m, r, 21);
            return 1;
        }
        if (comma) {
            m->commaExpected = false;
            if (separator)
                separator = false;
            else
                ++index;
            continue;
        }
        // A field beyond the statement's list is as wrong as a field of the wrong class.
        if (index >= count || !Bs_FieldAccepts(classes[index], r->kind)) {
            Mentor_KindError(m, r);
            return 1;
        }
        m->commaExpected = true;
        // 2: the caller wants no more fields; the rest of the group is its to skip.
        if (const int taken = take(index, r))
            return taken;
    }
    if (r->kind == kBsEnd)
        return 0;
    return Bs_ExpectSemicolon(m, r);
}
