// The game's sounds, composed for it: calm menu music and driving chase music (both loop
// seamlessly and are longer than the 10 s the game starts them at), and applause.
#pragma once

#include "platform/wav_file.h"

namespace cornered {

PcmSound ComposeMenuMusic();
PcmSound ComposeChaseMusic();
PcmSound ComposeApplause();

}  // namespace cornered
