/*
 * Carries the terms window's actions; accepting writes the "terms_accepted" key, whose mere
 * presence keeps MenuManager::Start() from opening the window.
 */
#include "game/frontend/PrivacyPolicyAndTerms.h"

#include "engine/core/Application.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Emberwild {

void PrivacyPolicyAndTerms::OpenURL(const std::string& url) { Engine::Application::OpenURL(url); }
void PrivacyPolicyAndTerms::AcceptTerms() { Engine::PlayerPrefs::SetInt("terms_accepted", 1); }
void PrivacyPolicyAndTerms::Exit() { Engine::Application::Quit(); }

} // namespace Emberwild
