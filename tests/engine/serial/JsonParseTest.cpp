// ParseJson reads what nlohmann::json::parse reads, value for value and error for error: it only
// routes the plain readers (preferences, settings, analytics lines, replays) through the parser the
// data files use.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/serial/JsonDocument.h"

namespace {

using nlohmann::json;

const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = {
        R"({"CurrentLevel": 4, "_isMusicOn": true})",
        R"([1, -0, 2.5e-3, 18446744073709551615, -9223372036854775808, 1e308, "x"])",
        R"({"a": {"b": [null, false, {"c": "\u00e9\ud83d\ude00\n"}]}})",
        "\xEF\xBB\xBF{\"bom\": 1}",
        "  \t\n 42 \n",
        R"("only a string")",
        // Refused alike:
        "",
        "   ",
        R"({"a": 1} trailing)",
        R"({"a": )",
        R"({"a": 1e999})",
        R"({"a": tru})",
        "{\"a\": \"\xff\"}",
        R"({"a": "\ud800"})",
        R"([1, 2,])",
        "{\"a\": \"line\nbreak\"}",
    };
    return texts;
}

TEST(ParseJson, GivesWhatThePlainParseGivesWithAndWithoutExceptions) {
    for (const std::string& text : Texts()) {
        SCOPED_TRACE(text);
        // Passing false turns exceptions off, so a refused text comes back as a discarded value
        // that can be compared.
        const json expected = json::parse(text, nullptr, false);
        const json got = engine::serial::ParseJson(text, false);
        EXPECT_EQ(got.is_discarded(), expected.is_discarded());
        if (!expected.is_discarded()) {
            EXPECT_EQ(got, expected);
        }

        // Both stay empty when a text is accepted, so comparing them also catches one parser
        // throwing where the other does not.
        std::string expectedError, gotError;
        try {
            const json parsed = json::parse(text);
            EXPECT_FALSE(parsed.is_discarded());
        } catch (const json::exception& e) {
            expectedError = e.what();
        }
        try {
            const json parsed = engine::serial::ParseJson(text);
            EXPECT_FALSE(parsed.is_discarded());
        } catch (const json::exception& e) {
            gotError = e.what();
        }
        EXPECT_EQ(gotError, expectedError);
        // Ties the two modes together: "[1, 2,]" is discarded above and must throw here, while
        // "42" must do neither.
        EXPECT_EQ(gotError.empty(), !expected.is_discarded());
    }
}

}  // namespace
