/*
 * Builds the battle's messages from a constant table that holds one row of texts for each
 * language. Each getter looks the row up again from the player's current language, so a language
 * change shows in the next message. Messages about someone are stored as the text on both sides of
 * the name and joined on request; the others are returned as they stand.
 */
#include "scene/battle/battleTexts.h"

#include <array>

#include "data/data.h"
#include "module/language_table.h"

namespace battleTexts {
namespace {

// A name goes between `before` and `after`.
struct Around {
  // Spaces beside the name belong to these two texts, since the join adds none; a side without
  // text is an empty string, not null.
  const char* before;
  const char* after;
};

struct Row {
  std::string_view language;
  const char* runSuccess;
  Around runFail;
  const char* giveUpSuccess;
  Around left;
};

// The count must equal the number of rows: a larger one would still compile, but leave rows with
// null texts at the end.
constexpr std::array<Row, 13> rows{{
    {"EN-US",
     "You run away!",
     {"", " does not let you run away!"},
     "You leave the duel!",
     {"", " has left the duel!"}},
    {"EN-GB",
     "You run away!",
     {"", " does not let you run away!"},
     "You leave the duel!",
     {"", " has left the duel!"}},
    {"DE",
     "Du rennst weg!",
     {"", " lässt dich nicht weglaufen!"},
     "Du verlässt das Duell!",
     {"", " hat das Duell verlassen!"}},
    {"ES", "Corre tú!", {"", " no te dejará huir!"}, "Abandonas el duelo!", {"", " ha abandonado el duelo!"}},
    {"FR",
     "Tu cours!",
     {"", " ne te laissera pas t´enfuir!"},
     "Tu quittes le duel!",
     {"", " ha quitté le duel!"}},
    {"IT",
     "Tu corri!",
     {"", " non ti lascerà scappare!"},
     "Stai lasciando il duello!",
     {"", " ha lasciato il duello!"}},
    {"NL",
     "Ren jij maar!",
     {"", " laat je niet weglopen!"},
     "Je verlaat het duel!",
     {"", " heeft het duel verlaten!"}},
    {"PT-PT", "Tu foges!", {"O ", " não te deixa fugir!"}, "Vais deixar o duelo!", {"", " deixou o duelo!"}},
    {"PT-BR",
     "Você corre!",
     {"", " não vai deixar você fugir!"},
     "Você está deixando o duelo!",
     {"", " deixou o duelo!"}},
    {"RU",
     "Ты убегаешь!",
     {"", " не позволяет тебе убежать!"},
     "Ты покидаешь поединок!",
     {"", " покинул поединок!"}},
    {"SV", "Du flyr!", {"", " låter dig inte fly!"}, "Du lämnar duellen!", {"", " har lämnat duellen!"}},
    {"PL", "Uciekasz!", {"", " nie pozwala ci uciec!"}, "Opuszczasz pojedynek!", {"", " opuścił pojedynek!"}},
    {"TR",
     "Kaçıyorsun!",
     {"", " sana kaçmana izin vermiyor!"},
     "Düellodan ayrılıyorsun!",
     {"", " düellodan ayrıldı!"}},
}};

const Row& row() {
  return language_table::pick(rows, data().playerLanguage());
}

// In PT-PT a failed run with the name "Kim" gives "O " + "Kim" + " não te deixa fugir!".
std::string around(const Around& text, std::string_view name) {
  return std::string(text.before) + std::string(name) + text.after;
}

}  // namespace

std::string getRunSuccess() {
  return row().runSuccess;
}

std::string getRunFail(std::string_view name) {
  return around(row().runFail, name);
}

std::string getGiveUpSuccess() {
  return row().giveUpSuccess;
}

std::string getLeft(std::string_view name) {
  return around(row().left, name);
}

}  // namespace battleTexts
