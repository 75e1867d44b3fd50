#pragma once
// The error of a search through a sequence that found no matching element.
#include <stdexcept>

namespace chowline {

class SequenceSearchError : public std::runtime_error {
public:
    SequenceSearchError() : std::runtime_error("Sequence contains no matching element") {}
};

}  // namespace chowline
