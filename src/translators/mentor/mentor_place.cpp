// The components file (placed components with their pins, pad flashes and reference texts) and
// the nets file (pins connected to nets, net types from the technology's net rules).
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_msgbox.h"
#include "model/attr.h"
#include "model/comp.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/xf_point.h"
#include "translators/cadcore/cadx_padstack.h"
#include "translators/mentor/mentor_import.h"

namespace {

// One more than the length given to CadxLines, which leaves room for the terminating zero in the
// buffers that receive a line.
constexpr int kLineSize = kMentorLineLength + 1;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The fields of a component record: blank-separated, double quotes keep blanks, and a lone "+",
// "-" or "\" continues the record on the next line.
struct Fields {
    MentorImport* m;
    CadxLines* file;
    std::string line;
    size_t pos = 0;
    // Points at the caller's line counter, so lines taken in the middle of a record, as
    // continuations, also count towards the progress meter.
    long* lines;

    // Replaces the current line and drops whatever was unread on it. At the end of the file it
    // returns false and leaves line and pos as they were.
    bool nextLine()
    {
        char buffer[kLineSize];
        if (Mentor_ReadLine(file, buffer, sizeof buffer) < 0)
            return false;
        ++*lines;
        line = buffer;
        pos = 0;
        return true;
    }

    // Takes one field from the current line and never moves to the next one. At the end of the
    // line it returns an empty string, just as it does for an empty pair of quotes. Quotes count
    // only at the start of a field, and an unclosed quote takes the rest of the line.
    std::string raw()
    {
        while (pos < line.size() && isSpace(line[pos]))
            ++pos;
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            const size_t end = line.find('"', pos + 1);
            field = line.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
            pos = end == std::string::npos ? line.size() : end + 1;
            return field;
        }
        while (pos < line.size() && !isSpace(line[pos]))
            field += line[pos++];
        return field;
    }

    // Compares the whole field with the continuation marks, so a negative number such as -5 is an
    // ordinary field. If no line follows, the mark itself is returned.
    std::string next()
    {
        std::string f = raw();
        // A continuation takes the first field of the next line in its place.
        while ((f == "+" || f == "-" || f == "\\") && nextLine())
            f = raw();
        return f;
    }
};

// One reference-text record, with its words in file order: 0 and 1 are the position, 2 to 4 feed
// the text style, 6 the line width, 7 the font, 8 the choice of the second point, and 9 names the
// layer. placeRefdesTexts relies on these indexes.
struct Refloc {
    std::string words[10];
};

// Every comma ends a word, even an empty one, so that later words keep their index: "a,,b" gives
// "a", "" and "b". A run of blanks ends a word only if there is one. An empty word at the very end
// is kept only when a comma follows it.
std::vector<std::string> reflocWords(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ',') {
            words.push_back(word);
            word.clear();
        } else if (isSpace(c)) {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// The bracketed groups after the fields: REFLOC texts give the reference-text records.
void readGroups(Fields& f, std::vector<Refloc>* records, int* unit)
{
    bool first = true;
    for (;;) {
        const size_t open = f.line.find('(', f.pos);
        if (open == std::string::npos) {
            const std::string rest = f.line.substr(f.pos);
            // With no group left on the line, a continuation mark counts only when nothing but
            // blanks follow it.
            const size_t c = rest.find_first_of("+-\\");
            bool continues = c != std::string::npos;
            for (size_t i = continues ? c + 1 : rest.size(); i < rest.size(); ++i)
                continues = continues && isSpace(rest[i]);
            if (continues && f.nextLine())
                continue;
            return;
        }
        // A group has to close on its own line; without a closing bracket it runs to the end of
        // the line.
        const size_t close = f.line.find(')', open);
        const std::string group = f.line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        f.pos = close == std::string::npos ? f.line.size() : close + 1;
        size_t i = 0;
        while (i < group.size() && isSpace(group[i]))
            ++i;
        if (Str_CompareNNoCase(group.c_str() + i, "REFLOC", 6) != 0)
            continue;
        const size_t q1 = group.find('"', i);
        const size_t q2 = q1 == std::string::npos ? q1 : group.find('"', q1 + 1);
        if (q1 == std::string::npos)
            continue;
        std::vector<std::string> words =
            reflocWords(group.substr(q1 + 1, q2 == std::string::npos ? std::string::npos : q2 - q1 - 1));
        size_t w = 0;
        // Only the first quoted REFLOC text starts with a unit word, and that unit holds for the
        // records of all later groups too.
        if (first && !words.empty()) {
            *unit = Mentor_LookupSymbol(words[0].c_str());
            w = 1;
        }
        first = false;
        // Takes whole records of ten words, at most four per component over all groups. A first
        // text of 21 words gives the unit from word 0 and records from words 1 to 10 and 11 to 20;
        // a shorter remainder is dropped.
        for (; w + 10 <= words.size() && records->size() < 4; w += 10) {
            Refloc r;
            for (int k = 0; k < 10; ++k)
                r.words[k] = words[w + static_cast<size_t>(k)].substr(0, 15);
            records->push_back(r);
        }
    }
}

// Reads a leading number and ignores what follows, so "1.5mm" gives 1.5. Empty or unreadable text,
// infinity and NaN all give 0, which keeps non-finite values out of the coordinate conversion.
double numberOf(const std::string& text)
{
    double v = 0;
    return std::sscanf(text.c_str(), "%lf", &v) == 1 && std::isfinite(v) ? v : 0;
}

// For a bottom-side padstack pin: pads on PAD_2 and its paired layer change places.
Padstack* bottomPadstack(MentorImport* m, Padstack* p)
{
    Layer* pad2 = Mentor_TrazelLayerOf(m, "PAD_2");
    if (!p || !pad2 || !pad2->paired || pad2->paired == pad2)
        return p;
    Padstack copy;
    Pstk_Init(&copy);
    Pstk_Copy(&copy, p);
    bool moved = false;
    Layer* other = pad2->paired;
    // Both apertures are read before any pad is removed. With aperture 5 on PAD_2 and none on its
    // partner, the copy ends with 5 on the partner and nothing on PAD_2.
    const int32_t onPad2 = Pstk_PadAperture(p, pad2), onOther = Pstk_PadAperture(p, other);
    if (onPad2 >= 0 || onOther >= 0) {
        Pstk_RemovePad(&copy, pad2);
        Pstk_RemovePad(&copy, other);
        if (onPad2 >= 0)
            Pstk_SetPad(&copy, other, onPad2);
        if (onOther >= 0)
            Pstk_SetPad(&copy, pad2, onOther);
        moved = true;
    }
    // The stored padstack is what the pin will refer to, because the local copy is freed before
    // returning.
    Padstack* result = moved ? Mentor_StorePadstack(m, &copy, p) : p;
    Pstk_Free(&copy);
    return result;
}

bool isPadLayer(const MentorLayer* ml)
{
    return Str_CompareNoCase(ml->name.c_str(), "PAD") == 0 || Str_CompareNoCase(ml->name.c_str(), "PAD_1") == 0 ||
           Str_CompareNoCase(ml->name.c_str(), "PAD_2") == 0;
}

bool isCopperType(int32_t t) { return t == 0 || t == 1 || t == 2 || t == 3 || t == 14; }

// Creates free nodes in the design for those pads of a pin's padstack that the placed pin does not
// cover itself. A null padstack creates none. The pin position is in component coordinates and is
// converted to design coordinates first.
void pinFlashes(MentorImport* m, PlacedComp* c, const Pin* pin, const Padstack* p, bool bottom)
{
    GeomPoint at {pin->x, pin->y};
    XfPoint_ComponentPointToWorld(c, &at);
    for (PadstackPad* pad = p ? p->firstPad : nullptr; pad; pad = pad->next) {
        if (!pad->layer || pad->aperture < 0)
            continue;
        MentorLayer* ml = Mentor_MentorLayerOfTrazel(m, pad->layer);
        if (!ml || isPadLayer(ml))
            continue;
        // Pads on copper-type layers are flashed only for single-pad pins; for other kinds they
        // are skipped here.
        if (pin->kind != kPinSinglePad && isCopperType(pad->layer->type))
            continue;
        Layer* layer = pad->layer;
        // A layer with a side pair is resolved to the side the component sits on: pair1 for the
        // top, pair2 for the bottom. This is why the caller passes pads from the part definition,
        // which have not been swapped.
        if (ml->pair1)
            layer = Mentor_LayerOf(bottom ? ml->pair2 : ml->pair1);
        if (!layer)
            continue;
        const int32_t ap = Cadx_RotateAperture(m->w, pad->aperture, c->rotation, bottom ? 2 : 0);
        Node_Create(m->w, Node_DesignList(m->w), at.x, at.y, layer, ap, nullptr, 1);
    }
}

// Builds the component's reference texts from those of the part. Each text takes the first record
// that fits its layer, and a text without a fitting record is copied from the part unchanged.
void placeRefdesTexts(MentorImport* m, PartDef* part, PlacedComp* c, const std::vector<Refloc>& records, int unit)
{
    for (Item* t = Item_First(Part_RefdesItems(part)); t; t = t->next) {
        const Refloc* use = nullptr;
        for (const Refloc& r : records) {
            // A record without a layer name fits every text, so records after it are not reached.
            const std::string& name = r.words[9];
            if (name.empty()) {
                use = &r;
                break;
            }
            MentorLayer* ml = Mentor_FindLayer(m, name.c_str());
            // The name may stand for a side pair, so a text on either side's layer matches as well
            // as one on the layer itself.
            if (ml && (Mentor_LayerOf(ml) == t->layer || Mentor_LayerOf(ml->pair1) == t->layer ||
                       Mentor_LayerOf(ml->pair2) == t->layer)) {
                use = &r;
                break;
            }
        }
        if (!use) {
            Item_CopyOffset(m->w, t, c->refdesTexts, nullptr, 0, 0, 0);
            continue;
        }
        // The width and style helpers take no unit argument, so the record's unit is put into the
        // import state around them. It must be restored before the next component, whose
        // coordinates are converted with m->units.
        const int saved = m->units;
        m->units = unit;
        const int32_t x = Mentor_ConvertWith(numberOf(use->words[0]), unit, kMsTn);
        const int32_t y = Mentor_ConvertWith(numberOf(use->words[1]), unit, kMsTn);
        DrawAttr attr {};
        Mentor_WidthAttr(m, nullptr, numberOf(use->words[6]), &attr);
        attr.layer = t->layer;
        TextStyle style {};
        const std::string font = use->words[7].empty() ? "std" : use->words[7];
        Mentor_TextStyle(m, numberOf(use->words[4]), use->words[3].c_str(), std::trunc(numberOf(use->words[2])), 1,
                         font.c_str(), &style);
        const bool right = use->words[8] == "1";
        Item_CreateText(m->w, c->refdesTexts, "REF", x, y, right ? -1 : x, right ? -1 : y, &style, &attr, nullptr, 0);
        m->units = saved;
    }
}

// Expects f to stand just behind the reference designator and reads the remaining fields in file
// order, so the sequence of next() calls must not change. Each early return skips just this
// component, unless memory ran out.
void placeComponent(MentorImport* m, Fields& f, const std::string& refdes, int* warned)
{
    Workspace* w = m->w;
    f.next(); // not used
    const std::string device = f.next();
    const std::string geometry = f.next();
    const std::string xs = f.next(), ys = f.next(), side = f.next(), rs = f.next();
    std::vector<Refloc> records;
    int reflocUnit = 0;
    // Read before any early return; otherwise the continuation lines of a skipped component would
    // be taken for new components.
    readGroups(f, &records, &reflocUnit);
    // A bracketed group where the x coordinate belongs means the record has no position, so
    // nothing is placed.
    if (!xs.empty() && xs[0] == '(')
        return;
    const int32_t x = Mentor_ConvertWith(numberOf(xs), m->units, kMsTn);
    const int32_t y = Mentor_ConvertWith(numberOf(ys), m->units, kMsTn);
    // Only a side field starting with 1 is the top; anything else, including a missing field, is
    // the bottom.
    const bool bottom = side.empty() || side[0] != '1';
    double rotation = numberOf(rs);
    // Mirroring reverses the sense of rotation, so 90 becomes 270. Zero is left alone so that it
    // does not turn into 360.
    if (bottom && rotation != 0)
        rotation = 360 - rotation;
    const CadxGeomEntry* e = Cadx_GeomMapFind(geometry.c_str(), &m->geomMap);
    if (!e || !e->part) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMentorModule, 40), refdes.c_str(), geometry.c_str());
        Ui_WarningBox(w, text, Msg_GetText(kMentorModule, 41));
        return;
    }
    PartDef* part = e->part;
    PlacedComp* c = Comp_Create(w, Comp_DesignList(w), part, x, y, rotation, bottom ? 2 : 0, Part_Pins(part),
                                Part_Graphic(part));
    if (!c) {
        Mentor_OutOfMemory(m);
        return;
    }
    // Placed pins and the part's pins are walked in step, which relies on both lists having the
    // same order. The part's pin is needed because surfacePads is keyed by it, not by the placed
    // pin.
    const Pin* pp = Part_Pins(part)->first;
    for (Pin* cp = c->pins ? c->pins->first : nullptr; cp && pp; cp = cp->next, pp = pp->next) {
        if (cp->kind == kPinPadstack && bottom)
            Pin_SetPadstack(cp, bottomPadstack(m, cp->padstack));
        const auto surface = m->surfacePads.find(pp);
        // Uses the part's own padstack rather than the one just set on the placed pin, since
        // pinFlashes picks the side by itself.
        const Padstack* flashes = cp->kind == kPinPadstack ? pp->padstack
                                  : surface != m->surfacePads.end() ? surface->second
                                                                     : nullptr;
        pinFlashes(m, c, cp, flashes, bottom);
    }
    Item_CopyList(w, Part_DevnameItems(part), c->devnameTexts);
    if (records.empty())
        Item_CopyList(w, Part_RefdesItems(part), c->refdesTexts);
    else
        placeRefdesTexts(m, part, c, records, reflocUnit);
    // The part's nodes become separate nodes of the design, with position and aperture turned to
    // match the placement.
    for (NetNode* n = Part_Nodes(part) ? static_cast<NetNode*>(Part_Nodes(part)->head) : nullptr; n; n = n->next) {
        GeomPoint at {n->x, n->y};
        XfPoint_ComponentPointToWorld(c, &at);
        const int32_t ap = Cadx_RotateAperture(w, n->aperture, rotation, bottom ? 2 : 0);
        Node_Create(w, Node_DesignList(w), at.x, at.y, n->layer, ap, nullptr, 1);
    }
    // Runs after the bottom-side swap, so it works on the padstacks the pins finally carry. An
    // unrotated top component needs no change.
    if (!Cadx_IsNoAngle(rotation) || bottom)
        Cadx_RotatePinPads(w, c, rotation, bottom ? 2 : 0, warned);
    Comp_SetRefdes(c, refdes.c_str());
    Comp_SetDevname(c, device.c_str());
}

// Unlike Fields::raw, this gives quotes no meaning and does not move any read position.
std::string firstWord(const char* line)
{
    while (*line && isSpace(*line))
        ++line;
    std::string word;
    while (*line && !isSpace(*line))
        word += *line++;
    return word;
}

} // namespace

// The name is made legal in place, so the buffer is first widened to at least kCadxNetNameLength
// characters plus a terminator. Returning through c_str() cuts the padding off again. A null name
// is treated as an empty one.
std::string Mentor_NetName(MentorImport* m, const char* name)
{
    std::string buffer = name ? name : "";
    buffer.resize(std::max<size_t>(buffer.size(), kCadxNetNameLength) + 1, '\0');
    Cadx_LegalNetName(&m->names, buffer.data());
    return buffer.c_str();
}

// Places one component per record. It looks parts up in the geometry map, so that map has to be
// filled beforehand. An earlier error makes it return at once, and a cancelled meter sets both
// error and cancelled.
void Mentor_ReadComponents(MentorImport* m)
{
    if (m->error)
        return;
    FILE* file = Mentor_OpenFile(m, m->compsPath, "Components");
    if (!file)
        return;
    m->units = kMsTn;
    Mentor_MeterBeginFile(m, file, Msg_GetText(kMentorModule, 86));
    long lines = 0;
    int warned = 0;
    CadxLines read(kMentorLineLength);
    read.attach(file, m->compsPath.c_str());
    Fields f {m, &read, "", 0, &lines};
    while (!m->error && f.nextLine()) {
        const std::string word = firstWord(f.line.c_str());
        if (word.empty() || word[0] == '#')
            continue;
        // The unit applies to the records that follow, until another UNITS line; without a name it
        // falls back to the default set above.
        if (word == "UNITS") {
            f.raw();
            const std::string unit = f.raw();
            m->units = unit.empty() ? kMsTn : Mentor_LookupSymbol(unit.c_str());
            continue;
        }
        char detail[300];
        std::snprintf(detail, sizeof detail, Msg_GetText(kMentorModule, 87), word.c_str());
        if (!Mentor_MeterStep(m, lines, detail)) {
            m->error = m->cancelled = true;
            break;
        }
        // firstWord only looked at the designator, so it is consumed here before placeComponent
        // reads on.
        f.raw();
        placeComponent(m, f, word, &warned);
        // Reports again because the component may have consumed continuation lines, which have
        // raised the count since the first step.
        if (!Mentor_MeterStep(m, lines, nullptr)) {
            m->error = m->cancelled = true;
            break;
        }
    }
    std::fclose(file);
    Mentor_MeterEnd(m);
}

// The log is opened at the first rename, so an import without renames leaves no file. Names are
// tried from kyvexwasis.net through kyvexwasis1.net up to kyvexwasis9.net; if none can be created,
// the rename goes unrecorded and the import continues. Mentor_ReadNets closes the log.
void Mentor_LogNetRename(MentorImport* m, const char* mentor, const char* trazel)
{
    if (!m->renameLog) {
        // A log left by an earlier import, or any file of that name, is never written over.
        for (int k = 0; k < 10 && !m->renameLog; ++k) {
            const std::string path = m->folder + (k ? "kyvexwasis" + std::to_string(k) + ".net" : "kyvexwasis.net");
            m->renameLog = std::fopen(path.c_str(), "wx");
        }
        if (!m->renameLog)
            return;
    }
    std::fprintf(m->renameLog, "%s : %s\n", mentor, trazel);
}

// Reads lines of the form NET 'name' followed by bracketed groups and refdes-pin items. Each line
// stands alone, and a net with many pins repeats its name on several lines.
void Mentor_ReadNets(MentorImport* m)
{
    if (m->error)
        return;
    FILE* file = Mentor_OpenFile(m, m->netsPath, "Netlist");
    if (!file)
        return;
    Mentor_MeterBeginFile(m, file, Msg_GetText(kMentorModule, 88));
    std::string current;
    Net* net = nullptr;
    char buffer[kLineSize];
    long lines = 0;
    CadxLines read(kMentorLineLength);
    read.attach(file, m->netsPath.c_str());
    while (!m->error && Mentor_ReadLine(&read, buffer, sizeof buffer) >= 0) {
        if (!Mentor_MeterStep(m, ++lines, nullptr)) {
            m->error = m->cancelled = true;
            break;
        }
        const char* p = buffer;
        while (*p && isSpace(*p))
            ++p;
        if (*p == '#' || std::strncmp(p, "NET", 3) != 0)
            continue;
        const char* a1 = std::strchr(p, '\'');
        const char* a2 = a1 ? std::strchr(a1 + 1, '\'') : nullptr;
        if (!a2)
            continue;
        const std::string name(a1 + 1, a2);
        // Following lines with the same name reuse the net, which also avoids logging its rename
        // again. The null test matters for an empty name on the first line, which would otherwise
        // equal the initial value of current.
        if (name != current || !net) {
            current = name;
            const std::string legal = Mentor_NetName(m, name.c_str());
            net = Net_FindOrCreate(m->w, legal.c_str());
            if (!net) {
                Mentor_OutOfMemory(m);
                break;
            }
            // A difference in upper and lower case alone is not logged as a rename.
            if (Str_CompareNoCase(net->name, name.c_str()) != 0)
                Mentor_LogNetRename(m, name.c_str(), net->name);
        }
        const std::string rest(a2 + 1);
        size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && isSpace(rest[i]))
                ++i;
            if (i >= rest.size())
                break;
            if (rest[i] == '(') {
                const size_t close = rest.find(')', i);
                const std::string group = rest.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
                const size_t comma = group.find(',');
                // A failed search is passed along as npos, so the one test of q2 covers a missing
                // comma, opening quote or closing quote.
                const size_t q1 = comma == std::string::npos ? comma : group.find('"', comma);
                const size_t q2 = q1 == std::string::npos ? q1 : group.find('"', q1 + 1);
                if (q2 == std::string::npos)
                    break; // a group without its quoted value ends the line
                // The first word may run on into the comma and value, as in NET_TYPE,"CLOCK", so
                // just its first eight characters are compared.
                if (Str_CompareNoCase(firstWord(group.c_str()).substr(0, 8).c_str(), "NET_TYPE") == 0 ||
                    Str_CompareNNoCase(firstWord(group.c_str()).c_str(), "NET_TYPE", 8) == 0) {
                    const std::string value = group.substr(q1 + 1, q2 - q1 - 1);
                    // Only a type known from the net rules becomes an attribute, in the rule's
                    // spelling; an unknown value is ignored.
                    for (const MentorNetRule& r : m->netRules)
                        if (!value.empty() && Str_CompareNoCase(r.name.c_str(), value.c_str()) == 0) {
                            Attr_Add(Net_GetAttributes(net), "Mentor_In", "NET_TYPE", r.name.c_str());
                            break;
                        }
                }
                i = close == std::string::npos ? rest.size() : close + 1;
                continue;
            }
            if (rest[i] == '\'')
                ++i;
            // The first dash splits the item, so the pin part may contain more dashes. For 'U1-3'
            // the opening quote is skipped, end stops at the closing one, and the result is U1 and
            // 3. The search runs over the whole rest of the line, hence the check that the dash
            // lies before end.
            const size_t dash = rest.find('-', i);
            size_t end = i;
            while (end < rest.size() && !isSpace(rest[end]) && rest[end] != '\'')
                ++end;
            if (dash == std::string::npos || dash >= end)
                break; // an item without "-" ends the line
            const std::string refdes = rest.substr(i, dash - i);
            const std::string pin = rest.substr(dash + 1, end - dash - 1);
            Cadx_AddPinToNet(m->w, net, refdes.c_str(), pin.c_str());
            i = end < rest.size() && rest[end] == '\'' ? end + 1 : end;
        }
    }
    // Cleared as well as closed, so that a later rename opens a new log instead of writing to a
    // closed file. The loop is left by break, never by return, so this cleanup is also reached
    // after a cancel.
    if (m->renameLog) {
        std::fclose(m->renameLog);
        m->renameLog = nullptr;
    }
    std::fclose(file);
    Mentor_MeterEnd(m);
}
