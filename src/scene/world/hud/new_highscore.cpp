/*
 * Announces a new best time by handing a table of translated texts and the "win" sound to
 * world_toast, which picks the language and runs the toast to its end.
 */
#include "scene/world/hud/new_highscore.h"

#include "scene/world/hud/world_toast.h"

namespace {

constexpr world_toast::Labels texts{{
    {"EN-US", "New Highscore!"},
    {"DE", "Neuer Rekord!"},
    {"ES", "¡Nuevo récord!"},
    {"FR", "Nouveau record !"},
    {"IT", "Nuovo record!"},
    {"NL", "Nieuw record!"},
    {"PT-PT", "Novo recorde!"},
    {"PT-BR", "Novo recorde!"},
    {"RU", "Новый рекорд!"},
    {"SV", "Nytt rekord!"},
    {"PL", "Nowy rekord!"},
    {"TR", "Yeni rekor!"},
}};

}  // namespace

void new_highscore::create(Options) {
  world_toast::open({.texts = texts, .sound = "win"});
}
