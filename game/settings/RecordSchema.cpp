#include "game/settings/RecordSchema.h"

#include <algorithm>

namespace chowline {

namespace {

// A table cell: pipes would end the cell, line breaks the row.
std::string Cell(std::string text) {
    std::string out;
    for (char c : text) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

}  // namespace

std::size_t SchemaDoc::Find(const std::string& key) const {
    for (std::size_t i = 0; i < _docs.size(); ++i)
        if (_docs[i].name == key) return i;
    return _docs.size();
}

void SchemaDoc::CheckRequired(const nlohmann::json& object, const std::string& file,
                              const std::string& record) const {
    for (const FieldDoc& f : _docs)
        if (f.required && !object.contains(f.name)) FieldPlace{file, record, f.name}.Missing();
}

void SchemaDoc::Collect(std::vector<const SchemaDoc*>& out) const {
    if (std::find(out.begin(), out.end(), this) != out.end()) return;
    out.push_back(this);
    for (const FieldDoc& f : _docs)
        if (f.record) f.record->Collect(out);
}

std::string SchemaDoc::Markdown(const std::string& heading) const {
    std::vector<const SchemaDoc*> records;
    Collect(records);
    std::string out;
    for (const SchemaDoc* r : records) {
        out += heading + " `" + r->title() + "`\n\n" + r->meaning() + "\n\n";
        if (r->fields().empty()) continue;
        out += "| field | type | allowed | default | meaning |\n|---|---|---|---|---|\n";
        for (const FieldDoc& f : r->fields())
            out += "| `" + f.name + "` | " + Cell(f.type) + " | " + Cell(f.allowed) + " | " +
                   Cell(f.required ? "required" : f.fallback) + " | " + Cell(f.meaning) + " |\n";
        out += "\n";
    }
    return out;
}

namespace schema {

int ReadInt(const nlohmann::json& v, int lo, int hi, const std::string& reason, const FieldPlace& at) {
    auto i = Int(v);
    if (!i || *i < lo || *i > hi) at.Fail(v, reason);
    return *i;
}

float ReadFloat(const nlohmann::json& v, float lo, float hi, const FieldPlace& at) {
    auto f = Float(v);
    if (!f) at.Fail(v, "must be a finite number");
    if (*f < lo || *f > hi) at.Fail(v, "must be from " + Range(lo, hi));
    return *f;
}

bool ReadBool(const nlohmann::json& v, const FieldPlace& at) {
    if (!v.is_boolean()) at.Fail(v, "must be true or false");
    return v.get<bool>();
}

const std::string& ReadText(const nlohmann::json& v, std::size_t maxLength, TextCheck check,
                            const FieldPlace& at) {
    if (!v.is_string()) at.Fail(v, "must be a string");
    const auto& s = v.get_ref<const std::string&>();
    if (const std::size_t n = engine::serial::CharacterCount(s); n > maxLength)
        at.Fail(v, fmt::format("the text is {} characters long; it may have at most {}", n, maxLength));
    if (check)
        if (auto why = check(s)) at.Fail(v, *why);
    return s;
}

std::size_t ReadChoice(const nlohmann::json& v, const std::vector<std::string>& names,
                       const std::string& list, const FieldPlace& at) {
    if (v.is_string())
        for (std::size_t i = 0; i < names.size(); ++i)
            if (v.get_ref<const std::string&>() == names[i]) return i;
    at.Fail(v, "must be one of " + list);
}

glm::vec2 ReadVec2(const nlohmann::json& v, const FieldPlace& at) {
    std::optional<float> x, y;
    if (v.is_array() && v.size() == 2) x = Float(v[0]), y = Float(v[1]);
    if (!x || !y) at.Fail(v, "must be a pair of numbers [x, y]");
    return {*x, *y};
}

glm::ivec2 ReadIVec2(const nlohmann::json& v, const FieldPlace& at) {
    std::optional<int> x, y;
    if (v.is_array() && v.size() == 2) x = Int(v[0]), y = Int(v[1]);
    if (!x || !y) at.Fail(v, "must be a pair of 32-bit integers [x, y]");
    return {*x, *y};
}

glm::vec3 ReadVec3(const nlohmann::json& v, float lo, float hi, const FieldPlace& at) {
    if (!v.is_array() || v.size() != 3) at.Fail(v, "must be three numbers [x, y, z]");
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        auto f = Float(v[static_cast<std::size_t>(i)]);
        if (!f || *f < lo || *f > hi) at.Fail(v, "must hold three numbers from " + Range(lo, hi));
        out[i] = *f;
    }
    return out;
}

std::vector<glm::vec3> ReadVec3List(const nlohmann::json& v, std::size_t least, float lo, float hi,
                                    const FieldPlace& at) {
    if (!v.is_array() || v.size() < least) at.Fail(v, fmt::format("must list at least {} points", least));
    std::vector<glm::vec3> points;
    for (const auto& p : v) points.push_back(ReadVec3(p, lo, hi, at));
    return points;
}

void CheckList(const nlohmann::json& v, std::size_t least, const std::string& title, const FieldPlace& at) {
    if (!v.is_array()) at.Fail(v, "must be a list of " + title);
    if (v.size() < least) at.Fail(v, fmt::format("must hold at least {} {}", least, title));
}

std::string Path(const FieldPlace& at) {
    return at.record.empty() ? at.field : at.record + "." + at.field;
}

std::string ItemPath(const FieldPlace& at, std::size_t i) {
    return fmt::format("{}[{}]", Path(at), i);
}

void NotAnObject(const nlohmann::json& object, const std::string& file, const std::string& record,
                 const std::string& title) {
    throw RecordError(fmt::format("{}: {}{} must be a JSON object, found {} {}", file,
                                  record.empty() ? "" : record + ": ", title, object.type_name(),
                                  engine::serial::ShortJson(object)));
}

}  // namespace schema

}  // namespace chowline
