// The view-options block of the settings: per-editor view switches in the counted form, and the
// older bare and "1" forms a reader still accepts.
#include <algorithm>
#include <string_view>

#include "core/app_workspace.h"
#include "core/ws_settings.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_write.h"
#include "designfile/dsn_lex.h"
#include "designfile/internal/dsn_settings.h"
#include "designfile/internal/dsn_state.h"

namespace {

// The per-editor options with their bare, "1" and "2" keywords.
struct OptionKeys {
    int bare, one, two;
};

// Write order: film box, detail, centroids, merged, repaint, padstack markers; then the outlines.
const OptionKeys kOptions[] = {
    {kKwViewfilmbox, kKwViewfilmbox1, kKwViewfilmbox2},       {kKwViewdetail, kKwViewdetail1, kKwViewdetail2},
    {kKwViewcentroids, kKwViewcentroids1, kKwViewcentroids2}, {kKwViewmergedpcb, kKwViewmergedpcb1, kKwViewmergedpcb2},
    {kKwViewrepaint, kKwViewrepaint1, kKwViewrepaint2},       {kKwViewpstkmarker, kKwViewpstkmarker1, kKwViewpstkmarker2},
    {kKwViewpartoutlinetop, kKwViewpartoutlinetop1, kKwViewpartoutlinetop2},
    {kKwViewpartoutlinebot, kKwViewpartoutlinebot1, kKwViewpartoutlinebot2},
};

int32_t* optionValues(WsSettings* s, int which)
{
    int32_t* arrays[] = {s->viewFilmBox,   s->viewDetail,         s->viewCentroids,      s->viewMergedPcb,
                         s->viewRepaint,   s->viewPadstackMarker, s->viewPartOutlineTop, s->viewPartOutlineBottom};
    return arrays[which];
}

int putEight(DsnOut* out, int keyword, const int32_t* v)
{
    int32_t line[1 + kWsEditors] = {kWsEditors};
    std::copy(v, v + kWsEditors, line + 1);
    return Dsn_PutKeyInts(out, keyword, line, 1 + kWsEditors, '\n');
}

// Reads n values; a missing or malformed value ends the list. Answers how many were read.
int readValues(DsnLexer* lex, int32_t* values, int n)
{
    int i = 0;
    for (; i < n && Dsn_NextIsNumber(lex); ++i)
        lex->readInt(&values[i]);
    return i;
}

void readPerEditor(DsnLexer* lex, int32_t* v, int form)
{
    int32_t values[8] = {};
    if (form == 2) {
        int32_t count = 0;
        if (!readValues(lex, &count, 1))
            return;
        for (int32_t i = 0; i < count && Dsn_NextIsNumber(lex); ++i) {
            int32_t value = 0;
            lex->readInt(&value);
            if (i < kWsEditors)
                v[i] = value;
        }
        return;
    }
    int n = form == 0 ? 5 : 6;
    int got = readValues(lex, values, n);
    for (int i = 0; i < got; ++i)
        v[i] = values[i];
    if (got == n) {
        for (int m = n; m <= 6; ++m)
            v[m] = v[0];
    }
}

void readTestPoints(DsnLexer* lex, WsSettings* s, int form)
{
    int32_t (*tp)[3] = s->viewTestPoints;
    if (form == 4) {
        int32_t count = 0;
        if (!readValues(lex, &count, 1))
            return;
        for (int32_t i = 0; i < count; ++i) {
            int32_t triple[3] = {};
            if (readValues(lex, triple, 3) < 3)
                return;
            for (int k = 0; i < kWsEditors && k < 3; ++k)
                tp[i][k] = triple[k];
        }
        return;
    }
    int editors = form == 3 ? 6 : 5;
    int groups = form == 1 ? 1 : 3;
    int32_t values[18] = {};
    if (readValues(lex, values, editors * groups) < editors * groups)
        return;
    for (int m = 0; m < editors; ++m)
        for (int k = 0; k < 3; ++k)
            tp[m][k] = values[(groups == 1 ? 0 : k) * editors + m];
    for (int m = editors; m <= 6; ++m)
        for (int k = 0; k < 3; ++k)
            tp[m][k] = tp[0][k];
}

void dropValues(DsnLexer* lex, int n)
{
    int32_t scratch[6];
    readValues(lex, scratch, n);
}

bool readOption(DsnLexer* lex, WsSettings* s, std::string_view t)
{
    for (int i = 0; i < 8; ++i) {
        const OptionKeys& k = kOptions[i];
        int form = Dsn_Is(t, k.bare) ? 0 : Dsn_Is(t, k.one) ? 1 : Dsn_Is(t, k.two) ? 2 : -1;
        if (form >= 0) {
            readPerEditor(lex, optionValues(s, i), form);
            return true;
        }
    }
    const int testKeys[] = {kKwViewtestpt, kKwViewtestpt2, kKwViewtestpt3, kKwViewtestpt4};
    for (int form = 0; form < 4; ++form)
        if (Dsn_Is(t, testKeys[form])) {
            readTestPoints(lex, s, form + 1);
            return true;
        }
    return false;
}

} // namespace

int Dsn_WriteViewOptions(Workspace* w, DsnOut* out)
{
    WsSettings* s = w->settings;
    for (int i = 0; i < 6; ++i)
        if (putEight(out, kOptions[i].two, optionValues(s, i)))
            return 1;
    if (Dsn_Put(out, "%s %d", Dsn_Keyword(kKwViewtestpt4), kWsEditors))
        return 1;
    for (int m = 0; m < kWsEditors; ++m)
        if (Dsn_Put(out, " %d %d %d", s->viewTestPoints[m][0], s->viewTestPoints[m][1], s->viewTestPoints[m][2]))
            return 1;
    if (Dsn_Put(out, "\n") || putEight(out, kOptions[6].two, optionValues(s, 6)) ||
        putEight(out, kOptions[7].two, optionValues(s, 7)))
        return 1;
    return Dsn_Put(out, "%s %d\n%s %d\n", Dsn_Keyword(kKwViewmillpathdir), Ws_NcMillAnnotate(w),
                   Dsn_Keyword(kKwViewdrilltent), Ws_NcDrillAnnotate(w));
}

void Dsn_ReadViewOptions(Workspace* w, DsnLexer* lex)
{
    WsSettings* s = w->settings;
    for (std::string_view t = lex->next(); !t.empty(); t = lex->next()) {
        if (Dsn_Is(t, kSecEndViewoptions4))
            return;
        if (readOption(lex, s, t))
            continue;
        int32_t v = 0;
        if (Dsn_Is(t, kKwViewmillpathdir) && readValues(lex, &v, 1))
            Ws_SetNcMillAnnotate(w, v);
        else if (Dsn_Is(t, kKwViewdrilltent) && readValues(lex, &v, 1))
            Ws_SetNcDrillAnnotate(w, v);
        else if (Dsn_Is(t, kKwViewdrillpath) || Dsn_Is(t, kKwViewdrc))
            dropValues(lex, 5);
        else if (Dsn_Is(t, kKwViewdrillpath1))
            dropValues(lex, 6);
        else if (Dsn_Is(t, kKwViewdrillpath2) && readValues(lex, &v, 1))
            for (int32_t i = 0; i < v && Dsn_NextIsNumber(lex); ++i)
                dropValues(lex, 1);
    }
}

int Dsn_ViewOldOptionsForm(std::string_view token)
{
    const int keys[] = {kKwViewoptions, kKwViewoptions1, kKwViewoptions2, kKwViewoptions3};
    for (int form = 0; form < 4; ++form)
        if (Dsn_Is(token, keys[form]))
            return form;
    return -1;
}

void Dsn_ViewReadOldOptions(Workspace* w, DsnLexer* lex, int form)
{
    // The CAM editor's values in record order; -1 marks a value read and not used.
    static const int kOrders[4][11] = {
        {0, 1, -1, 2, 3, -1, 4},
        {0, 1, -1, 2, 3, -1, 4, 5, 6},
        {0, 1, -1, 2, 3, -1, 4, 5, 6, 7},
        {0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7},
    };
    static const int kCounts[4] = {7, 9, 10, 11};
    int32_t values[11] = {};
    int got = readValues(lex, values, kCounts[form]);
    for (int i = 0; i < got; ++i)
        if (kOrders[form][i] >= 0)
            optionValues(w->settings, kOrders[form][i])[0] = values[i];
}
