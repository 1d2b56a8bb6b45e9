/*
 * Hit-tests the three menu items and scripts the lightning that MenuTick plays step by step.
 */
#include "screens/menu_rules.h"


int MenuItemAt(int x, int y) {
  for (int item = 1; item <= 3; item++) {
    const TScreenRect& r = MenuItemRects[item - 1];
    if (InRange(x, r.Left, r.Right) && InRange(y, r.Top, r.Bottom)) return item;
  }
  return 0;
}

int SelectorTop(int item) {
  if (item < 1 || item > 3) return -1;
  return MenuItemRects[item - 1].Top;
}

TLightningAction LightningActionAt(int step) {
  TLightningAction action;
  switch (step) {
    // From step 1 on: the first flash at 3, 7 and 10, the background back at 4, 8 and 18, thunder
    // with the background at 11, and the second flash at 14; step 60 ends it.
    case 3: case 7: case 10:
      action.Picture = LightningPicture::Flash1;
      break;
    case 4: case 8: case 18:
      action.Picture = LightningPicture::Background;
      break;
    case 11:
      action.Picture = LightningPicture::Background;
      action.Thunder = true;
      break;
    case 14:
      action.Picture = LightningPicture::Flash2;
      break;
    case 60:
      action.Ends = true;
      break;
    default:
      break;
  }
  return action;
}

int NextLightningStep(int step, int roll) {
  if (step == 0 && roll < 2) step = 1;
  if (step == 0) return 0;
  return step + 1;
}
