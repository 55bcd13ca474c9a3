/*
 * Turns the text of a structured file into key records while noting where each value stood in that
 * text. Parse pulls tokens one at a time and feeds them to StepState, whose state says what may
 * come next; blocks go on and off frames_, and each value goes to the record on top. The
 * remembered pieces, tail and shape let the writer later repeat the text with only changed values
 * replaced, so SetKeyValue, Shape and the writer have to agree on how records and pairs are
 * counted.
 */
#include "odb/odb_structured.h"

#include <cstdio>

#include "odb/odb_string.h"
#include "platform/os/os_replace.h"

const std::string* OdbKeyRecord::Find(const std::string& key) const
{
    for (const OdbKeyValue& pair : pairs_) {
        if (Odb_EqualsNoCase(pair.key, key))
            return &pair.value;
    }
    return nullptr;
}

void OdbKeyRecord::Set(const std::string& key, const std::string& value)
{
    // Only the first match changes; later pairs with the same key keep their values. Appending
    // raises the pair count, so Shape() no longer equals the remembered shape and the file is then
    // written in canonical form.
    for (OdbKeyValue& pair : pairs_) {
        if (Odb_EqualsNoCase(pair.key, key)) {
            pair.value = value;
            return;
        }
    }
    pairs_.push_back({key, value});
}

void OdbKeyRecord::Write(OdbStructuredFile& writer) const
{
    for (const OdbKeyValue& pair : pairs_)
        writer.PutKeyText(pair.key, pair.value);
}

void Odb_ReportUnknownKey(OdbTextFile& reader, const std::string& key)
{
    reader.Report(Odb_Message(kOdbMsgRecord, 4, key.c_str()));
}

bool OdbUnknownBlock::ReadKey(OdbStructuredFile& reader, const std::string& key, const std::string&)
{
    Odb_ReportUnknownKey(reader, key);
    return false;
}

OdbKeyFile::OdbKeyFile(const OdbKeyFile& other) : OdbKeyRecord(other), children_(other.children_), layout_(other.layout_) {}

OdbKeyRecord* OdbKeyFile::NewChild(OdbStructuredFile& reader, const std::string& keyword)
{
    // Parse opens the file itself with an empty keyword, which makes the file the bottom frame.
    if (keyword.empty())
        return this;
    Odb_ReportUnknownKey(reader, keyword);
    auto* block = new OdbUnknownBlock();
    AppendChild(block);
    return block;
}

void OdbKeyFile::Write(OdbStructuredFile& writer) const
{
    OdbKeyRecord::Write(writer);
    for (OdbListNode* node = children_.First(); node; node = node->next()) {
        auto* child = static_cast<OdbKeyRecord*>(node);
        writer.BeginBlockText(child->Keyword());
        child->Write(writer);
        writer.EndBlock();
    }
}

void OdbKeyFile::Clear()
{
    OdbKeyRecord::Clear();
    children_.Clear();
    ForgetLayout();
}

int OdbKeyFile::LineCount() const
{
    // Each block adds three lines to its keys: the opening line, "}" and the empty line after it.
    // Two file keys and one block of three keys make 2 + 3 + 3 = 8.
    return OdbKeyRecord::LineCount() + Odb_SumLineCounts(children_) + 3 * children_.Count();
}

void OdbKeyFile::AppendChild(OdbKeyRecord* child)
{
    children_.Append(child);
}

OdbKeyRecord* OdbKeyFile::AdoptChild(OdbKeyRecord* child, const std::string& keyword)
{
    child->SetKeyword(keyword);
    AppendChild(child);
    return child;
}

void OdbKeyFile::RemoveChild(OdbKeyRecord* child)
{
    // The membership test comes first, so null or a record of another list is neither unlinked nor
    // deleted.
    if (child && children_.Contains(child))
        delete children_.Unlink(child);
}

std::vector<size_t> OdbKeyFile::Shape() const
{
    // Holds counts alone, the file's first: two file keys and blocks of three and one keys give
    // {2, 3, 1}. Changing a value leaves it equal; adding a pair or a block does not.
    std::vector<size_t> shape{Pairs().size()};
    for (OdbListNode* node = children_.First(); node; node = node->next())
        shape.push_back(static_cast<OdbKeyRecord*>(node)->Pairs().size());
    return shape;
}

// Reading.

bool OdbStructuredFile::NextToken(bool restOfLine)
{
    std::swap(previous_, current_);
    current_.clear();
    if (restOfLine) {
        // A value is the rest of its line, so it may hold "=" or braces. No new line is read here,
        // so "A=" gets an empty value instead of swallowing the next line.
        currentToken_ = RestOfLine(" \t");
        current_ = std::string(Text(currentToken_));
        return true;
    }
    for (;;) {
        if (AtLineEnd() && !ReadLine())
            return false;
        OdbToken token;
        if (ScanToken(&token, "={}", " \t")) {
            currentToken_ = token;
            current_ = std::string(Text(token));
            return true;
        }
    }
}

void OdbStructuredFile::SkipLine()
{
    scan_ = lineEnd_;
}

bool OdbStructuredFile::OpenBlock(const std::string& keyword)
{
    // The file makes the record for a nested block too, so nesting lives only in frames_ and
    // depth_.
    OdbKeyRecord* object = file_->NewChild(*this, keyword);
    if (!object) {
        Report(Odb_Message(kOdbMsgRead, 17));
        return false;
    }
    if (object != file_ && !keyword.empty())
        object->SetKeyword(keyword);
    frames_.push_back(object);
    ++depth_;
    return true;
}

void OdbStructuredFile::CloseBlock()
{
    // The bottom frame is the file and is never popped.
    if (frames_.size() > 1) {
        frames_.pop_back();
        --depth_;
    }
}

bool OdbStructuredFile::SetKeyValue(const std::string& key, OdbToken value)
{
    if (frames_.empty()) {
        Report(Odb_Message(kOdbMsgRead, 17));
        return false;
    }
    OdbKeyRecord* object = frames_.back();
    int record = -1;
    if (object != file_) {
        int index = 0;
        // -2 marks a record that is not among the file's children; no piece can point to it, so
        // the layout becomes unusable.
        record = -2;
        for (OdbListNode* node = file_->Children().First(); node; node = node->next(), ++index) {
            if (node == object)
                record = index;
        }
    }
    std::string text(Text(value));
    if (record >= -1 && value.start >= lastPieceEnd_) {
        // The pair index is the count before Keep, so this has to run first. In "A=5\nB=7\n" the
        // pieces are {0, 2, -1, 0} and {3, 6, -1, 1}, and the tail starts at 7.
        file_->layout().pieces.push_back({lastPieceEnd_, value.start, record, object->Pairs().size()});
        lastPieceEnd_ = value.end;
    } else {
        file_->layout().usable = false;
    }
    object->Keep(key, text);
    return object->ReadKey(*this, key, text);
}

// One token in the state the parser is in; the next state.
int OdbStructuredFile::StepState(int state)
{
    // State 1 expects a key at file level, 4 a key or "}" in a block, 2 "=" or "{", 3 a value, and
    // 5 skips a refused block.
    switch (state) {
    case 1:
    case 4:
        if (state == 4 && current_ == "}") {
            CloseBlock();
            return StateByDepth();
        }
        if (Odb_IsLegalName(current_))
            return 2;
        Report(Odb_Message(kOdbMsgRead, 4));
        SkipLine();
        return StateByDepth();
    case 2:
        if (current_ == "=") {
            // NextToken swaps again, so this puts the key back into previous_ by the time state 3
            // runs, with the value in current_.
            std::swap(previous_, current_);
            return 3;
        }
        if (current_ == "{") {
            if (OpenBlock(previous_))
                return 4;
            Report(Odb_Message(kOdbMsgRead, 5));
            // Counts the refused block's own "{"; with one block nested inside, the count goes 1,
            // 2, 1, 0.
            skipDepth_ = 1;
            return 5;
        }
        Report(Odb_Message(kOdbMsgRead, 8));
        SkipLine();
        return StateByDepth();
    case 3:
        if (!SetKeyValue(previous_, currentToken_))
            SkipLine();
        return StateByDepth();
    default:
        if (current_ == "}" && --skipDepth_ == 0)
            return StateByDepth();
        if (current_ == "{")
            ++skipDepth_;
        return 5;
    }
}

void OdbStructuredFile::Finish(int state)
{
    // Ending in state 1 is complete; any other state means a key or a block was left open.
    if (state == 2) {
        Report(Odb_Message(kOdbMsgRead, 8));
    } else if (state == 3) {
        SetKeyValue(previous_, OdbToken{data_.size(), data_.size()});
        if (depth_ > 0)
            Report(Odb_Message(kOdbMsgRead, 9));
    } else if (state == 4 || state == 5) {
        Report(Odb_Message(kOdbMsgRead, 9));
    }
}

bool OdbStructuredFile::Parse()
{
    OdbKeyFile::Layout& layout = file_->layout();
    layout = OdbKeyFile::Layout();
    layout.text = data_;
    lastPieceEnd_ = 0;
    // OpenBlock("") raises this to 0, the file level. Parse itself does not clear the file: pairs
    // are added to those already there.
    depth_ = -1;
    skipDepth_ = 0;
    frames_.clear();
    OpenBlock("");
    int state = 1;
    while (NextToken(state == 3))
        state = StepState(state);
    Finish(state);
    frames_.clear();
    layout.tailStart = lastPieceEnd_;
    layout.shape = file_->Shape();
    return ErrorCount() == 0;
}
