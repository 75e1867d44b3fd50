#include "fuzz/entries/SettingsFileEntry.h"

#include <optional>
#include <string>

#include "engine/serial/StringRecord.h"
#include "game/settings/GameSettings.h"

namespace chowline::fuzz {

FuzzOutcome FuzzSettingsFile(std::string_view bytes) {
    // The record on its own: any text it yields must write out and read back the same.
    std::optional<std::string> text;
    try {
        text = engine::serial::ReadStringRecord(bytes);
    } catch (const engine::serial::FormatError& e) {
        Require(*e.what() != '\0', "ReadStringRecord refused without a reason");
    }
    if (text)
        Require(engine::serial::ReadStringRecord(engine::serial::WriteStringRecord(*text)) == *text,
                "a text read from a record does not write and read back the same");

    try {
        GameSettings::ParseFile(bytes);
        Require(text.has_value(), "a settings file was read although its record was refused");
        return FuzzOutcome::Value;
    } catch (const SettingsFileError& e) {
        Require(*e.what() != '\0', "a settings file was refused without a reason");
        return FuzzOutcome::Refused;
    }
}

std::vector<GeneratedInput> OversizedSettingsFiles() {
    using engine::serial::WriteStringRecord;
    const std::string switches = R"({"_isMusicOn": false, "_isSoundOn": true, "_isVibrOn": false})";
    constexpr size_t Big = 4 << 20;
    constexpr size_t Deep = 100'000;

    // A record whose length prefix claims the largest string, over a short body. The one-byte
    // prefix of an empty string sits at offset 22, after the header and the object id.
    constexpr size_t LengthAt = 22;
    const std::string maxLength = "\xFF\xFF\xFF\xFF\x07";
    std::string claimsMax = WriteStringRecord("");
    claimsMax.replace(LengthAt, 1, maxLength);
    claimsMax.insert(LengthAt + maxLength.size(), std::string(1024, 'x'));

    // The writer refuses invalid UTF-8, so the bad byte goes in after writing: the last byte of
    // the text, just before the message end record.
    std::string badUtf8AtEnd = WriteStringRecord(std::string(Big, ' ') + switches + " A");
    badUtf8AtEnd[badUtf8AtEnd.size() - 2] = '\xC3';
    return {
        {"ok-padded-4mib", WriteStringRecord(std::string(Big, ' ') + switches)},
        {"ok-long-extra-value",
         WriteStringRecord(R"({"note": ")" + std::string(Big, 'n') + R"(", "_isVibrOn": true})")},
        {"bad-length-claims-max", claimsMax},
        {"bad-utf8-at-the-end", badUtf8AtEnd},
        {"bad-deep-switch",
         WriteStringRecord(R"({"_isMusicOn": )" + std::string(Deep, '[') + std::string(Deep, ']') + "}")},
        {"bad-deep-unclosed", WriteStringRecord(std::string(Deep * 10, '['))},
        {"bad-huge-number", WriteStringRecord(R"({"_isSoundOn": 1)" + std::string(Big, '0') + "}")},
    };
}

}  // namespace chowline::fuzz
