#pragma once
// The design file's test fixture sections: the fixture configuration (*TESTFIXTURE_RULE) and the
// blocks of the top and the bottom fixture, read and written by the fixture records' own text
// blocks (model/tf_text.h) through the design file's lexer and output.
#include <string_view>

#include "model/tp_filter.h"

class DsnLexer;
struct DsnOut;
struct Workspace;

// The words of a design file as the fixture and filter block readers take them.
class DsnTokens final : public TpTokens {
public:
    explicit DsnTokens(DsnLexer* lex) : lex_(lex) {}
    std::string_view next() override;
    int readInt(int32_t* value) override;
    int readQuoted(std::string* text) override;
    int line() override;

private:
    DsnLexer* lex_;
};

int Dsn_WriteFixtureRuleHook(Workspace* w, DsnOut* out);
int Dsn_ReadFixtureRuleHook(Workspace* w, DsnLexer* lex, std::string_view keyword);
int Dsn_WriteTopFixtureHook(Workspace* w, DsnOut* out);
int Dsn_WriteBottomFixtureHook(Workspace* w, DsnOut* out);
// The flying probe rules ("FPRULE"); a design whose rules are the defaults writes no block.
int Dsn_WriteProbeRuleHook(Workspace* w, DsnOut* out);
int Dsn_ReadProbeRuleHook(Workspace* w, DsnLexer* lex, std::string_view keyword);
// Both fixture slots: the side line names the fixture read.
int Dsn_ReadFixtureHook(Workspace* w, DsnLexer* lex, std::string_view keyword);
