// Building the forms' dialogs and moving values in and out of them.
#include "agents/internal/agt_view_build.h"

#include "dialogs/dlg_support.h"
#include "platform/ui/ui_window.h"

namespace {

// Room for 1023 bytes and the ending null.
constexpr int kTextMax = 1024;

std::string dialogText(UiWindow* dialog, int id)
{
    char buffer[kTextMax] = {};
    Ui_GetDlgItemText(dialog, id, buffer, sizeof buffer);
    return buffer;
}

template <typename Map>
auto valueOf(const Map& map, const std::string& name) -> typename Map::mapped_type
{
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

void pushCombo(UiWindow* dialog, int id, const AgtCombo& combo)
{
    // Emptied first so that pushing the form again does not double the entries. The text is set
    // separately because it need not be one of them.
    Ui_SendDlgItem(dialog, id, kCbResetContent, 0, 0);
    for (const std::string& entry : combo.entries)
        Ui_SendDlgItem(dialog, id, kCbAddString, 0, reinterpret_cast<UiLParam>(entry.c_str()));
    Ui_SetDlgItemText(dialog, id, combo.text.c_str());
}

} // namespace

// Index i means the same control in texts, items and pageOf, so the three must grow together. The
// item's text pointer stays null for now, because a later push_back may move the strings. A tab of
// -1 puts the control on every page.
int AgtDialog::add(int id, UiCtlKind kind, const std::string& text, int32_t x, int32_t y, int32_t w, int32_t h,
                   uint32_t flags, int tab)
{
    texts.push_back(text);
    items.push_back(UiDlgItem{id, kind, nullptr, x, y, w, h, flags, 0});
    pageOf.push_back(tab);
    return id;
}

// Call it once, after the last add: the template points into items, texts and caption, so adding
// more or copying the dialog afterwards would leave it with pointers to the wrong place.
void AgtDialog::finish(const char* name, int32_t width, int32_t height, int defaultId)
{
    for (size_t i = 0; i < items.size(); ++i)
        items[i].text = texts[i].c_str();
    templ = UiDlgTemplate{name, caption.c_str(), width, height, defaultId, items.data(), static_cast<int>(items.size())};
}

void Agt_PushForm(UiWindow* dialog, const AgtDialog& d, const AgtForm& form)
{
    for (const AgtBound& b : d.bound) {
        switch (b.kind) {
        case AgtField::Text: Ui_SetDlgItemText(dialog, b.id, valueOf(form.texts, b.control).c_str()); break;
        case AgtField::Label: Ui_SetDlgItemText(dialog, b.id, valueOf(form.labels, b.control).c_str()); break;
        case AgtField::Check: Ui_CheckDlgButton(dialog, b.id, valueOf(form.checks, b.control)); break;
        case AgtField::Options:
            // Each radio button is bound on its own and is set when its option equals the group's
            // index; -1 sets none. A group missing from the form reads as 0 and sets the first
            // button.
            Ui_CheckDlgButton(dialog, b.id, valueOf(form.options, b.control) == b.option ? 1 : 0);
            break;
        case AgtField::Combo: pushCombo(dialog, b.id, valueOf(form.combos, b.control)); break;
        }
        // The map holds the exceptions: a control not named in it is enabled.
        Ui_EnableDlgItem(dialog, b.id, !valueOf(form.disabled, b.control));
    }
}

// Only reports the differences and leaves writing them to the caller. Option groups are not
// compared here. The results point into d.bound, so d must outlive them unchanged.
std::vector<AgtPulled> Agt_PullChanges(UiWindow* dialog, const AgtDialog& d, const AgtForm& form)
{
    std::vector<AgtPulled> changes;
    for (const AgtBound& b : d.bound) {
        if (b.kind == AgtField::Text || b.kind == AgtField::Combo) {
            std::string text = dialogText(dialog, b.id);
            // Both branches yield a temporary string; binding it to the const reference keeps it
            // alive to the end of the block.
            const std::string& held =
                b.kind == AgtField::Text ? valueOf(form.texts, b.control) : valueOf(form.combos, b.control).text;
            if (text != held)
                changes.push_back({&b, text, 0});
        } else if (b.kind == AgtField::Check) {
            int32_t state = Ui_IsDlgButtonChecked(dialog, b.id) ? 1 : 0;
            if (state != valueOf(form.checks, b.control))
                changes.push_back({&b, std::string(), state});
        }
    }
    return changes;
}

void Agt_ShowPage(UiWindow* dialog, const AgtDialog& d, int tab)
{
    for (size_t i = 0; i < d.items.size(); ++i) {
        // Controls with page -1 are skipped and stay visible; the others are shown or hidden on
        // each call, so no earlier page needs to be remembered.
        if (d.pageOf[i] >= 0)
            Ui_ShowDlgItem(dialog, d.items[i].id, d.pageOf[i] == tab);
    }
}
