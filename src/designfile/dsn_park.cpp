// The machines' park positions of the board in the design file ("*PARK_POSITIONS"): one
// "PARK_POSITION x y" line each for drill start, drill end, mill start and mill end. Positions a
// file leaves out keep their values; lines past the fourth are read and dropped. A line short of
// its values, or the file ending inside the section, fails the read at its line. A stray word
// ends the positions and the section is passed over to its end line.
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_write.h"
#include "model/design_data.h"

// Written always, the four at the origin too: a reader that finds no section keeps the positions
// it had, which need not be the origin.
int Dsn_WriteParkPositions(DsnOut* out, const GeomPoint park[4])
{
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecParkPositions)))
        return 1;
    for (int i = 0; i < 4; ++i) {
        const int32_t xy[2] = {park[i].x, park[i].y};
        if (Dsn_PutKeyInts(out, kKwParkPosition, xy, 2, '\n'))
            return 1;
    }
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndParkPositions));
}

bool Dsn_ReadParkPositions(DsnLexer* lex, GeomPoint park[4])
{
    for (int index = 0;; ++index) {
        std::string_view t = lex->next();
        if (t == Dsn_KeywordView(kKwParkPosition)) {
            int32_t xy[2];
            if (!lex->readInts(xy, 2))
                return false;
            if (index < 4)
                park[index] = GeomPoint{xy[0], xy[1]};
            continue;
        }
        if (Dsn_Is(t, kSecEndParkPositions))
            return lex->skipLine(), true;
        if (t.empty())
            return lex->fail(kDsnLexTruncated);
        // Anything else ends the positions; the rest of the section is passed over.
        for (t = lex->next(); !Dsn_Is(t, kSecEndParkPositions); t = lex->next())
            if (t.empty())
                return lex->fail(kDsnLexTruncated);
        return lex->skipLine(), true;
    }
}

int Dsn_WriteParkPositionsHook(Workspace* w, DsnOut* out)
{
    const DesignData* d = Dsn_Of(w);
    return d ? Dsn_WriteParkPositions(out, d->park[0]) : 0;
}

int Dsn_ReadParkPositionsHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    DesignData* d = Dsn_Of(w);
    if (!d)
        return lex->fail(kDsnLexMalformed), 2;
    if (Dsn_ReadParkPositions(lex, d->park[0]) && !lex->failed())
        return 1;
    return lex->error() == kDsnLexTruncated ? 0 : 2;
}
