// The settings window's lower sections: redeem, the link buttons, support,
// the legal pages, the credit line and the credits; and the one way a link
// is opened: as the answer to a request this client sent.
#include "data/data.h"
#include "menu/credits/credits.h"
#include "menu/settings/redeem_code_popup.h"
#include "menu/settings/settings.h"
#include "menu/settings/settings_records.h"
#include "menu/settings/settings_rules.h"
#include "module/net/client.h"
#include "module/net/socket_manager.h"
#include "module/pixelFont/pixel_font_box.h"
#include "module/text_color.h"
#include "platform/console.h"
#include "platform/system.h"

namespace {

// Builds the lower rows and routes their presses. Link buttons call requestLink directly, while
// Discord and the legal pages first ask through openConfirm. requestLink counts each request it
// sends, and openAnsweredLink opens a reply's address only while that count is above zero. Mail is
// the exception: it opens a mailto address locally without asking the server. makeCredits has to
// run before setCredits, which draws into the section it stores.
constexpr double rowHeight = 28;
constexpr double creditsHeightDesktop = 32;
constexpr double creditsHeightPhone = 61;

// The replies still owed to this client's link requests on the current link.
struct LinkRequests {
  // Identifies the connection the count belongs to, held weakly so that the counter does not keep
  // an old function list alive.
  std::weak_ptr<FunctionList> list;
  int pending = 0;
};

LinkRequests& linkRequests() {
  static LinkRequests requests;
  return requests;
}

void openAnsweredLink(Json& reply) {
  LinkRequests& requests = linkRequests();
  // Two presses allow two replies, taking the count from 2 to 0; a third reply is logged and opens
  // nothing.
  if (requests.pending <= 0)
    return platform::console::print("getGameLink: a link nobody asked for is ignored");
  --requests.pending;
  platform::os::openUrl(json::getString(reply, "link"));
}

}  // namespace

void settings::requestLink(const std::string& linkName) {
  const std::shared_ptr<socket_manager>& link = client::socket();
  if (!link || link->closed()) return platform::console::print("getGameLink: no game link");
  LinkRequests& requests = linkRequests();
  // Replies owed on an earlier connection will not come on this one, so a different function list
  // starts the count at zero. An expired list locks to null and so differs from the current one
  // too.
  if (requests.list.lock() != link->sharedFunctionList()) requests = {link->sharedFunctionList(), 0};
  ++requests.pending;
  // The handler is set before sending so that it is in place when the reply arrives, and on every
  // request because a new connection brings its own function list.
  link->functionList().set("getGameLink", openAnsweredLink);
  link->send({{"action", "getGameLink"}, {"space", "user"}, {"linkName", linkName}});
}

void settings::makeRedeem() {
  class_box& box = section(rowHeight, &SettingsTexts::redeem);
  redeemButton = textButton(*box.group, &SettingsTexts::redeemButton, 150, rowHeight / 2,
                            whileOpen(&settings::openRedeem), 86);
}

void settings::openRedeem() {
  blockEscape = true;
  // The popup is not kept by the window and may end after it, so the callback locks a weak pointer
  // before it gives escape back.
  const std::weak_ptr<settings> self = weak_from_this();
  redeem_code_popup::call({.onEnd = [self] {
    if (const auto window = self.lock()) window->blockEscape = false;
  }});
}

void settings::makeLinks() {
  class_box& box = section(rowHeight, &SettingsTexts::links);
  // Names and icons are paired by index and must keep the same order. Only the second pair
  // differs: its link name comes from the build settings, its icon is fixed. Each button copies
  // its name because these arrays end with the method, and the buttons stand 22 apart, from 96 to
  // 184.
  const std::string names[] = {"website", settings_records::xLinkName(), "facebook", "instagram", "reddit"};
  const char* icons[] = {"website", "x", "facebook", "instagram", "reddit"};
  for (int i = 0; i < 5; ++i)
    linkButtons.push_back(iconButton(*box.group, icons[i], 96 + 22 * i, rowHeight / 2,
                                     [name = names[i]] { requestLink(name); }));
}

void settings::makeSupport() {
  class_box& box = section(rowHeight, &SettingsTexts::support);
  // Both support titles are literals instead of SettingsTexts members, so they read the same in
  // every language.
  discordButton = class_button::create(
      {.width = 60,
       .height = 16,
       .xPosition = 110,
       .yPosition = rowHeight / 2,
       .anchorX = 0.5,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/button/green_60x16",
       .pushable = true,
       .imageIconPath = "assets/images/button/icons/discord",
       .iconWidth = 8,
       .iconHeight = 8,
       .titleText = " DISCORD",
       .onTouch = [press = whileOpen(&settings::openDiscord)](const platform::TouchEvent&) { press(); }},
      box.group.get());
  mailButton = class_button::create(
      {.width = 60,
       .height = 16,
       .xPosition = 172,
       .yPosition = rowHeight / 2,
       .anchorX = 0.5,
       .anchorY = 0.5,
       .imageBackPath = "assets/images/gui/button/green_60x16",
       .pushable = true,
       .imageIconPath = "assets/images/button/icons/help",
       .iconWidth = 8,
       .iconHeight = 8,
       .titleText = " E-MAIL",
       .onTouch = [press = whileOpen(&settings::openMail)](const platform::TouchEvent&) { press(); }},
      box.group.get());
}

void settings::openDiscord() {
  const SettingsTexts& texts = settingsTexts(data().playerLanguage());
  openConfirm(texts.discordTitle, std::string(texts.discordMessage), texts.letsGo,
              [] { requestLink("discord"); });
}

void settings::openMail() {
  const SettingsTexts& texts = settingsTexts(data().playerLanguage());
  // One copy of the address serves both the message and the button, so the player sees the address
  // the mail will go to.
  const std::string address = settings_records::supportMail();
  openConfirm(texts.mailTitle, std::string(texts.mailBefore) + address + std::string(texts.mailAfter),
              texts.send, [address] { platform::os::openUrl(settings_rules::supportMailto(address)); });
}

void settings::makeLegal() {
  class_box& box = section(rowHeight, &SettingsTexts::legal);
  // Returns a press handler that looks up the texts when pressed, so the popup uses the language
  // of that moment. It keeps only the pointer to linkName, so pass string literals, which live as
  // long as the program.
  const auto redirect = [this](const char* linkName) {
    return [this, linkName] {
      const SettingsTexts& texts = settingsTexts(data().playerLanguage());
      openConfirm(texts.redirectTitle, std::string(texts.redirectMessage), texts.letsGo,
                  [linkName] { requestLink(linkName); });
    };
  };
  privacyButton =
      textButton(*box.group, &SettingsTexts::privacy, 100, rowHeight / 2, redirect("privacy_policy"), 80);
  termsButton =
      textButton(*box.group, &SettingsTexts::terms, 164, rowHeight / 2, redirect("terms_of_service"), 80);
}

// A redirect popup: its one button runs `go` and closes it; the backdrop closes it too.
void settings::openConfirm(std::string_view title, std::string message, std::string_view button,
                           std::function<void()> go) {
  // There is one popup slot, so an open confirmation is closed before the next takes its place.
  if (popup) popup->remove();
  popup = class_popup::create({.title = std::string(title),
                               .message = std::move(message),
                               .centerButtonText = std::string(button),
                               .centerButtonFunction = std::move(go)});
}

void settings::makeCredits() {
  const Data& d = data();
  creditsSection = &section(d.isMobile ? creditsHeightPhone : creditsHeightDesktop);
  platform::Group& box = *creditsSection->group;
  // The credit line stands at 7 in both layouts. On phones the rate button takes 30 and pushes the
  // credits button down to 50, hence the taller section; on desktops it stays at 22.
  const double buttonY = d.isMobile ? 50 : 22;
  if (d.isMobile) {
    const std::string review = d.platform == "ios" ? "ios_review" : "android_review";
    rateButton = textButton(
        box, &SettingsTexts::rate, sectionWidth / 2, 30, [review] { requestLink(review); }, 114);
  }
  creditsButton = textButton(box, &SettingsTexts::credits, sectionWidth / 2, buttonY,
                             whileOpen(&settings::openCredits), 60);
}

void settings::setCredits() {
  creditLine.clear();
  // The group owns the image and this is a plain pointer, so the old heart is taken out by hand
  // before a new one is made, and the pointer is cleared.
  if (heart != nullptr) heart->removeSelf();
  heart = nullptr;
  const SettingsTexts& texts = settingsTexts(data().playerLanguage());
  platform::Group& box = *creditsSection->group;
  auto lead =
      pixel_font_box::newTextBox("font_5normal", inBlack(std::string(texts.developedWith)), {.layer = &box});
  auto studio = pixel_font_box::newTextBox(
      "font_5normal", inBlack(studioLine(texts, settings_records::studioName())), {.layer = &box});
  constexpr double heartSide = 5;
  // Both boxes are made first because centring needs their widths. With widths of 100 and 40 the
  // line is 100 + 4 + 5 + 3 + 40 = 152, so it starts at 28, the heart at 132 and the studio text
  // at 140, leaving 28 on the right.
  const double lineWidth = lead->width + 4 + heartSide + 3 + studio->width;
  const double left = (sectionWidth - lineWidth) / 2;
  lead->setPosition(left, 7, 0, 0.5);
  lead->drawText();
  heart = platform::newImage(&box, "assets/images/button/icons/heart.png");
  heart->width = heart->height = heartSide;
  heart->anchorX = 0;
  heart->x = left + lead->width + 4;
  heart->y = 7;
  studio->setPosition(heart->x + heartSide + 3, 7, 0, 0.5);
  studio->drawText();
  creditLine.push_back(std::move(lead));
  creditLine.push_back(std::move(studio));
}

void settings::openCredits() {
  creditsScreen = credits::create({});
}
