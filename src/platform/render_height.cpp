#include "platform/render_height.h"

#include <algorithm>
#include <cmath>

namespace {

const double StepScale = 0.85;  // of the height: 0.72 of the pixels
const int SettleFrames = 2;     // frames after a change that still pay for the new target
const int FailedUpFrames = 120; // a step down this soon after a step up takes it back
const int HeldUpFrames = 480;   // a step up that held this long eases the wait again

}  // namespace

int RenderHeightStep(int fullHeight, int level) {
  if (fullHeight <= LowestRenderHeight || level <= 0) return std::max(fullHeight, 1);
  int height = (int)(fullHeight * std::pow(StepScale, level)) / 6 * 6;  // even width and height
  return std::max(height, LowestRenderHeight);
}

int RenderHeightLevels(int fullHeight) {
  int levels = 1;
  while (RenderHeightStep(fullHeight, levels - 1) > LowestRenderHeight) levels++;
  return levels;
}

void TRenderHeightControl::Restart() {
  recentCount_ = 0;
  framesHere_ = 0;
  sumHere_ = 0;
  countedHere_ = 0;
}

int TRenderHeightControl::Height(int fullHeight) const {
  int levels = RenderHeightLevels(fullHeight);
  return RenderHeightStep(fullHeight, std::clamp(Level, 0, levels - 1));
}

int TRenderHeightControl::AddFrame(double frameMs, int fullHeight) {
  int levels = RenderHeightLevels(fullHeight);
  Level = std::clamp(Level, 0, levels - 1);
  if (!(frameMs > 0)) return Height(fullHeight);  // no time, or not a number
  framesHere_++;
  std::copy_backward(recent_, recent_ + Recent - 1, recent_ + Recent);
  recent_[0] = frameMs;
  recentCount_ = std::min(recentCount_ + 1, Recent);
  // One frame may stall for reasons of its own (a page fault, another program); it counts
  // as a few ticks at most.
  if (framesHere_ > SettleFrames) {
    sumHere_ += std::min(frameMs, 4 * SlowFrameMs);
    countedHere_++;
  }
  auto change = [&](int level, bool up) {
    Level = level;
    lastWasUp_ = up;
    Restart();
  };

  // Too slow: the median of the last frames, so that one stall alone does not count. The
  // step goes as far down as the pixels must shrink for AimFrameMs, at least one level.
  if (recentCount_ == Recent && Level + 1 < levels) {
    double sorted[Recent];
    std::copy(recent_, recent_ + Recent, sorted);
    std::nth_element(sorted, sorted + Recent / 2, sorted + Recent);
    double median = sorted[Recent / 2];
    if (median > SlowFrameMs) {
      double wanted = Height(fullHeight) * std::sqrt(AimFrameMs / median);
      int next = Level + 1;
      if (lastWasUp_ && framesHere_ <= FailedUpFrames)  // back to where the frames fitted
        UpWait = std::min(UpWait * 2, UpWaitLongest);
      else
        while (next + 1 < levels && RenderHeightStep(fullHeight, next) > wanted) next++;
      change(next, false);
      return Height(fullHeight);
    }
  }

  if (lastWasUp_ && framesHere_ == HeldUpFrames) UpWait = std::max(UpWait / 2, UpWaitFirst);

  // Room: the frames of a whole wait, drawn at the next height up (pixels taken as the
  // cost), would stay well below the limit. Otherwise a new wait starts.
  if (Level > 0 && countedHere_ >= UpWait) {
    double mean = sumHere_ / countedHere_;
    double ratio = (double)RenderHeightStep(fullHeight, Level - 1) / Height(fullHeight);
    if (mean * ratio * ratio <= SlowFrameMs * RoomShare) {
      change(Level - 1, true);
      return Height(fullHeight);
    }
    sumHere_ = 0;
    countedHere_ = 0;
  }
  return Height(fullHeight);
}
