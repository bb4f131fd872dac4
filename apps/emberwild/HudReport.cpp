/*
 * Reads the game screen's panels and the sound log into JSON for the state file. Each function
 * looks up its panels in the scene afresh on every call and keeps nothing between calls, so a
 * report is right even after a scene change. HudState gathers most of it through the small
 * helpers, which turn a missing image or text into 0 or an empty string. Where a whole panel is
 * missing, its value is null or its key is left out.
 */
#include "apps/emberwild/HudReport.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/core/MessageDisplayer.h"
#include "game/core/PlayerEventHandler.h"
#include "game/items/SavableItem.h"
#include "game/items/gui/CharacterEquipment.h"
#include "game/items/gui/DamageGUI.h"
#include "game/items/gui/Hotbar.h"
#include "game/items/gui/ItemInspector.h"
#include "game/items/gui/PlayerStatsGUI.h"
#include "game/items/gui/PlayerVitalsGUI.h"
#include "game/items/gui/ScreenFader.h"

using nlohmann::json;

namespace Emberwild::Driver {
namespace {

// Gives null when the scene has no such component, so callers test the result before use.
template <class T> T* Find() { return Engine::GameObject::FindObjectOfType<T>(true); }

float Fill(const Engine::Ref<Engine::Image>& bar) { return bar ? bar->fillAmount() : 0.0f; }
// A disabled image draws nothing, so it reports 0 whatever alpha its colour still holds.
float Alpha(const Engine::Ref<Engine::Image>& image) { return image && image->enabled() ? image->color.a : 0.0f; }
std::string TextOf(const Engine::Ref<Engine::Text>& text) { return text ? text->text : std::string(); }

json Bars() {
    const auto* vitals = Find<GUISystem::PlayerVitalsGUI>();
    if (!vitals) return nullptr;
    return {{"health", Fill(vitals->m_HealthBar)},
            {"stamina", Fill(vitals->m_StaminaBar)},
            {"thirst", Fill(vitals->m_ThirstBar)},
            {"hunger", Fill(vitals->m_HungerBar)}};
}

// Null unless an item is being inspected. The tests run in this order because the slot is only
// looked at once the panel says it is showing, and the item is only read once the slot has one.
json Inspector() {
    const auto* inspector = Find<GUISystem::ItemInspector>();
    if (!inspector || !inspector->IsShowing() || !inspector->InspectedSlot->HasItem()) return nullptr;
    json buttons = json::array();
    // Walks the addresses of the three button references, so each needs two dereferences: one for
    // the list entry, one for the reference, which may be empty.
    for (const auto* button : {&inspector->m_DropButton, &inspector->m_ConsumeButton, &inspector->m_DismantleButton})
        if (*button && (*button)->gameObject().activeSelf()) buttons.push_back((*button)->gameObject().name());
    const GUISystem::DurabilityBar& bar = inspector->m_DurabilityBar;
    return {{"item", inspector->InspectedSlot->CurrentItem()->Name()},
            {"name", TextOf(inspector->m_ItemName)},
            {"main", TextOf(inspector->m_MainDescription)},
            {"secondary", TextOf(inspector->m_SecondaryDescription)},
            {"durability", bar.m_Active ? json(bar.m_Durability) : json(nullptr)},
            {"magazine", TextOf(inspector->m_Magazine)},
            {"buttons", buttons}};
}

// Angle and offset are reported even while the indicator is hidden, so only the alpha tells
// whether it can be seen.
json Indicator(const GUISystem::DamageGUI& damage) {
    const Engine::Vector2 offset =
        damage.m_IndicatorRT ? damage.m_IndicatorRT->layout.anchoredPosition : Engine::Vector2{};
    const bool shown =
        damage.IndicatorShown() && damage.m_IndicatorRT && damage.m_IndicatorRT->gameObject().activeSelf();
    // The image may keep its colour when its object is switched off, so the alpha is forced to 0
    // unless the indicator is really shown.
    return {{"alpha", shown ? Alpha(damage.m_IndicatorFader.m_Image) : 0.0f},
            {"angle", damage.IndicatorAngle()},
            {"offset", json::array({offset.x, offset.y})}};
}

// Leaves both keys out when the scene has no character figure.
void AddCharacter(json& hud) {
    const auto* character = Find<GUISystem::CharacterEquipment>();
    if (!character) return;
    hud["character"] = character->ShownPieces();
    hud["underwear"] = character->UnderwearShown();
}

} // namespace

void AddPlayerPanels(json& player) {
    if (const auto* hotbar = Find<GUISystem::Hotbar>()) player["hotbar_index"] = hotbar->GetSelectedItemIndex();
}

json HudState() {
    const auto* hotbar = Find<GUISystem::Hotbar>();
    const auto* damage = Find<GUISystem::DamageGUI>();
    // Either panel is enough to count as a game screen; only when both are missing is the result
    // null. The parts below therefore test each one again.
    if (!hotbar && !damage) return nullptr;
    json hud = json::object();
    if (hotbar) {
        hud["hotbar"] = hotbar->GetSelectedItemIndex();
        hud["aim_buttons"] = hotbar->AimButtonsShown();
    }
    if (const auto* stats = Find<GUISystem::PlayerStatsGUI>()) hud["defense"] = TextOf(stats->m_DefenseText);
    // "bars" and "inspector" are always keys of the result but may be null, while "defense" and
    // "fader" are absent without their panels.
    hud["bars"] = Bars();
    json notices = json::array();
    if (const MessageDisplayer* displayer = MessageDisplayer::Instance())
        for (const MessageDisplayer::Line& line : displayer->Lines()) notices.push_back(line.Label.Text());
    hud["notices"] = notices;
    if (damage) {
        hud["blood"] = Alpha(damage->m_BloodScreenFader.m_Image);
        hud["indicator"] = Indicator(*damage);
    }
    if (const auto* fader = Find<GUISystem::ScreenFader>()) hud["fader"] = Alpha(fader->m_Image);
    hud["inspector"] = Inspector();
    AddCharacter(hud);
    return hud;
}

json AudioState() {
    const auto* audio = Engine::World::Get<Engine::AudioSystem>();
    if (!audio) return nullptr;
    json played = json::array();
    // Names only, repeats included: a clip played twice appears twice. A silent run with the audio
    // module gives an empty array, not null.
    for (const Engine::AudioPlayRecord& record : audio->playLog()) played.push_back(record.clip);
    return {{"master_volume", Engine::AudioListener::volume()}, {"played", played}};
}

} // namespace Emberwild::Driver
