// The services a backend hands the game, owned in one place, and the engine that runs the
// scenes on them. Each backend chooses its own kind of files, system, audio, random source,
// ads, phone bridge and share target; the preferences always live in a file among the
// backend's files.
#pragma once

#include <memory>
#include <utility>

#include "platform/engine.h"
#include "platform/file_preferences.h"

namespace platform {

template <class FilesT, class SystemT, class AudioT, class RandomT, class AdsT, class AndroidT,
          class ShareT>
struct ServiceStack {
  // Builds the preferences, the engine and the services that name it, then starts
  // `firstScene`; taps reach nothing while an ad covers the game. Every part below must be
  // set. A caller that starts again ends the engine before it replaces any part, since the
  // running scene uses them.
  void start(SceneBuilder builder, int firstScene) {
    prefs = std::make_unique<FilePreferences>(*files, *system);
    // The services name the engine as their scene loader and the engine builds its scenes on
    // the services: build the engine first, then hand out references.
    engine = std::make_unique<Engine>([this, builder = std::move(builder)](int index, double now) {
      return builder(index, now, *services);
    });
    services = std::make_unique<Services>(
        Services{*prefs, *files, *audio, *random, *system, *ads, *engine, *android, *shareTarget});
    engine->setInputBlocker([covering = ads.get()] { return covering->covering(); });
    engine->start(firstScene);
  }

  std::unique_ptr<FilesT> files;
  std::unique_ptr<SystemT> system;
  std::unique_ptr<FilePreferences> prefs;
  std::unique_ptr<AudioT> audio;
  std::unique_ptr<RandomT> random;
  std::unique_ptr<AdsT> ads;
  std::unique_ptr<ShareT> shareTarget;  // before the bridge, which hands it its intents
  std::unique_ptr<AndroidT> android;
  std::unique_ptr<Services> services;
  std::unique_ptr<Engine> engine;  // last, so destroyed first: its scene uses everything above
};

}  // namespace platform
