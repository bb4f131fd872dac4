#pragma once
// A lamp players place and switch. Every client shows it in the same state:
// a switch is sent to the others, and a client that receives the lamp asks
// its owner for the state it has now.
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/view/Light.h"
#include "game/core/SoundPlayer.h"
#include "game/world/InteractableObject.h"

namespace Emberwild {

class Lamp : public InteractableObject {
public:
    enum class Mode { TimeOfDay_Dependent = 0, Manual = 5, Both = 10 };

    Lamp() = default;
    Lamp(const Lamp& o);

    Mode m_Mode = Mode::Both;
    Engine::Ref<Engine::Light> m_Light;
    Engine::Ref<Engine::AudioSource> m_AudioSource;
    SoundPlayer m_ToggleAudio;

    // The light exists and is on.
    bool State() const { return m_Light && m_Light->enabled(); }

    void OnInteract(PlayerEventHandler& player) override;
    void OnNetworkInstantiate(const Net::InstantiationInfo& info) override;
    std::string InteractionPrompt() const override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void On_TimeOfDayChanged();
    // Sets the light; the toggle sound plays unless `quiet`.
    void Switch(bool on, bool quiet);
    void BindRpcs();

    bool m_ListensToClock = false;
    bool m_Applied = false; // the first state is set silently
};

} // namespace Emberwild
