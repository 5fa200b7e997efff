// Every text the game shows besides the catalogue's words, in one table: the scenes', the
// window title, the house ads' and the browser page's notices.
#pragma once

#include <string>

#include "app/game/rules.h"

namespace ui {

// Keeps the game's wording, mostly Kyrgyz, as named constants, so that a text is edited here and
// not in the code that shows it. Some of the texts state amounts that the program holds elsewhere
// as numbers, such as the 200-coin bonuses and the coins left after a reset. Nothing ties the two
// together at compile time, so a change to one has to be carried to the other by hand.
inline constexpr const char* kGameTitle = "СӨЗ ТАП";
inline constexpr const char* kGameSubtitle = "4 сөз — 1 жооп";
inline constexpr const char* kPlay = "Ойноо";
inline constexpr const char* kShare = "Бөлүшүү";

inline constexpr const char* kLevel = "Деңгээл";
inline constexpr const char* kHelp = "Жардам";
inline constexpr const char* kFreeHint = "Акысыз";
inline constexpr const char* kInstagram = "Instagram";
inline constexpr const char* kRevealPrompt = "Ачыла турган уячаны басыңыз";
// The first game's lesson, over the clues; the pointer on the next letter's button.
inline std::string lesson() {
  return std::string("Төрт сөздү бириктирген сөздү табыңыз. «") + kHelp + "» тыйынга, «" +
         kFreeHint + "» жарнамага тамга ачат.";
}
inline constexpr const char* kLessonPointer = "↑";
inline constexpr const char* kShuffleGlyph = "⇄";
inline constexpr const char* kShuffleName = "Аралаштыруу";
inline constexpr const char* kClearGlyph = "⌫";
inline constexpr const char* kClearName = "Тазалоо";

inline constexpr const char* kHelpTitle = "Жардам";
// The texts that quote a rule number take it from the rules.
inline std::string helpBody() {
  return std::to_string(rules::kHintPrice) + " тыйынга бир тамга ачасызбы?";
}
inline constexpr const char* kYes = "Ооба";
inline constexpr const char* kNo = "Жок";

inline constexpr const char* kRewardTitle = "Акысыз жардам";
inline constexpr const char* kRewardBody = "Жарнама көрүп, каалаган тамганы ачыңыз";
inline constexpr const char* kWatch = "Көрүү";
inline constexpr const char* kLoading = "Жүктөлүүдө";
// Asks the player to watch the ad to its end to open a letter, which suits an ad that closed
// without giving its reward.
inline constexpr const char* kWatchToTheEnd = "Тамга ачуу үчүн жарнаманы аягына чейин көрүңүз";

inline constexpr const char* kRateTitle = "Оюн жактыбы?";
inline constexpr const char* kRateBody = "Бизге баа бериңиз";
inline constexpr const char* kRateYes = "Баалоо";
inline constexpr const char* kRateNo = "Кийин";

inline constexpr const char* kPauseTitle = "Тыныгуу";
inline constexpr const char* kReset = "Башынан баштоо";
inline constexpr const char* kContinue = "Улантуу";

inline constexpr const char* kStartOverTitle = "Башынан баштайсызбы?";
// The dative ending is the one "элүү" takes: another number may need another ending.
static_assert(rules::kStartingCoins == 50, "the start-over text's ending follows the number");
inline std::string startOverBody() {
  return "Оюн 1-деңгээлден кайра башталат, тыйындарыңыз " + std::to_string(rules::kStartingCoins) +
         "гө кайтат.";
}

inline constexpr const char* kInstaTitle = "Instagram";
inline std::string instaBody() {
  return "Жазылып, " + std::to_string(rules::kInstagramBonus) + " тыйын алыңыз";
}
inline constexpr const char* kInstaBodyPaid = "Жаңылыктарды биринчи болуп билиңиз";
inline constexpr const char* kFollow = "Жазылуу";
inline constexpr const char* kClose = "Жабуу";

inline constexpr const char* kWinTitle = "Туура!";
inline constexpr const char* kNext = "Кийинки";
inline std::string winReward() { return "+" + std::to_string(rules::kLevelBonus); }

inline constexpr const char* kFinishTitle = "Куттуктайбыз!";
inline constexpr const char* kFinishBody = "Бардык деңгээлдерди өттүңүз";
inline constexpr const char* kToTitle = "Башкы бет";
inline std::string finishSolved(int levels) {
  return "Чечилген деңгээлдер: " + std::to_string(levels);
}
// The two hints by the controls' names: the coin hint and the free one.
inline std::string finishHints(int coinHints, int reveals) {
  return std::string(kHelp) + ": " + std::to_string(coinHints) + " · " + kFreeHint + ": " +
         std::to_string(reveals);
}
// Where the title screen's play control leads: the level in play.
inline std::string levelInPlay(int level) { return std::to_string(level) + "-деңгээл"; }

inline constexpr const char* kShareTitle = "Досторуңузга айтыңыз";
inline std::string shareBody() {
  return "Бөлүшүп, " + std::to_string(rules::kShareBonus) + " тыйын алыңыз";
}
inline constexpr const char* kShareBodyPaid = "Оюнду досторуңузга сунуштаңыз";
inline constexpr const char* kShareCopied = "Текст көчүрүлдү: досторуңузга жөнөтүңүз";

inline constexpr const char* kWindowTitle = "Сөз тап";

// What a screen reader says for controls that show no words, and what it is told.
inline constexpr const char* kBackName = "Артка";
inline constexpr const char* kSoundOnName = "Үн: күйүк";
inline constexpr const char* kSoundOffName = "Үн: өчүк";
inline constexpr const char* kCoinsName = "Тыйын";
inline constexpr const char* kCluesName = "Табышмактар";
inline constexpr const char* kSlotName = "-орун: ";  // after the slot's number
inline constexpr const char* kEmptyName = "бош";
inline constexpr const char* kCoinsGained = "тыйын";  // after "+" and the number
inline constexpr const char* kSlotPlace = "-орун";   // after a letter and the slot's number
inline constexpr const char* kOpened = "ачылды";     // after a revealed letter and its slot
inline constexpr const char* kWrongRow = "Туура эмес";

inline constexpr const char* kAdMark = "Жарнама";
inline constexpr const char* kAdBanner = "Сөз тап — 107 деңгээл";
inline constexpr const char* kAdPromoTitle = "СӨЗ ТАП";
// The level count is written out, so adding or removing levels means editing this text too.
inline constexpr const char* kAdPromoBody = "107 деңгээл. Досторуңузду да чакырыңыз!";
inline constexpr const char* kAdRewardWait = "Сыйлыкка чейин";
inline constexpr const char* kAdRewardDone = "Сыйлык алынды!";

inline constexpr const char* kStorageUnavailable =
    "Бул браузер сайттын маалыматтарын сактабайт: барак жабылганда оюн башынан башталат.";
inline constexpr const char* kSaveFailed = "Оюнду сактоо мүмкүн болбоду.";
inline constexpr const char* kOpenElsewhere = "Оюн башка өтмөктө ачык.";
inline constexpr const char* kPlayHere = "Бул жерде ойноо";
inline constexpr const char* kFolderInUse = "Оюн ушул папка менен башка терезеде ачык.";
inline constexpr const char* kProgressUnreadable =
    "Сакталган оюнду окуу мүмкүн болбоду: бул жолку оюн сакталбайт.";
inline constexpr const char* kCopyKept =
    "Бузук файл табылды: анын көчүрмөсү сакталды, оюн кайрадан башталат.";

}  // namespace ui
