#pragma once
// A point whose surroundings shiny things reflect. The picture is taken by
// the renderer only when asked (RenderProbe), since it costs a frame's worth
// of drawing; gameplay asks after the sky or the scene around it changed.
#include "engine/core/Component.h"
#include "base/math/Color.h"
#include "base/math/Vector3.h"

namespace Engine {

class ReflectionProbe final : public Component {
public:
    Vector3 size{10.0f, 10.0f, 10.0f}; // metres, box of influence around the object
    float intensity = 1.0f;

    // Asks for a refresh and returns the request number (1, 2, ...).
    int RenderProbe() { return ++requests_; }
    int refreshRequests() const { return requests_; }
    int refreshesDone() const { return done_; }
    bool refreshPending() const { return done_ < requests_; }
    // The renderer reports the picture it took: the mean colour around.
    void CompleteRefresh(Color captured) {
        capturedColor_ = captured;
        done_ = requests_;
    }
    Color capturedColor() const { return capturedColor_; }
    bool Contains(Vector3 worldPoint) const;

private:
    int requests_ = 0;
    int done_ = 0;
    Color capturedColor_ = Color::Black();
};

} // namespace Engine
