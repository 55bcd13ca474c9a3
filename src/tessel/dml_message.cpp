// The message output of the reader core, with its own texts.
#include "tessel/dml_message.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tessel/sem_check.h"

namespace {

// Turns a numbered message into one line of text and hands it on, and gives the reader C
// allocations that report their own failure that way. DMLmessage gathers the arguments and passes
// them raw to the message hook if one is installed; otherwise Dml_Output looks up the text, fills
// its slots and calls the text hook. The two hooks are process-wide state, so changing one affects
// later messages from the whole program.
struct MessageText {
    int32_t id;
    const char* text;
};

// Searched from the top, so the order is free but an id given twice would yield its first text.
// The slots are filled strictly in order, so a change of wording must keep the sequence in which
// callers pass their arguments. DMLmessage can fill three at most.
const MessageText kTexts[] = {
    {9770001, "out of memory in %s"},
    {9770002, "a value that must be none or a form is neither"},
    {9770003, "a value that must be a form is not"},
    {9770004, "the entity at position %s does not fit its attribute"},
    {9770005, "%s is not a plain name"},
    {9770006, "keyword %s is no form type of schema %s"},
    {9770007, "a form %s of another form type than expected"},
    {9770008, "a form %s where a %s was expected"},
    {9770009, "position %s holds no member of the list"},
    {9770010, "the value does not fit the %s attribute (%s)"},
    {9770011, "position %s is beyond the form's entities"},
    {9770012, "no entity at position %s"},
    {9770013, "the form sits at Required position %s of its owner"},
    {9770014, "a form that still has an owner passed to %s"},
    {9770015, "the form could not be detached"},
    {9770019, "the list member could not be added"},
    {9770020, "the list member does not fit %s"},
    {9770021, "no list attribute of the form fits the value"},
    {9770025, "the form could not be made"},
    {9770026, "the value could not be made"},
    {9770027, "the attribute could not be read"},
    {9770028, "the sub-form could not be searched"},
    {9770029, "the list member could not be searched"},
    {9770030, "the next member could not be read"},
    {9770031, "the form could not be written"},
    {9770032, "the design could not be loaded"},
    {9770033, "the attribute could not be written"},
    {9770051, "the value fits no alternative of %s"},
    {9770052, "the value is no %s"},
    {9770053, "identifier %s is not one of its set"},
    {9770054, "string %s is not one of its set"},
    {9770055, "%s is not equal to %s"},
    {9770056, "%s is not below %s"},
    {9770057, "%s is above %s"},
    {9770058, "%s is not above %s"},
    {9770059, "%s is below %s"},
    {9770060, "%s < %s < %s does not hold"},
    {9770061, "%s < %s <= %s does not hold"},
    {9770062, "%s <= %s < %s does not hold"},
    {9770063, "%s <= %s <= %s does not hold"},
    {9770064, "at %s"},
    {9770065, "an entity that no attribute of its form accounts for"},
    {9770066, "a second entity of a Once attribute"},
    {9770067, "a Required entity is missing"},
    {9770068, "a Required entity does not fit"},
    {9770069, "%s forms of one type share a name"},
    {9770070, "%sform store: %s"},
    {9770071, "%sunexpected %s before the first form"},
    {9770072, "%sdata before the first form: nothing read"},
    {9770073, "%sno %s in the input"},
    {9770074, "%sunexpected data after the last form, where a %s would start another"},
    {9770075, "%sbad token %s"},
    {9770076, "%sform opened on line %s is not closed"},
    {9770077, "%skeyword %s where %s was expected"},
    {9770078, "%send of input inside a string while skipping"},
    {9770079, "%send of input while skipping a form"},
    {9770080, "%sa %s token has no value"},
    {9770081, "%skeyword of 254 or more characters cut"},
    {9770082, "%snumber %s cannot be read"},
    {9770083, "%snumber followed by %s"},
    {9770084, "%spoint without an x coordinate"},
    {9770085, "%spoint without a y coordinate"},
    {9770086, "%spoint without its closing ')'"},
    {9770087, "%sstring begun on line %s is 7,999 characters or longer: cut"},
    {9770088, "%send of input inside a string"},
    {9770089, "%sidentifier of 254 or more characters"},
    {9770090, "%s%s is not a plain name"},
    {DML_MSG_NUMBER_RANGE, "%sinteger %s does not fit 32 bits"},
    {DML_MSG_NUMBER_LONG, "%snumber longer than %s characters"},
    {DML_MSG_TOO_DEEP, "%sforms nested deeper than %s levels"},
    {DML_MSG_POINT_REAL, "%spoint coordinate %s is not an integer"},
    {DML_MSG_NOT_WRITABLE, "%s cannot be written so that it reads back whole: %s; nothing written"},
    {19070003, "object references were still held at the end of the run"},
    {19070004, "iterators were still active at the end of the run"},
    {19070005, "an iterator over set %s was never released"},
    {19070006, "no net joins a component pin: the net of each pin is searched"},
    {19070000, "no input stream is set: no design can be read"},
    {19070001, "no output stream is set: the design cannot be written"},
    {19070002, "no design is loaded"},
    {19070009, "query succeeded"},
    {19070010, "the object is absent"},
    {19070011, "the data is not in this design"},
    {19070012, "reference slot %s is outside the slot table: slot 0 is used"},
    {19070013, "the iterator is null or already released"},
    {19070014, "the iterator is of another kind"},
    {19070015, "the object is of another form type"},
    {19070016, "the reference holds no object"},
    {19070017, "the selector code is outside its set"},
    {19070018, "the unit kind is outside 14001 to 14003"},
    {19070019, "the scale is not greater than 0"},
    {19070020, "the selector code is outside its range"},
    {19070021, "the value is outside its range"},
    {19070022, "the query failed"},
    {19070023, "the query is not implemented"},
    {19070024, "the query ran out of memory"},
    {19070025, "unknown query status"},
    {19070007, "the list of object kinds is empty"},
    {19070008, "no enclosing object of the listed kinds"},
    {19070026, "the design's form structure is not valid"},
    {19070027, "design format version %s revision %s is not supported (3.0 to 6.0 are)"},
    {19260006, "%s: cannot open the file"},
    {19260007, "%s: cannot close the file"},
    {19260011, "the switch table is full (%s rows)"},
    {19260012, "switch id %s is outside 500 to 700"},
    {19260013, "a switch id outside 500 to 700"},
    {19260014, "a switch id outside 500 to 700"},
    {19260015, "the switch was not given"},
    {19260016, "value %s of switch %s was not given"},
    {19070441, "%s warnings"},
    {19070442, "%s errors"},
};

// Indexed by severity: 0 to 2 are errors, 3 a warning, 6 fatal and 8 a note. The entry for 7 keeps
// the later ones in place, although Dml_Output refuses that severity.
const char* const kSeverityPrefixes[] = {"Error: ", "Error: ", "Error: ", "Warning: ", "", "", "Fatal: ", "", "Note: "};

// The severity is unused here because its prefix is already in the line. The line arrives without
// a newline, which is added here.
void writeToStderr(const char* line, int) { fprintf(stderr, "%s\n", line); }

// Process-wide: the reader's message routing, installed by the program or a test for the whole run.
DmlMessageHook g_messageHook = nullptr;
// Process-wide: where the routed lines are written, set with the routing.
DmlTextHook g_textHook = writeToStderr;

} // namespace

// Ids not in this table are looked up among the check messages, so an id present in both takes its
// text from here.
const char* Dml_MessageText(int32_t id) {
    for (const MessageText& t : kTexts)
        if (t.id == id) return t.text;
    return Sem_CheckMessageText(id);
}

// Passing null removes the hook and sends messages to Dml_Output again. The old hook is returned
// so that a caller can put it back.
DmlMessageHook DMLsetMessageHook(DmlMessageHook hook) {
    DmlMessageHook old = g_messageHook;
    g_messageHook = hook;
    return old;
}

DmlTextHook Dml_SetTextHook(DmlTextHook hook) {
    DmlTextHook old = g_textHook;
    // Null brings back the standard error writer, so the pointer stays non-null and Dml_Output can
    // call it without a test.
    g_textHook = hook ? hook : writeToStderr;
    return old;
}

// Formats the text by its %s slots alone, so an argument can never be read as a format.
int Dml_Output(int32_t id, int severity, const char* const* args, int count) {
    const char* text = Dml_MessageText(id);
    // An id without text or a severity without a prefix produces no line at all, and the caller
    // learns of it only from the result.
    if (!text || severity < 0 || severity > 8 || severity == 7) return 1;
    std::string line = kSeverityPrefixes[severity];
    line += std::to_string(id) + ": ";
    int used = 0;
    // For id 9770057 at severity 3 with arguments 12 and 10, the text "%s is above %s" becomes
    // "Warning: 9770057: 12 is above 10". Looking one character ahead is fine at the end of the
    // text, where it meets the terminator.
    for (const char* c = text; *c; ++c) {
        if (c[0] == '%' && c[1] == 's') {
            // A slot without an argument, or with a null one, becomes empty text. Arguments beyond
            // the last slot are ignored.
            line += used < count && args[used] ? args[used] : "";
            ++used;
            ++c;
        } else {
            line += *c;
        }
    }
    // The limit covers the prefix and the id as well as the text, so long arguments lose their
    // tail.
    if (line.size() > 1023) line.resize(1023);
    // The line belongs to this call, so a hook that wants to keep it must copy it.
    g_textHook(line.c_str(), severity);
    return 0;
}

void DMLmessage(void* object, uint16_t tag, int32_t id, int severity, const char* arg1, const char* arg2,
                const char* arg3) {
    const char* args[3] = {arg1, arg2, arg3};
    // The count reaches to the last argument that is not null. With arg1 null and arg2 given it is
    // 2, and a hook must then expect a null first entry. The array lives on the stack and is gone
    // once the call returns.
    int count = arg3 ? 3 : arg2 ? 2 : arg1 ? 1 : 0;
    if (g_messageHook)
        g_messageHook(object, tag, id, severity, args, count);
    else
        Dml_Output(id, severity, args, count);
}

// A zero size does not reach malloc, whose answer for it varies between platforms. After a failure
// the output pointer is null as well, so the return value is what tells the two cases apart.
int DMLmalloc(size_t size, void** out) {
    *out = size ? std::malloc(size) : nullptr;
    if (size && !*out) {
        DMLmessage(nullptr, 0xFFFF, 9770001, 0, "DMLmalloc()");
        return 1;
    }
    return 0;
}

// The block comes zero-filled. Count and size go to calloc separately instead of being multiplied
// here, where the product could wrap round.
int DMLcalloc(size_t count, size_t size, void** out) {
    *out = count && size ? std::calloc(count, size) : nullptr;
    if (count && size && !*out) {
        DMLmessage(nullptr, 0xFFFF, 9770001, 0, "DMLcalloc()");
        return 1;
    }
    return 0;
}

int DMLrealloc(size_t size, void** inOut) {
    // The pointer is cleared without freeing the block, so a caller that shrinks to nothing must
    // hold a second copy of the pointer to give the block back.
    if (!size) {
        *inOut = nullptr;
        return 0;
    }
    // The result is kept apart until it is known to be good; storing it straight into the caller's
    // pointer would lose the old block on failure. A null block on entry acts as a fresh
    // allocation.
    void* grown = std::realloc(*inOut, size);
    if (!grown) {
        // The old block stays where it was, still the caller's.
        DMLmessage(nullptr, 0xFFFF, 9770001, 0, "DMLrealloc()");
        return 1;
    }
    *inOut = grown;
    return 0;
}

// Null is passed over, so the result of a zero-size request can be handed in as it is.
void DMLfree(void* block) {
    if (block) std::free(block);
}
