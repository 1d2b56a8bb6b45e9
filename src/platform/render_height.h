#pragma once
// Steers the height the 3D picture is drawn at from the time its frames take, so that one
// frame fits in one 30 ms tick of the game clock: a run of slow frames lowers the height at
// once, a long run of quick ones raises it a step. No window, no clock: frame times in,
// height out.

// The heights tried, from the full one down: each step draws about 0.72 times the pixels
// of the one above, never fewer than LowestRenderHeight lines.
const int LowestRenderHeight = 300;
int RenderHeightStep(int fullHeight, int level);
int RenderHeightLevels(int fullHeight);  // how many steps exist for this full height

struct TRenderHeightControl {
  // Limits, in milliseconds of one frame (present to present).
  double SlowFrameMs = 27;   // a tick is 30 ms; beyond this the game clock is at risk
  double AimFrameMs = 24;    // where a step down aims, leaving room for the odd slow frame
  double RoomShare = 0.85;   // a step up is taken when its frames would stay this far below SlowFrameMs
  int UpWaitFirst = 60;      // frames at one height before a step up is considered
  int UpWaitLongest = 1920;  // the wait doubles after each step up that had to be taken back

  int Level = 0;  // 0: the full height; each level one step lower
  int UpWait = 60;

  // Forgets the frames seen (the picture was not shown for a while); the level stays.
  void Restart();
  // Takes the time one frame took and returns the height for the next ones. A step up
  // that proves too slow at once goes back one step, and the wait before the next try
  // doubles; a step up that holds halves it again.
  int AddFrame(double frameMs, int fullHeight);
  int Height(int fullHeight) const;

 private:
  static constexpr int Recent = 7;  // the median of these decides a step down
  double recent_[Recent] = {};
  int recentCount_ = 0;
  int framesHere_ = 0;          // frames since the last change of height
  double sumHere_ = 0;          // their times, the first few after the change left out
  int countedHere_ = 0;
  bool lastWasUp_ = false;      // the last change was a step up, and framesHere_ counts since it
};
