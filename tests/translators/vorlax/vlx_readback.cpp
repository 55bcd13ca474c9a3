// The read-back records of a design, Corrin's pad evaluation of an exported archive, and the
// comparison of the two designs.
#include "translators/vorlax/vlx_readback.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "designfile/dsn_file.h"
#include "platform/os/os_replace.h"

namespace {

// Used on both designs before names become keys, because the exporter writes a reference such as
// c2 in capitals. The cast to unsigned char is needed: toupper is undefined for negative values
// other than EOF.
std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reduces an aperture to the type and extents that can be compared after a round trip. A code with
// no entry in the table gives the record's default values.
VlxReadbackPad padOf(Workspace* w, int32_t aperture)
{
    VlxReadbackPad p;
    if (const Aperture* a = Dcode_GetAperture(Dcode_TableOf(w), aperture)) {
        // A rectangle of equal sides is a square: the file writes both as one shape, its two sizes
        // rounded apart by up to a unit of the file.
        const bool square = a->GetType() == kApTypeRectangle &&
                            std::llabs(static_cast<long long>(a->GetSizeX()) - a->GetSizeY()) <= kVlxReadbackTolerance;
        p.type = square ? kApTypeSquare : a->GetType();
        p.box = a->GetExtents();
    }
    return p;
}

// A padstack pin gets one pad for each layer, under the layer's name, and a drill size. A pin with
// a single pad has no layer name to go by, so its pad is kept under the empty key and its side in
// the bottom flag.
VlxReadbackPin pinOf(Workspace* w, const Pin* pin)
{
    VlxReadbackPin out;
    if (pin->padstack) {
        out.padstack = true;
        for (const Layer* l = Layer_CurrentList(w)->head; l; l = l->next) {
            const int32_t a = Pstk_PadAperture(pin->padstack, l);
            // Layers on which the stack has no aperture are left out. An entry for them would
            // later be compared as if it were a pad.
            if (Dcode_GetAperture(Dcode_TableOf(w), a))
                out.pads[l->name] = padOf(w, a);
        }
        out.drill = Cadx_PadstackDrillSize(w, pin->padstack);
    } else {
        out.bottom = pin->side != 0;
        out.pads[""] = padOf(w, pin->aperture);
    }
    return out;
}

// The rotation with a mirror about x written as one about y: about x turned by r is about y
// turned by r + 180.
double canonicalRotation(const PlacedComp* c)
{
    double r = std::fmod(Comp_GetRotation(c) + (Comp_GetMirror(c) == 1 ? 180.0 : 0.0), 360.0);
    return r < 0 ? r + 360.0 : r;
}

// Forms of the text by their opening words: each one's start and end.
std::vector<std::pair<size_t, size_t>> formsOf(const std::string& text, const std::string& words, size_t from = 0,
                                               size_t to = std::string::npos)
{
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t at = text.find(words, from); at != std::string::npos && at < to; at = text.find(words, at + 1)) {
        const size_t end = VlxTest_FormEnd(text, at);
        if (end != std::string::npos)
            out.emplace_back(at, end);
    }
    return out;
}

// Returns the group of the first match, or an empty string when there is none. Callers either test
// for the empty string or look it up as a key that finds nothing.
std::string firstMatch(const std::string& text, const std::regex& re, int group = 1)
{
    std::smatch m;
    return std::regex_search(text, m, re) ? std::string(m[group]) : "";
}

// A pad shape of the archive: its standard form's keyword and values, or a user pad's name, size
// and the figures of its pad symbol.
struct Shape {
    std::string keyword;
    std::vector<long long> values;
    std::string name, figures;
};

struct Archive {
    std::map<std::string, Shape> shapes;                                      // PS<n>
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> codes; // PC<n>: {PS, L}
    std::map<std::string, std::map<std::string, std::string>> alternates;     // alternate: pin T<i> -> PC
    std::map<std::string, std::string> swap;                                  // L<a> <-> L<b>
};

// Reads whole numbers separated by blanks and stops at the first thing that is not one, such as a
// parenthesis. The place must not lie past the end of the form, or substr throws.
std::vector<long long> numbersAfter(const std::string& form, size_t at)
{
    std::vector<long long> out;
    std::istringstream in(form.substr(at));
    long long v = 0;
    while (in >> v)
        out.push_back(v);
    return out;
}

// Collects the tables the evaluation needs, each keyed by the names the archive uses. Pad symbols
// are read before pad shapes because a user pad copies the figures of its symbol. The blank after
// each opening word matters: it keeps "(PADCODE " from matching PADCODEREF or PADCODELIB.
Archive readArchive(const std::string& text)
{
    Archive a;
    const std::regex symbolName(R"re(\(PADSYMBOL (PSYM\d+))re");
    std::map<std::string, std::string> symbols;
    for (const auto& [at, end] : formsOf(text, "(PADSYMBOL ")) {
        const std::string form = text.substr(at, end - at);
        // The figures start after the parenthesis that closes SYMNAME and run up to, but not
        // including, the one that closes the symbol.
        const size_t figures = form.find(')', form.find("(SYMNAME")) + 1;
        symbols[firstMatch(form, symbolName)] = form.substr(figures, form.size() - 1 - figures);
    }
    const std::regex shapeName(R"re(\(PADSHAPE (PS\d+)\s*\((\w+) ?("[^"]*")?)re");
    for (const auto& [at, end] : formsOf(text, "(PADSHAPE ")) {
        const std::string form = text.substr(at, end - at);
        std::smatch m;
        if (!std::regex_search(form, m, shapeName))
            continue;
        Shape s;
        s.keyword = m[2];
        s.name = m[3];
        // The numbers start after the keyword and the optional name, and the form is cut at the
        // next opening parenthesis. For a user pad written as (PADUSRDEF "Custom 2" 101600 0 this
        // gives 101600 and 0. The name keeps its quotes, so it can be written out again as it is.
        s.values = numbersAfter(form.substr(0, form.find('(', static_cast<size_t>(m.position(2)))),
                                static_cast<size_t>(m.position(0) + m.length(0)));
        if (s.keyword == "PADUSRDEF")
            s.figures = symbols[firstMatch(form, std::regex(R"re(\(PADSYMREF (PSYM\d+)\))re"))];
        a.shapes[m[1]] = s;
    }
    const std::regex assign(R"re(\(PADASSIGN (PS\d+) \(LAYERREF (L\d+)\)\))re");
    for (const auto& [at, end] : formsOf(text, "(PADCODE ")) {
        const std::string form = text.substr(at, end - at);
        // A pad code without assignments still gets its entry, with an empty list. The pairs stay
        // in the order of the file, which later fixes the order of the pad instances.
        auto& entries = a.codes[firstMatch(form, std::regex(R"re(\(PADCODE (PC\d+))re"))];
        for (std::sregex_iterator i(form.begin(), form.end(), assign), e; i != e; ++i)
            entries.emplace_back((*i)[1], (*i)[2]);
    }
    const std::regex term(R"re(\(PACKALTTERM (T\d+)[^]*?\(PADCODEREF (PC\d+)\))re");
    for (const auto& [at, end] : formsOf(text, "(PACKALT ")) {
        const std::string form = text.substr(at, end - at);
        auto& pins = a.alternates[firstMatch(form, std::regex(R"re(\(PACKALT (\w+))re"))];
        for (const auto& [t, tEnd] : formsOf(form, "(PACKALTTERM ")) {
            const std::string one = form.substr(t, tEnd - t);
            pins[firstMatch(one, std::regex(R"re(\(PACKALTTERM (T\d+))re"))] =
                firstMatch(one, std::regex(R"re(\(PADCODEREF (PC\d+)\))re"));
        }
    }
    const std::regex swapped(R"re(\(SWAPLAYER (L\d+) (L\d+)\))re");
    for (std::sregex_iterator i(text.begin(), text.end(), swapped), e; i != e; ++i) {
        // Entered both ways, so the partner is found from either layer of the pair.
        a.swap[(*i)[1]] = (*i)[2];
        a.swap[(*i)[2]] = (*i)[1];
    }
    return a;
}

// Adds two angles and brings the sum into 0 to 359. The remainder of a negative number is negative
// in C++, so 360 is added before the second remainder: 0 turned by -30 gives 330.
long long turned(long long shapeAngle, long long by) { return ((shapeAngle + by) % 360 + 360) % 360; }

// The points of the figures turned about the origin by the angle (whole degrees), then mirrored
// across the y axis when asked.
std::string turnFigures(const std::string& figures, long long angle, bool mirrored)
{
    // With nothing to turn or mirror the text is returned as it stands.
    if (angle % 360 == 0 && !mirrored)
        return figures;
    const double a = static_cast<double>(angle) * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    const std::regex point(R"re(\(PT (-?\d+) (-?\d+)\))re");
    std::string out;
    size_t last = 0;
    // The PT pairs are rewritten and the text between them is copied unchanged, so sizes such as a
    // circle's diameter stay as they are. Turning comes before mirroring: (PT 0 100) turned by 90
    // is at -100 0, and mirrored it lands at 100 0.
    for (std::sregex_iterator i(figures.begin(), figures.end(), point), e; i != e; ++i) {
        const double x = std::stod((*i)[1]), y = std::stod((*i)[2]);
        const double tx = (x * c - y * s) * (mirrored ? -1 : 1), ty = x * s + y * c;
        out += figures.substr(last, static_cast<size_t>(i->position()) - last);
        out += "(PT " + std::to_string(std::llround(tx)) + " " + std::to_string(std::llround(ty)) + ")";
        last = static_cast<size_t>(i->position() + i->length());
    }
    return out + figures.substr(last);
}

// The flash of the shape as it lies on the board: Corrin's evaluated pad. A mirrored component
// turns the shape by its orientation and then mirrors it across the y axis: a standard shape lies
// at the negated sum of the two angles, a user pad's figures are turned, then mirrored.
std::string flashOf(const Shape& shape, long long orientation, bool mirrored)
{
    Shape s = shape;
    long long angle = orientation;
    // The shape's own angle, kept at index 3 for oblongs and fingers and at index 1 for octagons,
    // is negated along with the orientation. An own angle of 30 on a mirrored component at 60
    // gives -30 - 60, written as 270.
    if (mirrored) {
        angle = -orientation;
        for (const char* keyword : {"PADOBLONG", "PADFINGER", "PADOCTGON"}) {
            const size_t at = std::string(keyword) == "PADOCTGON" ? 1 : 3;
            if (s.keyword == keyword && s.values.size() > at)
                s.values[at] = -s.values[at];
        }
    }
    // A value the form did not give counts as 0, so a short form never reads past the end of the
    // vector.
    const auto n = [&](size_t i) { return i < s.values.size() ? std::to_string(s.values[i]) : std::string("0"); };
    const auto v = [&](size_t i) { return i < s.values.size() ? s.values[i] : 0; };
    if (s.keyword == "PADROUND")
        return "(FLASHRND " + n(0) + " " + std::to_string(turned(0, angle)) + ")";
    if (s.keyword == "PADSQUARE")
        return "(FLASHSQR " + n(0) + " " + std::to_string(turned(0, angle)) + ")";
    if (s.keyword == "PADOBLONG")
        return "(FLASHOBL " + n(0) + " " + std::to_string(v(1) + v(2)) + " " + std::to_string(turned(v(3), angle)) + ")";
    // An oblong's second number is the sum of its two lengths, while a finger's has the width
    // taken off: with values 100 150 150 0 an oblong gives 300 and a finger 200.
    if (s.keyword == "PADFINGER")
        return "(FLASHFGR " + n(0) + " " + std::to_string(v(1) + v(2) - v(0)) + " " + std::to_string(turned(v(3), angle)) +
               ")";
    if (s.keyword == "PADOCTGON")
        return "(FLASHOCT " + n(0) + " 0 " + std::to_string(turned(v(1), angle)) + ")";
    if (s.keyword == "PADANNULR")
        return "(FLASHANN " + n(0) + " " + n(1) + " " + std::to_string(turned(0, angle)) + ")";
    // The original orientation is passed here, not the negated one, because turnFigures does the
    // mirroring itself. Negating first as well would turn the figures the wrong way.
    return "(FLASHUSR " + s.name + " " + n(0) + " 0) " + turnFigures(s.figures, orientation, mirrored);
}

// Hands out pad lists and remembers them. Equal flashes share one definition and equal lists share
// one name, because the written text itself is the map key. The definitions grow with each call to
// listOf, so forms() has to be asked last.
class Evaluator {
public:
    explicit Evaluator(const std::string& text) : archive_(readArchive(text)) {}

    // The pad list of the pad code on a component of the side, orientation and mirror.
    std::string listOf(const std::string& code, bool bottom, long long angle, bool mirrored)
    {
        std::string insts;
        // The lookup adds an empty entry for a code the archive does not have, and the result is
        // then a list with no instances. A shape that is not known is passed over in the same
        // quiet way.
        for (const auto& [shape, layer] : archive_.codes[code]) {
            const auto s = archive_.shapes.find(shape);
            if (s == archive_.shapes.end())
                continue;
            const std::string flash = flashOf(s->second, angle, mirrored);
            auto d = defns_.find(flash);
            if (d == defns_.end())
                d = defns_.emplace(flash, "EPD" + std::to_string(defns_.size() + 1)).first;
            const auto swapped = archive_.swap.find(layer);
            // On the bottom side a pad moves to the partner of its layer. A layer with no partner
            // stays where it is, as does each layer of a component on the top.
            insts += " (PADINST " + d->second + " " + (bottom && swapped != archive_.swap.end() ? swapped->second : layer) + ")";
        }
        auto l = lists_.find(insts);
        if (l == lists_.end())
            l = lists_.emplace(insts, "EPL" + std::to_string(lists_.size() + 1)).first;
        return l->second;
    }
    const Archive& archive() const { return archive_; }
    std::string forms() const
    {
        std::string out;
        for (const auto& [flash, name] : defns_)
            out += "\n    (PADDEFN " + name + " (POSPAD " + flash + "))";
        for (const auto& [insts, name] : lists_)
            out += "\n    (PADLIST " + name + insts + ")";
        return out;
    }

private:
    Archive archive_;
    std::map<std::string, std::string> defns_, lists_;
};

// Insertions into the text, made from the back so that the places stay valid.
void insertAll(std::string& text, std::vector<std::pair<size_t, std::string>> at)
{
    // The highest place goes first: words put in at 500 do not move a place at 100.
    std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [place, words] : at)
        text.insert(place, words);
}

// A difference equal to the tolerance still passes.
void compareNumber(std::vector<std::string>& out, const std::string& what, long long a, long long b, long long tolerance)
{
    if (std::llabs(a - b) > tolerance)
        out.push_back(what + ": " + std::to_string(a) + " exported, " + std::to_string(b) + " read back");
}

std::string boxText(const Box& b)
{
    return std::to_string(b.xmin) + "," + std::to_string(b.ymin) + ".." + std::to_string(b.xmax) + "," + std::to_string(b.ymax);
}

void comparePad(std::vector<std::string>& out, const std::string& what, const VlxReadbackPad& a, const VlxReadbackPad& b)
{
    if (a.type != b.type)
        out.push_back(what + ": aperture type " + std::to_string(a.type) + " exported, " + std::to_string(b.type) +
                      " read back");
    const long long t = kVlxReadbackTolerance;
    if (std::llabs(a.box.xmin - b.box.xmin) > t || std::llabs(a.box.xmax - b.box.xmax) > t ||
        std::llabs(a.box.ymin - b.box.ymin) > t || std::llabs(a.box.ymax - b.box.ymax) > t)
        out.push_back(what + ": pad " + boxText(a.box) + " exported, " + boxText(b.box) + " read back");
}

} // namespace

// Takes a snapshot that holds copies and no pointers into the workspace, so it stays usable after
// another design is opened in the same workspace. Components, pins and nets are keyed by names in
// capitals; a repeated name keeps the last entry.
VlxReadbackDesign VlxReadback_Of(Workspace* w)
{
    VlxReadbackDesign d;
    for (const PlacedComp* c = Comp_DesignList(w)->head; c; c = c->next) {
        const std::string refdes = upper(c->refdes ? c->refdes : "");
        const GeomPoint at = Comp_GetPosition(c);
        d.comps[refdes] = {refdes, at.x, at.y, Comp_GetMirror(c) != 0, canonicalRotation(c)};
        for (const Pin* p = Comp_GetPins(c)->first; p; p = p->next)
            d.pins[refdes + "." + upper(p->name)] = pinOf(w, p);
    }
    for (Net* n = Net_DesignList(w)->head; n; n = n->next) {
        std::set<std::string> pins;
        for (ListNode* e = List_GetHead(Net_GetPinList(n)); e; e = e->next) {
            // In a net's pin list the node's data is the pin and its aux the component. Either may
            // be missing, and then its part of the name is empty.
            const auto* c = static_cast<const PlacedComp*>(e->aux);
            const auto* p = static_cast<const Pin*>(e->data);
            pins.insert(upper(c && c->refdes ? c->refdes : "") + "." + upper(p ? p->name : ""));
        }
        // The exporter writes no NET for a net with fewer than two pins. Recording one here would
        // report it as lost on each round trip. The set counts different pins, so a pin listed
        // twice counts once.
        if (pins.size() >= 2)
            d.nets[upper(n->name)] = pins;
    }
    return d;
}

// Adds to the text what a pad evaluation would: a pad list for component pins and vias, the
// definitions those lists use, and the PAD_EVAL mark. All places are found in the unchanged input
// and collected, then applied to the copy in one go.
std::string VlxReadback_EvaluatePads(const std::string& text)
{
    std::string out = text;
    Evaluator eval(text);
    std::vector<std::pair<size_t, std::string>> inserts;
    const std::regex alternate(R"re(\(PACKALTREF (\w+)\))re"), orientation(R"re(\(ORIENTATION (-?\d+)\))re");
    // The line feed and four blanks are part of the search, so a COMPONENT opening at another
    // depth does not match.
    for (const auto& [at, end] : formsOf(text, "\n    (COMPONENT ")) {
        const std::string form = text.substr(at, end - at);
        const auto pins = eval.archive().alternates.find(firstMatch(form, alternate));
        if (pins == eval.archive().alternates.end())
            continue;
        const bool bottom = form.find("(SIDE BOTTOM)") != std::string::npos;
        const bool mirrored = form.find("(MIRRORED)") != std::string::npos;
        const std::string turn = firstMatch(form, orientation);
        // The exporter leaves ORIENTATION out when the angle is 0, so a missing form is read as 0.
        const long long angle = turn.empty() ? 0 : std::stoll(turn);
        // The search runs over the whole text within the component's bounds, not over the cut-out
        // form, so the places found can be used directly for the insertions.
        for (const auto& [p, pEnd] : formsOf(text, "(COMPPIN ", at, end)) {
            const std::string name = firstMatch(text.substr(p, pEnd - p), std::regex(R"re(\(COMPPIN (T\d+))re"));
            const auto code = pins->second.find(name);
            // pEnd is just past the pin's closing parenthesis, so one less puts the reference
            // inside the form. The vias below use the same step.
            if (code != pins->second.end())
                inserts.emplace_back(pEnd - 1, " (PADLISTREF " + eval.listOf(code->second, bottom, angle, mirrored) + ")");
        }
    }
    const std::regex viaCode(R"re(\(PADCODEREF (PC\d+)\))re");
    for (const auto& [at, end] : formsOf(text, "(VIA V")) {
        const std::string code = firstMatch(text.substr(at, end - at), viaCode);
        // A via is evaluated as if on the top, unturned and unmirrored. One without a pad code
        // reference is left as it is.
        if (!code.empty())
            inserts.emplace_back(end - 1, " (PADLISTREF " + eval.listOf(code, false, 0, false) + ")");
    }
    // This has to come after both loops: forms() writes the definitions and lists that the calls
    // to listOf have built up by then. They go in just before the error list.
    const size_t design = text.find("\n    (ERRORLIST");
    if (design != std::string::npos)
        inserts.emplace_back(design, eval.forms());
    const std::string dataset = "(DATASET ARCHIVE ROUTE_RULES PLACE_RULES";
    const size_t set = text.find(dataset);
    if (set != std::string::npos)
        inserts.emplace_back(set + dataset.size(), " PAD_EVAL");
    insertAll(out, inserts);
    return out;
}

// Lists what differs, one line for each finding, and goes on after a mismatch so that a single run
// shows them all. An empty result means the two designs agree within the tolerances.
std::vector<std::string> VlxReadback_Differences(const VlxReadbackDesign& exported, const VlxReadbackDesign& back)
{
    std::vector<std::string> out;
    for (const auto& [name, a] : exported.comps) {
        const auto b = back.comps.find(name);
        if (b == back.comps.end()) {
            out.push_back(name + ": not read back");
            continue;
        }
        compareNumber(out, name + " x", a.x, b->second.x, kVlxReadbackTolerance);
        compareNumber(out, name + " y", a.y, b->second.y, kVlxReadbackTolerance);
        if (a.bottom != b->second.bottom)
            out.push_back(name + ": side " + (a.bottom ? "bottom" : "top") + " exported, read back on the other");
        // remainder gives the shortest turn between the angles, so 359.5 against 0.2 counts as 0.7
        // and not 359.3. One degree is allowed because the file holds whole degrees: 270.9 is
        // written as 270.
        const double turn = std::fabs(std::remainder(a.rotation - b->second.rotation, 360.0));
        if (turn > 1.0)
            out.push_back(name + ": rotation " + std::to_string(a.rotation) + " exported, " +
                          std::to_string(b->second.rotation) + " read back");
    }
    for (const auto& [name, b] : back.comps)
        if (!exported.comps.count(name) && name.rfind("VIA", 0) != 0 && name.rfind("PAD", 0) != 0)
            out.push_back(name + ": read back, never exported");
    for (const auto& [name, pins] : exported.nets) {
        const auto b = back.nets.find(name);
        if (b == back.nets.end())
            out.push_back("net " + name + ": not read back");
        else if (b->second != pins)
            out.push_back("net " + name + ": joins other pins");
    }
    for (const auto& [name, b] : back.nets)
        if (!exported.nets.count(name))
            out.push_back("net " + name + ": read back, never exported");
    for (const auto& [key, a] : exported.pins) {
        const auto b = back.pins.find(key);
        if (b == back.pins.end()) {
            out.push_back(key + ": pin not read back");
            continue;
        }
        // When the kind or the side differs, the pads are not compared. A padstack's pads are
        // keyed by layer and a single pad by the empty name, so each of them would be reported
        // again as missing or extra.
        if (a.padstack != b->second.padstack || a.bottom != b->second.bottom) {
            out.push_back(key + std::string(": ") + (a.padstack ? "padstack" : a.bottom ? "bottom pad" : "top pad") +
                          " exported, " + (b->second.padstack ? "padstack" : b->second.bottom ? "bottom pad" : "top pad") +
                          " read back");
            continue;
        }
        compareNumber(out, key + " drill", a.drill, b->second.drill, kVlxReadbackTolerance);
        for (const auto& [layer, pad] : a.pads) {
            const auto p = b->second.pads.find(layer);
            if (p == b->second.pads.end())
                out.push_back(key + " " + layer + ": no pad read back");
            else
                comparePad(out, key + " " + layer, pad, p->second);
        }
        // The loop above finds pads that were lost or changed; this one finds pads on layers that
        // had none in the exported design.
        for (const auto& [layer, pad] : b->second.pads)
            if (!a.pads.count(layer))
                out.push_back(key + " " + layer + ": a pad read back, never exported");
    }
    return out;
}

namespace {

// The text without the lines of the core's calls of services the converter does not register
// ("[unregistered] <service>"): notes of the core, not messages of the conversion.
std::string withoutServiceNotes(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[unregistered] ", 0) != 0)
            out += line + "\n";
    return out;
}

} // namespace

// Evaluates the exported text, has Tessel check it and turn it into a design file, opens that file
// and compares it with the design it came from. The workspace holds the design read back
// afterwards, so a caller must not expect the exported one to be there still.
std::vector<std::string> VlxReadback_RoundTrip(Workspace* w, const std::string& text, const TempDir& dir)
{
    // Taken first, because Dsn_OpenFile further down loads into the same workspace.
    const VlxReadbackDesign exported = VlxReadback_Of(w);
    const std::string evaluated = VlxReadback_EvaluatePads(text);
    const std::string vlx = dir.file("evaluated.vlx"), cam = dir.file("evaluated.cam");
    if (!Os_WriteFileAtomic(vlx.c_str(), evaluated.data(), evaluated.size()))
        return {"the evaluated file could not be written"};
    const std::string tessel = Test_BinPath("/tessel");
    std::vector<std::string> out;
    const ProgramRun check = Tessel_RunProgram(tessel, {"-d", "1", vlx}, dir.file("check.out"), dir.file("check.err"));
    // Anything on the error stream counts as a finding, but the conversion is still tried.
    // Messages are cut to 2000 characters to keep a failure readable.
    if (!check.err.empty())
        out.push_back("tessel -d 1: " + check.err.substr(0, 2000));
    const ProgramRun run = Tessel_RunProgram(tessel, {"-r", vlx, "-w", cam}, dir.file("convert.out"), dir.file("convert.err"));
    const std::string said = withoutServiceNotes(run.err);
    if (run.status != 0 || !said.empty())
        out.push_back("tessel -r -w: exit " + std::to_string(run.status) + ": " + said.substr(0, 2000));
    // Without an output file there is nothing to open or compare, so the findings so far are
    // returned.
    if (Tessel_Slurp(cam).empty()) {
        out.push_back("tessel wrote no design");
        return out;
    }
    testing::internal::CaptureStderr();
    const int opened = Dsn_OpenFile(w, cam.c_str());
    const std::string log = testing::internal::GetCapturedStderr();
    // Dsn_OpenFile returns 1 on success. After another result the comparison still runs, on
    // whatever the workspace then holds, and its lines follow this one.
    if (opened != 1)
        out.push_back("the design file was not opened: " + log.substr(0, 2000));
    for (std::string& d : VlxReadback_Differences(exported, VlxReadback_Of(w)))
        out.push_back(std::move(d));
    return out;
}
