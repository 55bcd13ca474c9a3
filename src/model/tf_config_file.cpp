// The fixture configuration file.
#include "model/tf_config_file.h"

#include <strings.h>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/tf_config.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/tf_text.h"
#include "platform/os/os_path.h"

namespace {

// Turns both fixtures and the fixture configuration into one text file and back. Saving builds the
// whole text in memory and then writes it in one go. Loading parses into a scratch set on the
// stack and touches the design only after the whole text has read without an error, so a failed
// load just drops the scratch. After that the plates, grids and lists change hands by pointer, the
// grid points are rebuilt and the pin definitions are resolved against the new configuration.
constexpr int kMsgFixtureFile = 730;
// A configuration file is a few kilobytes; a larger one is refused rather than held in memory.
constexpr size_t kMaxConfigFile = size_t{64} << 20;

bool is(std::string_view word, std::string_view key)
{
    // The sizes are compared first because a string_view has no terminator; with equal sizes
    // strncasecmp stays inside both words, and a mere prefix does not match.
    return word.size() == key.size() && strncasecmp(word.data(), key.data(), key.size()) == 0;
}

// Copies of the fixtures' scalar settings and of the whole configuration, read into and then
// put in place.
struct Scratch {
    TestFixture fixture[2]{};
    TfView view[2]{};
    FixtureConfig config{};
    // Starts from the design's present sizes and configuration, so a setting the reader leaves
    // untouched keeps its current value. Plates and grids start empty and the views at their
    // side's defaults. Each fixture's view points into this object, and ownView stays null.
    Scratch(const TestFixture* top, const TestFixture* bottom, const FixtureConfig* current)
    {
        const TestFixture* from[2] = {top, bottom};
        for (int i = 0; i < 2; ++i) {
            fixture[i].side = i + 1;
            fixture[i].width = Tf_GetWidth(from[i]);
            fixture[i].height = Tf_GetHeight(from[i]);
            fixture[i].view = &view[i];
            Tf_ViewSetDefaults(&view[i], i + 1);
        }
        if (current)
            Tf_ConfigCopy(&config, current);
        else
            Tf_ConfigSetDefaults(&config);
    }
    ~Scratch()
    {
        // Frees what a failed read left behind. After a successful load the lists have been handed
        // over and their heads are null, so the design's records are not touched.
        for (TestFixture& f : fixture)
            Tf_Free(nullptr, &f);
        Tf_ConfigClear(&config);
    }
};

// The scratch fixture's contents moved into the design's (emptied first).
void install(Workspace* w, TestFixture* to, TestFixture* from)
{
    if (!to)
        return;
    // Uses the real workspace, unlike the scratch clean-up, because the design's own probes and
    // stiffeners go here.
    Tf_Free(w, to);
    to->width = from->width;
    to->height = from->height;
    // The view is copied by value: the scratch view lives on the stack and its address must not
    // reach the design.
    if (to->view)
        *to->view = *from->view;
    to->plates = from->plates;
    to->grids = from->grids;
    // Without these two resets the scratch destructor would free the plates and grids the design
    // now owns.
    from->plates = nullptr;
    from->grids = nullptr;
}

const TfPlate* gridPlate(const TestFixture* fixture)
{
    for (const TfPlate* p = fixture ? fixture->plates : nullptr; p; p = p->next)
        if (p->type == kTfPlateGrid)
            return p;
    return nullptr;
}

void reportRead(const char* path, int result, int line)
{
    Msg_ReportMessage(kSevError, kMsgFixtureFile, result == kTpfReadTruncated ? 2 : 3, path, line);
}

} // namespace

int Tf_ConfigFileText(const TestFixture* top, const TestFixture* bottom, const FixtureConfig* config,
                      std::string* out)
{
    if (!out)
        return 1;
    out->append("Trazel_Test_Fixture_Configuration_File\nver1.0\n");
    Tf_WriteConfigBlock(top, out);
    Tf_WriteConfigBlock(bottom, out);
    Tf_WriteRuleSection(config, out);
    out->append("End_of_Trazel_Test_Fixture_Configuration_File\n");
    return 0;
}

int Tf_ReadConfigFileText(TpTokens& tokens, TestFixture* top, TestFixture* bottom, FixtureConfig* config)
{
    // Words that match no branch, such as the title and the version, are skipped. Words after the
    // closing line are not read.
    for (std::string_view w = tokens.next(); !w.empty(); w = tokens.next()) {
        if (w.size() > kTfTokenMax)
            return kTpfReadMalformed;
        int r = kTpfReadOk;
        if (is(w, "Test_Fixture_Component_Side")) {
            r = Tf_ReadConfigBlock(tokens, top);
            if (top)
                top->side = 1;
        } else if (is(w, "Test_Fixture_Solder_Side")) {
            r = Tf_ReadConfigBlock(tokens, bottom);
            if (bottom)
                bottom->side = 2;
        } else if (is(w, "*TESTFIXTURE_RULE")) {
            r = Tf_ReadRuleSection(tokens, config);
        } else if (is(w, "End_of_Trazel_Test_Fixture_Configuration_File")) {
            return kTpfReadOk;
        }
        if (r != kTpfReadOk)
            return r;
    }
    return kTpfReadOk;
}

int Tf_SaveConfigFile(Workspace* w, const char* path)
{
    if (!path || !*path)
        return 0;
    const DesignData* d = Dsn_Of(w);
    std::string text;
    // Without a design the three records go in as null and the text is still built.
    Tf_ConfigFileText(d ? d->topFixture : nullptr, d ? d->bottomFixture : nullptr, d ? d->fixtureConfig : nullptr,
                      &text);
    if (Os_WriteFileAtomic(path, text.data(), text.size()))
        return 1;
    Msg_ReportMessage(kSevError, kMsgFixtureFile, 4, path);
    return 0;
}

int Tf_LoadConfigFile(Workspace* w, const char* path)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !path || !*path)
        return 0;
    std::string text;
    if (!Os_ReadRegularFile(path, text) || text.size() > kMaxConfigFile) {
        Msg_ReportMessage(kSevError, kMsgFixtureFile, 1, path);
        return 0;
    }
    Scratch s(d->topFixture, d->bottomFixture, d->fixtureConfig);
    TpTextTokens tokens(text);
    // Any result other than 0 ends the load here, before the design has been changed.
    if (int r = Tf_ReadConfigFileText(tokens, &s.fixture[0], &s.fixture[1], &s.config)) {
        reportRead(path, r, tokens.line());
        return 0;
    }
    TestFixture* fixtures[2] = {d->topFixture, d->bottomFixture};
    for (int i = 0; i < 2; ++i) {
        install(w, fixtures[i], &s.fixture[i]);
        if (fixtures[i])
            Tf_BuildAllGridPoints(gridPlate(fixtures[i]), fixtures[i]->grids);
    }
    if (d->fixtureConfig) {
        // The last used size follows the bottom fixture, or is 20 in square without one. It is set
        // on the scratch copy because the move overwrites the whole target.
        s.config.lastWidth = Tf_GetWidth(d->bottomFixture);
        s.config.lastHeight = Tf_GetHeight(d->bottomFixture);
        // Comes after both fixtures were emptied, so none of their pins is left when the old
        // definitions are freed.
        Tf_ConfigMove(d->fixtureConfig, &s.config);
    }
    Tf_ResolvePinDefs(d->fixtureConfig, d->topFixture);
    Tf_ResolvePinDefs(d->fixtureConfig, d->bottomFixture);
    return 1;
}
