/*
 * One race frame: the scene, the HUD when shown and set, the swap.
 */
#include "render/display.h"
#include "render/hud.h"
#include "render/race_scene.h"

void RaceFrame() {
  DrawRaceScene();
  if (HudShown && RaceHudView) DrawHud(RaceHudView());
  SwapGameBuffers();
}
