// The part-to-part rule list, its text form and the ".p2p" files.
#include "reports/p2p_rules.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_records.h"
#include "dialogs/dlg_msgbox.h"
#include "model/design_data.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "platform/os/os_path.h"

// Keeps a design's part-to-part spacing rules as a singly linked list and turns that list into
// text and back. The design's own list sits in a workspace record reached through P2p_DesignList,
// while loading and copying work on separate lists of the same type. P2p_RecordLine and
// parseRecord are the two ends of one line format and must change together. Readers gather checks
// in a local list and hand them over only after every record line has parsed. A list owns its
// checks through bare pointers, so it has to be emptied explicitly before it goes away.
struct P2pState {
    P2pList list;
};
// Its slot in the workspace's records.
constexpr WsSlot kWsSlotPartChecks{"part-to-part rules"};

namespace {

// The record when made, else null.
P2pState* recordOf(const Workspace* w) { return WsRecordIfMade<P2pState>(w, kWsSlotPartChecks); }

// These keywords are both written and matched, so changing one makes existing files unreadable.
// The end keyword is only written: the reader stops at any first word other than kRecord.
constexpr const char* kSection = "*DRC_PART2PART_CHECKS";
constexpr const char* kRecord = "DRC_PART2PART_CHECK";
constexpr const char* kSectionEnd = "*END_PART2PART_CHECKS";
// The index is the kind stored in a check, so the order must stay: index 2 is "O2P".
const char* const kKinds[] = {"O2O", "P2P", "O2P", "P2O"};
// Index k stands for bit 1 << k of an angle set, for writing and parsing alike.
const char* const kAngles[] = {"0", "90", "180", "270"};

// An existing record is kept, so a repeated call does not replace a list that already holds
// checks.
void construct(Workspace* w)
{
    if (!recordOf(w))
        Core_SetRecord(w, kWsSlotPartChecks, new P2pState(), nullptr);
}
void clearDesign(Workspace* w)
{
    if (recordOf(w))
        P2p_DeleteAll(&recordOf(w)->list);
}
void destroy(Workspace* w)
{
    // P2pList has no destructor, so the checks must be freed while the record that leads to them
    // still exists.
    clearDesign(w);
    delete recordOf(w);
    Core_TakeRecord(w, kWsSlotPartChecks);
}
const WsService kService{construct, clearDesign, destroy};

// Carriage return counts as space, so lines ending in "\r\n" split into the same words as lines
// ending in "\n".
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words of one line.
std::vector<std::string_view> words(std::string_view line)
{
    // The views point into the caller's text, which has to outlive them.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !isSpace(line[i]))
            ++i;
        if (i > start)
            out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool parseInt(std::string_view t, int32_t* out)
{
    // std::from_chars accepts no leading plus sign, so one is dropped first.
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), *out);
    // The number must use up the whole word: "12x" fails, as does a value that does not fit 32
    // bits.
    return ec == std::errc() && end == t.data() + t.size();
}

// One record line after its keyword into the check; false when it does not hold the format.
bool parseRecord(std::string_view rest, const PartLib* parts, DrcP2PCheck* c)
{
    const std::vector<std::string_view> t = words(rest);
    // A line such as "5: All ( ANY ) <-> All ( 0|90 ) P2P - 127000" gives exactly 13 words: the id
    // with its colon at 0, parts at 1 and 6, angles at 3 and 8, the kind at 10 and the clearance
    // at 12. The brackets, arrow and dash must stand as words of their own, so the spaces around
    // them matter.
    if (t.size() != 13 || t[0].size() < 2 || t[0].back() != ':' || t[2] != "(" || t[4] != ")" || t[5] != "<->" ||
        t[7] != "(" || t[9] != ")" || t[11] != "-")
        return false;
    // Numbers and angles are parsed into locals first, so a rejected line leaves the check
    // untouched.
    int32_t id = 0, clearance = 0;
    const int32_t a1 = P2p_ParseAngles(t[3]), a2 = P2p_ParseAngles(t[8]);
    if (!parseInt(t[0].substr(0, t[0].size() - 1), &id) || !parseInt(t[12], &clearance) || a1 < 0 || a2 < 0)
        return false;
    c->id = id;
    c->part1 = P2p_PartByName(parts, t[1]);
    c->angles1 = a1;
    c->part2 = P2p_PartByName(parts, t[6]);
    c->angles2 = a2;
    c->kind = P2p_ParseKind(t[10]);
    c->clearance = clearance;
    return true;
}

std::string_view firstWord(std::string_view line)
{
    const std::vector<std::string_view> t = words(line);
    return t.empty() ? std::string_view() : t[0];
}

void warn(Workspace* w, int number, const char* path, int line = 0)
{
    char text[kMsgBufferSize];
    // Only a positive line number is passed on to the format, so the chosen message must take a
    // path and a line in that case and just a path otherwise.
    if (line > 0)
        Str_FormatChecked(text, sizeof text, Msg_GetText(kP2pFileMsg, number), path, line);
    else
        Str_FormatChecked(text, sizeof text, Msg_GetText(kP2pFileMsg, number), path);
    Ui_WarningBox(w, text, Msg_GetText(kP2pFileMsg, 1));
}

} // namespace

P2pList* P2p_DesignList(Workspace* w)
{
    P2pState* s = Ws_SlotRecord<P2pState>(w, kWsSlotPartChecks, kWsServicePartChecks, kService);
    return s ? &s->list : nullptr;
}

PartLib* P2p_DesignParts(Workspace* w)
{
    return w && w->design ? w->design->partLibs[0] : nullptr;
}

DrcP2PCheck* P2p_New(P2pList* list)
{
    if (!list)
        return nullptr;
    auto* c = new (std::nothrow) DrcP2PCheck();
    if (!c)
        return nullptr;
    // The id is taken before the check joins the list. An empty list gives 0 + 1, so its first
    // check gets id 1.
    c->id = P2p_HighestId(list) + 1;
    P2p_Append(list, c);
    return c;
}

DrcP2PCheck* P2p_Find(const P2pList* list, int32_t id)
{
    // With duplicate ids the check nearest the head wins.
    for (DrcP2PCheck* c = list ? list->first : nullptr; c; c = c->next)
        if (c->id == id)
            return c;
    return nullptr;
}

int32_t P2p_HighestId(const P2pList* list)
{
    int32_t high = 0;
    for (const DrcP2PCheck* c = list ? list->first : nullptr; c; c = c->next)
        if (c->id > high)
            high = c->id;
    return high;
}

void P2p_Append(P2pList* list, DrcP2PCheck* check)
{
    if (!list || !check)
        return;
    // The old link is cut because the check may come from another list or be a member-wise copy. A
    // caller moving a whole list must therefore read next before calling this.
    check->next = nullptr;
    if (list->last)
        list->last->next = check;
    else
        list->first = check;
    list->last = check;
    ++list->count;
}

bool P2p_Unlink(P2pList* list, DrcP2PCheck* check)
{
    if (!list || !check)
        return false;
    // Trails one node behind c, as the list has no back links; it stays null while c is the head.
    DrcP2PCheck* before = nullptr;
    for (DrcP2PCheck* c = list->first; c; before = c, c = c->next) {
        if (c != check)
            continue;
        (before ? before->next : list->first) = c->next;
        // Removing the tail moves last back to the predecessor, or to null when the list becomes
        // empty; otherwise the next append would write through a freed check.
        if (list->last == c)
            list->last = before;
        c->next = nullptr;
        --list->count;
        return true;
    }
    return false;
}

void P2p_Delete(P2pList* list, DrcP2PCheck** holder)
{
    if (!holder || !*holder)
        return;
    // The holder must be a variable outside the list: unlinking rewrites the list's own links, and
    // *holder is read again for the delete. The check is freed even if it was not found in the
    // list.
    P2p_Unlink(list, *holder);
    delete *holder;
    *holder = nullptr;
}

void P2p_DeleteAll(P2pList* list)
{
    if (!list)
        return;
    for (DrcP2PCheck* c = list->first; c;) {
        // The link has to be read before the check that holds it is freed.
        DrcP2PCheck* next = c->next;
        delete c;
        c = next;
    }
    *list = P2pList{};
}

void P2p_FreeList(P2pList** holder)
{
    if (!holder || !*holder)
        return;
    P2p_DeleteAll(*holder);
    delete *holder;
    *holder = nullptr;
}

// Copies the checks with their ids and order, while the part pointers still refer to the same part
// definitions. A null list gives an empty copy. If memory runs out, the partial copy is freed and
// the result is null, so no caller sees a shortened list.
P2pList* P2p_CopyList(const P2pList* list)
{
    auto* copy = new (std::nothrow) P2pList();
    for (const DrcP2PCheck* c = list ? list->first : nullptr; copy && c; c = c->next) {
        auto* d = new (std::nothrow) DrcP2PCheck(*c);
        if (!d) {
            P2p_FreeList(&copy);
            break;
        }
        P2p_Append(copy, d);
    }
    return copy;
}

std::string P2p_AngleText(int32_t bits)
{
    if (bits == 0)
        return "ANY";
    std::string out;
    // Angles come out in ascending order whatever way the set was built: 10 is 2 + 8 and gives
    // "90|270".
    for (int k = 0; k < 4; ++k)
        if (bits & (1 << k)) {
            if (!out.empty())
                out += "|";
            out += kAngles[k];
        }
    return out;
}

int32_t P2p_ParseAngles(std::string_view text)
{
    // "ANY" counts only as the whole text; within a joined list such as "0|ANY" it matches no
    // angle and the result is -1.
    if (text == "ANY")
        return 0;
    int32_t bits = 0;
    while (!text.empty()) {
        const size_t bar = text.find('|');
        const std::string_view part = text.substr(0, bar);
        int k = 0;
        while (k < 4 && part != kAngles[k])
            ++k;
        if (k == 4)
            return -1;
        // For "90|270" this sets 2, then 8, giving 10. A repeated angle sets the same bit again
        // and changes nothing.
        bits |= 1 << k;
        if (bar == std::string_view::npos)
            return bits;
        text.remove_prefix(bar + 1);
    }
    return -1; // empty, or ended by "|"
}

const char* P2p_KindText(const DrcP2PCheck* check)
{
    const int32_t k = check ? check->kind : 0;
    // The range test keeps a stray kind from indexing past the table; such a check reads as "O2O".
    return kKinds[k >= 0 && k <= 3 ? k : 0];
}

int32_t P2p_ParseKind(std::string_view text)
{
    for (int32_t k = 1; k <= 3; ++k)
        if (text == kKinds[k])
            return k;
    return 0;
}

const char* P2p_PartName(const PartDef* part) { return part ? part->name : "All"; }

PartDef* P2p_PartByName(const PartLib* parts, std::string_view name)
{
    // Null is the value for all parts, so an empty name, "All" and a name too long for
    // PartDef::name all end up there without a lookup.
    if (name.empty() || name == "All" || name.size() >= sizeof(PartDef::name))
        return nullptr;
    const std::string text(name);
    return Part_Find(parts, text.c_str());
}

std::string P2p_RecordLine(const DrcP2PCheck* c)
{
    char line[256];
    std::snprintf(line, sizeof line, "%d:  %s ( %s ) <-> %s ( %s )  %s - %d", c->id, P2p_PartName(c->part1),
                  P2p_AngleText(c->angles1).c_str(), P2p_PartName(c->part2), P2p_AngleText(c->angles2).c_str(),
                  P2p_KindText(c), c->clearance);
    return line;
}

std::string P2p_SectionText(const P2pList* list)
{
    // A null or empty list still gives both keyword lines, which P2p_LoadFile reads back as a list
    // without checks.
    std::string out = std::string(kSection) + "\n";
    for (const DrcP2PCheck* c = list ? list->first : nullptr; c; c = c->next)
        out += std::string(kRecord) + " " + P2p_RecordLine(c) + "\n";
    return out + kSectionEnd + "\n";
}

int P2p_ReadChecks(Workspace*, std::string_view text, const PartLib* parts, P2pList* list, bool renumber,
                   int firstLine, int* badLine, size_t* consumed)
{
    // Checks collect here first, so a bad line far down leaves the caller's list as it was.
    P2pList read;
    size_t at = 0;
    int lineNumber = firstLine;
    int result = 1;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string_view line = text.substr(at, end == std::string_view::npos ? text.size() - at : end - at);
        const std::string_view word = firstWord(line);
        if (word.empty()) {
            at = end == std::string_view::npos ? text.size() : end + 1;
            // Blank lines are skipped but still counted, which keeps the reported number in step
            // with the text.
            ++lineNumber;
            continue;
        }
        // The stop comes before "at" moves on, so the consumed count ends at the start of this
        // line and the caller can go on from it.
        if (word != kRecord)
            break;
        auto* c = new (std::nothrow) DrcP2PCheck();
        if (!c) {
            result = 2;
            break;
        }
        // The keyword is known to be the first word, so the search finds it even behind leading
        // spaces.
        if (!parseRecord(line.substr(line.find(kRecord) + std::strlen(kRecord)), parts, c)) {
            delete c;
            if (badLine)
                *badLine = lineNumber;
            result = 0;
            break;
        }
        P2p_Append(&read, c);
        at = end == std::string_view::npos ? text.size() : end + 1;
        ++lineNumber;
    }
    if (result != 1) {
        P2p_DeleteAll(&read);
        return result;
    }
    if (consumed)
        *consumed = at;
    for (DrcP2PCheck* c = read.first; c;) {
        DrcP2PCheck* next = c->next;
        // The highest id is looked up again for each check, because the one just appended raises
        // it: with 7 as the highest, two checks read as 1 and 4 become 8 and 9.
        if (renumber)
            c->id = P2p_HighestId(list) + 1;
        P2p_Append(list, c);
        c = next;
    }
    return 1;
}

int P2p_SaveFile(Workspace* w, const char* path, const P2pList* list)
{
    if (!path || !path[0])
        return 0;
    std::string name = path;
    const size_t slash = name.find_last_of('/');
    // Only the part after the last slash is searched for a dot, so "/a.b/rules" becomes
    // "/a.b/rules.p2p" while "rules.txt" keeps its name.
    if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
        name += ".p2p";
    const std::string text = P2p_SectionText(list);
    const bool ok = Os_WriteFileAtomic(name.c_str(), text.data(), text.size());
    char message[kMsgBufferSize];
    Str_FormatChecked(message, sizeof message, Msg_GetText(kP2pFileMsg, ok ? 3 : 4), name.c_str());
    Ui_MessageBoxFlags(w, message, Msg_GetText(kP2pFileMsg, 1), kMbOk | kMbIconInformation);
    return ok ? 1 : 0;
}

int P2p_LoadFile(Workspace* w, const char* path, const PartLib* parts, P2pList* list, bool append)
{
    std::string text;
    if (!path || !path[0] || !list || !Os_ReadRegularFile(path, text))
        return 0;
    const size_t lineEnd = text.find('\n');
    const std::string_view head = std::string_view(text).substr(0, lineEnd);
    if (firstWord(head) != kSection) {
        warn(w, 5, path);
        return 0;
    }
    const std::string_view body =
        lineEnd == std::string::npos ? std::string_view() : std::string_view(text).substr(lineEnd + 1);
    P2pList read;
    int bad = 0;
    const int result = P2p_ReadChecks(w, body, parts, &read, false, 2, &bad, nullptr);
    if (result != 1) {
        if (result == 0)
            warn(w, 6, path, bad);
        else
            warn(w, 2, path);
        return 0;
    }
    // The old checks go only now that the whole file has parsed, so a failed load never costs the
    // user the current list. A file with just the keyword line empties the list here.
    if (!append)
        P2p_DeleteAll(list);
    for (DrcP2PCheck* c = read.first; c;) {
        DrcP2PCheck* next = c->next;
        P2p_Append(list, c);
        c = next;
    }
    return 1;
}
