#pragma once
// The binary form of one string in the MS-NRBF serialisation format, little-endian: a
// serialisation header record (root id 1, header id -1, version 1.0), a string object record with
// object id 1 holding the 7-bit length-prefixed UTF-8 bytes, and a message end record. Only this
// one layout is written and read; anything else is refused.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::serial {

// A byte stream that is not exactly one serialised string; the message says what is wrong.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest string length the format can carry.
inline constexpr std::uint32_t MaxStringLength = 0x7FFFFFFF;

// The length prefix: seven bits per byte, least significant group first, high bit set on every
// byte but the last; 1 to 5 bytes. Throws FormatError above MaxStringLength.
std::string EncodeLength(std::uint32_t length);

// The whole record for `text` (UTF-8). Throws FormatError for invalid UTF-8 or an over-long text,
// so nothing is written that ReadStringRecord would refuse.
std::string WriteStringRecord(std::string_view text);

// The text of a record written by WriteStringRecord. Throws FormatError for anything else.
std::string ReadStringRecord(std::string_view bytes);

}  // namespace engine::serial
