/*
 * Holds the wardrobe's button words and short notes in a constant table with one row per language,
 * and picks the row for the player. customizationWords asks for the player's language on each
 * call, so a changed language shows from the next call on, while a reference taken earlier still
 * names the old row. The rows last for the whole program, so text views taken from them stay
 * valid.
 */
#pragma once
// The wardrobe's shown texts by language.
#include <array>
#include <string_view>

#include "data/data.h"
#include "module/language_table.h"

namespace wardrobe {

struct CustomizationTexts {
  // The rows fill these fields by position, so their order must match the table's columns: the
  // sixth value of the "DE" row, "KAUFEN", is buy. Two swapped values would still compile and show
  // the wrong words.
  std::string_view language, equip, equipped, unequip, select, buy, soldOut, inTrade, notTradeable,
      whileEquipped, maleOnly, femaleOnly, tradeable;
};

// The size must grow with the rows. One row too many fails to compile, but one too few leaves an
// entry of empty texts.
inline constexpr std::array<CustomizationTexts, 12> customizationTexts{{
    {"EN-US", "EQUIP", "EQUIPPED", "UNEQUIP", "SELECT", "BUY", "SOLD OUT", "Already in trade",
     "Not tradeable", "Not tradeable while equipped", "Male only", "Female only", "tradbl."},
    {"DE", "ANZIEHEN", "ANGEZOGEN", "AUSZIEHEN", "WÄHLEN", "KAUFEN", "AUSVERKAUFT", "Schon im Tausch",
     "Nicht tauschbar", "Angezogen nicht tauschbar", "Nur männlich", "Nur weiblich", "tauschb."},
    {"ES", "EQUIPAR", "EQUIPADO", "QUITAR", "ELEGIR", "COMPRAR", "AGOTADO", "Ya en el intercambio",
     "No intercambiable", "No intercambiable puesto", "Solo hombre", "Solo mujer", "interc."},
    {"FR", "ÉQUIPER", "ÉQUIPÉ", "RETIRER", "CHOISIR", "ACHETER", "ÉPUISÉ", "Déjà dans l´échange",
     "Non échangeable", "Non échangeable si porté", "Homme seul.", "Femme seul.", "échang."},
    {"IT", "INDOSSA", "INDOSSATO", "TOGLI", "SCEGLI", "COMPRA", "ESAURITO", "Già nello scambio",
     "Non scambiabile", "Non scambiabile se indossato", "Solo uomo", "Solo donna", "scamb."},
    {"NL", "AANDOEN", "AANGEDAAN", "UITDOEN", "KIEZEN", "KOPEN", "UITVERKOCHT", "Al in de ruil",
     "Niet ruilbaar", "Niet ruilbaar als gedragen", "Alleen man", "Alleen vrouw", "ruilb."},
    {"PT-PT", "VESTIR", "VESTIDO", "DESPIR", "ESCOLHER", "COMPRAR", "ESGOTADO", "Já na troca", "Não trocável",
     "Não trocável se vestido", "Só homem", "Só mulher", "trocáv."},
    {"PT-BR", "VESTIR", "VESTIDO", "TIRAR", "ESCOLHER", "COMPRAR", "ESGOTADO", "Já na troca", "Não trocável",
     "Não trocável se vestido", "Só homem", "Só mulher", "trocáv."},
    {"RU", "НАДЕТЬ", "НАДЕТО", "СНЯТЬ", "ВЫБРАТЬ", "КУПИТЬ", "РАСПРОДАНО", "Уже в обмене", "Нельзя обменять",
     "Надето: нельзя обменять", "Только муж.", "Только жен.", "обмен."},
    {"SV", "TA PÅ", "PÅ", "TA AV", "VÄLJ", "KÖP", "SLUTSÅLD", "Redan i bytet", "Kan inte bytas",
     "Kan inte bytas på", "Bara man", "Bara kvinna", "bytb."},
    {"PL", "ZAŁÓŻ", "ZAŁOŻONE", "ZDEJMIJ", "WYBIERZ", "KUP", "WYPRZEDANE", "Już w wymianie", "Nie do wymiany",
     "Założone: nie do wymiany", "Tylko męskie", "Tylko damskie", "wymien."},
    {"TR", "GİY", "GİYİLDİ", "ÇIKAR", "SEÇ", "SATIN AL", "TÜKENDİ", "Zaten takasta", "Takas edilemez",
     "Giyiliyken takas edilemez", "Sadece erkek", "Sadece kadın", "takasl."},
}};

inline const CustomizationTexts& customizationWords() {
  return language_table::pick(customizationTexts, data().playerLanguage());
}

}  // namespace wardrobe
