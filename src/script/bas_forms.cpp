// Script forms: OPENFORM makes a form, ADDFORM adds items bound to variables, DISPLAYFORM shows
// it (bas_form_dialog.cpp) and DELETEFORM frees it. Also the file dialogs GETOPENFILENAME and
// GETSAVEFILENAME.
#include <algorithm>
#include <cstring>

#include "core/str_text.h"
#include "script/internal/bas_form_layout.h"
#include "script/internal/bas_state.h"

namespace {

// Parses the operands of the form and file dialog statements straight from the token stream, keeps
// the forms in the interpreter's list and leaves the display to Bas_RunFormDialog. Bas_ExecForm
// picks a handler by keyword code, and the handler reads its operands in written order, since
// reading one moves the lexer on to the next. Forms are found by number, so OPENFORM has to run
// before the other form statements. File items and the file dialog statements share parseFileRest,
// with a BasFormItem as the carrier. Code after a Bas_RaiseError call relies on that call not
// returning.
struct Word {
    const char* word;
    int value;
};

constexpr Word kUnitWords[] = {{"pixel", 1}, {"character", 2}};
constexpr Word kButtonWords[] = {
    {"ok", 1},         {"okcancel", 2},   {"yesno", 3},    {"yesnocancel", 4},    {"prevfinish", 5},
    {"nextcancel", 6}, {"nextfinish", 7}, {"prevnext", 8}, {"prevnextfinish", 9},
};
constexpr Word kKindWords[] = {
    {"input", kFormInput}, {"print", kFormPrint},       {"choice", kFormChoice},
    {"check", kFormCheck}, {"getopenfilename", kFormOpenFile}, {"getsavefilename", kFormSaveFile},
};
constexpr Word kPositionWords[] = {
    {"center", 1}, {"upperleft", 2}, {"upperright", 3}, {"lowerleft", 4}, {"lowerright", 5},
};
constexpr Word kOpenOptions[] = {
    {"nofilemustexist", kBasFileNoFileMustExist},
    {"nopathmustexist", kBasFileNoPathMustExist},
    {"nochangedir", kBasFileNoChangeDir},
};
constexpr Word kSaveOptions[] = {
    {"nooverwriteprompt", kBasFileNoOverwritePrompt},
    {"pathmustexist", kBasFilePathMustExist},
    {"nochangedir", kBasFileNoChangeDir},
};

// Reads a word of the table (letter case ignored); -1 when the token is none of them.
template <size_t N>
int readWord(BasInterp* s, const Word (&table)[N])
{
    Bas_NextToken(s);
    // Words such as "input", "print" and "getopenfilename" are in the lexer's keyword table and
    // arrive as kTokKeyword, so accepting names alone would lose them. A quoted word is a
    // kTokString and gives -1.
    if (s->tok.cls != kTokName && s->tok.cls != kTokKeyword)
        return -1;
    for (const Word& row : table) {
        if (Str_CompareNoCase(row.word, s->tok.text) == 0)
            return row.value;
    }
    return -1;
}

// Zero passes; a negative value raises error 68.
int32_t evalNonNegative(BasInterp* s)
{
    int32_t value = Bas_EvalLong(s);
    if (value < 0)
        Bas_RaiseError(s, 68);
    return value;
}

std::string evalText(BasInterp* s)
{
    BasValue v {};
    Bas_EvalString(s, &v);
    return v.s;
}

// The pointer leads into s->forms, so use it only while that list stays unchanged. Null means that
// no form has the number.
BasForm* findForm(BasInterp* s, int32_t number)
{
    auto it = std::find_if(s->forms.begin(), s->forms.end(), [&](const BasForm& f) { return f.number == number; });
    return it == s->forms.end() ? nullptr : &*it;
}

BasForm& existingForm(BasInterp* s)
{
    BasForm* form = findForm(s, Bas_EvalLong(s));
    if (!form)
        Bas_RaiseError(s, 72);
    return *form;
}

// A negative requiredType accepts a variable of any type; otherwise another type raises error 15.
void parseVar(BasInterp* s, BasFormItem* item, int requiredType)
{
    Bas_ExpectComma(s);
    Bas_ParseVarRef(s, &item->ref);
    if (requiredType >= 0 && item->ref.type != requiredType)
        Bas_RaiseError(s, 15);
}

// The file options after the filter and description: words of the table, each a flag.
template <size_t N>
uint32_t parseFileOptions(BasInterp* s, const Word (&table)[N])
{
    uint32_t flags = 0;
    while (Bas_NextIsComma(s)) {
        int flag = readWord(s, table);
        if (flag < 0)
            Bas_RaiseError(s, 0);
        flags |= static_cast<uint32_t>(flag);
    }
    return flags;
}

// [, default extension] [, filter [, description [, option ...]]] of a file item or statement.
void parseFileRest(BasInterp* s, BasFormItem* item, bool save)
{
    // Only the save variant has a default extension, and it comes before the filter. The arguments
    // go by position, so options can follow only after both a filter and a description.
    // Bas_NextIsComma puts back a token that is no comma, which leaves it for the next reader.
    if (save && Bas_NextIsComma(s))
        item->extension = evalText(s);
    if (!Bas_NextIsComma(s))
        return;
    item->filter = evalText(s);
    if (!Bas_NextIsComma(s))
        return;
    item->description = evalText(s);
    item->fileFlags = save ? parseFileOptions(s, kSaveOptions) : parseFileOptions(s, kOpenOptions);
}

void parseInput(BasInterp* s, BasFormItem* item)
{
    parseVar(s, item, -1);
    if (!Bas_NextIsComma(s))
        return;
    // The variable's type decides what the optional part means: a width for a text, a range for a
    // number. After ", 1 to 10" min is 1 and max is 10; a lower bound without TO raises error 19.
    if (item->ref.type == kBasString) {
        item->width = evalNonNegative(s);
        return;
    }
    item->min = Bas_EvalNumber(s);
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwTo))
        Bas_RaiseError(s, 19);
    item->max = Bas_EvalNumber(s);
}

void parseChoice(BasInterp* s, BasFormItem* item)
{
    parseVar(s, item, kBasLong);
    while (Bas_NextIsComma(s))
        item->choices.push_back(evalText(s));
    // A single choice is refused with the same error 25 that a missing comma raises.
    if (item->choices.size() < 2)
        Bas_RaiseError(s, 25);
}

void execOpenForm(BasInterp* s)
{
    BasForm form;
    form.number = Bas_EvalLong(s);
    if (form.number < 1 || form.number > 255)
        Bas_RaiseError(s, 67);
    if (findForm(s, form.number))
        Bas_RaiseError(s, 69);
    Bas_ExpectComma(s);
    form.width = evalNonNegative(s);
    Bas_ExpectComma(s);
    form.height = evalNonNegative(s);
    Bas_ExpectComma(s);
    form.title = evalText(s);
    Bas_ExpectComma(s);
    form.unit = readWord(s, kUnitWords);
    if (form.unit < 0)
        Bas_RaiseError(s, 70);
    Bas_ExpectComma(s);
    form.buttons = readWord(s, kButtonWords);
    if (form.buttons < 0)
        Bas_RaiseError(s, 71);
    // The form joins the list only after every operand has been read and checked, so an error on
    // the way leaves s->forms as it was.
    s->forms.push_back(std::move(form));
}

void execAddForm(BasInterp* s)
{
    BasForm& form = existingForm(s);
    BasFormItem item;
    Bas_ExpectComma(s);
    item.x = evalNonNegative(s);
    Bas_ExpectComma(s);
    item.y = evalNonNegative(s);
    Bas_ExpectComma(s);
    item.label = evalText(s);
    Bas_ExpectComma(s);
    item.kind = readWord(s, kKindWords);
    switch (item.kind) {
    case kFormInput:
        parseInput(s, &item);
        break;
    case kFormPrint:
        if (Bas_NextIsComma(s))
            item.width = evalNonNegative(s);
        break;
    case kFormChoice:
        parseChoice(s, &item);
        break;
    case kFormCheck:
        parseVar(s, &item, kBasLong);
        break;
    case kFormOpenFile:
    case kFormSaveFile:
        parseVar(s, &item, kBasString);
        parseFileRest(s, &item, item.kind == kFormSaveFile);
        break;
    default:
        // An unknown word, -1 from readWord, ends up here.
        Bas_RaiseError(s, 73);
    }
    // Ids are given out in blocks, after the switch because the size of a block depends on the
    // parsed choices. With nextId at 4, an item of three choices gets id 5 and takes 5 to 7;
    // nextId becomes 7 and the next item starts at 8.
    item.id = form.nextId + 1;
    form.nextId += Bas_FormItemIds(item);
    form.items.push_back(std::move(item));
}

void execDisplayForm(BasInterp* s)
{
    BasForm& form = existingForm(s);
    // Without a position word the form is centered, as 1 is the value of "center" in
    // kPositionWords.
    int position = 1;
    if (Bas_NextIsComma(s)) {
        position = readWord(s, kPositionWords);
        if (position < 0)
            Bas_RaiseError(s, 74);
    }
    int result = Bas_RunFormDialog(s, &form, position);
    // A negative result is a failure and raises error 75 before the store, so form.result keeps
    // its earlier value.
    if (result < 0)
        Bas_RaiseError(s, 75);
    form.result = result;
}

void execDeleteForm(BasInterp* s)
{
    BasForm& form = existingForm(s);
    // Matching by address removes just this form. The reference must not be used after this line.
    std::erase_if(s->forms, [&](const BasForm& f) { return &f == &form; });
}

} // namespace

void Bas_ExecForm(BasInterp* s, int code)
{
    switch (code) {
    case kKwOpenForm:
        execOpenForm(s);
        break;
    case kKwAddForm:
        execAddForm(s);
        break;
    case kKwDisplayForm:
        execDisplayForm(s);
        break;
    // Every code other than the three above deletes a form, so a new form statement needs its own
    // case.
    default:
        execDeleteForm(s);
        break;
    }
}

// Counts the consecutive ids an item takes: one for each choice, two for a file item, one for the
// rest. The choices must be filled in before the call.
int Bas_FormItemIds(const BasFormItem& item)
{
    if (item.kind == kFormChoice)
        return static_cast<int>(item.choices.size());
    return item.kind == kFormOpenFile || item.kind == kFormSaveFile ? 2 : 1;
}

// Returns what the last successful DISPLAYFORM stored; an unknown number raises error 72.
int Bas_FormResult(BasInterp* s, int32_t number)
{
    BasForm* form = findForm(s, number);
    if (!form)
        Bas_RaiseError(s, 72);
    return form->result;
}

// GETOPENFILENAME var [, filter [, description [, option ...]]] and GETSAVEFILENAME var [, default
// extension [, filter [, description [, option ...]]]].
void Bas_ExecFileDialog(BasInterp* s, bool save)
{
    BasFormItem item;
    // The variable comes first with no comma before it, so parseVar, which expects one, does not
    // fit here.
    Bas_ParseVarRef(s, &item.ref);
    if (item.ref.type != kBasString)
        Bas_RaiseError(s, 15);
    parseFileRest(s, &item, save);
    BasValue current {};
    Bas_ReadVar(s, &item.ref, &current);
    // The variable's present text goes in as the starting path.
    std::string path = current.s;
    int chosen = Bas_ChooseFile(s, save, item.fileFlags, item.extension.c_str(), item.filter.c_str(),
                                item.description.c_str(), &path);
    (save ? s->saveNameOk : s->openNameOk) = chosen;
    // A cancelled dialog has already set its flag to 0 above, but the variable keeps its old text.
    if (!chosen)
        return;
    BasValue v {};
    Bas_SetString(&v, path.c_str());
    Bas_WriteVar(s, &item.ref, &v);
}
