#pragma once
// Where a child screen goes among the screens under the screen root. Later siblings draw on top.
#include <cstdint>

namespace chowline {

enum class NestingType : std::int32_t {
    AsWindow = 0,  // first child of the root: beneath every other screen
    AsLayout = 1,  // left last, where the factory put it: above the others
};

}  // namespace chowline
