#include "engine/serial/JsonDocument.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Text.h"

namespace engine::serial {

using nlohmann::json;

namespace {

// Walks the text for the parser and keeps how far it has read: when the parser hands over a key or
// opens a value, that is just past it, which gives the line a message names.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator(const char* at, std::size_t* furthest, const char* begin)
        : _at(at), _furthest(furthest), _begin(begin) {}
    reference operator*() const { return *_at; }
    CountingIterator& operator++() {
        ++_at;
        *_furthest = static_cast<std::size_t>(_at - _begin);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return _at == other._at; }

private:
    const char* _at;
    std::size_t* _furthest;
    const char* _begin;
};

struct TextPlace {
    std::size_t line, column;
};

// Lines and columns of offsets that only grow as the parser reads on: each byte is counted once.
class LineCounter {
public:
    explicit LineCounter(std::string_view text) : _text(text) {}
    TextPlace At(std::size_t offset) {
        offset = std::min(offset, _text.size());
        if (offset < _offset) _offset = 0, _line = 1, _lineStart = 0;  // not expected; stays right
        for (; _offset < offset; ++_offset)
            if (_text[_offset] == '\n') ++_line, _lineStart = _offset + 1;
        return {_line, offset - _lineStart + 1};
    }

private:
    std::string_view _text;
    std::size_t _offset = 0, _line = 1, _lineStart = 0;
};

// Builds the value as the parser reads it, and refuses what a plain parse lets through.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, const std::string& file, std::size_t maxDepth,
                    const std::size_t& read)
        : _lines(text), _file(file), _maxDepth(maxDepth), _read(read) {}

    json Take() { return std::move(_root); }

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(json::number_integer_t v) { return Add(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Add(v); }
    bool number_float(json::number_float_t v, const std::string&) { return Add(v); }
    bool string(std::string& v) { return Add(std::move(v)); }
    bool binary(json::binary_t& v) { return Add(std::move(v)); }

    bool start_object(std::size_t) { return Open(json::value_t::object); }
    bool start_array(std::size_t) { return Open(json::value_t::array); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(std::string& k) {
        auto& seen = _keys.back();
        const TextPlace here = _lines.At(_read);
        if (auto it = seen.find(k); it != seen.end())
            throw JsonDocumentError(
                fmt::format("{}: line {}: the key \"{}\" appears twice in one object (first on line {}); "
                            "only one value is "
                            "read, so keep the one meant",
                            _file, here.line, ShortText(k), it->second));
        seen.emplace(k, here.line);
        _member = &(*_open.back())[k];
        return true;
    }

    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& e) {
        // The parser's own reason, without its prefix and with the token it read cut short (a
        // number or a string of megabytes would otherwise fill the line).
        std::string reason = e.what();
        if (reason.starts_with("[json.exception."))
            if (auto at = reason.find("] "); at != std::string::npos) reason.erase(0, at + 2);
        if (reason.starts_with("parse error at line "))
            if (auto at = reason.find(": "); at != std::string::npos) reason.erase(0, at + 2);
        for (const std::string& before : {std::string("last read: '"), std::string("parsing '")}) {
            const std::string quoted = before + lastToken + "'";
            if (auto at = reason.find(quoted); at != std::string::npos)
                reason.replace(at, quoted.size(), before + ShortText(lastToken, 30) + "'");
        }
        // The place is the last byte read, where the parser stopped; for a number too large for a
        // double (id 406) the number's start.
        std::size_t tokenBytes = e.id == 406 ? lastToken.size() : 1;
        const TextPlace where = _lines.At(position > tokenBytes ? position - tokenBytes : 0);
        throw JsonDocumentError(fmt::format("{}: line {}, column {}: not valid JSON: {}", _file, where.line,
                                            where.column, ShortText(reason, 200)));
    }

private:
    template <class Value>
    json* Put(Value&& v) {
        if (_open.empty()) {
            _root = json(std::forward<Value>(v));
            return &_root;
        }
        json& parent = *_open.back();
        if (parent.is_array()) {
            parent.emplace_back(std::forward<Value>(v));
            return &parent.back();
        }
        *_member = json(std::forward<Value>(v));
        return _member;
    }
    template <class Value>
    bool Add(Value&& v) {
        Put(std::forward<Value>(v));
        return true;
    }
    bool Open(json::value_t kind) {
        if (_open.size() >= _maxDepth) {
            const auto where = _lines.At(_read > 0 ? _read - 1 : 0);
            throw JsonDocumentError(
                fmt::format("{}: line {}, column {}: values nest deeper than {} levels here; a data file "
                            "needs only a few",
                            _file, where.line, where.column, _maxDepth));
        }
        _open.push_back(Put(kind));
        if (kind == json::value_t::object) _keys.emplace_back();
        return true;
    }
    bool Close() {
        if (_open.back()->is_object()) _keys.pop_back();
        _open.pop_back();
        return true;
    }

    LineCounter _lines;
    const std::string& _file;
    std::size_t _maxDepth;
    const std::size_t& _read;
    json _root;
    std::vector<json*> _open;  // the arrays and objects being filled, outermost first
    json* _member = nullptr;   // the object member the next value goes to
    std::vector<std::map<std::string, std::size_t>> _keys;  // per open object: key -> its line
};

}  // namespace

json ParseJsonDocument(std::string_view text, const std::string& file, std::size_t maxDepth) {
    std::size_t read = 0;
    DocumentBuilder builder(text, file, maxDepth, read);
    const char* begin = text.data();
    json::sax_parse(CountingIterator(begin, &read, begin),
                    CountingIterator(begin + text.size(), &read, begin), &builder);
    return builder.Take();
}

json ParseJson(std::string_view text, bool allowExceptions) {
    std::size_t read = 0;
    json result;
    nlohmann::detail::json_sax_dom_parser<json> builder(result, allowExceptions);
    const char* begin = text.data();
    json::sax_parse(CountingIterator(begin, &read, begin),
                    CountingIterator(begin + text.size(), &read, begin), &builder);
    if (builder.is_errored()) return json(json::value_t::discarded);
    return result;
}

std::string CutText(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    // On a character boundary, so the cut text stays valid UTF-8.
    std::size_t end = max > 3 ? max - 3 : 0;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

std::string ShortText(std::string_view text, std::size_t max) {
    // Cut first, then escape: escaping a megabyte to cut it is waste.
    return PrintableText(CutText(text, max));
}

namespace {

// A cut may split a character: it is then written as U+FFFD rather than refused.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Appends `value` as dump() writes it, but stops once the text is past `max`: each level of nesting
// adds a bracket, so this recursion goes no deeper than `max`.
void AppendShort(std::string& out, const json& value, std::size_t max) {
    if (out.size() > max) return;
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        out += Dump(s.substr(0, std::min(s.size(), max + 1)));
        return;
    }
    if (!value.is_structured()) {
        out += Dump(value);
        return;
    }
    const bool object = value.is_object();
    out += object ? '{' : '[';
    for (auto it = value.begin(); it != value.end() && out.size() <= max; ++it) {
        if (it != value.begin()) out += ',';
        if (object) out += Dump(it.key().substr(0, max + 1)) + ':';
        AppendShort(out, it.value(), max);
    }
    out += object ? '}' : ']';
}

}  // namespace

std::string ShortJson(const json& value, std::size_t max) {
    std::string out;
    AppendShort(out, value, max);
    return CutText(out, max);  // dump() has escaped every control byte already
}

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace engine::serial
