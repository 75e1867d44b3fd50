/*
 * Turns one UTF-8 string into a framed byte record and back, keeping no state between calls.
 * Writing appends the fields front to back; reading checks them in the same order, at fixed
 * offsets up to the length prefix and from the decoded length after it. Both directions share the
 * length cap and the UTF-8 check, and a refusal is thrown as FormatError, so a caller never
 * receives a partial result.
 */
#include "engine/serial/StringRecord.h"

#include <fmt/format.h>

#include "engine/serial/Utf8.h"

namespace engine::serial {

namespace {

constexpr std::uint8_t HeaderRecord = 0x00;
constexpr std::uint8_t StringObjectRecord = 0x06;
constexpr std::uint8_t MessageEndRecord = 0x0B;
constexpr std::int32_t RootId = 1;
constexpr std::int32_t HeaderId = -1;
constexpr std::int32_t MajorVersion = 1;
constexpr std::int32_t MinorVersion = 0;
constexpr std::int32_t StringObjectId = 1;
constexpr size_t HeaderSize = 17;         // record type + four int32
constexpr size_t StringRecordStart = 17;  // record type + object id follow the header
// 17 header bytes, 1 for the record type and 4 for the object id.
constexpr size_t LengthStart = 22;
// Five groups of seven bits hold 35 bits, enough for the 31-bit maximum; four would stop at 28.
constexpr size_t MaxLengthBytes = 5;

// Shifting the unsigned value keeps the byte pattern of negative ids: -1 becomes FF FF FF FF.
void PutInt32(std::string& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((u >> shift) & 0xFF));
}

// Starts from the highest byte, at + 3, because the lowest is stored first. There is no bounds
// check here: callers first make sure that four bytes exist from `at`.
std::int32_t GetInt32(std::string_view bytes, size_t at) {
    std::uint32_t u = 0;
    for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<std::uint8_t>(bytes[at + k]);
    return static_cast<std::int32_t>(u);
}

// Without the cast, bytes from 0x80 up would be negative where char is signed and compare wrongly.
std::uint8_t At(std::string_view bytes, size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

}  // namespace

std::string EncodeLength(std::uint32_t length) {
    if (length > MaxStringLength)
        throw FormatError(fmt::format("string length {} exceeds {} bytes", length, MaxStringLength));
    std::string out;
    // 300 gives the low group 0x2C with the high bit set, then 300 >> 7 = 2, so the bytes are AC
    // 02. Testing at the end lets length 0 still produce one 0x00 byte.
    do {
        std::uint8_t group = length & 0x7F;
        length >>= 7;
        if (length != 0) group |= 0x80;
        out.push_back(static_cast<char>(group));
    } while (length != 0);
    return out;
}

std::string WriteStringRecord(std::string_view text) {
    // Must compare the full size_t before the cast to 32 bits below, which would silently cut a
    // larger size.
    if (text.size() > MaxStringLength)
        throw FormatError(fmt::format("string of {} bytes exceeds {} bytes", text.size(), MaxStringLength));
    if (auto why = FindUtf8Error(text)) throw FormatError("string is not valid UTF-8: " + *why);
    std::string out;
    out.reserve(LengthStart + MaxLengthBytes + text.size() + 1);
    out.push_back(static_cast<char>(HeaderRecord));
    PutInt32(out, RootId);
    PutInt32(out, HeaderId);
    PutInt32(out, MajorVersion);
    PutInt32(out, MinorVersion);
    out.push_back(static_cast<char>(StringObjectRecord));
    PutInt32(out, StringObjectId);
    out += EncodeLength(static_cast<std::uint32_t>(text.size()));
    out += text;
    out.push_back(static_cast<char>(MessageEndRecord));
    return out;
}

std::string ReadStringRecord(std::string_view bytes) {
    // Keeps the fixed reads up to offset 16 within the data.
    if (bytes.size() < HeaderSize)
        throw FormatError(
            fmt::format("truncated serialisation header: {} of {} bytes", bytes.size(), HeaderSize));
    if (At(bytes, 0) != HeaderRecord)
        throw FormatError(fmt::format(
            "expected a serialisation header record (0x00), found record type 0x{:02X}", At(bytes, 0)));
    const std::int32_t root = GetInt32(bytes, 1), header = GetInt32(bytes, 5), major = GetInt32(bytes, 9),
                       minor = GetInt32(bytes, 13);
    if (root != RootId || header != HeaderId || major != MajorVersion || minor != MinorVersion)
        throw FormatError(fmt::format(
            "unsupported serialisation header: root id {}, header id {}, version {}.{} (expected root id 1, "
            "header id -1, version 1.0)",
            root, header, major, minor));

    // At least 17 bytes are known to exist here, so equality is the only case in which the type
    // byte is absent.
    if (bytes.size() == StringRecordStart) throw FormatError("missing string object record after the header");
    if (At(bytes, StringRecordStart) != StringObjectRecord)
        throw FormatError(fmt::format("expected a string object record (0x06), found record type 0x{:02X}",
                                      At(bytes, StringRecordStart)));
    if (bytes.size() < LengthStart) throw FormatError("truncated string object record: object id cut off");
    if (const std::int32_t id = GetInt32(bytes, StringRecordStart + 1); id != StringObjectId)
        throw FormatError(fmt::format("string object id is {}, expected {}", id, StringObjectId));

    // 64 bits, since a fifth group is shifted by 28 and can reach bit 34; the cap below then sees
    // the true value instead of a wrapped one.
    std::uint64_t length = 0;
    size_t pos = LengthStart;
    for (size_t k = 0;; ++k) {
        if (k == MaxLengthBytes) throw FormatError("string length prefix is longer than 5 bytes");
        if (pos >= bytes.size()) throw FormatError("truncated string length prefix");
        const std::uint8_t b = At(bytes, pos++);
        // AC 02 reads back as 0x2C | (2 << 7) = 300.
        length |= static_cast<std::uint64_t>(b & 0x7F) << (7 * k);
        if ((b & 0x80) == 0) break;
    }
    if (length > MaxStringLength)
        throw FormatError(fmt::format("string length {} exceeds {} bytes", length, MaxStringLength));
    // The loop never moves pos past the end, so this cannot wrap, and comparing with what is left
    // avoids adding an untested length to pos.
    const size_t left = bytes.size() - pos;
    if (length > left)
        throw FormatError(
            fmt::format("string length {} runs past the end of the data ({} bytes left)", length, left));
    std::string_view text = bytes.substr(pos, static_cast<size_t>(length));
    pos += text.size();

    if (pos == bytes.size()) throw FormatError("missing message end record after the string");
    if (At(bytes, pos) != MessageEndRecord)
        throw FormatError(fmt::format(
            "expected the message end record (0x0B) after the string, found 0x{:02X}", At(bytes, pos)));
    if (const size_t extra = bytes.size() - pos - 1; extra != 0)
        throw FormatError(fmt::format("{} bytes of trailing data after the message end record", extra));
    // Checked last, so damaged framing is reported before bad text, and offsets in the message
    // count from the start of the text, not of the record.
    if (auto why = FindUtf8Error(text)) throw FormatError("string is not valid UTF-8: " + *why);
    return std::string(text);
}

}  // namespace engine::serial
