#include "game/app/Events.h"

namespace chowline {

std::unordered_map<std::type_index, std::vector<std::shared_ptr<const void>>>& Events::Subscriptions() {
    // Made on first use and kept for the whole run.
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<const void>>> subscriptions;
    return subscriptions;
}

}  // namespace chowline
