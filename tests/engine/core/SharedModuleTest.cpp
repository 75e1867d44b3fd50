// Loading the program's modules: a missing module or entry is a ModuleError naming what was looked
// for and where; a present one hands back its entry.
#include <gtest/gtest.h>

#include "engine/core/SharedModule.h"

namespace {

std::string MessageOf(const char* file, const char* entry) {
    try {
        engine::LoadModuleEntry(file, entry);
    } catch (const engine::ModuleError& e) {
        return e.what();
    }
    return "";
}

TEST(SharedModuleTest, AMissingModuleOrEntryIsAnErrorNamingIt) {
    std::string missing = MessageOf("chowline-nothing.so", "entry");
    EXPECT_NE(missing.find("chowline-nothing.so"), std::string::npos) << missing;
    EXPECT_NE(missing.find(engine::ModuleSearchPath()), std::string::npos) << missing;

    std::string noEntry = MessageOf("chowline-http.so", "chowline_no_such_entry");
    EXPECT_NE(noEntry.find("has no entry chowline_no_such_entry"), std::string::npos) << noEntry;
}

TEST(SharedModuleTest, ThePresentModuleHandsBackItsEntry) {
    EXPECT_NE(engine::LoadModuleEntry("chowline-http.so", "chowline_http_transport"), nullptr);
}

}  // namespace
