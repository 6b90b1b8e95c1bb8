#include "scene/world/hud/evo_healed_display.h"

#include "scene/world/hud/world_toast.h"

namespace {

constexpr world_toast::Labels texts{{
    {"EN-US", "Duv healed"},
    {"DE", "Duv geheilt"},
    {"ES", "Duv curados"},
    {"FR", "Duv soignés"},
    {"IT", "Duv curati"},
    {"NL", "Duv genezen"},
    {"PT-PT", "Duv curados"},
    {"PT-BR", "Duv curados"},
    {"RU", "Дувы вылечены"},
    {"SV", "Duv helade"},
    {"PL", "Duv uleczone"},
    {"TR", "Duv iyileşti"},
}};

}  // namespace

void evo_healed_display::create(Options) {
  world_toast::open({.texts = texts, .sound = "heal", .icon = "scene/battle/stats/images/icons/45.png"});
}
