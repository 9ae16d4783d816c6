// The event rules of the controls (as tables of frames), labels' colours, buttons' faces and
// keyboard press, check boxes, and pictures' geometry and blending.
#include <cmath>
#include <string>

#include "GuiFixture.h"
#include "gui/Button.h"
#include "gui/CheckBox.h"
#include "gui/Hint.h"
#include "gui/Label.h"
#include "gui/Picture.h"

using guitest::KeyFrame;
using guitest::MouseFrame;
using guitest::Rect;
using guitest::SendKeys;
using guitest::SendMouse;

namespace {

// Shared by all the logging callbacks. Each appends one word and a space, so a single comparison
// checks which events came and in what order. Clear it before each step, or the events of the step
// before are compared too.
std::string gLog;
void LogOver(Control*, float, float) { gLog += "over "; }
// A press that arrives with both coordinates 0 is logged as a keyboard press. A mouse press
// reported at (0, 0) would look the same, so the mouse cases press elsewhere. The label's top-left
// corner case expects plain "press ", so positions are not counted from the control's corner.
void LogPress(Control*, float x, float y) { gLog += (x == 0 && y == 0) ? "press(key) " : "press "; }
void LogHold(Control*, float, float) { gLog += "hold "; }
void LogClick(Control*, float, float) { gLog += "click "; }
void LogDouble(Control*, float, float) { gLog += "double "; }
// Counts over all tests, since every property set up by Logging carries CountCreate; a test that
// checks it must set it to 0 first.
int gCreates = 0;
void CountCreate(Control*) { ++gCreates; }

// Works for any property type with these six members: labels, buttons and check boxes here. Call
// it before Create, which is what receives the property.
template <class P>
void Logging(P& p) {
  p.OnMouseOver = LogOver;
  p.OnPress = LogPress;
  p.OnHold = LogHold;
  p.OnClick = LogClick;
  p.OnDoubleClick = LogDouble;
  p.OnCreate = CountCreate;
}

// The three state colours differ, so CurrentColor alone tells which state won. All have full
// alpha, which lets the alpha test see its own change.
LabelProperty LabelAt(IDirect3DDevice8* device, FloatRect r) {
  LabelProperty p;
  p.device = device;
  p.rect = r;
  p.caption = "Label";
  p.enabledColor = 0xFF00FF00;
  p.disabledColor = 0xFF808080;
  p.selectedColor = 0xFFFF0000;
  return p;
}

TEST(ControlEvents, MouseRulesOfPicturesAndLabels) {
  REQUIRE_DEVICE();
  LabelProperty p = LabelAt(device, Rect(100, 100, 200, 150));
  Logging(p);
  Label label;
  ASSERT_TRUE(label.Create(p));
  // The edges belong to the label: with a rectangle of 100..200 by 100..150, the point (200, 150)
  // still counts, while x = 201 or y = 151 gives no event, not even "over". A double click takes
  // the place of the press that comes with it, so that row has no "press".
  struct Case {
    const char* what;
    MouseFrame mouse;
    const char* events;
  } cases[] = {
      {"inside, press", MouseFrame::At(150, 120).Press(), "over press "},
      {"press and double click", MouseFrame::At(150, 120).Press().Double(), "over double "},
      {"release (click)", MouseFrame::At(150, 120).Click(), "over click "},
      {"held", MouseFrame::At(150, 120).Hold(), "over hold "},
      {"all at once", MouseFrame::At(150, 120).Press().Click().Hold(), "over press click hold "},
      {"hover", MouseFrame::At(150, 120), "over "},
      {"top-left corner", MouseFrame::At(100, 100).Press(), "over press "},
      {"bottom-right corner", MouseFrame::At(200, 150).Press(), "over press "},
      {"one pixel right", MouseFrame::At(201, 120).Press(), ""},
      {"one pixel below", MouseFrame::At(150, 151).Press(), ""},
  };
  for (const Case& c : cases) {
    gLog.clear();
    EXPECT_EQ(SendMouse(label, c.mouse), 0) << c.what;
    EXPECT_EQ(gLog, c.events) << c.what;
  }
  // Hidden, the label ignores a press that gave "over press " in the first row, and Draw returns
  // 0.
  label.visible = 0;
  gLog.clear();
  EXPECT_EQ(SendMouse(label, MouseFrame::At(150, 120).Press()), 0);
  EXPECT_EQ(gLog, "");
  EXPECT_EQ(label.Draw(1), 0);

  // Released labels and pictures clear visible, enabled and their callbacks: even made
  // visible again by mistake, they answer no mouse.
  ASSERT_TRUE(label.Create(p));
  label.Release();
  EXPECT_EQ(label.visible, 0);
  EXPECT_EQ(label.enabled, 0);
  EXPECT_EQ(label.OnPress, nullptr);
  label.visible = 1;
  gLog.clear();
  SendMouse(label, MouseFrame::At(150, 120).Press());
  EXPECT_EQ(gLog, "") << "a released label reacted to the mouse";
}

// SendMouse returns 1 only when the label has both the hint flag and a text. The three calls
// change one condition at a time.
TEST(ControlEvents, HintTextIsOfferedOnlyWhenThereIsOne) {
  REQUIRE_DEVICE();
  HintProperty hp;
  hp.device = device;
  hp.pointerRect = Rect(0, 0, 30, 30);
  Hint hint;
  ASSERT_TRUE(hint.Create(hp));
  LabelProperty p = LabelAt(device, Rect(100, 100, 200, 150));
  p.hasHint = 1;
  Label label;
  ASSERT_TRUE(label.Create(p));
  EXPECT_EQ(SendMouse(label, MouseFrame::At(150, 120), &hint), 0);  // has-hint but no text
  label.HintText = "Tip";
  EXPECT_EQ(SendMouse(label, MouseFrame::At(150, 120), &hint), 1);
  EXPECT_STREQ(hint.Text(), "Tip");
  // The text is still "Tip" here, so the 0 below comes from the flag alone.
  label.hasHint = 0;
  EXPECT_EQ(SendMouse(label, MouseFrame::At(150, 120), &hint), 0);
}

TEST(ControlEvents, SetCallbackTakesOnlyEventsZeroToSix) {
  REQUIRE_DEVICE();
  Label label;
  ASSERT_TRUE(label.Create(LabelAt(device, Rect(0, 0, 50, 50))));
  // Number 7 is past the last event and number 1 takes another kind of callback. Both must be
  // ignored, leaving OnPress null until the valid number sets it.
  label.SetCallback(static_cast<MouseCallback>(LogPress), 7);
  label.SetCallback(static_cast<MouseCallback>(LogPress), 1);  // event 1 is OnDraw, not a mouse event
  EXPECT_EQ(label.OnPress, nullptr);
  label.SetCallback(static_cast<MouseCallback>(LogPress), EVENT_ON_PRESS);
  EXPECT_EQ(label.OnPress, &LogPress);
}

TEST(LabelTest, ColourFollowsSelectedThenEnabledAndAlphaTruncates) {
  REQUIRE_DEVICE();
  Label label;
  ASSERT_TRUE(label.Create(LabelAt(device, Rect(0, 0, 50, 50))));
  // Selected and disabled at once: getting the selected colour shows that selection is looked at
  // before enabled.
  label.selected = 1;
  label.enabled = 0;
  EXPECT_EQ(label.CurrentColor(), 0xFFFF0000u);
  label.selected = 0;
  EXPECT_EQ(label.CurrentColor(), 0xFF808080u);
  label.enabled = 1;
  EXPECT_EQ(label.CurrentColor(), 0xFF00FF00u);
  label.SetAlpha(0.5f);
  // 0.5 x 255 is 127.5, cut to 127 (0x7F); rounding would give 0x80. The next check shows that
  // SetAlpha also changes the selected colour, though the label is not selected now.
  EXPECT_EQ(label.CurrentColor(), 0x7F00FF00u);
  EXPECT_EQ(label.selectedColor >> 24, 127u);
}

ButtonProperty ButtonAt(IDirect3DDevice8* device, FloatRect r) {
  ButtonProperty p;
  // Assigning through the base reference fills only the label part of the property; the button's
  // own fields keep their defaults until they are set below.
  static_cast<LabelProperty&>(p) = LabelAt(device, r);
  p.textRect = r;
  p.hasNormal = p.hasPressed = p.hasHover = 1;
  p.pressedFile = "data\\textures\\interface\\but_halo002.tga";
  p.hoverFile = "data\\textures\\interface\\but_halo001.tga";
  return p;
}

TEST(ButtonTest, FacesAndStatesFollowTheMouseFrameByFrame) {
  REQUIRE_DEVICE();
  ButtonProperty p = ButtonAt(device, Rect(100, 100, 200, 140));
  Logging(p);
  gCreates = 0;
  Button b;
  ASSERT_TRUE(b.Create(p));
  EXPECT_EQ(gCreates, 2);  // the label part and the button itself
  EXPECT_FALSE(b.pressedFace->visible);  // a new button shows its normal face only
  EXPECT_FALSE(b.hoverFace->visible);

  // The rows run on one button and carry its state forward, so their order matters. A click leaves
  // it selected and armed, which is why Enter works later with the pointer away at (500, 500). A
  // press elsewhere clears armed but not selected, and a double click sets armed again. The two
  // Enter rows end with enabled 1; the same pointer position without a key ends with 0.
  struct Frame {
    const char* what;
    MouseFrame mouse;
    KeyFrame keys;
    const char* events;
    int pressedFace, hoverFace, selected, armed, enabled;
  } frames[] = {
      {"hover", MouseFrame::At(150, 120), KeyFrame(), "over ", 0, 1, 0, 0, 1},
      {"press inside", MouseFrame::At(150, 120).Press().Hold(), KeyFrame(), "over press hold ", 1, 0, 1, 1, 1},
      {"release inside", MouseFrame::At(150, 120).Click(), KeyFrame(), "over click ", 0, 1, 1, 1, 1},
      {"Enter after the press", MouseFrame::At(500, 500), KeyFrame().Press({28}), "press(key) ", 0, 0, 1, 1, 1},
      {"keypad Enter", MouseFrame::At(500, 500), KeyFrame().Press({156}), "press(key) ", 0, 0, 1, 1, 1},
      {"pointer away, no button", MouseFrame::At(500, 500), KeyFrame(), "", 0, 0, 1, 1, 0},
      {"press elsewhere disarms", MouseFrame::At(500, 500).Press(), KeyFrame().Press({28}), "", 0, 0, 1, 0, 0},
      {"double click re-arms", MouseFrame::At(150, 120).Press().Double(), KeyFrame(), "over double ", 1, 0, 1, 1, 1},
  };
  for (const Frame& f : frames) {
    gLog.clear();
    // The mouse must go before the keys. In "press elsewhere disarms" both arrive in one frame:
    // the press clears armed first, so Enter then logs nothing.
    SendMouse(b, f.mouse);
    SendKeys(b, f.keys);
    EXPECT_EQ(gLog, f.events) << f.what;
    EXPECT_EQ(b.pressedFace->visible, f.pressedFace) << f.what;
    EXPECT_EQ(b.hoverFace->visible, f.hoverFace) << f.what;
    EXPECT_EQ(b.selected, f.selected) << f.what;
    EXPECT_EQ(b.armed, f.armed) << f.what;
    EXPECT_EQ(b.enabled, f.enabled) << f.what;
  }
  // The hover colour lasts until the end of the next Draw.
  SendMouse(b, MouseFrame::At(150, 120));
  // The last row left the button selected, and the selected colour would hide the change from
  // enabled to disabled colour that is checked here.
  b.selected = 0;
  EXPECT_EQ(b.CurrentColor(), 0xFF00FF00u);
  b.Draw(1);
  EXPECT_EQ(b.enabled, 0);
  EXPECT_EQ(b.CurrentColor(), 0xFF808080u);
  // Enter without a press arming it does nothing.
  Button fresh;
  ASSERT_TRUE(fresh.Create(p));
  // Selected is set by hand while armed is not, which shows that selection alone does not let
  // Enter through.
  fresh.selected = 1;
  gLog.clear();
  SendKeys(fresh, KeyFrame().Press({28}));
  EXPECT_EQ(gLog, "");
}

TEST(CheckBoxTest, TogglesOnlyOnAPressOnTheCheckMark) {
  REQUIRE_DEVICE();
  CheckBoxProperty p;
  p.device = device;
  p.rect = Rect(100, 100, 300, 140);
  // The mark and caption rectangles are counted from the box's corner. With the box at (100, 100),
  // the mark covers 100..140 both ways on the screen and the caption starts at x = 150.
  p.checkRect = Rect(0, 0, 40, 40);
  p.captionRect = Rect(50, 0, 200, 40);
  p.caption = "Option";
  p.hasBox = 1;
  Logging(p);
  CheckBox box;
  ASSERT_TRUE(box.Create(p));
  // The checked state carries over from row to row, so each value depends on the rows above.
  // Holding does not toggle again, and the double click row stays at 0 because a double click is
  // not taken as a press; a plain press there would give 1.
  struct Case {
    const char* what;
    MouseFrame mouse;
    int checked;
  } cases[] = {
      {"press on the mark", MouseFrame::At(120, 120).Press(), 1},
      {"hold on the mark", MouseFrame::At(120, 120).Hold(), 1},
      {"press on the caption", MouseFrame::At(200, 120).Press(), 1},
      {"press on the mark again", MouseFrame::At(110, 110).Press(), 0},
      {"double click on the mark", MouseFrame::At(120, 120).Press().Double(), 0},
      {"press outside", MouseFrame::At(400, 120).Press(), 0},
  };
  for (const Case& c : cases) {
    SendMouse(box, c.mouse);
    EXPECT_EQ(box.checked, c.checked) << c.what;
  }
  // After the move the mark covers x from 200 to 240. Before it, x = 220 lay on the caption, so
  // the toggle shows that the mark's area moved with the box.
  box.Move(100, 0);
  SendMouse(box, MouseFrame::At(220, 120).Press());
  EXPECT_EQ(box.checked, 1);
}

// Blend mode, alpha texture flag and material keep their defaults; the blending test sets them
// itself.
PictureProperty PictureAt(IDirect3DDevice8* device, FloatRect r, const char* file) {
  PictureProperty p;
  p.device = device;
  p.rect = r;
  p.textureFile = file;
  return p;
}

TEST(PictureTest, MissingImageIsNoErrorAndRotationsAccumulate) {
  REQUIRE_DEVICE();
  Picture missing;
  // Create succeeds without the image and leaves the texture null, so success does not mean that
  // there is a texture.
  ASSERT_TRUE(missing.Create(PictureAt(device, Rect(0, 0, 10, 10), "data\\textures\\interface\\none.tga")));
  EXPECT_EQ(missing.GetTexture().Get(), nullptr);
  Picture found;
  ASSERT_TRUE(found.Create(PictureAt(device, Rect(0, 0, 10, 10), "data\\textures\\interface\\backdrop.tga")));
  EXPECT_NE(found.GetTexture().Get(), nullptr);

  Picture a, b;
  ASSERT_TRUE(a.Create(PictureAt(device, Rect(100, 100, 200, 200), "")));
  ASSERT_TRUE(b.Create(PictureAt(device, Rect(100, 100, 200, 200), "")));
  a.SetPivot(150, 150, 0);
  b.SetPivot(150, 150, 0);
  // Three turns of 0.1 must equal one of 0.3 about the same pivot. The matrices are compared with
  // a tolerance because the separate turns round differently.
  for (int i = 0; i < 3; ++i) a.RotateZ(0.1f);
  b.RotateZ(0.3f);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.WorldMatrix().m[r][c], b.WorldMatrix().m[r][c], 1e-4f);
  // Moving keeps the pivot: the world matrix (turn about the pivot) stays as it was.
  D3DXMATRIX before = a.WorldMatrix();
  a.Move(30, 0);
  // Compared byte for byte, with no tolerance: Move must leave the matrix untouched, not merely
  // close.
  EXPECT_EQ(std::memcmp(&before, &a.WorldMatrix(), sizeof(before)), 0);
  // Without a device Create fails, unlike with a missing image.
  EXPECT_FALSE(Picture().Create(PictureAt(nullptr, Rect(0, 0, 1, 1), "")));
}

// Draws a white picture over black and returns the green level at its centre.
int DrawnLevel(IDirect3DDevice8* device, Picture& pic) {
  guitest::Env& env = guitest::Env::Get();
  env.BeginFrame(0xFF000000);
  device->SetRenderState(D3DRS_LIGHTING, TRUE);  // as the shell runs the menus
  pic.Draw(1);
  std::vector<uint32_t> px = env.ReadBack();
  // Pixel (150, 150) is the centre of a 100..200 square, so the picture must cover that point.
  // Rows are kScreenW pixels long, and the shift by 8 picks green out of the ARGB value. For white
  // over black that level is the share of the picture that shows.
  return (px[150 * guitest::kScreenW + 150] >> 8) & 0xFF;
}

TEST(PictureTest, BlendModesAndFades) {
  REQUIRE_DEVICE();
  // The test writes its own images so that their alpha is known: 0xFF for the opaque one, 0x80
  // (128 of 255) for the other.
  guitest::WriteTga("data/textures/interface/white.tga", 8, 8, 0xFFFFFFFF);
  guitest::WriteTga("data/textures/interface/halfwhite.tga", 8, 8, 0x80FFFFFF);
  // The levels follow from white over black: a material alpha of 0.5 gives about 128, the
  // half-clear texture 128, and both together 128 x 0.5 = 64. The first row fades too but expects
  // 255, because mode 0 with a plain texture does not blend.
  struct Case {
    const char* file;
    int alphaTexture, blendMode;
    float alpha;
    int level;  // expected green at the centre, +-12
  } cases[] = {
      {"white.tga", 0, 0, 0.5f, 255},      // plain texture, opaque: the fade has no effect
      {"white.tga", 0, 1, 0.5f, 128},      // plain texture faded by the material
      {"halfwhite.tga", 1, 0, 1.0f, 128},  // blended by the texture's alpha
      {"halfwhite.tga", 1, 1, 0.5f, 64},   // texture alpha times the material's
      {"white.tga", 0, 2, 1.0f, 0},        // any other mode draws nothing
  };
  for (const Case& c : cases) {
    PictureProperty p = PictureAt(device, Rect(100, 100, 200, 200), (std::string("data\\textures\\interface\\") + c.file).c_str());
    p.alphaTexture = c.alphaTexture;
    p.blendMode = c.blendMode;
    // DrawnLevel turns lighting on, so the material's colours enter the result; full white keeps
    // them from darkening the level being measured.
    p.material.Diffuse = {1, 1, 1, 1};
    p.material.Ambient = {1, 1, 1, 1};
    Picture pic;
    ASSERT_TRUE(pic.Create(p));
    pic.SetAlpha(c.alpha);
    // The margin of 12 takes in rounding in the blend, yet still keeps 64, 128 and 255 well apart.
    EXPECT_NEAR(DrawnLevel(device, pic), c.level, 12) << c.file << " mode " << c.blendMode;
  }
}

}  // namespace
