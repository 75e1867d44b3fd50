/*
 * Subtracts a steady clock reading taken at static initialisation from the present one, so wall
 * clock adjustments don't shift the result.
 */
#include "engine/core/ProcessClock.h"

#include <chrono>

namespace engine {
namespace {

const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

}  // namespace

double SecondsSinceStart() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
}

}  // namespace engine
