// Web Audio playback: one AudioContext, decoded buffers by clip name.
#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

namespace platform::web {
namespace {

// The context is resumed by the page on the first gesture (see web/page.js).
// clang-format off
EM_JS(void, soz_audio_init, (), {
  const Ctx = window.AudioContext || window.webkitAudioContext;
  if (!Ctx) return;
  const audio = { context: new Ctx(), buffers: {} };
  window.sozAudio = audio;
  const sounds = (window.sozAssets && window.sozAssets.sounds) || {};
  for (const name of Object.keys(sounds)) {
    fetch(sounds[name])
      .then((response) => response.arrayBuffer())
      .then((data) => audio.context.decodeAudioData(data))
      .then((buffer) => { audio.buffers[name] = buffer; })
      .catch(() => {});
  }
});
// clang-format on

// clang-format off
EM_JS(void, soz_audio_play, (const char* clip, float volume), {
  const audio = window.sozAudio;
  if (!audio || audio.context.state !== "running") return;
  const buffer = audio.buffers[UTF8ToString(clip)];
  if (!buffer) return;
  const source = audio.context.createBufferSource();
  const gain = audio.context.createGain();
  gain.gain.value = Math.max(0, Math.min(1, volume));
  source.buffer = buffer;
  source.connect(gain).connect(audio.context.destination);
  source.start();
});
// clang-format on

}  // namespace

WebAudio::WebAudio() { soz_audio_init(); }

void WebAudio::play(const std::string&, const AudioClip& clip, float volume) {
  if (volume > 0) soz_audio_play(clip.name.c_str(), volume);
}

}  // namespace platform::web
