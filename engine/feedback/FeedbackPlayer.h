#pragma once
// A feedback bundle on a scene object: owns its effects and plays them together.
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/feedback/Feedback.h"

namespace engine {

class FeedbackPlayer : public Component {
public:
    template <class T, class... A>
    T& Add(A&&... args) {
        static_assert(std::is_base_of_v<Feedback, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        _feedbacks.push_back(std::move(owned));
        return ref;
    }

    // First effect of type T (or derived) in the order added; null when there is none.
    template <class T>
    T* Get() const {
        for (const auto& f : _feedbacks)
            if (auto* t = dynamic_cast<T*>(f.get())) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Feedback>>& feedbacks() const { return _feedbacks; }

    // Plays every active effect in the order added, at this object; switched-off effects are skipped.
    void PlayFeedbacks();

    // Lets lasting effects (particle bursts) age, active or not.
    void Update() override;

private:
    std::vector<std::unique_ptr<Feedback>> _feedbacks;
};

}  // namespace engine
