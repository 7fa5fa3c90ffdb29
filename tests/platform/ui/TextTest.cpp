// Text: UTF-8 decoding, font metrics, wrapping, label layout.
#include "UiTestScene.h"

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

namespace arena::test {
namespace {

// Each case pairs raw bytes with the code points expected back, and bad input turns into U+FFFD
// instead of stopping the decode.
TEST(Utf8Test, DecodesGoodTextAndReplacesEachBadByte) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  // The number of replacements depends on the fault. A sequence that is cut short costs one per
  // byte, so E2 82 becomes two, while a sequence of full length with a forbidden value becomes a
  // single one. "\xFF" and "A" are separate literals because A is a hex digit and would otherwise
  // join the escape.
  const Case cases[] = {
      {"PLAY", U"PLAY"},
      {"Żółw 🐢", U"Żółw 🐢"},
      {"\xFF"
       "A",
       U"\uFFFDA"},                     // not a lead byte
      {"\xE2\x82", U"\uFFFD\uFFFD"},    // cut short
      {"\xC0\xAF", U"\uFFFD"},          // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD"},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD"},  // beyond U+10FFFF
  };
  for (const Case& c : cases) {
    const std::vector<char32_t> got = utf8::Decode(c.bytes);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.decoded);
  }
  // The turtle lies beyond U+FFFF, so it takes a surrogate pair in UTF-16: 2 + 2 = 4 units, but 2
  // + 1 = 3 code points.
  EXPECT_EQ(utf8::Utf16Length("ab🐢"), 4u);
  EXPECT_EQ(utf8::Length("ab🐢"), 3u);
  // PopBack has to remove a whole code point, here four bytes and then two, or the string would
  // end in a broken sequence.
  std::string s = "aé🐢";
  utf8::PopBack(s);
  EXPECT_EQ(s, "aé");
  utf8::PopBack(s);
  EXPECT_EQ(s, "a");
  s = "a\x82";  // a stray continuation byte goes alone
  utf8::PopBack(s);
  EXPECT_EQ(s, "a");
  // The control byte 01 is dropped, the newline stays, and FF becomes the three UTF-8 bytes of
  // U+FFFD.
  EXPECT_EQ(utf8::Sanitize("ok\x01\n\xFF"), "ok\n\xEF\xBF\xBD");
}

const Font& Regular() {
  const Font* f = Font::Get(Font::Style::Regular);
  EXPECT_NE(f, nullptr) << "DejaVu Sans from fonts-dejavu-core";
  return *f;
}

TEST(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
  const Font& font = Regular();
  const std::string text = "Defeat every zombie wave to free the captives and reach the portal";
  // Width 0 turns wrapping off, which gives the full text width to compare against.
  const TextLayout oneLine = TextLayout::Build(text, font, 36, 0);
  ASSERT_EQ(oneLine.Lines().size(), 1u);
  for (float width : {300.0f, 500.0f, 900.0f}) {
    const TextLayout t = TextLayout::Build(text, font, 36, width);
    SCOPED_TRACE(width);
    // A rough lower bound: if the text were 1300 wide, 1300 / 300 = 4.33 would call for at least 5
    // lines.
    EXPECT_GE(t.Lines().size(), static_cast<size_t>(std::ceil(oneLine.Width() / width)));
    std::string rebuilt;
    for (const auto& line : t.Lines()) {
      EXPECT_LE(line.width, width);
      EXPECT_GT(line.width, 0);
      // A line may keep its trailing spaces as glyphs, so they are trimmed here, but it must not
      // start with one.
      std::string words;
      for (const auto& g : line.glyphs) utf8::Append(words, g.codePoint);
      while (!words.empty() && words.back() == ' ') words.pop_back();
      EXPECT_NE(words.front(), ' ');
      rebuilt += (rebuilt.empty() ? "" : " ") + words;
    }
    EXPECT_EQ(rebuilt, text) << "wrapping only replaces spaces with line breaks";
    // Three lines, for example, span two line heights plus one ascent-to-descent extent.
    EXPECT_NEAR(t.Height(), t.LineHeight() * (t.Lines().size() - 1) + font.Ascent(36) - font.Descent(36), 1e-3f);
  }
}

TEST(TextLayoutTest, BreaksLongWordsAndHonoursNewLines) {
  const Font& font = Regular();
  // With no space to break at, the word has to be split between letters.
  const TextLayout word = TextLayout::Build("ABCDEFGHIJKLMNOPQRSTUVWXYZ", font, 40, 200);
  EXPECT_GT(word.Lines().size(), 2u);
  for (const auto& line : word.Lines()) EXPECT_LE(line.width, 200.0f);
  const TextLayout lines = TextLayout::Build("ELO: 1200\nMONEY\n\n7500", font, 40, 0);
  // Width 0 still honours newlines, and the two in a row leave an empty line at index 2.
  EXPECT_EQ(lines.Lines().size(), 4u);
  EXPECT_TRUE(lines.Lines()[2].glyphs.empty());
  // Kerning pulls "AV" together.
  EXPECT_LT(TextLayout::Build("AV", font, 40, 0).Width(), font.Advance('A', 40) + font.Advance('V', 40));
}

TEST_F(UiTest, Label_WrapsToItsRectTheSameAtEveryWindowSize) {
  Node* canvas = MakeCanvas();
  Node* n = MakeRect(canvas, "Hint", 0, 0, 420, 300);
  auto* label = n->AddComponent<Label>("Drag the controls to where your thumbs rest, then press save", 32);
  label->SetWrap(true);
  const size_t lines = label->Layout().Lines().size();
  EXPECT_GE(lines, 3u);
  for (const auto& line : label->Layout().Lines()) EXPECT_LE(line.width, 420.0f);
  // Wrapping is measured in interface units, so a smaller window must not change the line count.
  Screen::SetSize(1280, 720);
  EXPECT_EQ(label->Layout().Lines().size(), lines);
  n->GetComponent<RectTransform>()->SetWidth(2000);
  EXPECT_EQ(label->Layout().Lines().size(), 1u) << "a wider rect re-wraps";
  label->SetWrap(false);
  label->SetText("A\nB");
  EXPECT_EQ(label->Layout().Lines().size(), 2u);
  // The newline is dumped as a backslash and an n, which keeps the state on one line.
  EXPECT_EQ(label->DumpState(), "text=\"A\\nB\"");
}

TEST_F(UiTest, Label_AlignsItsBlockInTheRect) {
  Node* canvas = MakeCanvas();
  auto* label = MakeRect(canvas, "Title", 100, 100, 800, 200)->AddComponent<Label>("CHARACTER #1", 48);
  const glm::vec2 size = label->PreferredSize();
  struct Case {
    Label::Alignment alignment;
    float caretX, top;
  };
  // The rect spans 100 to 900 across and 100 to 300 down, with its centre at (500, 200). The text
  // is a single line, so its end is the block's right edge: half the width past 500 when centred,
  // exactly 900 when right-aligned.
  const Case cases[] = {
      {Label::Alignment::UpperLeft, 100 + size.x, 100},
      {Label::Alignment::MiddleCenter, 500 + size.x / 2, 200 - size.y / 2},
      {Label::Alignment::LowerRight, 900, 300 - size.y},
  };
  for (const Case& c : cases) {
    label->SetAlignment(c.alignment);
    EXPECT_NEAR(label->EndOfText().x, c.caretX, 0.01f);
    EXPECT_NEAR(label->BlockOrigin().y, c.top, 0.01f);
  }
}

TEST(GlyphAtlasTest, RasterisesEachGlyphOncePerPixelSize) {
  GlyphAtlas atlas;
  const Font& font = Regular();
  const auto& a = atlas.Find(font, 'A', 32);
  EXPECT_GT(a.size.x, 10);
  EXPECT_GT(a.size.y, 15);
  EXPECT_LT(a.offset.y, 0) << "above the baseline";
  const size_t count = atlas.GlyphCount();
  atlas.Find(font, 'A', 32.2f);  // rounds to the same pixel size
  EXPECT_EQ(atlas.GlyphCount(), count);
  atlas.Find(font, 'A', 64);
  EXPECT_EQ(atlas.GlyphCount(), count + 1);
  EXPECT_EQ(atlas.Find(font, ' ', 32).size.x, 0);
  // Filling it up clears it and starts again rather than failing.
  const uint32_t generation = atlas.Generation();
  // Each pass adds the letters A to Z at one more pixel size until the generation changes. The cap
  // of 160 ends the loop even if the atlas never fills, and the check below then fails.
  for (int px = 40; px <= 160 && atlas.Generation() == generation; ++px)
    for (char32_t c = 'A'; c <= 'Z'; ++c) atlas.Find(font, c, static_cast<float>(px));
  EXPECT_GT(atlas.Generation(), generation);
}

}  // namespace
}  // namespace arena::test
