// Sound through Web Audio. Each clip name maps to a file under sounds/ (Opus, or WAV where the
// browser cannot decode Opus) that the page decodes once, after the first tap or key press; a
// play starts a new buffer source through its own gain node.
//
// What it cannot do: browsers keep audio suspended until the first tap or key press, so
// sounds asked for before it, and until the clips are decoded, are dropped; a clip whose file
// is missing is skipped silently.
#pragma once

#include "platform/services.h"

namespace platform::web {

class WebAudio : public AudioOutput {
 public:
  // Readies the page's start() for the clips listed in the page's asset list.
  WebAudio();
  void play(const std::string& source, const AudioClip& clip, float volume) override;
};

}  // namespace platform::web
