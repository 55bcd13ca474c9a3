// The design file's test fixture sections.
#include "designfile/dsn_fixture.h"

#include <charconv>
#include <string>
#include <strings.h>

#include "designfile/dsn_lex.h"
#include "designfile/dsn_write.h"
#include "model/design_data.h"
#include "model/fp_rule.h"
#include "model/tf_config.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"
#include "model/tf_text.h"

std::string_view DsnTokens::next() { return lex_->failed() ? std::string_view{} : lex_->next(); }

int DsnTokens::readInt(int32_t* value)
{
    std::string_view word = next();
    if (word.empty())
        return lex_->failed() ? kTpfReadMalformed : kTpfReadTruncated;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, *value);
    return ec == std::errc() && ptr == end ? kTpfReadOk : kTpfReadMalformed;
}

int DsnTokens::readQuoted(std::string* text)
{
    if (lex_->failed())
        return kTpfReadMalformed;
    if (lex_->atEnd())
        return kTpfReadTruncated;
    return lex_->readQuoted(text, kDsnQuotePlain) ? kTpfReadOk : kTpfReadMalformed;
}

int DsnTokens::line() { return lex_->lineOf(lex_->tokenStart()); }

namespace {

int put(DsnOut* out, const std::string& text) { return Dsn_PutText(out, text.data(), text.size()); }

// A hook's answer for a block reader's result: 1 read, 0 the file ended inside it, 2 malformed.
int answer(DsnLexer* lex, int result)
{
    if (result == kTpfReadOk && !lex->failed())
        return 1;
    if (result == kTpfReadTruncated && !lex->failed())
        return 0;
    return 2;
}

// The block of a fixture of the side that holds nothing but what a new design starts with.
std::string emptyFixtureText(int32_t side)
{
    TfView view{};
    Tf_ViewSetDefaults(&view, side);
    TestFixture empty{};
    empty.side = side;
    empty.view = &view;
    empty.width = empty.height = kTfDefaultSize;
    std::string text;
    Tf_WriteSection(&empty, &text);
    return text;
}

// The texts of the defaults never change, so each is formatted once rather than at every save.
const std::string& emptyFixtureTextOfSide(int32_t side, std::string* other)
{
    static const std::string kTop = emptyFixtureText(1), kBottom = emptyFixtureText(2);
    if (side == 1)
        return kTop;
    if (side == 2)
        return kBottom;
    return *other = emptyFixtureText(side);
}

const std::string& defaultRuleText()
{
    static const std::string kText = [] {
        FixtureConfig* defaults = Tf_ConfigNew();
        std::string text;
        Tf_WriteRuleSection(defaults, &text);
        Tf_ConfigDestroy(defaults);
        return text;
    }();
    return kText;
}

const std::string& defaultProbeRuleText()
{
    static const std::string kText = [] {
        const FpRule defaults;
        std::string text;
        FpRule_Write(&defaults, &text);
        return text;
    }();
    return kText;
}

// A fixture or configuration that holds nothing but what a new design starts with is not
// written: a file without the block reads back the same, and a design that never used the
// fixture editors saves as it did before them.
int writeFixture(Workspace* w, DsnOut* out, bool top)
{
    const DesignData* d = Dsn_Of(w);
    const TestFixture* fixture = d ? (top ? d->topFixture : d->bottomFixture) : nullptr;
    if (!fixture)
        return 0;
    std::string text, other;
    Tf_WriteSection(fixture, &text);
    return text == emptyFixtureTextOfSide(fixture->side, &other) ? 0 : put(out, text);
}

} // namespace

int Dsn_WriteFixtureRuleHook(Workspace* w, DsnOut* out)
{
    const DesignData* d = Dsn_Of(w);
    if (!d || !d->fixtureConfig)
        return 0;
    std::string text;
    Tf_WriteRuleSection(d->fixtureConfig, &text);
    return text == defaultRuleText() ? 0 : put(out, text);
}

int Dsn_ReadFixtureRuleHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    DesignData* d = Dsn_Of(w);
    DsnTokens tokens(lex);
    int r = Tf_ReadRuleSection(tokens, d ? d->fixtureConfig : nullptr);
    if (d) {
        Tf_ResolvePinDefs(d->fixtureConfig, d->topFixture);
        Tf_ResolvePinDefs(d->fixtureConfig, d->bottomFixture);
    }
    return answer(lex, r);
}

int Dsn_WriteProbeRuleHook(Workspace* w, DsnOut* out)
{
    const DesignData* d = Dsn_Of(w);
    if (!d || !d->probeRule)
        return 0;
    std::string text;
    FpRule_Write(d->probeRule, &text);
    return text == defaultProbeRuleText() ? 0 : put(out, text);
}

int Dsn_ReadProbeRuleHook(Workspace* w, DsnLexer* lex, std::string_view)
{
    DesignData* d = Dsn_Of(w);
    DsnTokens tokens(lex);
    return answer(lex, FpRule_Read(tokens, d ? d->probeRule : nullptr));
}

int Dsn_WriteTopFixtureHook(Workspace* w, DsnOut* out) { return writeFixture(w, out, true); }
int Dsn_WriteBottomFixtureHook(Workspace* w, DsnOut* out) { return writeFixture(w, out, false); }

int Dsn_ReadFixtureHook(Workspace* w, DsnLexer* lex, std::string_view keyword)
{
    DesignData* d = Dsn_Of(w);
    const bool top = keyword.size() == 27 && strncasecmp(keyword.data(), "Test_Fixture_Component_Side", 27) == 0;
    TestFixture* fixture = d ? (top ? d->topFixture : d->bottomFixture) : nullptr;
    DsnTokens tokens(lex);
    int r = Tf_ReadSection(tokens, fixture);
    if (fixture) {
        fixture->side = top ? 1 : 2;
        Tf_SetWidth(d->fixtureConfig, fixture, fixture->width);
        Tf_SetHeight(d->fixtureConfig, fixture, fixture->height);
        Tf_ResolvePinDefs(d->fixtureConfig, fixture);
    }
    return answer(lex, r);
}
