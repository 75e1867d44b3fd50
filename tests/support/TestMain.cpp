#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetQuiet(true);  // tests read log lines through a capture, not the console
    return RUN_ALL_TESTS();
}
