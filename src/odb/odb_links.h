#pragma once
// The design layers an import makes for the matrix rows: one link per row, whose design layer
// receives the row's features; a row whose features change polarity becomes a composite of
// several layers, dark and clear in turn. New names are made unique with "_001" to "_999".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct Layer;
struct Workspace;
class OdbErrorLog;

// The name cut to size - 1 characters; while `accept` refuses it, "_001" up to "_999" is
// written at min(length, size - 5). False, and *out empty, when every suffix is refused.
bool Odb_UniqueName(const std::string& name, size_t size, const std::function<bool(const std::string&)>& accept,
                    std::string* out);

struct OdbLayerLink {
    int row = -1; // the matrix row's index
    std::string name;
    Layer* base = nullptr;    // the layer features of the current polarity go to
    Layer* current = nullptr;
    int polarity = 1;         // of the current layer: 1 dark, -1 clear
    int32_t composite = -1;   // the composite's number once the polarity changed
    int entries = 0;          // composite entries made
    bool drill = false, rout = false;
};

class OdbLayerLinks {
public:
    OdbLayerLinks(Workspace* w, OdbErrorLog* log) : w_(w), log_(log) {}
    // A fresh design layer of that type named after `name` (made unique), linked to the row;
    // null (logged) when no unique name or layer can be had.
    OdbLayerLink* NewLayer(const std::string& name, int32_t type, int row);
    OdbLayerLink* ForRow(int row) const;
    // Back to the first layer of the link (its composite's first entry): every layer's features
    // start from there.
    void Reset(OdbLayerLink& link) const;
    // The layer for a feature of that polarity: a change of polarity moves on to a new layer of
    // the link's composite. Null when the link has no layer or none can be made.
    Layer* LayerForPolarity(OdbLayerLink& link, bool negative);
    bool Uses(const Layer* layer) const;
    const std::vector<std::unique_ptr<OdbLayerLink>>& Links() const { return links_; }

private:
    Layer* nextFreeLayer();
    bool startComposite(OdbLayerLink& link);
    std::string entryName(const OdbLayerLink& link, int entry) const;
    Workspace* w_;
    OdbErrorLog* log_;
    Layer* cursor_ = nullptr;
    std::vector<std::unique_ptr<OdbLayerLink>> links_;
};
