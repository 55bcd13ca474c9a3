#pragma once
// The check every journal kind's test makes: the operation runs as one step; undo must give back
// what `dump` showed before it and redo what it showed after, twice over; then an undo followed
// by a new step discards the redo part, which must leave the undone state (and free what the
// redo part held, which the caller's memory check sees).
//   Undo_ExpectRoundTrip(w, [&] { return dump(f); }, [&] { deleteSomething(f); });
#include <gtest/gtest.h>

#include <string>

#include "journal/undo_journal.h"

template <class Dump, class Op>
void Undo_ExpectRoundTrip(Workspace* w, Dump dump, Op op)
{
    const std::string before = dump();
    Undo_EndStep(w);
    op();
    const std::string after = dump();
    EXPECT_NE(before, after) << "the operation changed nothing";
    for (int round = 0; round < 2; ++round) {
        Undo_UndoStep(w);
        EXPECT_EQ(dump(), before) << "undo, round " << round;
        Undo_RedoStep(w);
        EXPECT_EQ(dump(), after) << "redo, round " << round;
    }
    Undo_UndoStep(w);
    Undo_EndStep(w);
    EXPECT_EQ(dump(), before) << "a new step after an undo keeps the undone state";
}
