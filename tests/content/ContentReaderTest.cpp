// The rules every data file is read by: syntax errors with their line and column, duplicate keys,
// nesting depth, text lengths and the length of what a message quotes; and the reference of the
// data files, which must be what the declared fields write.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "content/ContentData.h"
#include "content/ContentSchema.h"
#include "game/settings/LevelSettings.h"
#include "support/TempDir.h"

using namespace chowline::content;

namespace {

// Binary mode keeps the line ends as they are on disk, which the expected lines and columns depend
// on. A file that cannot be opened gives an empty string, not an error.
std::string Shipped(const char* name) {
    std::ifstream in(ContentData::DefaultDir() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Loads the shipped content with `file` replaced by `text`; the error's message, or "" if it loads.
std::string LoadWith(const std::string& file, const std::string& text) {
    // The three files go into a folder of their own, so the shipped ones stay untouched and a case
    // differs from them in one file. `file` must be one of the three names; with another name the
    // text would not be written and the shipped content would load.
    TempDir dir;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before Load reads them.
    for (const char* name : {"levels.json", "food.json", "scene.json"})
        std::ofstream(dir.path() / name, std::ios::binary) << (name == file ? text : Shipped(name));
    try {
        ContentData::Load(dir.path());
        return "";
    } catch (const ContentError& e) {
        const std::string msg = e.what();
        const std::string prefix = (dir.path() / file).string();
        // The search starts and ends at position 0, so it asks whether the message begins with the
        // path, without scanning the rest of a long message.
        EXPECT_EQ(msg.rfind(prefix, 0), 0u)
            << "the message does not start with the file: " << msg.substr(0, 300);
        return msg.substr(std::min(msg.size(), prefix.size()));
    }
}

std::string Repeated(const std::string& part, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += part;
    return out;
}

// `text` with the first `from` replaced by `to`.
std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // This check does not stop the test: when a shipped file no longer holds `from`, the failure
    // names the missing text and the file comes back unedited.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(ContentReaderTest, SyntaxErrorsNameTheFileLineAndColumn) {
    // Columns count from 1, and a syntax error points at the last character of the token that did
    // not fit. In the first case that is the second comma, column 24; in the second it is the
    // closing quote of "weight", which spans columns 22 to 29. The overflowing number is reported
    // at its first character, column 21.
    const struct {
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {
        {"levels.json", "[\n  {},\n  {\"_targetWeight\": 40,,}\n]",
         ": line 3, column 24: not valid JSON: syntax error"},
        {"food.json", "{\n  \"good\": [\n    {\"name\": \"Apple\" \"weight\": 5}\n",
         ": line 3, column 29: not valid JSON: syntax error"},
        {"scene.json", Edited(Shipped("scene.json"), "\"belt\": {", "\"belt\": {,"),
         ": line 7, column 12: not valid JSON: syntax error"},
        {"food.json", "", ": line 1, column 1: not valid JSON"},
        {"levels.json", "[{\"_movementSpeed\": 1e999}]",
         ": line 1, column 21: not valid JSON: number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        // Only the start is compared, so the parser's wording after it may vary. The second
        // LoadWith runs only when the check fails, to show the whole message.
        EXPECT_EQ(LoadWith(c.file, c.text).rfind(c.says, 0), 0u) << LoadWith(c.file, c.text);
    }
}

TEST(ContentReaderTest, AKeyGivenTwiceIsRefusedWithItsLine) {
    const struct {
        const char* file;
        std::string text;
        const char* says;
    } cases[] = {
        {"levels.json", "[{\"_targetWeight\": 40,\n  \"_targetWeight\": 400}]",
         ": line 2: the key \"_targetWeight\" appears twice in one object (first on line 1)"},
        {"food.json", Edited(Shipped("food.json"), "\"weight\": 5,", "\"weight\": 5, \"weight\": 50,"),
         ": line 3: the key \"weight\" appears twice in one object (first on line 3)"},
        {"scene.json",
         Edited(Shipped("scene.json"), "\"termsOfUse\"",
                "\"contactUs\": \"https://x.example\",\n\"termsOfUse\""),
         ": line 22: the key \"contactUs\" appears twice in one object (first on line 20)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(LoadWith(c.file, c.text).rfind(c.says, 0), 0u) << LoadWith(c.file, c.text);
    }
    // The same key in two different objects is two values, not a duplicate.
    EXPECT_EQ(LoadWith("levels.json", R"([{"_targetWeight": 40}, {"_targetWeight": 60}])"), "");
}

TEST(ContentReaderTest, DeepNestingIsRefusedWithALineNotACrash) {
    // Far past the limit of 32, and deep enough that code recursing once per level could run out
    // of stack. The cases put the nesting in a known field, an unknown field, objects instead of
    // lists, and a level record, so that no route into the reader goes without the limit.
    constexpr size_t Deep = 60'000;
    const std::string deep = std::string(Deep, '[') + std::string(Deep, ']');
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"food.json", R"({"good": [{"name": "a", "color": )" + deep + "}], \"bad\": [{\"name\": \"b\"}]}"},
        {"food.json", R"({"good": [{"name": "a", "extra": )" + deep + "}]}"},
        {"scene.json", R"({"camera": )" + deep + "}"},
        {"scene.json", R"({"texts": )" + Repeated(R"({"a": )", Deep) + "1" + std::string(Deep, '}') + "}"},
        {"levels.json", "[" + deep + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const std::string msg = LoadWith(c.file, c.text);
        // Searched for anywhere, because the place named before it differs from case to case.
        EXPECT_NE(msg.find("values nest deeper than 32 levels here"), std::string::npos)
            << msg.substr(0, 300);
        // The message must not quote the nested value, which is over 100,000 characters long. The
        // path has already been cut off, so the length of the temporary folder's name does not
        // count.
        EXPECT_LE(msg.size(), 200u);
    }
    // The shipped files nest four levels at most.
    EXPECT_NO_THROW(ContentData::Load(ContentData::DefaultDir()));
}

TEST(ContentReaderTest, TextsAreCappedNamingFileFieldAndLength) {
    // 3 x 1,048,576 = 3,145,728 letters, the length the first case expects to read in the message.
    // The quote there is cut to 60 characters: the opening quote, 56 letters and three dots.
    const std::string big(3u << 20, 'x');
    const struct {
        const char* file;
        std::string text;
        std::string says;
    } cases[] = {
        {"scene.json", Edited(Shipped("scene.json"), "\"Loading...\"", "\"" + big + "\""),
         ": texts: field \"loading\" = \"" + std::string(56, 'x') +
             "...: the text is 3145728 characters long; it may have at most 300"},
        {"scene.json", Edited(Shipped("scene.json"), "\"Poison\"", "\"" + std::string(301, 'p') + "\""),
         ": texts: field \"poisonCaption\" = \"ppp"},
        {"food.json", Edited(Shipped("food.json"), "\"Apple\"", "\"" + std::string(41, 'A') + "\""),
         ": good[0]: field \"name\" = \"AAAA"},
        {"scene.json",
         Edited(Shipped("scene.json"), "\"https://chowline.example/terms\"",
                "\"https://chowline.example/" + std::string(300, 't') + "\""),
         ": links: field \"termsOfUse\" = \"https://chowline.example/ttt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string msg = LoadWith(c.file, c.text);
        EXPECT_EQ(msg.rfind(c.says, 0), 0u) << msg.substr(0, 300);
        // Most of the expected texts above stop inside the quoted value, so the reason for the
        // refusal is checked separately.
        EXPECT_NE(msg.find("characters long; it may have at most"), std::string::npos) << msg.substr(0, 300);
    }
    // At the cap, counted in characters rather than bytes: 300 two-byte letters load.
    std::string accents;
    for (int i = 0; i < 300; ++i) accents += "\xc3\xa9";
    EXPECT_EQ(LoadWith("scene.json", Edited(Shipped("scene.json"), "\"Poison\"", "\"" + accents + "\"")), "");
}

TEST(ContentReaderTest, MessagesQuoteOnlyAShortPrefixOfTheValue) {
    // As long as a data file may be, with room for the rest of the file.
    const std::string digits((4u << 20) - (64u << 10), '7');
    const struct {
        const char* file;
        std::string text;
        std::string says;
    } cases[] = {
        {"levels.json", "[{\"_targetWeight\": " + digits + "}]",
         ": line 1, column 20: not valid JSON: number overflow parsing '7777"},
        {"levels.json", "[{\"_targetWeight\": -" + digits + "}]", ": line 1, column 20: not valid JSON"},
        {"levels.json", "[{\"_movementSpeed\": \"" + digits + "\"}]",
         ": level 0: field \"_movementSpeed\" = \"" + std::string(56, '7') + "...: must be a finite number"},
        {"food.json", Edited(Shipped("food.json"), "\"weight\": 5", "\"weight\": 5" + digits),
         ": line 3, column "},
        {"food.json", Edited(Shipped("food.json"), "\"weight\": 5", "\"weight\": [\"" + digits + "\"]"),
         ": good[0]: field \"weight\" = [\"777"},
        {"food.json", Edited(Shipped("food.json"), "\"weight\": 5", "\"" + digits + "\": 5"),
         ": good[0]: field \"7777"},
        {"scene.json", Edited(Shipped("scene.json"), "\"Loading...\"", "\"" + digits),
         ": line 26, column 4128786: not valid JSON: syntax error while parsing value - invalid string: "
         "control character "
         "U+000A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const std::string msg = LoadWith(c.file, c.text);
        EXPECT_EQ(msg.rfind(c.says, 0), 0u) << msg.substr(0, 300);
        // This is the bound the test is about: millions of digits go in as a number, a text, a
        // list entry or a key, and at most 300 characters come out after the path.
        EXPECT_LE(msg.size(), 300u) << msg.substr(0, 300);
    }
}

TEST(ContentReaderTest, TheReferenceOfTheDataFilesIsWhatTheDeclaredFieldsWrite) {
    std::ifstream in(std::string(CHOWLINE_SOURCE_DIR) + "/docs/CONTENT.md", std::ios::binary);
    ASSERT_TRUE(in) << "docs/CONTENT.md is missing: run `make content-docs`";
    std::ostringstream written;
    written << in.rdbuf();
    // Compared byte for byte, with one line end after the generated text, so an edit made by hand
    // to the document fails here as well.
    EXPECT_EQ(written.str(), ContentReference() + "\n")
        << "docs/CONTENT.md differs from the declared fields: run `make content-docs` and commit it";
    // Every declared field is in it.
    for (const chowline::SchemaDoc* schema :
         {static_cast<const chowline::SchemaDoc*>(&FoodFileSchema()),
          static_cast<const chowline::SchemaDoc*>(&SceneFileSchema()), &chowline::LevelRecordSchema()})
        for (const auto& field : schema->fields())
            EXPECT_NE(written.str().find("| `" + field.name + "` |"), std::string::npos) << field.name;
}

}  // namespace
