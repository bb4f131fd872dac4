#pragma once
// The texts the creatures share: world-state keys the planner matches on and
// the animator parameters the brains toggle.
#include <string_view>

namespace Emberwild::AI {

struct HelpStrings {
    struct AI {
        static constexpr std::string_view IS_PLAYER_DEAD = "Is Player Dead";
        static constexpr std::string_view IS_PLAYER_IN_SIGHT = "Player in sight";
        static constexpr std::string_view CAN_ATTACK_PLAYER = "Can Attack Player";
        static constexpr std::string_view NEXT_TO_FOOD = "Next To Food";
        static constexpr std::string_view IS_HUNGRY = "Is Hungry";

        static constexpr std::string_view ANIMATOR_PARAM_WALK = "Walk";
        static constexpr std::string_view ANIMATOR_PARAM_RUN = "Run";
        static constexpr std::string_view ANIMATOR_PARAM_EAT = "Eat";
        static constexpr std::string_view ANIMATOR_PARAM_ATTACK = "Attack";
    };
};

} // namespace Emberwild::AI
