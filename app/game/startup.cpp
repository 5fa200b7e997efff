// Construction, the creation hook and the start-up sequence of the game screen.
#include "app/game/coins.h"
#include "app/game/game.h"
#include "app/game/levels_solved.h"
#include "app/game/rules.h"
#include "app/game/saturating.h"
#include "app/game/widgets.h"
#include "app/levels/words.h"
#include "app/persistence/save_system.h"

namespace {

// Progress that the game can show: a level of the catalogue, or one past the last after the
// final level. Anything else would index outside the catalogue.
bool usableProgress(const Data& data) {
  const auto levels = static_cast<int>(Words::answers.size());
  return data.levelIndex >= 0 && data.levelIndex <= levels;
}

}  // namespace

Game::Game(platform::Services& services, platform::Scheduler& scheduler)
    : services_(services), scheduler_(scheduler) {}

Game::~Game() { services_.ads.reportPlaying(false); }

void Game::create(const GameWidgets& widgets) { w_ = widgets; }

void Game::start() {
  auto& files = services_.files;
  auto& prefs = services_.prefs;
  const std::string path = SaveSystem::SaveFilePath(files);

  // One touch at a time.
  services_.system.setMultiTouch(false);

  // Progress from the save record. A file that holds no record the game could have written
  // is set aside as a copy, and the game starts as on a first run; so it does when the file
  // cannot be read, which the file service then keeps from being written over.
  using Status = SaveSystem::Loaded::Status;
  SaveSystem::Loaded loaded = SaveSystem::Load(files, services_.system);
  if (loaded.status == Status::Record && !usableProgress(loaded.record)) {
    loaded.status = Status::NotARecord;
  }
  if (loaded.status == Status::NotARecord) {
    const auto copy = files.setAside(path);
    services_.system.log(copy ? "Kept the save that could not be used as " + *copy
                              : "Could not move " + path + " aside");
  }
  std::optional<Data> record;
  if (loaded.status == Status::Record) record = std::move(loaded.record);
  // The level number and the first clue follow from the catalogue row. A record whose
  // three fields disagree was not written by the game; the row keeps the player's place.
  progress_ = record ? Progress{record->levelIndex, record->instaFirstTime} : Progress{};

  // The rating prompt comes at the third start-up unless the player accepted it. The
  // counter comes from an editable file: it stops at the largest int.
  const int rateDays = saturatingAdd(prefs.getInt("ratedDays", 0), 1);
  prefs.setInt("ratedDays", rateDays);
  if (rateDays == rules::kRatingPromptStart && prefs.getInt("isRated", 0) == 0) {
    w_.rateCanvas->active = true;
  }

  startLesson(!record);
  coins_ = storedCoins(prefs);
  shownCoins_ = coins_;

  // The letter buttons' appear animations.
  for (std::size_t i = 0; i < w_.btn.size(); ++i) {
    startBoardStep(startBtnAnim(static_cast<double>(i) * rules::kButtonAppearStep, w_.btn[i]));
  }

  // The level: resumed from the save, or set up afresh.
  FillWithTextIfExists(record);
  refresh();

  // Advertising, without waiting for the initialisation.
  services_.ads.initialize([](const platform::InitializationStatus&) {});
  services_.ads.reportLevelsSolved(storedLevelsSolved(prefs));
  services_.ads.reportPlaying(true);
  RequestBanner();
  RequestInter();
  RequestRewardBasedVideo();
}

void Game::FillWithTextIfExists(const std::optional<Data>& record) {
  services_.system.log(SaveSystem::SaveFilePath(services_.files));
  if (!record) {
    setTags();
    FillBtnsWithText(coins_);
    return;
  }
  // Every level solved: the finish panel is the end state, and no level is built.
  if (finished()) return;
  if (!recordSpells(*record, Words::answers[static_cast<std::size_t>(progress_.levelIndex)])) {
    // Letters that cannot spell this level's answer belong to another level (a progress
    // reset, or a save cut between the two saves of a level setup): deal the level afresh.
    setTags();
    FillBtnsWithText(coins_);
    return;
  }
  resume(*record);
}

void Game::playClick() { w_.audioButton->play(); }

bool Game::finished() const {
  return progress_.levelIndex >= static_cast<int>(Words::answers.size());
}

void Game::setCoins(int coins, CoinChange change, const std::vector<StoredInt>& alsoStored) {
  const int before = coins_;
  coins_ = coins;
  std::vector<StoredInt> values = {{"coins", coins_}};
  values.insert(values.end(), alsoStored.begin(), alsoStored.end());
  services_.prefs.setInts(values);
  if (change == CoinChange::Shown && coins_ != before) {
    showCoinChange(before);
  } else if (coins_ != before) {
    coinCount_ = {};
    shownCoins_ = coins_;
  }
  refresh();
}

Data Game::record() const { return board_.record(progress_); }

void Game::save() const { SaveSystem::SaveDatas(record(), services_.files, services_.system); }
