// The ban countdown banner and the lifting of a ban.
#include "scene/world/ban_timer.h"

#include <array>
#include <cmath>
#include <string_view>

#include "data/data.h"
#include "module/hooks.h"
#include "module/language_table.h"
#include "module/net/client.h"
#include "module/pixelFont/pixel_font_box.h"

namespace {

// Shows the countdown of a ban and lifts the ban once the server agrees. A single static pointer
// owns the banner; create() replaces it and removeCurrent() empties it. The tick slot filled by
// install() calls updateTimeLeft(), which works out the time afresh from the ban record and the
// current timestamp instead of counting down. At zero askToEnd() sends the request, and onAnswer()
// either lifts the ban, which destroys the banner, or lets a later tick ask again.
struct Label {
  std::string_view language, text;
};

constexpr std::array<Label, 12> labels{{
    {"EN-US", "Timeout for:"},
    {"DE", "Auszeit für:"},
    {"FR", "Timeout pour:"},
    {"ES", "Tiempo de espera para:"},
    {"PT-PT", "Tempo de espera para:"},
    {"PT-BR", "Tempo de espera para:"},
    {"IT", "Timeout per:"},
    {"NL", "Timeout voor:"},
    {"RU", "Тайм-аут для:"},
    {"SV", "Timeout för:"},
    {"PL", "Limit czasu dla:"},
    {"TR", "Zaman aşımı için:"},
}};

std::unique_ptr<ban_timer>& banner() {
  static std::unique_ptr<ban_timer> instance;
  return instance;
}

std::string twoDigits(long long value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

// The whole ban while it has not started, else what is left of it now.
double timeLeft() {
  const Data& d = data();
  const double length = json::getNumber(d.userBan, "banTime");
  const Json* start = json::find(d.userBan, "banStartTime");
  const auto started = start != nullptr ? json::asNumber(*start) : std::nullopt;
  if (!started) return length;
  // A banTime of 600, a start at 1000 and a timestamp of 1250 leave 600 - 250 = 350. The result
  // goes below zero once the ban is overdue.
  return length - (json::getNumber(d.currentTime, "timestamp") - *started);
}

}  // namespace

std::string formatBanTimeLeft(double seconds) {
  // Casting NaN or infinity to an integer is undefined, so those become 0 first, as do negative
  // values. Fractions are cut: 59.9 shows as 0:00:59.
  const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
  // 3725 gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "1:02:05". Hours do not wrap at a
  // day: 90000 gives "25:00:00".
  return std::to_string(whole / 3600) + ":" + twoDigits(whole / 60 % 60) + ":" + twoDigits(whole % 60);
}

ban_timer::ban_timer() {
  const Data& d = data();
  platform::Group* own = platform::newGroup(nullptr);
  group = own;
  own->x = d.contentWidth / 2;
  own->xScale = own->yScale = d.scaleN;
  text = pixel_font_box::newTextBox("font_5normal_outlined", "",
                                    {.width = 300,
                                     .textAlign = pixel_font_box::Align::Center,
                                     .letterSpacing = -1,
                                     .wordSpacing = 3,
                                     .layer = own});
  text->setPosition(0, 6);
}

ban_timer::~ban_timer() {
  // The text box was made inside the group, so it goes before the group does.
  text.reset();
  if (platform::Group* own = group.get()) own->removeSelf();
}

ban_timer& ban_timer::create(Options) {
  removeCurrent();
  banner().reset(new ban_timer());
  // For a ban that is already over this also sends the request to end it, if the socket is open.
  banner()->updateTimeLeft();
  return *banner();
}

ban_timer* ban_timer::current() {
  return banner().get();
}

void ban_timer::removeCurrent() {
  // Taken out first, so a removal reached from inside the banner finds none.
  const std::unique_ptr<ban_timer> gone = std::move(banner());
}

void ban_timer::liftBan() {
  // When onAnswer() is the caller, this destroys the banner it runs on, so the rest of this static
  // method uses shared data only.
  removeCurrent();
  Data& d = data();
  d.userBan = nullptr;
  d.banned = false;
  if (d.headUpDisplay) d.headUpDisplay->setSummonButtonAlpha(1);
  client::resetStuff();
}

void ban_timer::install() {
  hooks::slots().world.removeBanTimer = removeCurrent;
  // The banner is looked up at each tick, because it may have been removed or replaced since the
  // last one.
  hooks::slots().tick.updateBanTimeLeft = [] {
    if (ban_timer* shown = current()) shown->updateTimeLeft();
  };
}

const std::string& ban_timer::shownText() const {
  return text->text;
}

void ban_timer::updateTimeLeft() {
  const double left = timeLeft();
  const std::string_view label = language_table::pick(labels, data().playerLanguage()).text;
  text->setText(std::string(label) + " " + formatBanTimeLeft(left));
  text->drawText();
  if (platform::Group* own = group.get()) own->toFront();
  if (left <= 0 && !banFinishedCallSent) askToEnd();
}

void ban_timer::askToEnd() {
  const auto& link = client::socket();
  // Without an open link the mark stays unset, so the next tick tries again.
  if (!link || link->closed()) return;
  banFinishedCallSent = true;
  link->send({{"action", "banFinished"}, {"space", "user"}});
  // The callback captures this, so its token is a member and goes when the banner goes.
  answerHandler = link->functionList().bind("banFinished", [this](Json& answer) { onAnswer(answer); });
}

void ban_timer::onAnswer(const Json& answer) {
  // Cleared before the ban is lifted, because the banner and this member no longer exist
  // afterwards. After a refusal the cleared mark lets the next update ask again.
  banFinishedCallSent = false;
  if (json::getBool(answer, "success")) liftBan();  // removes this banner
}
