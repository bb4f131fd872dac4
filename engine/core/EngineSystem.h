#pragma once
// An engine module (physics, navigation, animation, audio, network dispatch,
// renderer) plugged into the frame at fixed points. Register one per type on
// the world (World::AddSystem<T>); components reach it with World::Get<T>(),
// which is null when the scene runs without that module.
namespace Engine {

class Component;
class GameObject;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    virtual void BeginFrame() {}            // network dispatch, input
    virtual void FixedStep(float /*dt*/) {} // after the components' FixedUpdate: simulate, then contact hooks
    virtual void Frame(float /*dt*/) {}     // after the Update hooks
    virtual void LateFrame() {}             // after the LateUpdate hooks
    virtual void EndFrame() {}              // presentation

    virtual void OnObjectCreated(GameObject&) {}
    virtual void OnObjectDestroyed(GameObject&) {}
    virtual void OnComponentAdded(Component&) {}
    virtual void OnComponentDestroyed(Component&) {}
};

} // namespace Engine
