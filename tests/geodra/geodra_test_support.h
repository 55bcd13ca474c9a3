#pragma once
// Shared pieces of the Geodra tests: an assertion handler that records reports, and a database
// and layer that can be built without the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_layer.h"
#include "platform/kerlib/ker_assert.h"

// Records every SSM_AssertFailed while alive; answers `answer` (0: the caller throws).
class AssertRecorder {
public:
    explicit AssertRecorder(int answer = 1) : previous_(SSM_SetAssertHandler(handler))
    {
        current() = this;
        answer_ = answer;
    }
    ~AssertRecorder()
    {
        SSM_SetAssertHandler(previous_);
        current() = nullptr;
    }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    struct Report {
        std::string message;
        std::string source;
        int line;
        int kind;
    };
    std::vector<Report> reports;

private:
    static AssertRecorder*& current()
    {
        static AssertRecorder* recorder = nullptr;
        return recorder;
    }
    static int handler(const char* message, const char* source, int line, int kind, int32_t)
    {
        AssertRecorder* self = current();
        self->reports.push_back({message ? message : "", source ? source : "", line, kind});
        return self->answer_;
    }

    SSM_AssertHandler previous_;
    int answer_ = 1;
};

class TestDatabase : public DBS_Database {
public:
    DBS_Database* GetDB() override { return this; }
};

// A layer with a scanner-free life: headers never enter a scanner unless a test asks for it.
class TestLayer : public DBL_Layer {
public:
    TestLayer(DBS_Database* db, int32_t number) : DBL_Layer(db, number, 0) {}
};
