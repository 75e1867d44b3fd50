#pragma once
// How long the program has been running: counted from a clock read while the executable's statics
// are set up, before main (and before any module is loaded).
namespace engine {

double SecondsSinceStart();

}  // namespace engine
