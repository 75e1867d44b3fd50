/*
 * Pins down a binary record that holds one string: a fixed 22-byte prefix, a length in seven-bit
 * groups, the UTF-8 text and an end byte. The writer is compared with literal bytes, and the
 * reader is fed both the writer's output and records built by hand with a fault in them. Reader
 * and writer have to agree on what they refuse, so malformed text fails in both directions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/serial/StringRecord.h"

using namespace engine::serial;

namespace {

// Header record (root id 1, header id -1, version 1.0) and the string record's type and object id.
const std::string Prefix(
    "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00", 22);

// Takes the length bytes as they are, without comparing them with the text, so that records with a
// wrong length can be built too.
std::string Record(const std::string& lengthBytes, const std::string& text) {
    return Prefix + lengthBytes + text + "\x0B";
}

// Builds from numbers because a string made from a plain literal ends at its first zero byte,
// which would lose a length of 0x00.
std::string Bytes(std::initializer_list<unsigned> values) {
    std::string s;
    for (unsigned v : values) s.push_back(static_cast<char>(v));
    return s;
}

TEST(StringRecordTest, WritesTheExactRecord) {
    // The literal is split after the length because a hex escape takes in every hex digit that
    // follows, and a, b and c are hex digits.
    EXPECT_EQ(WriteStringRecord("abc"), Prefix +
                                            "\x03"
                                            "abc\x0B");
    // The explicit size 2 keeps the leading zero byte, which is the empty string's whole length
    // prefix.
    EXPECT_EQ(WriteStringRecord(""), Prefix + std::string("\x00\x0B", 2));
}

TEST(StringRecordTest, LengthPrefixUsesSevenBitGroups) {
    struct Case {
        std::uint32_t length;
        std::string bytes;
    };
    // The low seven bits come first, and the high bit marks that more follow. For 300 the low
    // group is 44 (0x2C), written as 0xAC, and 300 >> 7 = 2 gives the closing 0x02.
    const Case cases[] = {
        {0, Bytes({0x00})},
        {127, Bytes({0x7F})},
        {128, Bytes({0x80, 0x01})},
        {300, Bytes({0xAC, 0x02})},
        {16383, Bytes({0xFF, 0x7F})},
        {16384, Bytes({0x80, 0x80, 0x01})},
        {(1u << 21) - 1, Bytes({0xFF, 0xFF, 0x7F})},
        {1u << 28, Bytes({0x80, 0x80, 0x80, 0x80, 0x01})},
        {0x7FFFFFFF, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07})},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodeLength(c.length), c.bytes) << c.length;
    // Lengths are limited to a signed 32-bit value although the parameter is unsigned, so 2^31 is
    // the first one refused.
    EXPECT_THROW(EncodeLength(0x80000000u), FormatError);
}

TEST(StringRecordTest, RoundTripsAcrossLengthPrefixSizes) {
    struct Case {
        size_t length;
        size_t prefixBytes;
    };
    // Pairs on both sides of 2^7 and 2^14, where the prefix grows by a byte and the text moves
    // along with it.
    for (const Case c : {Case{0, 1}, Case{127, 1}, Case{128, 2}, Case{16383, 2}, Case{16384, 3}}) {
        std::string text;
        for (size_t i = 0; i < c.length; ++i) text.push_back(static_cast<char>('a' + i % 26));
        const std::string record = WriteStringRecord(text);
        // 23 is the 22-byte prefix plus the end byte; a text of 128 gives 23 + 2 + 128 = 153.
        ASSERT_EQ(record.size(), 23 + c.prefixBytes + c.length) << c.length;
        EXPECT_EQ(record.substr(0, 22), Prefix);
        EXPECT_EQ(record.substr(22, c.prefixBytes), EncodeLength(static_cast<std::uint32_t>(c.length)));
        EXPECT_EQ(ReadStringRecord(record), text) << c.length;
    }
    // Length counts UTF-8 bytes, not characters.
    const std::string text =
        "K\xC3\xB6"
        "ch \xE2\x82\xAC \xF0\x9F\x8D\x94";
    // The text has 8 characters in 14 bytes. Being under 128, the length fits the single byte at
    // index 22.
    EXPECT_EQ(WriteStringRecord(text)[22], static_cast<char>(text.size()));
    EXPECT_EQ(ReadStringRecord(WriteStringRecord(text)), text);
}

// Works on a copy, so the good record can be reused for the next case. The index must lie inside
// the string.
std::string WithByte(std::string s, size_t at, unsigned value) {
    s[at] = static_cast<char>(value);
    return s;
}

TEST(StringRecordTest, RefusesAnythingButOneStringRecord) {
    // This record has 27 bytes: header in 0 to 16, string record type at 17, object id in 18 to
    // 21, length at 22, text in 23 to 25 and the end byte at 26. The cases below cut or change it
    // at these offsets.
    const std::string good = Record("\x03", "abc");
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // Integers are little-endian: clearing the low byte of header id -1 leaves 0xFFFFFF00, which
    // is -256. In the length prefix a fifth byte counts in units of 2^28, so 0x01 gives 268435456
    // and 0x08 reaches 2^31. The six-byte form encodes a mere 3 and is still refused.
    const Case cases[] = {
        {"empty", "", "truncated serialisation header"},
        {"cut header", good.substr(0, 12), "truncated serialisation header: 12 of 17"},
        {"header record type", WithByte(good, 0, 0x01), "expected a serialisation header record"},
        {"root id", WithByte(good, 1, 0x02), "unsupported serialisation header: root id 2"},
        {"header id", WithByte(good, 5, 0x00), "header id -256"},
        {"major version", WithByte(good, 9, 0x02), "version 2.0"},
        {"minor version", WithByte(good, 13, 0x01), "version 1.1"},
        {"header only", good.substr(0, 17), "missing string object record"},
        {"string record type", WithByte(good, 17, 0x05),
         "expected a string object record (0x06), found record type 0x05"},
        {"cut object id", good.substr(0, 20), "truncated string object record"},
        {"object id", WithByte(good, 18, 0x02), "string object id is 2"},
        {"no length", good.substr(0, 22), "truncated string length prefix"},
        {"cut length", Prefix + "\x80", "truncated string length prefix"},
        {"length past end", Record("\x05", "abc"),
         "string length 5 runs past the end of the data (4 bytes left)"},
        {"huge length", Record(Bytes({0x80, 0x80, 0x80, 0x80, 0x01}), "abc"),
         "string length 268435456 runs past"},
        {"six-byte length", Record(Bytes({0x83, 0x80, 0x80, 0x80, 0x80, 0x00}), "abc"),
         "longer than 5 bytes"},
        {"length above int32", Record(Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x08}), "abc"), "exceeds 2147483647"},
        {"no end record", good.substr(0, good.size() - 1), "missing message end record"},
        {"wrong end record", WithByte(good, good.size() - 1, 0x0C), "expected the message end record (0x0B)"},
        {"trailing garbage", good + "xy", "2 bytes of trailing data after the message end record"},
    };
    // The unchanged record must read first; otherwise the cases below could be refused for a
    // reason they all share.
    ASSERT_EQ(ReadStringRecord(good), "abc");
    for (const auto& c : cases) {
        try {
            ReadStringRecord(c.bytes);
            // Reached when nothing was thrown. It does not end the test, so the remaining cases
            // still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(StringRecordTest, AcceptsOnlyStrictUtf8) {
    // The edges of the valid ranges: U+0080, U+07FF, U+0800, U+D7FF and U+E000 around the
    // surrogates, U+FFFF, U+10000 and U+10FFFF.
    const char* valid[] = {"plain",        "\xC2\x80",         "\xDF\xBF",
                           "\xE0\xA0\x80", "\xED\x9F\xBF",     "\xEE\x80\x80",
                           "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF"};
    for (const char* text : valid)
        EXPECT_EQ(ReadStringRecord(Record(EncodeLength(std::strlen(text)), text)), text);

    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Offsets in the messages count from the start of the text, not of the record. C0 AF carries
    // the bits of 0x2F, which fit one byte, so it is overlong; F4 90 80 80 decodes to 0x110000,
    // one past the last code point.
    const Case cases[] = {
        {"overlong slash (2 bytes)", "a\xC0\xAF", "overlong encoding of U+002F at offset 1"},
        {"overlong C1", "\xC1\xBF", "overlong"},
        {"overlong 3 bytes", "\xE0\x80\xAF", "overlong"},
        {"overlong 4 bytes", "\xF0\x8F\xBF\xBF", "overlong encoding of U+FFFF"},
        {"high surrogate", "\xED\xA0\x80", "surrogate U+D800"},
        {"low surrogate", "\xED\xBF\xBF", "surrogate U+DFFF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "U+110000 at offset 0 is above U+10FFFF"},
        {"F5 lead", "\xF5\x80\x80\x80", "above U+10FFFF"},
        {"cut 2-byte at end", "ab\xC3", "truncated sequence at offset 2"},
        {"cut 4-byte at end", "\xF0\x9F\x8D", "truncated sequence"},
        {"bad continuation", "\xE2\x28\xA1", "truncated sequence at offset 0"},
        {"lone continuation", "\x80", "byte 0x80 at offset 0 cannot start"},
        {"FF byte", "x\xFF", "byte 0xFF at offset 1 cannot start"},
    };
    for (const auto& c : cases) {
        try {
            // The length matches the bytes, so the text itself is the only fault in the record.
            ReadStringRecord(Record(EncodeLength(static_cast<std::uint32_t>(c.text.size())), c.text));
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
        // Nothing is written that could not be read back.
        EXPECT_THROW(WriteStringRecord(c.text), FormatError) << c.name;
    }
}

}  // namespace
