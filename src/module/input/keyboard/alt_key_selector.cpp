#include "module/input/keyboard/alt_key_selector.h"

#include <map>

#include "data/data.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/input.h"
#include "platform/utf8.h"

namespace {

using Table = std::map<std::string, std::vector<std::string>, std::less<>>;

Table table(std::initializer_list<std::pair<std::string, std::string>> entries) {
  Table made;
  for (const auto& [key, variants] : entries) made.emplace(key, platform::utf8::split(variants, " "));
  return made;
}

// The variants of the capital keys. RU has an empty table and NL none.
const std::map<std::string, Table, std::less<>>& variantTables() {
  static const Table portuguese =
      table({{"A", "Á Â Ã À"}, {"C", "C Ç"}, {"E", "É Ê È"}, {"I", "Í Î"}, {"O", "Ó Ô Õ Ò"}, {"U", "Ú Û"}});
  static const std::map<std::string, Table, std::less<>> all = {
      {"EN-US", table({{"A", "Ä À Á Â"},
                       {"C", "C Ç"},
                       {"E", "É È Ê Ë"},
                       {"I", "Î Ï Í Ì"},
                       {"N", "N Ñ"},
                       {"O", "Ö Ô Ò Ó Õ"},
                       {"U", "Ü Û Ù Ú"},
                       {"Y", "Ÿ"}})},
      {"DE", table({{"A", "Ä À Á Â Æ Ã Å Ā"},
                    {"C", "C Ç Ć Č"},
                    {"E", "É È Ê Ë Ė"},
                    {"I", "Î Ï Í Ī Ì"},
                    {"N", "N Ñ Ń"},
                    {"O", "Ö Ô Ò Ó Õ Œ Ø Ō"},
                    {"S", "S ß Ś Š"},
                    {"U", "Ü Û Ù Ú Ū"},
                    {"Y", "Ÿ"}})},
      {"ES", table({{"A", "Ä À Á Â"},
                    {"C", "C Ç Ć"},
                    {"E", "É È Ê Ë"},
                    {"I", "Î Ï Í Ì"},
                    {"N", "N Ñ Ń"},
                    {"O", "Ö Ô Ò Ó Õ"},
                    {"U", "Ü Û Ù Ú"},
                    {"Y", "Ÿ"}})},
      {"FR", table({{"A", "Ä À Á Â Æ"},
                    {"C", "C Ç"},
                    {"E", "É È Ê Ë"},
                    {"I", "Î Ï Í Ì"},
                    {"N", "N Ñ"},
                    {"O", "Ö Ô Ò Ó Õ"},
                    {"U", "Ü Û Ù Ú"},
                    {"Y", "Ÿ"}})},
      {"IT", table({{"A", "À Á"}, {"E", "É È"}, {"I", "Ì Í"}, {"O", "Ò Ó"}, {"U", "Ù Ú"}})},
      {"PT-PT", portuguese},
      {"PT-BR", portuguese},
      {"SV", table({{"A", "Ä À Á Â Å Ā"},
                    {"E", "É È Ê Ë Ė"},
                    {"I", "Î Ï Í Ī Ì"},
                    {"O", "Ö Ô Ò Ó Õ Ø Ō"},
                    {"U", "Ü Û Ù Ú Ū"},
                    {"Y", "Ÿ"}})},
      {"PL", table({{"A", "Ą Ä À Á Â Æ Ã Å Ā"},
                    {"C", "C Ç Ć Č"},
                    {"E", "Ę É È Ê Ë Ė"},
                    {"I", "Î Ï Í Ī Ì"},
                    {"L", "L Ł"},
                    {"N", "N Ñ Ń"},
                    {"O", "Ö Ô Ò Ó Õ Œ Ø Ō"},
                    {"S", "S ß Ś Š"},
                    {"U", "Ü Û Ù Ú Ū"},
                    {"Y", "Ÿ"},
                    {"Z", "Z Ż Ź"}})},
      {"TR", table({{"A", "Ä"},
                    {"C", "C Ç"},
                    {"E", "É È"},
                    {"G", "G Ğ"},
                    {"I", "İ"},
                    {"O", "Ö Ô"},
                    {"S", "S Ş"},
                    {"U", "Ü Û"}})},
      {"RU", Table{}},
  };
  return all;
}

// The small form of a variant. The case mapping of the text functions keeps
// to the font's characters, and Ÿ lies outside them while ÿ does not.
std::string small(const std::string& variant) {
  return variant == "Ÿ" ? "ÿ" : platform::utf8::lower(variant);
}

// The fonts draw a letter they lack as an apostrophe, so such a variant is not offered.
bool drawable(const std::string& variant) {
  for (const char32_t c : platform::utf8::decode(variant))
    if (!platform::charset::contains(c)) return false;
  return true;
}

std::vector<std::string> drawableOnly(std::vector<std::string> list) {
  std::erase_if(list, [](const std::string& variant) { return !drawable(variant); });
  return list;
}

}  // namespace

std::vector<std::string> alt_key_selector::variants(std::string_view language, std::string_view key) {
  using platform::utf8::upper;
  const auto tables = variantTables().find(language);
  if (tables == variantTables().end()) return {};
  // The dotless and the dotted i are two letters in Turkish.
  if (language == "TR" && key == "i") return {"ı", "i"};
  const std::string capital = upper(key);
  const auto found = tables->second.find(capital);
  if (found == tables->second.end()) return {};
  if (capital == key) return drawableOnly(found->second);
  std::vector<std::string> lowered;
  for (const std::string& variant : found->second) lowered.push_back(small(variant));
  return drawableOnly(std::move(lowered));
}

std::unique_ptr<alt_key_selector> alt_key_selector::create(AltKeySelectorOptions options) {
  std::vector<std::string> list = variants(options.keyboardLanguage, options.keyString);
  if (list.empty()) return nullptr;
  std::unique_ptr<alt_key_selector> made(new alt_key_selector(std::move(options), std::move(list)));
  made->build();
  return made;
}

alt_key_selector::~alt_key_selector() {
  onRemove = nullptr;
  remove();
}

void alt_key_selector::build() {
  platform::Group* own = platform::newGroup(nullptr);
  own->xScale = own->yScale = data().scaleN;
  group = own;
  callKeys();
  const double stripWidth = static_cast<double>(list.size()) * (keyWidthMin + keyDistance);
  backTouch = class_box::create({.width = stripWidth,
                                 .height = 60,
                                 .xPosition = xPosition,
                                 .yPosition = yPosition - 30,
                                 .anchorX = 0.5,
                                 .sheetImageName = "blueBoxSheet"},
                                own);
  back = class_box::create({.width = stripWidth,
                            .height = 30,
                            .xPosition = xPosition,
                            .yPosition = yPosition,
                            .anchorX = 0.5,
                            .anchorY = 1,
                            .sheetImageName = "mon_box_selected_sheet_2"},
                           own);
  listen(*backTouch);
  listen(*back);
  back->group->insert(*keyGroup);
}

void alt_key_selector::callKeys() {
  keyGroup = widget::atTopLeft(platform::newGroup(group.get()), 2, 3);
  double x = 0;
  for (const std::string& variant : list) {
    keys.push_back(class_box::create({.width = keyWidthMin,
                                      .height = keyHeight,
                                      .xPosition = x,
                                      .sheetImageName = "mon_box_selected_sheet",
                                      .touchBorderTop = 1,
                                      .touchBorderRight = 1,
                                      .touchBorderBottom = 2,
                                      .touchBorderLeft = 1,
                                      .titleText = variant,
                                      .titleFont = "font_7normal"},
                                     keyGroup));
    listen(*keys.back());
    x += keyWidthMin + keyDistance;
  }
}

// The boxes are no touch targets of their own: one handler serves them all.
void alt_key_selector::listen(class_box& box) {
  box.boxGroup->addTouchListener([this](const platform::TouchEvent& event) { return touch(event); });
}

void alt_key_selector::highlight(size_t index, platform::TouchId id) {
  if (index >= keys.size()) return;
  for (size_t i = 0; i < keys.size(); ++i) keys[i]->changeSelectionState(i == index);
  backTouch->titleText = list[index];
  platform::setFocus(keys[index]->boxGroup, id);
}

void alt_key_selector::keepOnScreen(double margin) {
  if (!group) return;
  const double half = back->width / 2;
  double shift = 0;
  if (xPosition - half < margin) shift = margin - (xPosition - half);
  if (xPosition + half > data().displayWidth - margin)
    shift = data().displayWidth - margin - (xPosition + half);
  back->group->x += shift;
  backTouch->group->x += shift;
}

bool alt_key_selector::onPart(const class_box& part, const platform::TouchEvent& event) const {
  return part.boxGroup->contentBounds().contains({event.x, event.y});
}

std::string alt_key_selector::variantHeldBy(const platform::DisplayObject* holder) const {
  if (holder == backTouch->boxGroup) return backTouch->titleText;
  for (size_t i = 0; i < keys.size(); ++i)
    if (holder == keys[i]->boxGroup) return list[i];
  return {};
}

bool alt_key_selector::touch(const platform::TouchEvent& event) {
  switch (event.phase) {
    case platform::TouchPhase::Began:
      platform::console::print("BEGAN " + std::string(platform::kindName(event.target->kind())) + " " +
                               variantHeldBy(event.target));
      break;
    case platform::TouchPhase::Moved:
      moved(event);
      break;
    case platform::TouchPhase::Ended:
      lifted(event);
      break;
    case platform::TouchPhase::Cancelled:
      break;
  }
  return true;
}

void alt_key_selector::moved(const platform::TouchEvent& event) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i]->boxGroup == event.target || !onPart(*keys[i], event)) continue;
    highlight(i, event.id);
    break;
  }
  if (onPart(*backTouch, event) || onPart(*back, event)) return;
  platform::setFocus(nullptr, event.id);
  remove();
}

void alt_key_selector::lifted(const platform::TouchEvent& event) {
  const std::string chosen = variantHeldBy(event.target);
  const auto alive = life.watch();
  if (!chosen.empty()) widget::invoke(onKeySelected, chosen);
  if (alive.expired()) return;
  platform::setFocus(nullptr, event.id);
  remove();
}

void alt_key_selector::remove() {
  if (!group) return;
  const auto alive = life.watch();
  widget::invoke(onRemove);
  if (alive.expired()) return;
  keys.clear();
  back.reset();
  backTouch.reset();
  keyGroup = nullptr;
  if (platform::Group* own = group.get()) own->removeSelf();
  group = nullptr;
}
