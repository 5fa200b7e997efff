// Web Audio playback: one AudioContext, made on the first gesture, decoded buffers by clip name.
#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

namespace platform::web {
namespace {

// Nothing of Web Audio is made at start-up: the page's first tap or key press calls start(),
// which creates the context (browsers keep one made earlier suspended anyway), fetches each
// clip as Opus and decodes it, or the WAV where the browser cannot play or decode Opus.
// clang-format off
EM_JS(void, soz_audio_init, (), {
  const Ctx = window.AudioContext || window.webkitAudioContext;
  if (!Ctx) return;
  const sounds = (window.soz.assets && window.soz.assets.sounds) || {};
  const opus = document.createElement("audio").canPlayType('audio/ogg; codecs="opus"') !== "";
  const audio = { context: null, buffers: {} };
  const decode = (url) => fetch(url)
    .then((response) => {
      if (!response.ok) throw new Error(url + ": " + response.status);
      return response.arrayBuffer();
    })
    .then((data) => audio.context.decodeAudioData(data));
  audio.start = () => {
    if (audio.context) return;
    audio.context = new Ctx();
    for (const name of Object.keys(sounds)) {
      const wav = () => decode(sounds[name].wav);
      (opus ? decode(sounds[name].opus).catch(wav) : wav())
        .then((buffer) => { audio.buffers[name] = buffer; })
        .catch(() => {});
    }
  };
  window.soz.audio = audio;
});
// clang-format on

// clang-format off
EM_JS(void, soz_audio_play, (const char* clip, float volume), {
  const audio = window.soz.audio;
  if (!audio || !audio.context || audio.context.state !== "running") return;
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
