#pragma once
// The marker base of every event published on the Events bus.
namespace chowline {

class EventBase {
public:
    virtual ~EventBase() = default;
};

}  // namespace chowline
