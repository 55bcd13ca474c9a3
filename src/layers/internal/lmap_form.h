#pragma once
// The "LMAP_DLG" template, shared by the layer map's table form and its merge form.
struct Layer;
struct UiDlgTemplate;
struct UiWindow;

namespace lmap_form {

const UiDlgTemplate& Template();
// Row i of the form: the layer's number as shown, name and type, and the list entry selected in
// its map box; an empty, disabled row for no layer.
void ShowRow(UiWindow* d, int i, const Layer* layer, int entry);

constexpr int kRows = 16;
constexpr int kNumber = 5000;
constexpr int kName = 2601;
constexpr int kType = 2700;
constexpr int kTarget = 2630;
constexpr int kDefault = 2071;
constexpr int kByNumber = 2072;
constexpr int kScroll = 2002;
constexpr int kOk = 1998;
constexpr int kCancel = 1999;

} // namespace lmap_form
