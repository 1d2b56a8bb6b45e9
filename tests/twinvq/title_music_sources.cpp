// The data generator's audio pieces the title song is made from, built into this test
// program (the generator itself is a program, not a library).
#include "../../tools/datagen/audio/audio_compose.cpp"
#include "../../tools/datagen/audio/audio_instruments.cpp"
#include "../../tools/datagen/audio/audio_render.cpp"
#include "../../tools/datagen/audio/audio_synth.cpp"
#include "../../tools/datagen/audio/audio_xm.cpp"
#include "../../tools/datagen/audio/title_music.cpp"
#include "../../tools/datagen/audio/title_quality.cpp"
