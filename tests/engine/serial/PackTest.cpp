/*
 * Writes a nested record to bytes, checks their layout, reads them back and expects damaged bytes
 * to raise PackError. Pack and Unpack both go through the one Fields template, so writer and
 * reader share a single field order. The refusal cases patch fixed offsets in Small's bytes, so
 * changing its values or that order also changes the messages they expect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/serial/Pack.h"

using namespace engine::serial;

namespace {

enum class Tint { Red, Green, Blue };

struct Sample {
    std::string name;
    bool on = false;
    Tint tint = Tint::Red;
    std::int32_t count = 0;
    float weight = 0.f;
    glm::vec3 at{0.f};
    glm::ivec2 range{0};
    std::vector<Sample> children;
    bool operator==(const Sample&) const = default;
};

// T is deduced so that one template serves both the const Sample that Pack writes and the mutable
// one Unpack fills.
template <class Io, class T>
requires Is<T, Sample>
void Fields(Io& io, T& s) {
    io(s.name, s.on, s.tint, s.count, s.weight, s.at, s.range, s.children);
}

}  // namespace

// The highest value the reader accepts: with Blue at 2, a byte of 3 is refused.
template <>
inline constexpr Tint engine::serial::LastEnumValue<Tint> = Tint::Blue;

namespace {

std::string Pack(const Sample& s) {
    PackWriter out;
    out(s);
    return out.Bytes();
}

Sample Unpack(const std::string& bytes) {
    PackReader in(bytes);
    Sample s;
    in(s);
    in.End();
    return s;
}

// A small sample whose first bytes the refusals below change: the name's count (bytes 0-3), its
// two letters, the bool (byte 6) and the enum (byte 7).
const Sample Small{"ab", true, Tint::Blue, -2, 0.5f, {1.f, -0.f, 3e-39f}, {-7, 9}, {}};

TEST(PackTest, WritesLittleEndianFieldsAndReadsBackNestedRecords) {
    const std::string bytes = Pack(Small);
    // The length is given because the zero bytes would otherwise end the string, and the literal
    // is split so that \x00 does not take in the hex digits a and b.
    const std::string head(
        "\x02\x00\x00\x00"
        "ab\x01\x02"
        "\xFE\xFF\xFF\xFF"
        "\x00\x00\x00\x3F",
        16);
    EXPECT_EQ(bytes.substr(0, 16), head);
    EXPECT_EQ(bytes.size(), 16u + 12 + 8 + 4);
    EXPECT_EQ(Unpack(bytes), Small);

    Sample tree{"root", false, Tint::Green, 2147483647, -1e30f, {}, {}, {Small, Small}};
    Sample leaf;
    leaf.name = "leaf";
    leaf.on = true;
    tree.children[1].children = {leaf, Sample{}};
    EXPECT_EQ(Unpack(Pack(tree)), tree);
}

TEST(PackTest, RefusesWhatTheWriterCannotHaveWritten) {
    const std::string good = Pack(Small);
    auto with = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // In the last case the children count at byte 36 becomes 1, so a child's name count is due at
    // byte 40, where only "xy" is left.
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {good + '\0', "1 byte left over after the last field, from byte 40"},
        {with(6, "\x02"), "a bool of 2 at byte 6"},
        {with(7, "\x03"), "an enum value of 3 at byte 7, past its last value 2"},
        {with(0, "\xFF\xFF\xFF\xFF"), "a count of 4294967295 at byte 0 is more than the 36 bytes left hold"},
        {with(36, std::string("\x01\x00\x00\x00", 4)) + "xy", "cut short: 4 bytes needed at byte 40, 2 left"},
    };
    for (const auto& c : cases) {
        try {
            Unpack(c.bytes);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const PackError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // Every stream cut short of the end is refused, wherever the cut falls.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(Unpack(good.substr(0, n)), PackError) << "cut at " << n;
}

}  // namespace
