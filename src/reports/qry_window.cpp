// The query window: the two slots, their text models and windows, the line helpers and the echo
// the data log receives.
#include "reports/qry_window.h"

#include <array>
#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_support.h"
#include "dialogs/dlg_template.h"
#include "model/layer.h"
#include "model/units.h"
#include "model/workspace.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"
#include "polygons/log_files.h"
#include "reports/internal/qry_state.h"

namespace {

constexpr int kMsgLayer = 51;
constexpr int kMsgLayerType = 119;
constexpr int kMsgSeparator = 154;
constexpr int kCloseId = 2;

// A label and a value control for each line, plus the one drop-down list.
constexpr int kItemCount = 2 * kQryLineCount + 1;

// Labels fill the first kQryLineCount entries, values the next, and the list comes last. Label k
// and value k share a row, which is why ids are converted by offset throughout. Everything starts
// hidden and is shown once it has text.
constexpr std::array<UiDlgItem, kItemCount> kItems = [] {
    std::array<UiDlgItem, kItemCount> items{};
    for (int k = 0; k < kQryLineCount; ++k) {
        const int32_t y = kQryRowTop + k * kQryRowPitch;
        items[k] = {kQryFirstLabel + k, UiCtlKind::Text, "", 4, y, 90, kQryRowHeight, kUiDlgHidden};
        items[kQryLineCount + k] = {kQryFirstValue + k, UiCtlKind::Text, "", 96, y, 200, kQryRowHeight, kUiDlgHidden};
    }
    // The y of 0 is not final: Qry_ShowComboBelow moves the list under the last row before showing
    // it.
    items[2 * kQryLineCount] = {kQryCombo, UiCtlKind::ComboList, "", 4, 0, 292, kQryComboHeight,
                                kUiDlgHidden | kUiDlgTabStop};
    return items;
}();
const UiDlgTemplate kTemplate{"QueryDlgBox", "Query", kQryTemplateWidth, kQryEmptyHeight, kCloseId, kItems.data(),
                              kItemCount};

// Any box number other than kQryBoxDrc falls to the query box.
QryBoxText& textOf(QryState* s, int box) { return s->boxes[box == kQryBoxDrc ? 1 : 0]; }

// Where the slot's window is kept: the rule check's box in the module's record, the query box in
// the window block (none without one).
UiWindow** slotRef(Workspace* w, QryState* s, int box)
{
    if (box == kQryBoxDrc)
        return &s->drcBox;
    return w->window ? &w->window->queryWindow : nullptr;
}

UiWindow* slotOf(Workspace* w, QryState* s, int box)
{
    UiWindow** slot = slotRef(w, s, box);
    return slot ? *slot : nullptr;
}

// A finer precision needs more room for digits: 1000 adds 5 and 10000 adds 15. The result is
// stored when the box opens, so a later change of precision does not widen an open box.
int32_t boxWidth(Workspace* w)
{
    const int32_t precision = w->settings ? w->settings->precision : 0;
    if (precision == 1000)
        return kQryTemplateWidth + 5;
    if (precision == 10000)
        return kQryTemplateWidth + 15;
    return kQryTemplateWidth;
}

void closeSlot(Workspace* w, int box);
int32_t clientSize(UiWindow* window, bool width);

UiResult boxProc(UiWindow* d, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    if (message == kWmInitDialog) {
        // The workspace arrives as the creation parameter. Until it is stored here, the test below
        // turns other messages away.
        Ui_SetUserData(d, lParam);
        return 1;
    }
    auto* w = reinterpret_cast<Workspace*>(Ui_GetUserData(d));
    if (!w || message != kWmCommand || Ui_ParamLow(wParam) != kCloseId)
        return 0;
    QryState* s = Qry_State(w);
    // The slot is emptied before the close is posted, so the line helpers no longer find this
    // window. They keep writing to the text model, which this path does not reset.
    if (d == s->drcBox)
        s->drcBox = nullptr;
    else if (w->window && d == w->window->queryWindow)
        w->window->queryWindow = nullptr;
    Ui_PostCloseModeless(w, d);
    return 1;
}

// An open window is left as it is, text included. Otherwise the text model is reset first, even
// when no window can follow, so the setters and Qry_VisibleLines also work in a session that is
// not interactive.
void openSlot(Workspace* w, int box)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    QryBoxText& t = textOf(s, box);
    UiWindow** ref = slotRef(w, s, box);
    if (ref && *ref)
        return;
    t = QryBoxText{};
    t.width = boxWidth(w);
    t.height = kQryEmptyHeight;
    if (!w->interactive || !ref)
        return;
    // A reference into the record or the window block, so the new window is stored by the
    // assignment itself.
    UiWindow*& slot = *ref;
    slot = Ui_CreateModelessParam(&kTemplate, w->window->mainWindow, boxProc, reinterpret_cast<UiLParam>(w));
    if (!slot)
        return;
    // The box goes to the right of the layer bar and below the tool bar. A bar that does not exist
    // counts as 0.
    const int32_t x = clientSize(w->window->layerBar, true);
    const int32_t y = clientSize(w->window->toolBar, false);
    Ui_MoveWindow(slot, x, y, t.width, t.height, true);
    Ui_ShowDlgItem(slot, kQryCombo, false);
    Ui_RaiseModelessTopLeft(w, slot);
}

void closeSlot(Workspace* w, int box)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    UiWindow** ref = slotRef(w, s, box);
    UiWindow* window = ref ? *ref : nullptr;
    // The slot is emptied before the window is destroyed, so code that runs during the destruction
    // finds no window to write to.
    if (ref)
        *ref = nullptr;
    if (window)
        Ui_DestroyModeless(w, window);
    textOf(s, box) = QryBoxText{};
}

// The echo of one text: a title replaces the title, a label or value id its entry.
void keepEcho(QryState* s, const char* title, int id, const char* text)
{
    // There is one echo for both boxes: texts set in either before the next write end up in the
    // same record.
    QryEcho& e = s->echo;
    // writeEcho leaves the echo closed, so the first text after it starts from empty entries and
    // no old line is repeated.
    if (!e.open) {
        e = QryEcho{};
        e.open = true;
    }
    if (title)
        e.title.assign(title, 0, kQryTextSize - 1);
    if (!text)
        return;
    // Ids outside both ranges are ignored. Texts are cut to kQryTextSize - 1 characters, as in the
    // box model.
    if (id >= kQryFirstLabel && id <= kQryLastLabel)
        e.label[id - kQryFirstLabel].assign(text, 0, kQryTextSize - 1);
    else if (id >= kQryFirstValue && id <= kQryLastValue)
        e.value[id - kQryFirstValue].assign(text, 0, kQryTextSize - 1);
}

int32_t clientSize(UiWindow* window, bool width)
{
    UiRect r{};
    if (!window || !Ui_IsWindow(window) || !Ui_GetClientRect(window, &r))
        return 0;
    return width ? r.right : r.bottom;
}

// True for an empty string as well as for one of spaces only.
bool blank(const std::string& t) { return t.find_first_not_of(' ') == std::string::npos; }

// The echo as one record; the data log takes it while it is on.
void writeEcho(Workspace* w, QryState* s)
{
    QryEcho& e = s->echo;
    // Nothing was set since the last write, so fitting a box twice does not log an empty record.
    if (!e.open)
        return;
    std::string out;
    if (!blank(e.title))
        out += e.title + "\n";
    // Rows with neither label nor value are left out. Title "T" and one row "A", "1" give "T",
    // then "A 1", then an empty line that ends the record.
    for (int k = 0; k < kQryLineCount; ++k)
        if (!blank(e.label[k]) || !blank(e.value[k]))
            out += e.label[k] + " " + e.value[k] + "\n";
    out += "\n";
    s->lastEcho = out;
    // The echo is closed before the log is called, so a text set from there on begins a new
    // record.
    e = QryEcho{};
    Log_WriteDataRecord(w, out);
}

int lineIndex(int line) { return line - kQryFirstLabel; }

} // namespace

namespace {

// The record when made, else null.
QryState* recordOf(const Workspace* w) { return WsRecordIfMade<QryState>(w, kWsSlotQuery); }

// An existing record is kept, so a second call loses no open box or text.
void makeState(Workspace* w)
{
    if (!recordOf(w))
        Core_SetRecord(w, kWsSlotQuery, new QryState(), nullptr);
}

// The boxes go with the workspace (a box the user left open at shut-down).
void freeState(Workspace* w)
{
    if (!recordOf(w))
        return;
    // The boxes must close while the record still exists, because closeSlot finds the windows and
    // text models through it.
    closeSlot(w, kQryBoxQuery);
    closeSlot(w, kQryBoxDrc);
    delete recordOf(w);
    Core_TakeRecord(w, kWsSlotQuery);
}

const WsService kService{makeState, nullptr, freeState};

} // namespace

QryState* Qry_State(Workspace* w) { return Ws_SlotRecord<QryState>(w, kWsSlotQuery, kWsServiceQuery, kService); }

UiWindow* Qry_Window(Workspace* w, int box)
{
    QryState* s = Qry_State(w);
    return s ? slotOf(w, s, box) : nullptr;
}

// Points into the live state, not at a copy: opening or closing the box resets the same object in
// place.
const QryBoxText* Qry_BoxText(Workspace* w, int box)
{
    QryState* s = Qry_State(w);
    return s ? &textOf(s, box) : nullptr;
}

// Goes by the shown flags and not by the texts, because clearing lines only drops the flags and
// leaves the old strings. The drop-down list is not included.
std::vector<std::string> Qry_VisibleLines(Workspace* w, int box)
{
    std::vector<std::string> out;
    const QryBoxText* t = Qry_BoxText(w, box);
    for (int k = 0; t && k < kQryLineCount; ++k) {
        if (t->labelShown[k] && t->valueShown[k])
            out.push_back(t->label[k] + " " + t->value[k]);
        else if (t->labelShown[k])
            out.push_back(t->label[k]);
        else if (t->valueShown[k])
            out.push_back(t->value[k]);
    }
    return out;
}

void Qry_OpenInfoBox(Workspace* w) { openSlot(w, kQryBoxQuery); }
void Qry_OpenDrcInfoBox(Workspace* w) { openSlot(w, kQryBoxDrc); }
void Qry_CloseInfoBox(Workspace* w) { closeSlot(w, kQryBoxQuery); }
void Qry_CloseDrcInfoBox(Workspace* w) { closeSlot(w, kQryBoxDrc); }

// The title and the line text are independent: a null title leaves the title alone, and id 0 or a
// null text leaves the lines alone. The model is updated whether or not a window is open.
void Qry_SetInfoText(Workspace* w, int box, const char* title, int id, const char* text)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    QryBoxText& t = textOf(s, box);
    UiWindow* window = slotOf(w, s, box);
    if (title) {
        t.title.assign(title, 0, kQryTextSize - 1);
        if (window)
            Ui_SetWindowText(window, t.title.c_str());
    }
    if (id != 0 && text) {
        // An empty text hides its control, which is how a line can show a label without a value.
        const bool shown = text[0] != '\0';
        const std::string kept(text, 0, kQryTextSize - 1);
        if (id >= kQryFirstLabel && id <= kQryLastLabel) {
            t.label[id - kQryFirstLabel] = kept;
            t.labelShown[id - kQryFirstLabel] = shown;
        } else if (id >= kQryFirstValue && id <= kQryLastValue) {
            t.value[id - kQryFirstValue] = kept;
            t.valueShown[id - kQryFirstValue] = shown;
        }
        // The window receives any nonzero id, while the model keeps only label and value ids.
        if (window) {
            Ui_SetDlgItemText(window, id, kept.c_str());
            Ui_ShowDlgItem(window, id, shown);
        }
    }
    keepEcho(s, title, id, text);
}

int Qry_SetLine(Workspace* w, int box, int line, const char* label, const char* value)
{
    const int k = lineIndex(line);
    // Returning the same number keeps a chain of calls harmless once the box is full: the later
    // ones end here too.
    if (k < 0 || k >= kQryLineCount)
        return line; // a full box takes no more lines
    // Null becomes an empty string because Qry_SetInfoText skips null, which would leave an
    // earlier text on the line.
    Qry_SetInfoText(w, box, nullptr, line, label ? label : "");
    Qry_SetInfoText(w, box, nullptr, kQryFirstValue + k, value ? value : "");
    return line + 1;
}

int Qry_SetMsgLine(Workspace* w, int box, int line, int label, const char* value)
{
    return Qry_SetLine(w, box, line, Msg_GetText(kQryMsg, label), value);
}

int Qry_SetMsgPair(Workspace* w, int box, int line, int label, int value)
{
    return Qry_SetLine(w, box, line, Msg_GetText(kQryMsg, label), Msg_GetText(kQryMsg, value));
}

int Qry_AddPointLine(Workspace* w, int box, int line, const char* label, int32_t x, int32_t y)
{
    return Qry_SetLine(w, box, line, label, Units_FormatPairCurrentFixed(w, x, y).text);
}

int Qry_AddLengthLine(Workspace* w, int box, int line, const char* label, int32_t length)
{
    return Qry_SetLine(w, box, line, label, Units_FormatCurrent(w, length).text);
}

int Qry_AddNumberLine(Workspace* w, int box, int line, const char* label, int32_t n)
{
    // Enough for the longest value, -2147483648, with its 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return Qry_SetLine(w, box, line, label, text);
}

// Takes two lines even for a null layer, with empty values, so the rows below do not shift.
int Qry_AddLayerLines(Workspace* w, int box, int line, const Layer* layer)
{
    char label[kLayerLabelSize] = "";
    if (layer)
        Layer_FormatLabel(layer, label, sizeof label);
    line = Qry_SetMsgLine(w, box, line, kMsgLayer, label);
    return Qry_SetMsgLine(w, box, line, kMsgLayerType, layer ? Layer_TypeLabel(layer) : "");
}

int Qry_AddHeadingLine(Workspace* w, int box, int line, const char* label)
{
    return Qry_SetLine(w, box, line, label, "");
}

int Qry_AddSeparatorLine(Workspace* w, int box, int line)
{
    return Qry_AddHeadingLine(w, box, line, Msg_GetText(kQryMsg, kMsgSeparator));
}

void Qry_ClearFrom(Workspace* w, int box, int line)
{
    Qry_ClearLines(w, box, line, line - kQryFirstLabel + kQryFirstValue);
}

// Labels and values may start at different rows; both are hidden to the end of their range. It
// finishes by fitting the box, which also writes the echo, so call it once, after the last line is
// set.
void Qry_ClearLines(Workspace* w, int box, int firstLabel, int firstValue)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    QryBoxText& t = textOf(s, box);
    UiWindow* window = slotOf(w, s, box);
    // A start below the range is raised to the first id, and one past the end hides nothing.
    for (int id = firstLabel < kQryFirstLabel ? kQryFirstLabel : firstLabel; id <= kQryLastLabel; ++id) {
        t.labelShown[id - kQryFirstLabel] = false;
        if (window)
            Ui_ShowDlgItem(window, id, false);
    }
    for (int id = firstValue < kQryFirstValue ? kQryFirstValue : firstValue; id <= kQryLastValue; ++id) {
        t.valueShown[id - kQryFirstValue] = false;
        if (window)
            Ui_ShowDlgItem(window, id, false);
    }
    Qry_FitBox(w, box, firstLabel);
}

// lastLine is the next free line, not the last used one. With 1403 the last row is 2, and the
// height is kQryRowTop + 2 * kQryRowPitch + kQryRowHeight + 10.
void Qry_FitBox(Workspace* w, int box, int lastLine)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    // With no line in use the height stays as it was, but the echo is still written below.
    if (lastLine >= kQryFirstLabel + 1) {
        QryBoxText& t = textOf(s, box);
        const int row = lastLine - 1 - kQryFirstLabel;
        t.height = kQryRowTop + row * kQryRowPitch + kQryRowHeight + 10;
        if (UiWindow* window = slotOf(w, s, box)) {
            UiRect r{};
            // The present corner is read back so that a box the user has moved stays where it is.
            Ui_GetWindowRect(window, &r);
            Ui_MoveWindow(window, r.left, r.top, t.width, t.height, true);
        }
    }
    writeEcho(w, s);
}

// Empties the list but leaves the box height alone; the next Qry_FitBox with a used line sets it
// from the rows.
void Qry_HideCombo(Workspace* w, int box)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    QryBoxText& t = textOf(s, box);
    t.combo.clear();
    t.comboShown = false;
    if (UiWindow* window = slotOf(w, s, box)) {
        Ui_SendDlgItem(window, kQryCombo, kCbResetContent, 0, 0);
        Ui_ShowDlgItem(window, kQryCombo, false);
    }
}

void Qry_AddComboEntry(Workspace* w, int box, const char* text)
{
    QryState* s = Qry_State(w);
    if (!s || !text)
        return;
    // Entries are kept at full length, unlike the line texts, and do not go into the echo.
    textOf(s, box).combo.emplace_back(text);
    if (UiWindow* window = slotOf(w, s, box))
        Ui_SendDlgItem(window, kQryCombo, kCbAddString, 0, reinterpret_cast<UiLParam>(text));
}

// Works on the query box only and must come after the lines are fitted: it adds to the current
// height, and a later Qry_FitBox would take that room away again. Each call adds kQryComboHeight +
// 10.
void Qry_ShowComboBelow(Workspace* w)
{
    QryState* s = Qry_State(w);
    if (!s)
        return;
    QryBoxText& t = textOf(s, kQryBoxQuery);
    // The old height is taken before it grows, since it is where the list's top edge goes.
    const int32_t top = t.height;
    t.height += kQryComboHeight + 10;
    t.comboShown = true;
    if (UiWindow* window = slotOf(w, s, kQryBoxQuery)) {
        Ui_SendDlgItem(window, kQryCombo, kCbSetCurSel, 0, 0);
        if (UiWindow* combo = Ui_GetDlgItem(window, kQryCombo))
            Ui_MoveWindow(combo, 4, top, 292, kQryComboHeight, true);
        UiRect r{};
        Ui_GetWindowRect(window, &r);
        Ui_MoveWindow(window, r.left, r.top, t.width, t.height, true);
        Ui_ShowDlgItem(window, kQryCombo, true);
    }
}

// The last record written, from whichever box, as a copy. Texts set since then do not appear until
// the next fit or clear.
std::string Qry_EchoText(Workspace* w)
{
    QryState* s = Qry_State(w);
    return s ? s->lastEcho : std::string();
}
