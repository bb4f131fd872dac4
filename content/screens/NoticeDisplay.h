#pragma once
// The game screen's notices ("Furnace is used by another player!"): a
// column near the top centre where each pushed line shows as a label and
// fades as the message display fades it.
namespace Engine {
class GameObject;
}

namespace Emberwild::Content {

void BuildNoticeDisplay(Engine::GameObject& canvas);

} // namespace Emberwild::Content
