#pragma once
// The IPC-D-350 writer's record builders, shared by the file writer and the aperture definitions:
// the line writer, the number and point fields and the definition records.
#include <cstdint>
#include <cstdio>
#include <string>

struct Box;
struct Item;
struct SList;
struct Workspace;

// One export's output: the unit the numbers are written in (tenths of a mil for a design in mils,
// micrometres otherwise), whether records end with a line break or are padded to 80 columns.
// The workspace's own unit and precision are never changed.
struct Ipc350Out {
    Workspace* w = nullptr;
    FILE* f = nullptr;
    int unit = 0;
    int precision = 10;
    bool lineBreaks = true;
    bool failed = false;
};

Ipc350Out Ipc350_OutFor(Workspace* w, FILE* f);
void Ipc350_WriteLine(Ipc350Out& o, const std::string& text);
// A length as a whole count of 1/precision of the output unit.
int32_t Ipc350_Convert(const Ipc350Out& o, int32_t length);
// "%04d" of a size, cut to 9999 (a bigger one was reported by the caller's scale switch).
std::string Ipc350_Size(int32_t size);
// "X " or "X-" and eight digits of the absolute value.
std::string Ipc350_Coordinate(char letter, int64_t value);

// A list of points written two to a record: the first record's header, then "000" records.
class Ipc350Points {
public:
    Ipc350Points(Ipc350Out& o, std::string header, bool divide) : o_(o), line_(std::move(header)), divide_(divide) {}
    // Converted from internal units.
    void Add(int32_t x, int32_t y);
    // Already in output units.
    void AddRaw(int64_t x, int64_t y);
    void Finish();

private:
    Ipc350Out& o_;
    std::string line_;
    bool divide_;
    int index_ = 0;
};

// Where a closed outline starts in the file. The reader ends an outline at the first record that
// brings it back to its first point, so a ring through its first point in the middle would come
// back as two: it starts at a vertex whose point, in the file's unit, it meets only once. The
// vertex's index (0 for an open list, written as it stands); -1 when the ring meets each of its
// points twice or more.
int32_t Ipc350_RingStart(const Ipc350Out& o, const SList* outline);
// The outline's points from the vertex at the index round to it again (the list as it stands for
// an open one).
void Ipc350_AddRing(Ipc350Points& p, const SList* outline, int32_t start);

// The records of the definitions (inside a 222 block); all take internal units.
void Ipc350_WriteLineRecord(Ipc350Out& o, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int endCode);
void Ipc350_WriteLand(Ipc350Out& o, int32_t x, int32_t y, int32_t diameter);
void Ipc350_WriteDefinitionItem(Ipc350Out& o, const Item* item);
// A RECT as one 112 line across its longer side, as wide as the shorter one; square ends G3
// (flush with the rectangle), round ends G0. lField "L%02d" or three blanks.
void Ipc350_WriteRect(Ipc350Out& o, const Box& rect, const std::string& lField, bool square);
// A TEXT item or object: the 512 record and its text; lField "L%02d" or three blanks.
void Ipc350_WriteText(Ipc350Out& o, const Item* item, const std::string& lField, int32_t size);
