// The design's text variables: the "*VARIABLETEXT" section with one VARTEXTENTRY line per
// variable, name and value quoted.
//
// Quoted strings escape a backslash and a double quote with a backslash and a carriage return as
// backslash-r; a line feed is written as it is, so a value with a line break continues on the
// next line of the file, and the reader reads a quoted string across lines.
#include <string>
#include <strings.h>

#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_read_parts.h"
#include "model/design_data.h"
#include "model/text_style.h"

namespace {

int putVarQuoted(DsnOut* out, const char* text)
{
    std::string s = "\"";
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\\' || *p == '"')
            s += '\\';
        if (*p == '\r') {
            s += "\\r";
            continue;
        }
        s += *p;
    }
    s += '"';
    return Dsn_PutText(out, s.data(), s.size());
}

// A quoted string from the lexer's position: false when no opening quote is found before the
// end of the line, or the closing quote is missing before the end of the file.
bool readVarQuoted(DsnLexer* lex, std::string* out, bool* none)
{
    int c = lex->peekByte();
    while (c == ' ' || c == '\t') {
        lex->takeByte();
        c = lex->peekByte();
    }
    if (c != '"') {
        *none = c < 0 || c == '\n' || c == '\r';
        return false;
    }
    lex->takeByte();
    out->clear();
    for (c = lex->takeByte(); c >= 0; c = lex->takeByte()) {
        if (c == '"')
            return true;
        if (c == '\\' && lex->peekByte() >= 0) {
            c = lex->takeByte();
            if (c == 'r')
                c = '\r';
        }
        *out += static_cast<char>(c);
    }
    *none = false;
    return false;
}

} // namespace

int Dsn_TextVarWriteSection(Workspace* w, DsnOut* out)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !d->textVars.head)
        return 0;
    if (Dsn_Put(out, "\n%s\n", Dsn_Keyword(kSecVariabletext)))
        return 1;
    for (const TextVar* v = d->textVars.head; v; v = v->next)
        if (Dsn_Put(out, "%s ", Dsn_Keyword(kKwVartextentry)) || putVarQuoted(out, v->name) || Dsn_Put(out, " ") ||
            putVarQuoted(out, v->value) || Dsn_Put(out, "\n"))
            return 1;
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndVariabletext));
}

bool Dsn_TextVarReadSection(DsnLoad* L)
{
    for (std::string_view t = L->lex->next(); !t.empty(); t = L->lex->next()) {
        if (Dsn_Is(t, kSecEndVariabletext))
            return true;
        if (!Dsn_Is(t, kKwVartextentry))
            return L->lex->fail(kDsnLexMalformed);
        std::string name, value;
        bool none = false;
        if (!readVarQuoted(L->lex, &name, &none)) {
            // An entry with nothing after its keyword on the line is passed over.
            if (none)
                continue;
            return L->lex->fail(kDsnLexTruncated);
        }
        if (!readVarQuoted(L->lex, &value, &none))
            return L->lex->fail(none ? kDsnLexMalformed : kDsnLexTruncated);
        if (name.empty())
            continue; // an entry without a name names nothing a text could show
        TextVar* v = TextVar_New(name.c_str());
        if (!v || !TextVar_SetValue(v, value.c_str())) {
            TextVar_Free(v);
            return L->lex->fail(kDsnLexNoMemory);
        }
        TextVar_AppendToDesign(L->w, v);
    }
    return L->lex->fail(kDsnLexTruncated);
}
