#pragma once
// What the engine's frame calls first: network traffic becomes callbacks
// on the main thread, before input and the frame's own hooks.
namespace Net {

class FrameDispatch {
public:
    virtual ~FrameDispatch() = default;
    virtual void DispatchFrame() = 0;
};

} // namespace Net
