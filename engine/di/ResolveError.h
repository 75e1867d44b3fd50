#pragma once
// Raised when the container cannot hand out a requested object: no binding visible to the consumer,
// several equal ones, a look-up that found nothing, a destroyed component, or a dependency cycle.
#include <stdexcept>

namespace engine::di {

class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::di
