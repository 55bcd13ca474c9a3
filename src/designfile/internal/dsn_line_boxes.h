#pragma once
// The boxes of the lines a graphic section reads, worked out a batch at a time: each LINE record's
// item is made with its box left for later (Item_CreateLineBoxLater) and gets it, with the lines
// read after it, from Item_SetLineBoxes, whose roots and quotients of several lines need not wait
// for each other as those of one line at a time do. The boxes are those the lines would have had.
//
// Until finish() the lines handed over have no box: nothing may read those boxes, nor change the
// lines' vertices, width or fill, nor free them. A reader therefore calls finish() before its
// section ends in any way (error paths too) and before anything outside the read may look at the
// design (the progress meter, which lets the desktop paint).
#include <cstddef>

struct Item;

class DsnLineBoxes {
public:
    static constexpr size_t kBatch = 64;

    DsnLineBoxes() = default;
    ~DsnLineBoxes() { finish(); }
    DsnLineBoxes(const DsnLineBoxes&) = delete;
    DsnLineBoxes& operator=(const DsnLineBoxes&) = delete;

    // A line (made by Item_CreateLineBoxLater) whose box is to be set; null is passed over.
    void add(Item* line)
    {
        if (!line)
            return;
        lines_[count_++] = line;
        if (count_ == kBatch)
            finish();
    }
    // Every line handed over has its box.
    void finish();

private:
    Item* lines_[kBatch];
    size_t count_ = 0;
};
