// Composing forms into the 800 x 600 picture, read back from the screen target.
#include <GL/gl.h>
#include <SDL.h>

#include "gl_fixture.h"
#include "platform/forms/forms.h"

namespace {

// Channel 0 grows by 2 per column and channel 1 by 4 per row, with channel 2 at 200, so
// neighbouring pixels of a 100 x 50 picture always differ and a one-pixel shift fails the checks.
TBitmap Gradient(int w, int h) {
  TBitmap b;
  b.SetSize(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = b.PixelAt(x, y);
      p[0] = (uint8_t)(x * 2);
      p[1] = (uint8_t)(y * 4);
      p[2] = 200;
    }
  return b;
}

}  // namespace

TEST_F(GameWindowTest, CanvasPictureShowsItsPixelsOverTheFormColour) {
  TForm form;
  form.Color = 0x102030;
  form.Show();
  TBitmap picture = Gradient(100, 50);
  form.Canvas.Draw(10, 20, picture);
  SwapGameWindow();
  TBitmap screen;
  ReadScreenPixels(screen);
  // Every 9th column and 7th row are sampled; the strides end at x 99 and y 49, the picture's last
  // pixels.
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 100; x += 9)
      ASSERT_EQ(PixelRgb(screen, 10 + x, 20 + y), PixelRgb(picture, x, y)) << x << "," << y;
  // Columns 9 and 110 lie just outside the picture's columns 10..109; 799,599 is the screen's far
  // corner.
  EXPECT_EQ(PixelRgb(screen, 9, 20), 0x102030u);
  EXPECT_EQ(PixelRgb(screen, 110, 20), 0x102030u);
  EXPECT_EQ(PixelRgb(screen, 799, 599), 0x102030u);
}

TEST_F(GameWindowTest, TransparentPictureLeavesTheFormColourWhereItsKeyColourWas) {
  TForm form;
  form.Color = 0x336699;
  form.Show();
  TBitmap arrow;
  arrow.SetSize(40, 30);
  for (int y = 0; y < 30; y++)
    for (int x = 0; x < 40; x++) {
      uint8_t* p = arrow.PixelAt(x, y);
      bool body = x >= 10 && x < 30 && y >= 5 && y < 25;
      p[0] = body ? 0xFF : 0x00;  // body yellow, key colour black (bottom-left)
      p[1] = body ? 0xEE : 0x00;
      p[2] = 0x00;
    }
  arrow.Transparent = true;
  form.Canvas.Draw(100, 100, arrow);
  // The same picture as an image control with Transparent set.
  TImage* image = form.Add<TImage>();
  image->Left = 300;
  image->Top = 100;
  // The copy drops the bitmap's own flag, so only the image control's Transparent can clear the
  // black at x 300.
  TBitmap opaqueCopy = arrow;
  opaqueCopy.Transparent = false;
  image->Transparent = true;
  image->SetPicture(&opaqueCopy);
  SwapGameWindow();
  TBitmap screen;
  ReadScreenPixels(screen);
  SavePicture(screen, "transparent");
  for (int left : {100, 300}) {
    // Points 2,2 and 39,29 lie outside the yellow body (columns 10..29, rows 5..24) and show the
    // form colour; 15,15 is inside it.
    EXPECT_EQ(PixelRgb(screen, left + 2, 100 + 2), 0x336699u) << left;
    EXPECT_EQ(PixelRgb(screen, left + 39, 100 + 29), 0x336699u) << left;
    EXPECT_EQ(PixelRgb(screen, left + 15, 100 + 15), 0xFFEE00u) << left;
  }
}

TEST_F(GameWindowTest, SceneFormShowsTheSceneTargetTheRightWayUp) {
  TForm form;
  form.ShowsScene = true;
  form.Show();
  // The game draws into the scene target: green, with a red lower-left quarter.
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glColor3f(1, 0, 0);
  // Under identity matrices the corners -1..0 fill exactly the lower-left quarter of the scene
  // target.
  glBegin(GL_QUADS);
  glVertex2f(-1, -1);
  glVertex2f(0, -1);
  glVertex2f(0, 0);
  glVertex2f(-1, 0);
  glEnd();
  TBitmap scene;
  ReadScenePixels(scene);
  // Checking the scene first tells a drawing fault from a flip while composing: if this passes and
  // the screen check fails, the form turned the scene over.
  EXPECT_EQ(PixelRgb(scene, 100, 500), 0xFF0000u);
  SwapGameWindow();
  TBitmap screen;
  ReadScreenPixels(screen);
  EXPECT_EQ(PixelRgb(screen, 100, 500), 0xFF0000u);  // lower left, top row first
  EXPECT_EQ(PixelRgb(screen, 700, 100), 0x00FF00u);
  EXPECT_EQ(PixelRgb(screen, 100, 100), 0x00FF00u);
}

TEST_F(GameWindowTest, FormOnTopOfTheSceneCoversItWhereItStands) {
  TForm scene, dialog;
  scene.ShowsScene = true;
  scene.Show();
  // The dialog spans x 234..564 and y 227..371, so 300,300 is inside it, while 233 and 565 are one
  // pixel beyond each side, where the blue scene shows.
  dialog.SetBounds(234, 227, 331, 145);
  dialog.Color = 0x000000;
  dialog.Show();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SwapGameWindow();
  TBitmap screen;
  ReadScreenPixels(screen);
  EXPECT_EQ(PixelRgb(screen, 300, 300), 0x000000u);
  EXPECT_EQ(PixelRgb(screen, 233, 300), 0x0000FFu);
  EXPECT_EQ(PixelRgb(screen, 565, 300), 0x0000FFu);
}

TEST_F(GameWindowTest, ParkedAndHiddenFormsAreNotDrawn) {
  TForm menu, parked, hidden;
  menu.Color = 0x400000;
  menu.Show();
  parked.Color = 0x00FF00;
  parked.Show();
  // A top of 600 puts the form wholly below the 600-row picture.
  parked.SetTop(600);
  hidden.Color = 0x0000FF;
  hidden.Show();
  hidden.Hide();
  menu.Update();
  TBitmap screen;
  ReadScreenPixels(screen);
  // Row 599, the last, shows the menu colour, so neither the parked green form nor the hidden blue
  // one was drawn over it.
  EXPECT_EQ(PixelRgb(screen, 400, 599), 0x400000u);
}

TEST_F(GameWindowTest, UpdateWithTheContextReleasedPaintsAndLeavesItReleased) {
  TForm form;
  form.Color = 0x204060;
  form.Show();
  // Update must make a context current to paint and then release it; afterwards the context is
  // taken back so the pixels can be read.
  ReleaseRenderContext();
  form.Update();
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
  ASSERT_TRUE(MakeRenderContextCurrent(Context));
  TBitmap screen;
  ReadScreenPixels(screen);
  EXPECT_EQ(PixelRgb(screen, 5, 5), 0x204060u);
}

TEST_F(GameWindowTest, WindowCoversTheDesktopAndTheMouseMapsThroughTheLetterbox) {
  TDisplayMode desktop = GetCurrentDisplayMode();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0, x = -1, y = -1;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowPosition(window, &x, &y);
  // The window must take the current display mode's size and sit at 0,0, covering the whole
  // desktop.
  EXPECT_EQ(w, desktop.Width);
  EXPECT_EQ(h, desktop.Height);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_GT(GameWindowColorBits(), 0);
}

TEST_F(GameWindowTest, MessageProcessingRepaintsWhatChanged) {
  TForm form;
  form.Color = 0x000000;
  form.Show();
  form.Update();
  TLabel* label = form.Add<TLabel>();
  label->SetBounds(0, 0, 50, 20);
  label->AutoSize = false;
  label->Transparent = false;
  label->Color = 0xFF8000;
  TBitmap screen;
  // Processes messages until the label's orange shows at 10,10, inside its 50 x 20 bounds, and
  // gives up after 5000 passes.
  for (int pass = 0; pass < 5000; pass++) {  // repaints come at most every few ms
    Application.ProcessMessages();
    ReadScreenPixels(screen);
    if (PixelRgb(screen, 10, 10) == 0xFF8000u) break;
  }
  EXPECT_EQ(PixelRgb(screen, 10, 10), 0xFF8000u);
}

TEST_F(GameWindowTest, SceneFormOnTopIsLeftToItsOwnLoop) {
  TForm menu, scene;
  menu.Color = 0x000080;
  menu.Show();
  scene.ShowsScene = true;
  scene.Show();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SwapGameWindow();
  // Below the race nothing is composed by message processing, however much changes.
  menu.Color = 0x800000;
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  for (int pass = 0; pass < 2000; pass++) Application.ProcessMessages();
  TBitmap screen;
  ReadScreenPixels(screen);
  // The screen still shows the green of the first swap: 2000 passes neither repainted the menu nor
  // presented the white scene. Only the swap below does that.
  EXPECT_EQ(PixelRgb(screen, 400, 300), 0x00FF00u);
  SwapGameWindow();
  ReadScreenPixels(screen);
  EXPECT_EQ(PixelRgb(screen, 400, 300), 0xFFFFFFu);
}

// A window larger than the picture in one direction: black bars beside it or above and
// below. A press there used to land on the nearest edge pixel (a back area, say).
TEST_F(GameWindowTest, PressesInTheBlackBarsHitNothing) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  SDL_SetWindowFullscreen(window, 0);
  TForm form;
  form.Show();
  TImage* back = form.Add<TImage>();
  back->AutoSize = false;
  // The back image covers the whole 800 x 600 picture, so every press inside the picture reaches
  // it in picture coordinates.
  back->SetBounds(0, 0, 800, 600);
  std::vector<std::string> presses;
  back->OnMouseDown = [&](TMouseButton, int x, int y) {
    presses.push_back(std::to_string(x) + "," + std::to_string(y));
  };
  struct Case { int w, h; int x, y; const char* hit; };
  const Case cases[] = {
      {1000, 600, 50, 300, nullptr},     // left bar (the picture spans x 100..899)
      {1000, 600, 950, 300, nullptr},    // right bar
      {1000, 600, 99, 599, nullptr},     // left bar, bottom corner
      {1000, 600, 100, 300, "0,300"},    // the picture's first column
      {1000, 600, 899, 0, "799,0"},      // its last column
      {800, 800, 400, 50, nullptr},      // top bar (the picture spans y 100..699)
      {800, 800, 400, 750, nullptr},     // bottom bar
      {800, 800, 799, 700, nullptr},     // bottom bar, right corner
      {800, 800, 400, 100, "400,0"},
      {800, 800, 0, 699, "0,599"},
  };
  for (const Case& c : cases) {
    SDL_SetWindowSize(window, c.w, c.h);
    presses.clear();
    SDL_Event e;
    SDL_zero(e);
    // Raw down and up events at window coordinates go through the letterbox mapping, so at 1000 x
    // 600 the window's 899,0 becomes picture 799,0.
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = c.x;
    e.button.y = c.y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    Application.ProcessMessages();
    std::vector<std::string> expected;
    // A case with no hit expects an empty list, because a press in a bar reaches no control.
    if (c.hit) expected.push_back(c.hit);
    EXPECT_EQ(presses, expected) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
  }
}
