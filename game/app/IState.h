#pragma once
// A state of a StateMachine.
namespace chowline {

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Exit() = 0;
};

}  // namespace chowline
