// Sound through Web Audio. Each clip name maps to a file under sounds/ that the page decodes
// once; a play starts a new buffer source through its own gain node.
//
// What it cannot do: browsers keep audio suspended until the first tap or key press, so
// sounds asked for before it are dropped; a clip whose file is missing or not yet decoded is
// skipped silently.
#pragma once

#include "platform/services.h"

namespace platform::web {

class WebAudio : public AudioOutput {
 public:
  // Starts fetching and decoding the clips listed in the page's asset list.
  WebAudio();
  void play(const std::string& source, const AudioClip& clip, float volume) override;
};

}  // namespace platform::web
