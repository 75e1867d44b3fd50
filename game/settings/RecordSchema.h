#pragma once
// The one declaration of an authored record's fields: for each its name, type, allowed values,
// default (the record's own initial value) and meaning. The same table reads a JSON object into the
// record, refusing unknown fields, wrong types, values out of range, overlong texts and missing
// required fields with a message naming the file, the record, the field and the value, and writes
// the documentation of the data files, so the two cannot drift apart.
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Text.h"
#include "engine/serial/JsonDocument.h"

namespace chowline {

// A record that cannot be read. The message names the file, the record, the field and the value.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a text field may hold at most: a caption, a hint or an address is a line or two.
inline constexpr std::size_t MaxTextLength = 300;

class SchemaDoc;

// One field as the documentation shows it.
struct FieldDoc {
    std::string name, type, allowed, fallback, meaning;
    bool required = false;
    const SchemaDoc* record = nullptr;  // the nested record's table, for objects and lists of records
};

// The documentation side of a record's schema: its title, meaning and fields.
class SchemaDoc {
public:
    SchemaDoc(std::string title, std::string meaning)
        : _title(std::move(title)), _meaning(std::move(meaning)) {}
    virtual ~SchemaDoc() = default;
    const std::string& title() const { return _title; }
    const std::string& meaning() const { return _meaning; }
    const std::vector<FieldDoc>& fields() const { return _docs; }
    // This record's table in Markdown, then the tables of the records nested in it, each once.
    std::string Markdown(const std::string& heading = "###") const;

protected:
    std::vector<FieldDoc> _docs;

private:
    void Collect(std::vector<const SchemaDoc*>& out) const;
    std::string _title, _meaning;
};

// Where a value is: the file, the record ("level 2", "good[0]", "camera.menu"; empty for the top of
// a file) and the field.
struct FieldPlace {
    const std::string& file;
    const std::string& record;
    const std::string& field;

    [[noreturn]] void Fail(const nlohmann::json& value, const std::string& reason) const {
        throw RecordError(fmt::format("{}{}field \"{}\" = {}: {}", file, Record(),
                                      engine::serial::ShortText(field), engine::serial::ShortJson(value),
                                      reason));
    }
    [[noreturn]] void Missing() const {
        throw RecordError(fmt::format("{}{}field \"{}\" is missing", file, Record(), field));
    }
    std::string Record() const { return record.empty() ? ": " : ": " + record + ": "; }
};

namespace schema {

// A number as an author writes it: a float's value in its shortest form (0.05, not 0.0500000007).
inline std::string Number(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) return fmt::format("{}", static_cast<long long>(d));
    if (static_cast<double>(static_cast<float>(d)) == d) return fmt::format("{}", static_cast<float>(d));
    return fmt::format("{}", d);
}
inline std::string Range(double lo, double hi) {
    return Number(lo) + " to " + Number(hi);
}
inline std::string Vec(glm::vec2 v) {
    return fmt::format("[{}, {}]", Number(v.x), Number(v.y));
}
inline std::string Vec(glm::ivec2 v) {
    return fmt::format("[{}, {}]", v.x, v.y);
}
inline std::string Vec(glm::vec3 v) {
    return fmt::format("[{}, {}, {}]", Number(v.x), Number(v.y), Number(v.z));
}
inline std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// A 32-bit integer, or nothing.
inline std::optional<int> Int(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(v.get<std::uint64_t>());
    }
    if (!v.is_number_integer()) return std::nullopt;
    const auto i = v.get<std::int64_t>();
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
}
// A number a float holds as a finite value, or nothing.
inline std::optional<float> Float(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(d);
}

// [x, y, z], each part a finite number in [lo, hi]; refused naming `at`.
inline glm::vec3 ReadVec3(const nlohmann::json& v, float lo, float hi, const FieldPlace& at) {
    if (!v.is_array() || v.size() != 3) at.Fail(v, "must be three numbers [x, y, z]");
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
        auto f = schema::Float(v[static_cast<std::size_t>(i)]);
        if (!f || *f < lo || *f > hi) at.Fail(v, "must hold three numbers from " + schema::Range(lo, hi));
        out[i] = *f;
    }
    return out;
}

}  // namespace schema

template <class R>
class RecordSchema : public SchemaDoc {
public:
    // Reads one value into the record; `at` names it in messages.
    using Reader = std::function<void(R&, const nlohmann::json&, const FieldPlace& at)>;
    // A further check of a text: the reason it is refused, or nothing.
    using TextCheck = std::function<std::optional<std::string>(const std::string&)>;

    using SchemaDoc::SchemaDoc;

    // A whole number in [lo, hi].
    RecordSchema& Integer(std::string name, int R::*m, int lo, int hi, std::string meaning) {
        const bool any = lo == INT_MIN && hi == INT_MAX;
        const std::string reason =
            any ? "must be a 32-bit integer" : "must be a whole number from " + schema::Range(lo, hi);
        return Add({std::move(name), "whole number", any ? "any 32-bit" : schema::Range(lo, hi),
                    std::to_string(R{}.*m), std::move(meaning)},
                   [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                       auto i = schema::Int(v);
                       if (!i || *i < lo || *i > hi) at.Fail(v, reason);
                       r.*m = *i;
                   });
    }
    // A finite number in [lo, hi] (no bounds: any number a float holds).
    RecordSchema& Number(std::string name, float R::*m, std::string meaning, float lo = -FLT_MAX,
                         float hi = FLT_MAX) {
        const bool any = lo == -FLT_MAX && hi == FLT_MAX;
        return Add({std::move(name), "number", any ? "any finite" : schema::Range(lo, hi),
                    schema::Number(R{}.*m), std::move(meaning)},
                   [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                       auto f = schema::Float(v);
                       if (!f) at.Fail(v, "must be a finite number");
                       if (*f < lo || *f > hi) at.Fail(v, "must be from " + schema::Range(lo, hi));
                       r.*m = *f;
                   });
    }
    RecordSchema& Bool(std::string name, bool R::*m, std::string meaning) {
        return Add({std::move(name), "true or false", "", R{}.*m ? "true" : "false", std::move(meaning)},
                   [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                       if (!v.is_boolean()) at.Fail(v, "must be true or false");
                       r.*m = v.get<bool>();
                   });
    }
    // A text of at most `maxLength` characters; `check` may refuse it further.
    RecordSchema& Text(std::string name, std::string R::*m, std::string meaning, bool required = false,
                       std::string allowed = "", TextCheck check = {},
                       std::size_t maxLength = MaxTextLength) {
        if (!allowed.empty()) allowed += ", ";
        allowed += fmt::format("at most {} characters", maxLength);
        FieldDoc doc{std::move(name), "text", std::move(allowed),
                     required ? "" : schema::Quoted(engine::PrintableText(R{}.*m)), std::move(meaning)};
        doc.required = required;
        return Add(std::move(doc), [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
            if (!v.is_string()) at.Fail(v, "must be a string");
            const auto& s = v.get_ref<const std::string&>();
            if (const std::size_t n = engine::serial::CharacterCount(s); n > maxLength)
                at.Fail(v,
                        fmt::format("the text is {} characters long; it may have at most {}", n, maxLength));
            if (check)
                if (auto why = check(s)) at.Fail(v, *why);
            r.*m = s;
        });
    }
    // One of the named values.
    template <class E>
    RecordSchema& Choice(std::string name, E R::*m, std::vector<std::pair<std::string, E>> values,
                         std::string meaning) {
        std::string names, fallback;
        for (const auto& [n, e] : values) {
            names += (names.empty() ? "" : ", ") + n;
            if (e == R{}.*m) fallback = schema::Quoted(n);
        }
        return Add({std::move(name), "text", "one of " + names, fallback, std::move(meaning)},
                   [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                       if (v.is_string())
                           for (const auto& [n, e] : values)
                               if (v.get_ref<const std::string&>() == n) {
                                   r.*m = e;
                                   return;
                               }
                       at.Fail(v, "must be one of " + names);
                   });
    }
    // [x, y] of finite numbers.
    RecordSchema& Vec2(std::string name, glm::vec2 R::*m, std::string meaning) {
        return Add({std::move(name), "[x, y] numbers", "any finite", schema::Vec(R{}.*m), std::move(meaning)},
                   [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                       std::optional<float> x, y;
                       if (v.is_array() && v.size() == 2) x = schema::Float(v[0]), y = schema::Float(v[1]);
                       if (!x || !y) at.Fail(v, "must be a pair of numbers [x, y]");
                       r.*m = {*x, *y};
                   });
    }
    // [x, y] of 32-bit integers.
    RecordSchema& IVec2(std::string name, glm::ivec2 R::*m, std::string meaning) {
        return Add(
            {std::move(name), "[x, y] whole numbers", "any 32-bit", schema::Vec(R{}.*m), std::move(meaning)},
            [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                std::optional<int> x, y;
                if (v.is_array() && v.size() == 2) x = schema::Int(v[0]), y = schema::Int(v[1]);
                if (!x || !y) at.Fail(v, "must be a pair of 32-bit integers [x, y]");
                r.*m = {*x, *y};
            });
    }
    // [x, y, z], each in [lo, hi].
    RecordSchema& Vec3(std::string name, glm::vec3 R::*m, float lo, float hi, std::string meaning) {
        return Add({std::move(name), "[x, y, z] numbers", schema::Range(lo, hi), schema::Vec(R{}.*m),
                    std::move(meaning)},
                   [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
                       r.*m = schema::ReadVec3(v, lo, hi, at);
                   });
    }
    // A list of [x, y, z], each part in [lo, hi], at least `least` of them.
    RecordSchema& Vec3List(std::string name, std::vector<glm::vec3> R::*m, std::size_t least, float lo,
                           float hi, std::string meaning) {
        FieldDoc doc{std::move(name), "list of [x, y, z]",
                     fmt::format("at least {}, each {}", least, schema::Range(lo, hi)), "",
                     std::move(meaning)};
        doc.required = least > 0;
        return Add(std::move(doc), [=](R& r, const nlohmann::json& v, const FieldPlace& at) {
            if (!v.is_array() || v.size() < least)
                at.Fail(v, fmt::format("must list at least {} points", least));
            std::vector<glm::vec3> points;
            for (const auto& p : v) points.push_back(schema::ReadVec3(p, lo, hi, at));
            r.*m = std::move(points);
        });
    }
    // An object read by `sub` into the same record: a section of a file.
    RecordSchema& Section(std::string name, const RecordSchema<R>& sub, bool required, std::string meaning) {
        FieldDoc doc{std::move(name), "object", "see `" + sub.title() + "`", "", std::move(meaning)};
        doc.required = required;
        doc.record = &sub;
        return Add(std::move(doc), [&sub](R& r, const nlohmann::json& v, const FieldPlace& at) {
            sub.Read(v, r, at.file, Path(at));
        });
    }
    // An object read by `sub` into a member.
    template <class S>
    RecordSchema& Object(std::string name, S R::*m, const RecordSchema<S>& sub, bool required,
                         std::string meaning) {
        FieldDoc doc{std::move(name), "object", "see `" + sub.title() + "`", "", std::move(meaning)};
        doc.required = required;
        doc.record = &sub;
        return Add(std::move(doc), [m, &sub](R& r, const nlohmann::json& v, const FieldPlace& at) {
            sub.Read(v, r.*m, at.file, Path(at));
        });
    }
    // A list of records read by `sub`, at least `least` of them; required, unless `optional` (then
    // a missing list stays empty).
    template <class S>
    RecordSchema& List(std::string name, std::vector<S> R::*m, const RecordSchema<S>& sub, std::size_t least,
                       std::string meaning, bool optional = false) {
        FieldDoc doc{std::move(name), "list of objects",
                     fmt::format("at least {}, see `{}`", least, sub.title()), optional ? "none" : "",
                     std::move(meaning)};
        doc.required = least > 0 && !optional;
        doc.record = &sub;
        return Add(std::move(doc), [=, &sub](R& r, const nlohmann::json& v, const FieldPlace& at) {
            if (!v.is_array()) at.Fail(v, "must be a list of " + sub.title());
            if (v.size() < least) at.Fail(v, fmt::format("must hold at least {} {}", least, sub.title()));
            std::vector<S> out;
            for (std::size_t i = 0; i < v.size(); ++i) {
                S s{};
                sub.Read(v[i], s, at.file, fmt::format("{}[{}]", Path(at), i));
                out.push_back(std::move(s));
            }
            r.*m = std::move(out);
        });
    }
    // A field read by its own code; the documentation is given as it stands.
    RecordSchema& Custom(FieldDoc doc, Reader read) { return Add(std::move(doc), std::move(read)); }

    // Reads `object` into `out`: each member by its field, in key order, then the required fields
    // that are missing. `record` names the record in messages (empty for the top of a file).
    void Read(const nlohmann::json& object, R& out, const std::string& file,
              const std::string& record) const {
        if (!object.is_object())
            throw RecordError(fmt::format("{}: {}{} must be a JSON object, found {} {}", file,
                                          record.empty() ? "" : record + ": ", title(), object.type_name(),
                                          engine::serial::ShortJson(object)));
        for (const auto& [key, value] : object.items()) {
            const FieldPlace at{file, record, key};
            const std::size_t i = Find(key);
            if (i == _readers.size()) at.Fail(value, "unknown field");
            _readers[i](out, value, at);
        }
        for (const FieldDoc& f : _docs)
            if (f.required && !object.contains(f.name)) FieldPlace{file, record, f.name}.Missing();
    }

private:
    RecordSchema& Add(FieldDoc doc, Reader read) {
        _docs.push_back(std::move(doc));
        _readers.push_back(std::move(read));
        return *this;
    }
    std::size_t Find(const std::string& key) const {
        for (std::size_t i = 0; i < _docs.size(); ++i)
            if (_docs[i].name == key) return i;
        return _readers.size();
    }
    static std::string Path(const FieldPlace& at) {
        return at.record.empty() ? at.field : at.record + "." + at.field;
    }

    std::vector<Reader> _readers;
};

}  // namespace chowline
