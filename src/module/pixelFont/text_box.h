#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "module/pixelFont/letter_pool.h"
#include "module/pixelFont/markup.h"
#include "module/pixelFont/text_layout.h"
#include "platform/display_object.h"
#include "platform/easing.h"
#include "platform/listeners.h"
#include "platform/shapes.h"
#include "platform/timer.h"
#include "platform/transition.h"

namespace pixel_font_box {

class TextBox;

enum class Align { Left, Center, Right };

// Called with the box; a callback may remove the box.
using Callback = std::function<void(TextBox&)>;

// One move of the page-complete mark's bobbing, relative to where it stands.
struct MarkMove {
  double time = 200;
  platform::Easing transition = platform::easing::linear;
  double x = 0;
  double y = 0;
  double alpha = 0;
};

// The page-complete mark: an image file, one frame of a sheet, a sprite, or
// (nothing given) a 20 x 20 rectangle.
struct SheetFrameSource {
  std::shared_ptr<const platform::ImageSheet> sheet;
  int frame = 1;
};
struct SpriteSource {
  std::shared_ptr<const platform::ImageSheet> sheet;
  std::vector<platform::SpriteSequence> sequences;
};
using MarkSource = std::variant<std::monostate, std::string, SheetFrameSource, SpriteSource>;

struct NextGraphic {
  MarkSource source{};
  double offsetX = 0;
  double offsetY = 0;
  double alpha = 1;
  std::optional<MarkMove> stateOne{};
  std::optional<MarkMove> stateTwo{};
};

// The letter-by-letter reveal and paging.
struct LetterBlending {
  double framesPerLetter = 2;
  std::optional<double> advanceTextFPL{};  // frames per letter while the tap area is held
  double transitionSpeed = 0;              // pixels per frame a line slides; 0 or less: lines jump
  bool preventBlendIn = false;             // a tap during a reveal does nothing
  std::optional<int> autoAdvance{};        // frames after a complete page until it advances
  bool hasButton = false;
  double buttonBorderX = 0;
  double buttonBorderY = 0;
  double buttonOffsetX = 0;
  double buttonOffsetY = 0;
  double containerBorderY = 0;
  std::optional<NextGraphic> nextGraphic{};
  Callback onPress{};
  Callback onRelease{};
  Callback onLetterAdvance{};
  Callback onTextDraw{};
  Callback onTextEnd{};  // without it the text starts again at its first page
  Callback onLineEnd{};
};

// The page-complete arrow of the game's boxes, bobbing a pixel at the box's
// lower right, `insetX` and `insetY` in from that corner; a mark stands off
// the text's centre, so the text must be centred in the box.
NextGraphic bobbingArrow(double boxWidth, double boxHeight, double insetX = 8, double insetY = 8);
// A paged description: a letter a frame (two while held), lines sliding in,
// the next page on a tap.
LetterBlending pagedReveal(std::optional<NextGraphic> mark = std::nullopt);

struct TextBoxOptions {
  std::optional<double> width{};  // none: as wide as the widest line
  double textScale = 1;
  Align textAlign = Align::Center;
  std::optional<double> letterSpacing{};
  std::optional<double> wordSpacing{};
  std::optional<double> lineHeight{};
  std::optional<int> displayedLinesNum{};  // none: every line (2 with letterBlending)
  platform::Group* layer = nullptr;
  std::optional<Caching> caching{};
  std::optional<double> anchorX{};
  std::optional<double> anchorY{};
  bool ignoreSpans = false;
  // Text typed by other players: no markup at all, "/n" shown as typed.
  bool literal = false;
  bool textCutOff = false;
  std::string textCutOffText{};
  std::optional<LetterBlending> letterBlending{};
  bool hasCursor = false;
  std::optional<Rgb> cursorColor{};
  std::string tag{};
  bool debug = false;
};

// The editing cursor of an input line.
struct TextCursor {
  platform::Handle<platform::Rect> rect;
  int position = 0;  // drawn characters before it, spaces included
};

// A text laid out in one bitmap font, drawn as one sprite per character.
// Made by newTextBox; the caller owns it, and destroying it removes it.
class TextBox {
 public:
  TextBox(std::shared_ptr<FontRecord> font, std::string_view text, TextBoxOptions options);
  ~TextBox();
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  // ---- text ----
  // Lays the text out (none: the current one) and sizes the box; drawn text is
  // drawn again from its first line. `resize` resizes a revealing box's window.
  void setText(std::optional<std::string_view> text = std::nullopt, bool resize = false);
  // Draws the laid-out lines; a revealing box draws the page or the line from fromLine (1-based).
  void drawText(int fromLine = 1);
  // Returns every drawn and sliding letter to its pool.
  void eraseText();
  // Erases the k-th (1-based) sliding line of a revealing box.
  void eraseText(int slidingLine);
  void setTextAlign(Align align);

  // ---- geometry (anchors default to the box's, else 0.5) ----
  void setPosition(std::optional<double> x, std::optional<double> y, std::optional<double> anchorX = {},
                   std::optional<double> anchorY = {});
  // Nothing once the box's group has gone with its parent.
  std::optional<platform::Point> getPosition(std::optional<double> anchorX = {},
                                             std::optional<double> anchorY = {}) const;
  std::optional<double> getX(std::optional<double> anchorX = {}) const;
  std::optional<double> getY(std::optional<double> anchorY = {}) const;
  // Stores the anchors; with `move` the group moves so the position read at
  // the new anchors is the one read at the old ones.
  void setAnchor(double anchorX, double anchorY, bool move = false);
  platform::Point getAnchor() const;
  platform::Group* getGroup() const { return graphicObj.get(); }
  void insertInto(platform::Group& group);
  void show(std::optional<double> x, std::optional<double> y, platform::Group* group = nullptr);
  void hide(bool hidden = true);
  double getWidth() const { return internalWidth; }
  // A width in the parent's units, or none to follow the text again.
  void setWidth(std::optional<double> width, bool relayout = false);
  void setDisplayedLinesNum(int count, bool relayout = false);
  // Pauses the reveal, returns the letters and removes the group, the cursor
  // and its timer. Destroying the box does the same.
  void remove();

  // ---- reveal and paging (no effect without letterBlending) ----
  void start();
  void pause();
  void startButton();
  void pauseButton();
  // The tap area's touch handling; also takes a made-up event without a target.
  bool touch(const platform::TouchEvent& event);
  void advanceText();
  void setPreventBlendIn(bool flag) { preventBlendIn = flag; }
  void setAutoAdvance(std::optional<int> frames);
  // For "onTextDraw", "onTextEnd" and "onLineEnd"; other names are ignored.
  void setCallback(std::string_view name, Callback callback);
  bool getAdvancable() const;

  // ---- cursor ----
  // Places (or makes) the cursor for one drawn letter.
  void setCursor(LetterSprite& letter);

  // ---- state callers read ----
  const std::string& fontName() const;
  double fontHeight = 0;
  double lineHeight = 0;
  std::optional<double> letterSpacing;
  std::optional<double> wordSpacing;
  double textScale = 1;
  Align textAlign = Align::Center;
  std::optional<int> displayedLinesNum;
  bool ignoreSpans = false;
  bool literal = false;
  Caching caching = Caching::None;
  std::optional<double> anchorX;
  std::optional<double> anchorY;
  std::string tag;
  bool debug = false;
  double internalWidth = 0;
  bool fluidWidth = false;
  double internalHeight = 0;
  double width = 0;
  double height = 0;
  std::string text;
  std::vector<PositionedLine> positionedLines;
  size_t positionedLinesNum() const { return positionedLines.size(); }
  bool textDrawn = false;
  bool textCutOff = false;

  struct ActiveLine {
    std::vector<platform::Handle<LetterSprite>> letters;
    int number = 0;  // 1-based line in positionedLines
    double width = 0;
    bool paragraphEnd = false;
    double y = 0;
    double yDes = 0;  // where a sliding line goes
  };
  std::vector<ActiveLine> activeLines;
  std::vector<ActiveLine> slideOutLines;
  platform::Group* textContainer() const { return container.get(); }

  // Reveal state.
  bool letterBlending = false;
  double framesPerLetter = 2;  // callers may change it; it applies from the next drawing, pause or advance
  double actualFramesPerLetter = 2;
  std::optional<double> advanceTextFPL;
  double transitionSpeed = 0;
  bool preventBlendIn = false;
  std::optional<int> autoAdvance;
  std::optional<int> autoAdvanceFrames;
  double containerBorderY = 0;
  double slideOutY = 0;
  double buttonBorderX = 0;
  double buttonBorderY = 0;
  bool isActive = false;
  bool buttonIsActive = false;
  bool isPressed = false;
  platform::TouchId touchID = 0;
  bool blendingIn = false;
  size_t blendInLine = 0;
  size_t blendInLetter = 0;
  double currentFrame = 0;
  int currentLine = 1;
  bool noAdvance = false;  // releasing the tap area does not advance
  platform::DisplayObject* nextGraphic() const { return mark.get(); }
  platform::Rect* button() const { return tapArea.get(); }

  // Cursor state.
  bool hasCursor = false;
  std::optional<TextCursor> cursor;
  bool cursorTouched = false;
  std::optional<Rgb> cursorColor;

 private:
  Markup markupMode() const;
  LayoutSpacing spacing() const;
  void size();
  void cutOff();
  // What alignment adds to a character's x on a line of that width.
  double alignShift(Align align, double lineWidth) const;
  ActiveLine drawLine(size_t line, double place, double alpha, int& letterCount, LetterSprite*& previous);
  void drawAll();
  // A redraw draws its letters with the sprites it erased, in their places,
  // before it takes any from the pool: re-texting moves no sprite.
  void beginDrawing();
  LetterSprite& takeLetter();
  void endDrawing();
  void eraseLine(ActiveLine& line);
  void makeDebugFrame();

  void makeRevealParts(const LetterBlending& options);
  void makeMark(const NextGraphic& options, bool seen);
  void makeTapArea(const LetterBlending& options);
  void resizeWindow();
  double slotY(int slot) const;
  int windowLines() const { return displayedLinesNum.value_or(2); }
  void drawPage(int fromLine);
  void onFrame();
  void slideLines();
  bool revealSteps();
  bool advance();
  bool completeReveal();
  void resetReveal();
  void showMark();
  void hideMark();
  void bob();
  void restoreSpeed();
  bool notify(const Callback& callback);

  void updateCursor();
  void makeCursor(double x, double y, int position);
  void placeCursor(double x, double y, int position);
  bool touchLetter(LetterSprite& letter, const platform::TouchEvent& event);

  std::shared_ptr<FontRecord> font;
  LetterPool pool;
  platform::Handle<platform::Group> graphicObj;
  platform::Handle<platform::Group> container;
  platform::Handle<platform::Rect> debugFrame;
  std::vector<platform::Handle<LetterSprite>> recycled;  // erased by the drawing in progress
  size_t recycledUsed = 0;
  std::u32string characters;
  std::vector<MarkupSegment> segments;
  CutOffText cutOffText;
  Callback onPress, onRelease, onLetterAdvance, onTextDraw, onTextEnd, onLineEnd;
  platform::Handle<platform::DisplayObject> mark;
  double markX = 0, markY = 0, markAlpha = 1;
  std::optional<MarkMove> stateOne, stateTwo;
  platform::ScopedTransition moveOne, moveTwo;
  platform::Handle<platform::Rect> tapArea;
  platform::Subscription frameWork;
  bool spedUp = false;  // the press in progress sped a reveal up
  platform::ScopedTimer cursorBlinker;
  // Lets code that ran a callback know whether the callback removed the box.
  std::shared_ptr<char> alive = std::make_shared<char>(0);
  bool removed = false;
};

}  // namespace pixel_font_box
