#pragma once
// A compact binary form of plain data, for data that one build of the program writes and the same
// build reads back (the browser's content, read once when the program is built). Little-endian:
// 32-bit integers and floats (their bits), a byte for a bool or an enum, a 32-bit count before a
// string's bytes or a list's items, glm vectors as their components. Which fields a type has, in
// which order, is said once per type by a `Fields(io, value)` function found by argument-dependent
// lookup, used for writing and reading alike, so the two cannot drift apart:
//
//     template <class Io, class T> requires engine::serial::Is<T, Food>
//     void Fields(Io& io, T& f) { io(f.name, f.weight, f.look); }
//
// The reader refuses what the writer cannot have written (a short or overlong stream, a bool that is
// neither 0 nor 1, an enum past its last value, a count larger than the bytes left) with a
// PackError naming the byte; it never reads past the end, and allocates only for what it has read.
#include <fmt/format.h>
#include <glm/glm.hpp>

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::serial {

class PackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// T is U, const or not: what a Fields overload accepts, so one overload serves writer and reader.
template <class T, class U>
concept Is = std::same_as<std::remove_const_t<T>, U>;

// The last value of a packed enum: specialise for every enum a Fields function writes.
template <class E>
inline constexpr E LastEnumValue = E{};

class PackWriter {
public:
    template <class... T>
    void operator()(const T&... values) {
        (Write(values), ...);
    }
    // Adds `raw` as it is, without a count (a header's tag, read back with PackReader::Take).
    void Raw(std::string_view raw) { _bytes += raw; }
    const std::string& Bytes() const { return _bytes; }

private:
    void Word(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) _bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
    }
    void Count(std::size_t n) {
        if (n > UINT32_MAX) throw PackError(fmt::format("a list of {} items is too long to pack", n));
        Word(static_cast<std::uint32_t>(n));
    }
    void Write(bool v) { _bytes.push_back(v ? 1 : 0); }
    void Write(std::int32_t v) { Word(static_cast<std::uint32_t>(v)); }
    void Write(float v) { Word(std::bit_cast<std::uint32_t>(v)); }
    void Write(const std::string& s) {
        Count(s.size());
        _bytes += s;
    }
    template <class E>
    requires std::is_enum_v<E>
    void Write(E e) {
        static_assert(static_cast<int>(LastEnumValue<E>) < 256, "a packed enum takes one byte");
        _bytes.push_back(static_cast<char>(e));
    }
    template <glm::length_t L, class V>
    void Write(const glm::vec<L, V>& v) {
        for (glm::length_t i = 0; i < L; ++i) Write(v[i]);
    }
    template <class T>
    void Write(const std::vector<T>& list) {
        Count(list.size());
        for (const T& item : list) Write(item);
    }
    template <class T>
    requires std::is_class_v<T>
    void Write(const T& record) { Fields(*this, record); }

    std::string _bytes;
};

class PackReader {
public:
    explicit PackReader(std::string_view bytes) : _bytes(bytes) {}

    template <class... T>
    void operator()(T&... values) {
        (Read(values), ...);
    }
    // Takes `n` raw bytes (a header's tag).
    std::string_view Take(std::size_t n) {
        Need(n);
        std::string_view out = _bytes.substr(_at, n);
        _at += n;
        return out;
    }
    // Refuses bytes left over after the last field.
    void End() const {
        if (_at != _bytes.size())
            throw PackError(fmt::format("{} byte{} left over after the last field, from byte {}",
                                        _bytes.size() - _at, _bytes.size() - _at == 1 ? "" : "s", _at));
    }

private:
    void Need(std::size_t n) const {
        if (n > _bytes.size() - _at)
            throw PackError(
                fmt::format("cut short: {} bytes needed at byte {}, {} left", n, _at, _bytes.size() - _at));
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Take(1)[0]); }
    std::uint32_t Word() {
        const std::string_view b = Take(4);
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(b[i])} << (8 * i);
        return v;
    }
    // A count of items of at least `itemBytes` each: never more than the bytes left can hold.
    std::size_t Count(std::size_t itemBytes) {
        const std::size_t at = _at;
        const std::size_t n = Word();
        if (n > (_bytes.size() - _at) / itemBytes)
            throw PackError(fmt::format("a count of {} at byte {} is more than the {} bytes left hold", n, at,
                                        _bytes.size() - _at));
        return n;
    }
    void Read(bool& v) {
        const std::uint8_t b = Byte();
        if (b > 1) throw PackError(fmt::format("a bool of {} at byte {}", b, _at - 1));
        v = b == 1;
    }
    void Read(std::int32_t& v) { v = static_cast<std::int32_t>(Word()); }
    void Read(float& v) { v = std::bit_cast<float>(Word()); }
    void Read(std::string& s) {
        const std::size_t n = Count(1);
        s.assign(Take(n));
    }
    template <class E>
    requires std::is_enum_v<E>
    void Read(E& e) {
        const std::uint8_t b = Byte();
        if (b > static_cast<int>(LastEnumValue<E>))
            throw PackError(fmt::format("an enum value of {} at byte {}, past its last value {}", b, _at - 1,
                                        static_cast<int>(LastEnumValue<E>)));
        e = static_cast<E>(b);
    }
    template <glm::length_t L, class V>
    void Read(glm::vec<L, V>& v) {
        for (glm::length_t i = 0; i < L; ++i) Read(v[i]);
    }
    template <class T>
    void Read(std::vector<T>& list) {
        // Items are added as they are read: a count the bytes cannot fill stops at their end, not
        // after allocating for all of it.
        const std::size_t n = Count(1);
        list.clear();
        for (std::size_t i = 0; i < n; ++i) Read(list.emplace_back());
    }
    template <class T>
    requires std::is_class_v<T>
    void Read(T& record) { Fields(*this, record); }

    std::string_view _bytes;
    std::size_t _at = 0;
};

}  // namespace engine::serial
